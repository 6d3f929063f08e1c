// VRecScale (class 0x4308, record type 6): a scale factor.
//
//   columns (long / short)   width      content
//   0-3                                 record type "06", derivation code
//   4-19 / 4-13              16 / 10    scale factor, no unit, eight decimals, left-aligned,
//                                       not cut; blanks when null
//
// The long line is padded with blanks to 20 columns.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecScale level.
struct RecScaleProp {
    enum : uint16_t {
        ScaleFactor, // "Scale Factor", SCALEF
        Count
    };
};

class VRecScale : public VRecBase {};
