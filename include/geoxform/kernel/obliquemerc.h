// Hotine oblique Mercator.
//
// Algorithm: the Hotine Oblique Mercator method of EPSG Guidance Note 7-2, variant A (false
// easting and northing applied at the natural origin), with the rectified grid angle taken
// equal to the azimuth of the initial line. The ellipsoid is mapped conformally onto the
// "aposphere" of constant total curvature (constants B, A, H); the inverse returns from the
// conformal latitude by a series in e² to e⁸.
//
// Arguments: geodetic triples (latitude, longitude, height) in radians and metres; grid triples
// (easting, northing, height) in metres; the height is copied unchanged. Parameter block:
// XfProjParams falseEasting and falseNorthing (at the natural origin), originLatitude and
// originLongitude (the centre of the projection φc, λc), scaleFactor (k0 on the initial line)
// and skewAzimuth (αc, the azimuth of the initial line at the centre, clockwise from north). A
// null pair stands for WGS84; forward and inverse take everything they need of the ellipsoid
// from the constants block.
//
// Accuracy: the forward formulas are closed (double rounding, below 0.01 mm); the conformal-
// latitude series of the inverse is good to 1e-11 rad (below 0.1 mm), so a forward/inverse round
// trip returns the point within 0.1 mm inside the zone of the projection (some 1000 km either
// side of the initial line).
//
// Domain and behaviour outside it: centres away from the poles and skew azimuths other than
// ±90° (an initial line along a parallel has sinγ0 = ±1 and gives non-finite results); points
// within a quarter turn of the aposphere from the natural origin. Centres north and south of
// the equator are both right: F takes the sign of the centre latitude. At the equator, where D
// is 1 up to rounding, D² − 1 is taken as 0. The longitude difference from the natural origin
// is brought into [−π, π). Non-finite input gives non-finite output.
#pragma once

#include "geoxform/kernel/xftypes.h"

void XfObliqueMercatorSetup(XfObliqueMercatorConsts* consts, const XfEllipsoidPair* pair,
                            const XfProjParams* params);
void XfObliqueMercatorForward(double grid[3], const double llh[3], const XfObliqueMercatorConsts* consts,
                              const XfProjParams* params);
void XfObliqueMercatorInverse(double llh[3], const double grid[3], const XfObliqueMercatorConsts* consts,
                              const XfProjParams* params);
