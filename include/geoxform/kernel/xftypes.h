// Parameter and constant blocks of the transformation kernels.
//
// The kernels are plain functions over these blocks of IEEE doubles; they know nothing of objects,
// properties or files. The transformation library's classes and the coordinate reduction build
// the same kernels and hand them the same blocks, so every block below is laid out exactly as
// written (doubles in field order, no padding) and its size is checked.
//
// Units everywhere: angles in radians, lengths in metres, scales as plain factors.
// A geodetic triple is (latitude, longitude, ellipsoidal height), latitude positive north,
// longitude positive east. An earth-centred triple is (X, Y, Z). A grid triple is
// (easting, northing, height); the calculated Helmert plane takes (north, east, elevation).
#pragma once

#include <stdint.h>

// One reference ellipsoid. A null pointer where a kernel takes a pair stands for WGS84.
struct XfEllipsoidPair {
    double a; // semi-major axis, metres
    double f; // flattening; a value above 1 is an inverse flattening (298.257223563 for WGS84)
};
static_assert(sizeof(XfEllipsoidPair) == 16, "ellipsoid pair layout");

// The parameter block a projection hands to its kernels. Fields 4 and 5 change meaning with
// the method; transverse Mercator, UTM and double stereographic read fields 0 to 4 only.
struct XfProjParams {
    double falseEasting;    // metres
    double falseNorthing;   // metres
    double originLatitude;  // radians; centre latitude for the oblique Mercator
    double originLongitude; // radians; centre longitude for the oblique Mercator
    union {
        double scaleFactor;   // transverse Mercator, UTM, oblique Mercator, double stereographic
        double northParallel; // Lambert: the northern standard parallel, radians
    };
    union {
        double skewAzimuth;   // oblique Mercator: azimuth of the initial line at the centre
        double southParallel; // Lambert: the southern standard parallel, radians
    };
};
static_assert(sizeof(XfProjParams) == 48, "projection parameter layout");

// Derived constants of the transverse Mercator (twelve doubles).
struct XfTMConsts {
    double A1, A2, A3, A4; // latitude to rectifying latitude, in the sin·cos·(cos²) form
    double e2;             // first eccentricity squared
    double ep2;            // second eccentricity squared
    double G;              // meridian-arc factor: M(φ) = G·μ(φ), metres
    double k0M0;           // scaled meridian arc of the origin latitude, metres
    double B1, B2, B3, B4; // rectifying latitude to footpoint latitude, same form
};
static_assert(sizeof(XfTMConsts) == 96, "transverse Mercator constants layout");

// UTM: the five parameters its zone fixes, then the transverse Mercator constants.
struct XfUtmConsts {
    double falseEasting;    // 500000 m
    double falseNorthing;   // 0 m north, 10000000 m south
    double originLatitude;  // 0
    double originLongitude; // the zone's central meridian, radians
    double scaleFactor;     // 0.9996
    XfTMConsts tm;
};
static_assert(sizeof(XfUtmConsts) == 136, "UTM constants layout");

struct XfUtmZone {
    uint16_t zone; // 1 to 60
    uint8_t north; // non-zero for the northern hemisphere
};

// Derived constants of the Lambert conformal conic with two standard parallels.
struct XfLambertConsts {
    double e;    // first eccentricity
    double e2;   // its square
    double K;    // radius factor a·F, metres
    double n;    // cone constant (negative for a southern cone)
    double rho0; // radius of the origin latitude, metres (sign of n)
};
static_assert(sizeof(XfLambertConsts) == 40, "Lambert constants layout");

// Derived constants of the Hotine oblique Mercator.
struct XfObliqueMercatorConsts {
    double e;
    double Lambda0; // negated longitude of the natural origin, radians
    double B;
    double lnH;
    double AoverB; // k0·A/B, metres per radian of the (u, v) sphere
    double sinGamma0, cosGamma0;
    double cosAlphaC, sinAlphaC;
    double C1, C2, C3, C4; // conformal latitude to latitude, sin·cos·(cos²) form
};
static_assert(sizeof(XfObliqueMercatorConsts) == 104, "oblique Mercator constants layout");

// Derived constants of the double stereographic projection.
struct XfDoubleStereoConsts {
    double e;
    double e2;
    double R;        // radius of Gauss's conformal sphere, metres
    double n;        // longitude factor onto the sphere
    double c;        // latitude factor onto the sphere
    double nLambda0; // n·λ0 (λ0 brought into [−π, π))
    double chi0;     // conformal latitude of the origin
    double cosChi0, sinChi0;
};
static_assert(sizeof(XfDoubleStereoConsts) == 72, "double stereographic constants layout");

// Seven-parameter similarity (coordinate-frame convention): shifts in metres, rotations in
// radians, scale a factor (1.0: no change of scale).
struct XfSevenParams {
    double shiftX, shiftY, shiftZ;
    double rotX, rotY, rotZ;
    double scale;
};
static_assert(sizeof(XfSevenParams) == 56, "seven-parameter block layout");

// The first six fields of XfSevenParams (shifts and rotations, no scale).
struct XfSixParams {
    double shiftX, shiftY, shiftZ;
    double rotX, rotY, rotZ;
};
static_assert(sizeof(XfSixParams) == 48, "six-parameter block layout");

// A 3×3 matrix in row order.
struct XfMatrix3 {
    double m[9];
};
static_assert(sizeof(XfMatrix3) == 72, "matrix layout");

// Coefficients of the Hong Kong plane transformation, each direction its own similarity:
// x' = A·x − B·y + C, y' = B·x + A·y + D. A and B are plain numbers, C and D metres.
struct XfHongKongCoeffs {
    double forwardA, forwardB, forwardC, forwardD;
    double inverseA, inverseB, inverseC, inverseD;
};
static_assert(sizeof(XfHongKongCoeffs) == 64, "Hong Kong coefficients layout");

// Calculated Helmert plane: a horizontal similarity about an origin and an inclined-plane
// correction of the elevation. Triples are (north, east, elevation).
struct XfHelmPlaneParams {
    double shiftN;    // metres, added after the similarity
    double shiftE;    // metres
    double rotation;  // radians, counter-clockwise from east towards north
    double scale;     // plain factor
    double slopeN;    // elevation change per metre of northing from the origin
    double slopeE;    // elevation change per metre of easting from the origin
    double constAdj;  // constant elevation change, metres
    double origNorth; // origin of rotation, scale and slopes, metres
    double origEast;
};
static_assert(sizeof(XfHelmPlaneParams) == 72, "Helmert plane parameter layout");
