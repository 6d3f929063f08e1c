// Plane projection: a local projection onto the plane tangent to the ellipsoid at the origin.
//
// Algorithm: the point is taken to earth-centred coordinates, the earth-centred position X0 of
// the origin (origin latitude φ0 and longitude λ0, height 0) is subtracted, and the difference
// is turned into east, north and up at the origin by the rows (−sinλ0, cosλ0, 0),
// (−sinφ0·cosλ0, −sinφ0·sinλ0, cosφ0), (cosφ0·cosλ0, cosφ0·sinλ0, sinφ0). The grid triple is
//   easting  = FalseEasting  + k·east
//   northing = FalseNorthing + k·north
//   height   = up, the height above the tangent plane (not scaled)
// so the three grid values are a rigid, scaled frame: the inverse undoes each step exactly
// and returns to geodetic coordinates through the iterative earth-centred conversion. Both
// conversions are the run-time library's (XebLLHtoXYZ, XebXYZtoLLH).
//
// Arguments: geodetic triples (latitude, longitude, ellipsoidal height) in radians and metres;
// grid triples (easting, northing, height above the plane) in metres. Parameter block:
// XfProjParams fields 0 to 4 (false easting and northing, origin latitude and longitude, scale
// factor k). A null pair stands for WGS84.
//
// Accuracy: the forward formulas are closed (double rounding, below 0.01 mm within 100 km of
// the origin); the inverse adds the earth-centred conversion's error (below 1e-9 m), so a
// forward/inverse round trip returns the point within 0.01 mm. The up value falls away from the ellipsoidal
// height with the distance d from the origin by about d²/2R: 8 cm at 1 km, 7.8 m at 10 km.
//
// Domain and behaviour outside it: every finite point away from the earth's centre; a scale
// factor of 0 has no inverse and gives non-finite results. Non-finite input gives non-finite
// output; nothing is reported.
#pragma once

#include "geoxform/kernel/xftypes.h"

void XfPlaneProjForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair,
                        const XfProjParams* params);
void XfPlaneProjInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair,
                        const XfProjParams* params);
