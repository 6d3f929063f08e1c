// The records that tie field-book data to a road: ROAD (VRecRoadName, class 0x4323, record
// type 28) names the road; RSTN (VRecRoadStation, 0x4320, 25) is a station record with its
// station, offset and road name; RPOS (VRecRoadPosition, 0x4321, 26) a position record with
// its station and offset; RCHK (VRecRoadCheck, 0x4322, 27) a road check of a point; XSEC
// (VRecCrossSect, 0x4339, 38) a cross section by its left and right templates.
//
// Lines (w: 16 long, 10 short; point ids 16 long, 4 short):
//   ROAD    4-19 road name ("%-16s"); long layout only: 20 the point id type digit
//   RCHK    point id from 4, then station, offset, elevation, delta station, delta offset,
//           delta elevation (numbers of w columns), feature code ("%-16s")
//   XSEC    station (number, w columns) from 4, left template, right template ("%-16s" each)
//   RSTN    the station record's line (columns 0-99 long, 0-63 short), then station, offset
//           (w columns each) and the road name ("%-16s")
//   RPOS    the position record's line (columns 0-83 long, 0-53 short), then station and
//           offset (w columns each)
// The fields after a base record's line are read at their fixed columns and written after
// whatever the base wrote.
// Numbers are in the distance unit, 4 decimals, cut to w. Reading a long ROAD line stores its
// point id type into the layout context.
#pragma once

#include "recschema/recbase.h"
#include "recschema/recposition.h"
#include "recschema/recstation.h"

// Local property indexes of the VRecRoadName level.
struct RecRoadNameProp {
    enum : uint16_t {
        RoadName,    // "Road Name", STRING
        PointIdType, // "Point ID Type", PointID_Type (33)
        Count
    };
};

// Local property indexes of the VRecRoadCheck level.
struct RecRoadCheckProp {
    enum : uint16_t {
        PointId,        // "Point ID", STRING
        Station,        // "Station", CHAINAGE, metres
        Offset,         // "Offset", HDIST, metres
        Elevation,      // "Elevation", ELEV, metres
        DeltaStation,   // "Delta Station", CHAINAGE, metres
        DeltaOffset,    // "Delta Offset", HDIST, metres
        DeltaElevation, // "Delta Elevation", ELEV, metres
        FeatureCode,    // "FeatCode", STRING
        Count
    };
};

// Local property indexes of the VRecCrossSect level.
struct RecCrossSectProp {
    enum : uint16_t {
        Station,       // "Station", CHAINAGE, metres
        LeftTemplate,  // "LeftTemplate", STRING
        RightTemplate, // "RightTemplate", STRING
        Count
    };
};

// Local property indexes of the VRecRoadStation level.
struct RecRoadStationProp {
    enum : uint16_t {
        Station,  // "Station", CHAINAGE, metres
        Offset,   // "Offset", HDIST, metres
        RoadName, // "Road Name", STRING
        Count
    };
};

// Local property indexes of the VRecRoadPosition level.
struct RecRoadPositionProp {
    enum : uint16_t {
        Station, // "Station", CHAINAGE, metres
        Offset,  // "Offset", HDIST, metres
        Count
    };
};

class VRecRoadName : public VRecBase {};
class VRecRoadStation : public VRecStation {};
class VRecRoadPosition : public VRecPosition {};
class VRecRoadCheck : public VRecBase {};
class VRecCrossSect : public VRecBase {};
