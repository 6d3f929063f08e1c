// The GPS point records: GPS (VRecGPS, class 0x430F, record type 24), a point with its
// geodetic position, and GSTN (VRecGPSStation, class 0x431B, record type 15), a GPS station on
// the point record base with its offsets and antenna height.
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
#pragma once

#include "recschema/neebase.h"

// Local property indexes of the VRecGPS level.
enum RecGPSProp : uint16_t {
    gpReducedPointId, // "Point ID", label "Reduced Point", STRING, category 8: the working id
    gpLLH,            // "LLH", LLH: latitude and longitude in radians, height in metres
    gpFeatureCode,    // "FeatureCode", STRING
    gpPointId,        // "Point ID", label "PointID", STRING: as recorded
    kRecGPSPropCount
};

// Local property indexes of the VRecGPSStation level.
enum RecGPSStationProp : uint16_t {
    gsHorizDistOffset,  // "Horiz Dist Offset", HDIST, metres
    gsHorizAngleOffset, // "Horiz Angle Offset", HANG, radians
    gsHeightOffset,     // "Height Offset", VDIST, metres
    gsAntennaHeight,    // "Antenna Height", INSTRHT, metres
    gsFeatureCode,      // "Feat Code", STRING
    gsQuality,          // "Quality", Quality_Type (36)
    gsMethod,           // "Method", Method_Type (31)
    kRecGPSStationPropCount
};

class VRecGPS : public VRecBase {};
class VRecGPSStation : public VNEEBase {};
