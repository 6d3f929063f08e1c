// The GPS observation records: GOBS (VRecGPSObs, class 0x431C, record type 16), a vector
// observed between two points, and GROBS (VRecGPSRObs, class 0x4342, record type 66), a raw
// occupation of one point with its WGS84 position.
//
// GOBS line (w: number width, 16 long, 10 short; point ids 16 long, 4 short):
//   long     short   field
//   4-19     4-7     source point id          (written from the recorded id, index 10)
//   20-35    8-11    target point id          (written from index 11)
//   36-51    12-21   slope distance           distance unit, 4 decimals, cut to w
//   52-67    22-31   vertical observation     angle unit, 4 decimals, cut
//   68-83    32-41   horizontal observation   angle unit, 4 decimals, cut
//   84-99    42-51   antenna height           distance unit, 3 decimals, cut
//   100-115  52-67   feature code             "%-16s"
//   116      68      quality                  enumeration digit (index + 1, "0" for null)
//   117      69      method                   enumeration digit
//
// GROBS line:
//   long     short   field
//   4-19     4-7     target point id
//   20-35    8-23    feature code             "%-16s"
//   36-43    24-31   begin time               "%-8s"
//   44-51    32-39   end time                 "%-8s"
//   52-59    40-47   epoch count              "%08ld"
//   60-64    48-52   epoch rate               "%05d"
//   65-80    53-68   WGS84 latitude           angle unit, 4 decimals, cut to 16
//   81-96    69-84   WGS84 longitude          angle unit, 4 decimals, cut to 16
//   97-112   85-94   WGS84 height             distance unit, 4 decimals, cut to w
//   113      95      method                   enumeration digit
//
// Reading a line stores its quality and method into the line layout context as well.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecGPSObs level.
struct RecGPSObsProp {
    enum : uint16_t {
        ReducedSourceId, // "Source Point ID", label "Reduced Point", STRING, category 8: the working id
        ReducedTargetId, // "Target Point ID", label "Reduced Point", STRING, category 8
        SlopeDistance,   // "Slope Distance", SDIST, metres
        VerticalObs,     // "Vertical GPSObs", VANG, radians
        HorizontalObs,   // "Horizontal GPSObs", HANG, radians
        AntennaHeight,   // "Antenna Height", TARGHT, metres
        FeatureCode,     // "FeatCode", STRING
        Quality,         // "Quality", Quality_Type (36)
        Method,          // "Method", Method_Type (31)
        RecordView,      // "Record View", RecViewGPS (44); not part of the line
        SourceId,        // "Source Point ID", label "Src Pt ID", STRING: as recorded
        TargetId,        // "Target Point ID", label "Trgt Pt ID", STRING: as recorded
        Count
    };
};

// Local property indexes of the VRecGPSRObs level.
struct RecGPSRObsProp {
    enum : uint16_t {
        TargetId,    // "Target Point ID", label "Reduced Point", STRING
        FeatureCode, // "FeatCode", STRING
        BeginTime,   // "Begin Time", STRING, as the line gives it
        EndTime,     // "End Time", STRING
        EpochCount,  // "Epoch Count", SINT32
        EpochRate,   // "Epoch Rate", INT
        Latitude,    // "WGS84 Latitude", LAT, radians
        Longitude,   // "WGS84 Longitude", LON, radians
        Height,      // "WGS84 Height", VDIST, metres
        Method,      // "Method", Method_Type (31)
        Count
    };
};

class VRecGPSObs : public VRecBase {};
class VRecGPSRObs : public VRecBase {};
