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
enum RecAtmosphereProp : uint16_t {
    raPressure,    // "Pressure", PRESS, mmHg
    raTemperature, // "Temperature", TEMP, degrees Celsius
    kRecAtmospherePropCount
};

class VRecAtmosphere : public VRecBase {};
