// Lambert conformal conic with two standard parallels.
//
// Algorithm: the Lambert Conic Conformal (2SP) method of EPSG Guidance Note 7-2, written with the
// isometric latitude ψ = −ln t; the inverse finds the latitude from ψ by Newton's method on
// sinφ, started from the spherical solution tanh ψ.
//
// Arguments: geodetic triples (latitude, longitude, height) in radians and metres; grid triples
// (easting, northing, height) in metres; the height is copied unchanged. Parameter block:
// XfProjParams fields 0 to 3 (false easting and northing at the false origin, latitude and
// longitude of the false origin), northParallel (field 4) and southParallel (field 5). A null
// pair stands for WGS84; forward and inverse take everything they need of the ellipsoid from the
// constants block.
//
// Accuracy: the formulas are closed; forward agrees with the published method to double
// rounding (below 0.01 mm). The inverse stops when a Newton step changes sinφ by less than
// 4.9e-12 (0.03 mm of latitude), which is usually reached in 3 or 4 steps; a forward/inverse
// round trip returns the point within 0.01 mm over a zone.
//
// Domain and behaviour outside it: latitudes strictly between the poles on the side of the
// cone's apex ±90° away; standard parallels that differ (two equal parallels divide zero by
// zero and give non-finite results: a one-parallel cone is not offered). Southern cones (both
// parallels south, n negative) are handled. The longitude difference from the origin is brought
// into [−π, π) before it is scaled by n. The Newton loop is capped at XF_LAMBERT_MAX_ITERATIONS
// steps and ends on a non-finite step; non-finite input gives non-finite output.
#pragma once

#include "geoxform/kernel/xftypes.h"

enum : int { XF_LAMBERT_MAX_ITERATIONS = 20 };

void XfLambertSetup(XfLambertConsts* consts, const XfEllipsoidPair* pair, const XfProjParams* params);
void XfLambertForward(double grid[3], const double llh[3], const XfLambertConsts* consts,
                      const XfProjParams* params);
void XfLambertInverse(double llh[3], const double grid[3], const XfLambertConsts* consts,
                      const XfProjParams* params);
