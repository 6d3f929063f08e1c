// Conversions between geodetic and earth-centred coordinates on one ellipsoid.
//
// Geodetic triples are (latitude, longitude, ellipsoidal height) in radians and metres;
// earth-centred triples (X, Y, Z) in metres. Input and output are separate arrays: the
// conversions write their output before they have read all of their input. A null pair stands
// for WGS84.
//
// Accuracy: geodetic to earth-centred is exact to double rounding (below 1e-8 m). The iterative
// inverse converges to 4.85e-15 rad in latitude (below 0.03 mm, and the height to the same
// order) for any point more than 1 m from the polar axis, in typically 2 to 6 steps from the
// ground to satellite heights. Bowring's direct solution is a single step: below 0.1 mm for
// heights from −10 km to +100 km, degrading slowly beyond.
//
// Domain and behaviour outside it: every finite point. Within 1 m of the polar axis the point is
// treated as polar (latitude atan2(Z + e'²·b, p), longitude 0 when p is exactly 0, height |Z| − b;
// the iterative solution reports 0 steps there). The iteration is capped at
// XF_GEOCENTRIC_MAX_ITERATIONS steps and ends on a change that is not finite; non-finite input
// gives non-finite output.
#pragma once

#include "geoxform/kernel/xftypes.h"

enum : int { XF_GEOCENTRIC_MAX_ITERATIONS = 30 };

// X = (N + h)·cosφ·cosλ; Y = (N + h)·cosφ·sinλ; Z = ((1 − e²)·N + h)·sinφ.
void XfLLHtoXYZ(double xyz[3], const double llh[3], const XfEllipsoidPair* pair);

// Fixed-point iteration on the latitude; answers the number of steps made.
int XfXYZtoLLHIterative(double llh[3], const double xyz[3], const XfEllipsoidPair* pair);

// Bowring's closed formula.
void XfXYZtoLLHDirect(double llh[3], const double xyz[3], const XfEllipsoidPair* pair);

// The iterative solution and its step count when iterate is non-zero, else the direct solution
// and 0.
int XfXYZtoLLH(int iterate, double llh[3], const double xyz[3], const XfEllipsoidPair* pair);
// Always iterates.
int XfXYZtoLLH(double llh[3], const double xyz[3], const XfEllipsoidPair* pair);
