// VRecCollimation (COL, class 0x4310, record type 4): the vertical and horizontal
// collimation errors of the instrument.
//
//   columns (long / short)   width      content
//   0-3                                 record type "04", derivation code
//   4-19 / 4-13              16 / 10    vertical collimation, angle unit
//   20-35 / 14-23            16 / 10    horizontal collimation, angle unit
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecCollimation level.
struct RecCollimationProp {
    enum : uint16_t {
        Vertical,   // "Vertical Collimation", VANG, radians
        Horizontal, // "Horizontal Collimation", HANG, radians
        Count
    };
};

class VRecCollimation : public VRecBase {};
