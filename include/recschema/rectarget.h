// VRecTarget (class 0x4304, record type 3): the target height of the observations that
// follow it.
//
//   columns (long / short)   width      content
//   0-3                                 record type "03", derivation code
//   4-19 / 4-13              16 / 10    target height, distance unit, three decimals,
//                                       left-aligned, not cut; blanks when null
//
// A new target record has Live Record set.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecTarget level.
struct RecTargetProp {
    enum : uint16_t {
        TargetHeight, // "Target Height", TARGHT, metres
        Count
    };
};

class VRecTarget : public VRecBase {};
