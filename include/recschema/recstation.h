// VRecStation (class 0x4306, record type 2, base VNEEBase): an instrument set-up on a point:
// the point's coordinates (the point record base), the theodolite height, a description,
// and the coordinates computed for the station by the reduction.
//
//   columns (long / short)   width      content
//   0-67 / 0-37                         the point record base's part (neebase.h)
//   68-83 / 38-47            16 / 10    theodolite height, distance unit, three decimals,
//                                       left-aligned, not cut
//   84-99 / 48-63            16         station description, left-aligned, not cut
//
// The fields follow whatever the point record base wrote, so a longer point id moves them.
// "Calc" and the computed coordinates are not part of the line. A new station record has
// Live Record set.
#pragma once

#include "recschema/neebase.h"

// Local property indexes of the VRecStation level.
struct RecStationProp {
    enum : uint16_t {
        TheodoliteHeight,   // "Theodolite Height", INSTRHT, metres
        StationDescription, // "Station Description", STRING
        Calc,               // "Calc", BOOL, category 8
        CalcNorthing,       // "Calc Northing", NORTH, category 8
        CalcEasting,        // "Calc Easting", EAST, category 8
        CalcElevation,      // "Calc Elevation", ELEV, category 8
        Count
    };
};

class VRecStation : public VNEEBase {};
