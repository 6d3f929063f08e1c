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
enum RecGPSObsProp : uint16_t {
    goReducedSourceId, // "Source Point ID", label "Reduced Point", STRING, category 8: the working id
    goReducedTargetId, // "Target Point ID", label "Reduced Point", STRING, category 8
    goSlopeDistance,   // "Slope Distance", SDIST, metres
    goVerticalObs,     // "Vertical GPSObs", VANG, radians
    goHorizontalObs,   // "Horizontal GPSObs", HANG, radians
    goAntennaHeight,   // "Antenna Height", TARGHT, metres
    goFeatureCode,     // "FeatCode", STRING
    goQuality,         // "Quality", Quality_Type (36)
    goMethod,          // "Method", Method_Type (31)
    goRecordView,      // "Record View", RecViewGPS (44); not part of the line
    goSourceId,        // "Source Point ID", label "Src Pt ID", STRING: as recorded
    goTargetId,        // "Target Point ID", label "Trgt Pt ID", STRING: as recorded
    kRecGPSObsPropCount
};

// Local property indexes of the VRecGPSRObs level.
enum RecGPSRObsProp : uint16_t {
    grTargetId,    // "Target Point ID", label "Reduced Point", STRING
    grFeatureCode, // "FeatCode", STRING
    grBeginTime,   // "Begin Time", STRING, as the line gives it
    grEndTime,     // "End Time", STRING
    grEpochCount,  // "Epoch Count", SINT32
    grEpochRate,   // "Epoch Rate", INT
    grLatitude,    // "WGS84 Latitude", LAT, radians
    grLongitude,   // "WGS84 Longitude", LON, radians
    grHeight,      // "WGS84 Height", VDIST, metres
    grMethod,      // "Method", Method_Type (31)
    kRecGPSRObsPropCount
};

class VRecGPSObs : public VRecBase {};
class VRecGPSRObs : public VRecBase {};
