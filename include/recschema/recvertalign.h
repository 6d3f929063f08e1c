// The vertical alignment records of a road, all on the Vertical Curve (VRecVertCurve, class
// 0x4334, no record type of its own), which keeps a station and an elevation at (0x4334, 0)
// and (0x4334, 1): VERT ALIGN (VRecVertAlign, 0x4335, record type 34) and VERT POINT
// (VRecVertPoint, 0x4338, 37) with nothing more, CIRCULAR VC (VRecCircVC, 0x4336, 35) with a
// radius and PARABOLIC VC (VRecParabVC, 0x4337, 36) with a length.
//
// Lines: number fields of w columns (16 long, 10 short) from column 4 in the distance unit,
// 4 decimals, cut to w: station, elevation, then the radius or the length.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecVertCurve level.
struct RecVertCurveProp {
    enum : uint16_t {
        Station,   // "Station", CHAINAGE, metres
        Elevation, // "Elevation", ELEV, metres
        Count
    };
};

// Local property indexes of the VRecCircVC level.
struct RecCircVCProp {
    enum : uint16_t {
        Radius, // "Radius", HDIST, metres
        Count
    };
};

// Local property indexes of the VRecParabVC level.
struct RecParabVCProp {
    enum : uint16_t {
        Length, // "Length", HDIST, metres
        Count
    };
};

class VRecVertCurve : public VRecBase {};
class VRecVertAlign : public VRecVertCurve {};
class VRecCircVC : public VRecVertCurve {};
class VRecParabVC : public VRecVertCurve {};
class VRecVertPoint : public VRecVertCurve {};
