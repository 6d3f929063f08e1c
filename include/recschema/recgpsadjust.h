// The GPS projection and adjustment records, the plane in which GPS results are worked:
// PROJ (VRecGPSProj, class 0x432A, record type 19), HORZADJ (VRecGPSHorizAdj, class 0x432C,
// record type 50) and VERTADJ (VRecGPSVertAdj, class 0x432B, record type 21). North/east pairs
// follow the layout's coordinate order (easting first when it is not 0).
//
// PROJ line (w: 16 long, 10 short):
//   long      short    field
//   4         4        projection method     enumeration digit
//   5-20      5-20     origin latitude       decimal degrees whatever the angle unit, 4 decimals, cut to 16
//   21-36     21-36    origin longitude      decimal degrees, 4 decimals, cut to 16
//   37-52     37-46    origin height         distance unit, 4 decimals, cut to w
//   53-68     47-56    origin north or east  distance unit, as above
//   69-84     57-66    the other of the pair
//   85-100    67-76    origin elevation      distance unit
//   101-116   77-86    scale factor          not converted, 8 decimals, cut to w
//   117-132   87-96    orientation 1         distance unit, 4 decimals, cut to w
//   133-148   97-106   orientation 2         distance unit
//
// HORZADJ line:
//   long     short    field
//   4-19     4-13     origin north or east        distance unit, 4 decimals, cut to w
//   20-35    14-23    the other of the pair
//   36-51    24-33    translation north or east
//   52-67    34-43    the other of the pair
//   68-83    44-59    rotation                    angle unit, 6 (long) or 12 (short) decimals, cut to 16
//   84-99    60-75    scale factor                not converted, 8 (long) or 12 (short) decimals, cut to 16
//
// VERTADJ line:
//   long     short    field
//   4        4        adjustment type             enumeration digit
//   5-20     5-14     origin north or east        distance unit, 4 decimals, cut to w
//   21-36    15-24    the other of the pair
//   37-52    25-34    height constant             distance unit
//   53-68    35-50    slope north or east         not converted, 8 (long) or 12 (short) decimals, cut to 16
//   69-84    51-66    the other slope
//
// Reading a PROJ or VERTADJ line stores its method or type into the layout context.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecGPSProj level.
struct RecGPSProjProp {
    enum : uint16_t {
        ProjMethod,      // "Proj Method", ProjMethod_Type (35)
        OriginLatitude,  // "Origin Latitude", LAT, radians
        OriginLongitude, // "Origin Longitude", LON, radians
        OriginHeight,    // "Origin Height", VDIST, metres
        OriginNorth,     // "Origin North", NORTH, metres
        OriginEast,      // "Origin East", EAST, metres
        OriginElevation, // "Origin Elevation", ELEV, metres
        ScaleFactor,     // "Scale Factor", SCALEF
        Orientation1,    // "Orientation 1", DIST, metres
        Orientation2,    // "Orientation 2", DIST, metres
        Count
    };
};

// Local property indexes of the VRecGPSHorizAdj level.
struct RecGPSHorizAdjProp {
    enum : uint16_t {
        OriginNorth,      // "Origin North", NORTH, metres
        OriginEast,       // "Origin East", EAST, metres
        TranslationNorth, // "Translation North", NORTH, metres
        TranslationEast,  // "Translation East", EAST, metres
        Rotation,         // "Rotation", ANGLE, radians
        ScaleFactor,      // "Scale Factor", SCALEF
        Count
    };
};

// Local property indexes of the VRecGPSVertAdj level.
struct RecGPSVertAdjProp {
    enum : uint16_t {
        AdjustType,     // "Vert Adjust Type", VertAdjust_Type (41)
        OriginNorth,    // "Origin North", NORTH, metres
        OriginEast,     // "Origin East", EAST, metres
        HeightConstant, // "Height Constant", VDIST, metres
        SlopeNorth,     // "Slope North", SCALEF
        SlopeEast,      // "Slope East", SCALEF
        Count
    };
};

class VRecGPSProj : public VRecBase {};
class VRecGPSHorizAdj : public VRecBase {};
class VRecGPSVertAdj : public VRecBase {};
