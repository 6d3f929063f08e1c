// VRecLLHStation (LLHStn, class 0x434C, record type 96): a station given by latitude,
// longitude and height on the local datum, with its collection height, a description and
// its GPS quality and method.
//
//   columns (long / short)   width      content
//   0-3                                 record type "96", derivation code
//   4-19 / 4-7               16 / 4     point id, right-aligned, not cut
//   20-35 / 8-23             16         latitude, decimal degrees whatever the angle unit
//   36-51 / 24-39            16         longitude, likewise
//   52-67 / 40-49            16 / 10    height, distance unit
//   68-83 / 50-59            16 / 10    collection height, distance unit
//   84-99 / 60-75            16         description, left-aligned, not cut
//   100 / 76                 1          quality (value + 1; a blank reads as null)
//   101 / 77                 1          method (value + 1; null written as 0)
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecLLHStation level.
struct RecLLHStationProp {
    enum : uint16_t {
        PointId,          // "Point ID", STRING, category 8: the working id
        Latitude,         // "Latitude", LAT, radians
        Longitude,        // "Longitude", LON, radians
        Height,           // "Height", ELEV, metres
        CollectionHeight, // "Collection Height", INSTRHT, metres
        Description,      // "Description", STRING
        Quality,          // "Quality", Quality_Type
        Method,           // "Method", Method_Type
        OriginalPointId,  // "Original Point ID", STRING: as recorded
        Count
    };
};

class VRecLLHStation : public VRecBase {};
