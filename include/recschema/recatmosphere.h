// VRecAtmosphere (ATMOS, class 0x4313, record type 5): the pressure and temperature for the
// atmospheric correction, held in mmHg and degrees Celsius.
//
//   columns (long / short)   width      content
//   0-3                                 record type "05", derivation code
//   4-19 / 4-13              16 / 10    pressure in the file's pressure unit
//   20-35 / 14-23            16 / 10    temperature in the file's temperature unit
//
// Both numbers are written with two decimals, left-aligned and not cut; blanks when null.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecAtmosphere level.
struct RecAtmosphereProp {
    enum : uint16_t {
        Pressure,    // "Pressure", PRESS, mmHg
        Temperature, // "Temperature", TEMP, degrees Celsius
        Count
    };
};

class VRecAtmosphere : public VRecBase {};
