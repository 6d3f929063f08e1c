// VRecPosition (POS, class 0x4305, record type 8, base VNEEBase): the coordinate record of a
// field book, a point id with its northing, easting and elevation (the point record base)
// and a feature code. The GPS and road position records derive from it and append their
// fields to its line.
//
//   columns (long / short)   width      content
//   0-67 / 0-37                         the point record base's part (neebase.h)
//   68-83 / 38-53            16         feature code, left-aligned, not cut
//
// A full line is 84 columns long in the long layout and 54 in the short. The feature code
// is read from its own columns and written after whatever the point record base wrote.
#pragma once

#include "recschema/neebase.h"

// Local property indexes of the VRecPosition level.
struct RecPositionProp {
    enum : uint16_t {
        FeatureCode, // "FeatCode", STRING
        Count
    };
};

class VRecPosition : public VNEEBase {};
