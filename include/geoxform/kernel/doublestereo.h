// Double stereographic projection.
//
// Algorithm: the ellipsoid is mapped conformally onto Gauss's sphere of radius R = √(M0·N0)
// (longitudes scaled by n, latitudes through the factor c, the origin going to the conformal
// latitude χ0 = asin(sinφ0/n)), which is then projected stereographically from the point
// opposite the origin; this is the Oblique Stereographic method of EPSG Guidance Note 7-2. The
// inverse returns from the sphere by Newton's method on the latitude, started at χ.
//
// Arguments: geodetic triples (latitude, longitude, height) in radians and metres; grid triples
// (easting, northing, height) in metres; the height is copied unchanged. Parameter block:
// XfProjParams fields 0 to 4 (false easting and northing at the origin, origin latitude and
// longitude, scale factor k0 at the origin). A null pair stands for WGS84; forward and inverse
// take everything they need of the ellipsoid from the constants block.
//
// Accuracy: the forward formulas are closed (double rounding, below 0.01 mm). The inverse stops
// when a Newton step changes the latitude by less than 4.9e-12 rad (0.03 mm), usually after 2
// or 3 steps, and converges quadratically, so a forward/inverse round trip returns the point
// within 0.01 mm over the projection's area (some 500 km around the origin).
//
// Domain and behaviour outside it: the hemisphere of the sphere centred on the origin, away from
// its antipode; the longitude difference on the sphere is taken through asin, so the inverse
// is meant for points within a quarter turn of the origin's meridian. The inverse of exactly
// the false origin returns the origin. The longitude difference from the origin is brought into
// [−π, π). The Newton loop is capped at XF_DOUBLE_STEREO_MAX_ITERATIONS steps and ends on a
// non-finite step; non-finite input gives non-finite output.
#pragma once

#include "geoxform/kernel/xftypes.h"

enum : int { XF_DOUBLE_STEREO_MAX_ITERATIONS = 20 };

void XfDoubleStereoSetup(XfDoubleStereoConsts* consts, const XfEllipsoidPair* pair,
                         const XfProjParams* params);
void XfDoubleStereoForward(double grid[3], const double llh[3], const XfDoubleStereoConsts* consts,
                           const XfProjParams* params);
void XfDoubleStereoInverse(double llh[3], const double grid[3], const XfDoubleStereoConsts* consts,
                           const XfProjParams* params);
