// Ellipsoid arithmetic shared by the formatters, transformations, reducer and coordinate
// system manager.
//
// An ellipsoid is given by pointers to its semi-major axis a (metres) and flattening f; a null
// pointer stands for WGS84 (a = 6378137 m, f = 1/298.257223563). A flattening above 1 is
// taken as an inverse flattening. Angles are radians, lengths metres. Null record pointers
// make a function do nothing.
//
// Accuracy: the computations run in 64-bit precision and round to doubles once. XebLLHtoXYZ
// is exact to that rounding (5e-10 m per coordinate). XebXYZtoLLH iterates the latitude until
// two steps agree to 4.85e-15 rad, which leaves an error below 1e-16 rad; within 1 m of the
// polar axis it takes Bowring's closed form at the axis (error below 1e-15 rad) and the height
// along the normal. A round trip returns a position to 1e-9 m on the whole ellipsoid, poles
// included, and to two units in the last place of the height far out (1.5e-8 m at the
// geostationary orbit); points deep inside the earth converge as well. A
// non-finite coordinate gives an all-NaN result; the iteration stops after 50 steps (an
// all-NaN result too, never met for finite input).
#pragma once

#include "baselib/coordinates.h"
#include "baselib/xebdefs.h"

// The flattening of f (WGS84 for null, 1/f for an inverse flattening) into out; answers out.
XEBAPI double* XebFixFlattening(const double* f, double* out);
// e^2 = 2f - f^2 of the fixed flattening.
XEBAPI void XebEccentricitySquared(const double* f, double* out);
// With w = 1 - e^2 sin^2(lat): prime-vertical radius N = a / sqrt(w) and meridian radius
// M = a (1 - e^2) / sqrt(w^3), each written when its pointer is given. e2 null: WGS84's.
XEBAPI void XebRadiiOfCurvature(const double* sinLat, const double* a, const double* e2, double* n,
                                double* m);
XEBAPI void XebLLHtoXYZ(const LLH* p, XYZ* out, const double* a, const double* f);
XEBAPI void XebXYZtoLLH(const XYZ* p, LLH* out, const double* a, const double* f);
// Straight-line (chord) distance between two positions.
XEBAPI void XebCartesianDistance(const LLH* p, const LLH* q, double* out, const double* a, const double* f);
// Azimuth in [0, 2pi) of the normal section from the first position to the second, clockwise
// from north, taken from the chord in the first position's east-north-up frame.
XEBAPI void XebNormalAzimuth(const LLH* from, const LLH* to, double* out, const double* a, const double* f);
