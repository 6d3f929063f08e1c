// The geodetic position records: VRecWGS84LLH (WGS84LLH, class 0x434E, record type 98), a
// point by latitude, longitude and height on WGS84, and VRecLocalLLH (LocalLLH, class
// 0x434F, record type 99), the same on the local datum. Both have the same properties and
// the same line:
//
//   columns (long / short)   width      content
//   0-3                                 record type "98" or "99", derivation code
//   4-19 / 4-7               16 / 4     point id, right-aligned, not cut
//   20-35 / 8-23             16         latitude, decimal degrees whatever the angle unit
//   36-51 / 24-39            16         longitude, likewise
//   52-67 / 40-49            16 / 10    height, distance unit
//   68-83 / 50-65            16         description, left-aligned, not cut
//   84 / 66                  1          quality (value + 1; a blank reads as null)
//   85 / 67                  1          method (value + 1; null written as 0)
//
// Reading the line stores the quality and the method into the line layout context.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecWGS84LLH and VRecLocalLLH levels.
struct RecGeodeticProp {
    enum : uint16_t {
        PointId,         // "Point ID", STRING, category 8: the working id
        Latitude,        // "Latitude", LAT, radians
        Longitude,       // "Longitude", LON, radians
        Height,          // "Height", ELEV, metres
        Description,     // "Description", STRING
        Quality,         // "Quality", Quality_Type
        Method,          // "Method", Method_Type
        OriginalPointId, // "Original Point ID", STRING: as recorded
        Count
    };
};

class VRecWGS84LLH : public VRecBase {};
class VRecLocalLLH : public VRecBase {};
