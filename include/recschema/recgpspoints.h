// The GPS point records: GPS (VRecGPS, class 0x430F, record type 24), a point with its
// geodetic position; GSTN (VRecGPSStation, class 0x431B, record type 15), a GPS station on
// the point record base with its offsets and antenna height; GPOS (VRecGPSPosition, class
// 0x431E, record type 18), a GPS-derived position record; and GRED (VRecGPSRedMeas, class
// 0x431D, record type 17), a GPS-derived reduced measurement.
//
// GPS line:
//   long    short   field
//   4-19    4-7     point id       (written from the recorded id, index 3)
//   20-35   8-23    latitude       angle unit, 16 columns
//   36-51   24-39   longitude      angle unit, 16 columns
//   52-67   40-49   height         distance unit, 16 (long) or 10 (short) columns
//   68-83   50-65   feature code   "%-16s"
// The geodetic fields are written with 12 decimals (the short height with 8), or with as many
// as their columns hold: a longitude of -100 degrees or less or a height of 1000 m or more
// drops decimals rather than columns, so the line keeps its length and reads back within a
// fraction of the last decimal. Each part of the position is null by itself.
//
// GSTN line: the point record base's line (point id, north/east pair in the layout's order,
// elevation; columns 0-67 long, 0-37 short), then:
//   long      short   field
//   68-83     38-47   horizontal distance offset   distance unit, 4 decimals, cut
//   84-99     48-57   horizontal angle offset      angle unit, 4 decimals, cut
//   100-115   58-67   height offset                distance unit, 4 decimals, cut
//   116-131   68-77   antenna height               distance unit, 3 decimals, cut
//   132-147   78-93   feature code                 "%-16s"
//   148       94      quality                      enumeration digit
//   149       95      method                       enumeration digit
//
// GPOS line: the position record's line (columns 0-83 long, 0-53 short), then the quality and
// the method digits (84 and 85 long, 54 and 55 short). GRED line: the reduced measurement's
// line (columns 0-99 long, 0-57 short), then the quality and method digits (100 and 101 long,
// 58 and 59 short). Their record views are not part of the line. Reading a GSTN, GPOS or
// GRED line stores its quality and method into the line layout context.
#pragma once

#include "recschema/neebase.h"
#include "recschema/recposition.h"
#include "recschema/recreducedmeas.h"

// Local property indexes of the VRecGPS level.
struct RecGPSProp {
    enum : uint16_t {
        ReducedPointId, // "Point ID", label "Reduced Point", STRING, category 8: the working id
        LLH,            // "LLH", LLH: latitude and longitude in radians, height in metres
        FeatureCode,    // "FeatureCode", STRING
        PointId,        // "Point ID", label "PointID", STRING: as recorded
        Count
    };
};

// Local property indexes of the VRecGPSStation level.
struct RecGPSStationProp {
    enum : uint16_t {
        HorizDistOffset,  // "Horiz Dist Offset", HDIST, metres
        HorizAngleOffset, // "Horiz Angle Offset", HANG, radians
        HeightOffset,     // "Height Offset", VDIST, metres
        AntennaHeight,    // "Antenna Height", INSTRHT, metres
        FeatureCode,      // "Feat Code", STRING
        Quality,          // "Quality", Quality_Type (36)
        Method,           // "Method", Method_Type (31)
        Count
    };
};

// Local property indexes of the VRecGPSPosition level.
struct RecGPSPositionProp {
    enum : uint16_t {
        Quality, // "Quality", Quality_Type (36)
        Method,  // "Method", Method_Type (31)
        View,    // "View", label "Record View", RecViewGPOS (45); not part of the line
        Count
    };
};

// Local property indexes of the VRecGPSRedMeas level.
struct RecGPSRedMeasProp {
    enum : uint16_t {
        Quality,    // "Quality", Quality_Type (36)
        Method,     // "Method", Method_Type (31)
        RecordView, // "Record View", RecViewGRED (48); not part of the line
        Count
    };
};

class VRecGPS : public VRecBase {};
class VRecGPSStation : public VNEEBase {};
class VRecGPSPosition : public VRecPosition {};
class VRecGPSRedMeas : public VRecReducedMeas {};
