// The super-elevation records of a road: DEFINE SUPER (VRecDefSuperElev, class 0x433E, record
// type 45), the station range over which super-elevation is defined, and APPLY SUPER
// (VRecAppSuperElev, 0x433F, 44), the super-elevation and widening of each side and the pivot
// at one station. Both lines have the same columns in both layouts.
//
// DEFINE SUPER: start station 4-19, end station 20-35.
// APPLY SUPER:
//   4-19    station                 number
//   20-36   left super-elevation    coded field, 17 columns
//   37-53   right super-elevation   coded field, 17 columns
//   54-69   left widening           number
//   70-85   right widening          number
//   86      pivot                   index + 1 ("1" left, "2" centre, "3" right, "0" none)
// Numbers are in the distance unit with 4 decimals, left-aligned in 16 columns and written
// whole. A super-elevation is stored as the line gives it, with a hidden code beside it (0 the
// value 0, 1 +100, 2 -100, 3 and 4 the number given, 5 none): the short layout writes the
// number alone, the long one the code digit, a blank and the number. Reading the line stores
// its pivot into the layout context.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecDefSuperElev level.
struct RecDefSuperElevProp {
    enum : uint16_t {
        StartStation, // "Start Station", CHAINAGE, metres
        EndStation,   // "End Station", CHAINAGE, metres
        Count
    };
};

// Local property indexes of the VRecAppSuperElev level.
struct RecAppSuperElevProp {
    enum : uint16_t {
        Station,       // "Station", CHAINAGE, metres
        LeftSuper,     // "Left Super", GRADE
        RightSuper,    // "Right Super", GRADE
        LeftWiden,     // "Left Widen", HDIST, metres
        RightWiden,    // "Right Widen", HDIST, metres
        PivotPosition, // "Pivot Position", Pivot_Type (32)
        Count
    };
};

class VRecDefSuperElev : public VRecBase {};
class VRecAppSuperElev : public VRecBase {};
