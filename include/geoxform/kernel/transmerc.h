// Transverse Mercator and UTM kernels.
//
// Algorithm: Gauss–Krüger transverse Mercator with the meridian arc and the footpoint latitude
// from series in the third flattening n to n⁴, and Redfearn's series in the longitude
// difference (to L⁷ in easting, L⁶ in northing) for the projection itself.
//
// Arguments: geodetic triples (latitude, longitude, height) in radians and metres; grid triples
// (easting, northing, height) in metres; the height is copied unchanged. The parameter block is
// XfProjParams fields 0 to 4 (false easting, false northing, origin latitude, origin longitude,
// scale factor k0). A null pair stands for WGS84. The preparation kernel is run whenever the
// parameters or the ellipsoid may have changed; forward and inverse take the constants that it
// made from the same ellipsoid and parameters.
//
// Accuracy (checked against GeographicLib's exact transverse Mercator on WGS84, k0 0.9996, for
// latitudes 0° to 80° and up to 4° from the central meridian): forward and inverse within 0.1 mm
// (measured 0.08 mm forward, 0.06 mm inverse); the meridian-arc series alone is good to 0.01 mm.
// The error of Redfearn's series grows with the eighth power of the longitude difference: about
// 1 mm at 6°, 5 mm at 8° and 2.5 cm at 10°, largest on the equator.
//
// Domain and behaviour outside it: the longitude difference from the central meridian is first
// brought into [−π, π), so a point across ±180° from the origin is handled as the point it is;
// latitudes of ±90° make tanφ infinite and give non-finite results; non-finite input gives
// non-finite output. Nothing is reported.
#pragma once

#include "geoxform/kernel/xftypes.h"

void XfTMSetup(XfTMConsts* consts, const XfEllipsoidPair* pair, const XfProjParams* params);
void XfTMForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair, const XfTMConsts* consts,
                 const XfProjParams* params);
void XfTMInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair, const XfTMConsts* consts,
                 const XfProjParams* params);

// The central meridian of a UTM zone: ((zone − 31)·6 + 3)°, in radians. Zone 31 gives 3° E,
// zone 1 177° W, zone 60 177° E.
void XfUtmCentralMeridian(double* out, int16_t zone);

// UTM: k0 0.9996, false easting 500000 m, false northing 0 m north or 10000000 m south, origin
// latitude 0 and the zone's central meridian, then the transverse Mercator constants.
void XfUtmSetup(XfUtmConsts* consts, const XfEllipsoidPair* pair, const XfUtmZone* zone);
void XfUtmForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair,
                  const XfUtmConsts* consts);
void XfUtmInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair,
                  const XfUtmConsts* consts);
