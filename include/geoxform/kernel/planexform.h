// Plane transformation kernels: the Hong Kong similarity pair and the calculated Helmert plane.
// (The plane shift, shift-rotate and shift-rotate-scale transformations use the similarity
// kernels of helmert3d.h on the grid triple taken as a vector.)
//
// Units: coordinates, shifts and constants in metres, rotations in radians, scales and slopes
// plain numbers. Triples are changed in place. The formulas are closed: results agree with them
// to double rounding (below 1e-8 m for survey coordinates). Non-finite coordinates or parameters
// give non-finite results; nothing is reported.
#pragma once

#include "geoxform/kernel/xftypes.h"

// Grid triple (easting, northing, height): x' = A·x − B·y + C, y' = B·x + A·y + D with the
// forward coefficients; the height is unchanged.
void XfHongKongForward(double triple[3], const XfHongKongCoeffs* coeffs);
// The same with the inverse coefficients (an independent set: nothing checks that it undoes the
// forward set).
void XfHongKongInverse(double triple[3], const XfHongKongCoeffs* coeffs);

// Triple (north, east, elevation). With dN = N − N0 and dE = E − E0 about the origin (N0, E0):
//   E' = E0 + shiftE + k·(cosθ·dE − sinθ·dN)
//   N' = N0 + shiftN + k·(sinθ·dE + cosθ·dN)
//   h' = h + constAdj + slopeN·dN + slopeE·dE   (the slope acts at the position before the
//                                                similarity)
// θ turns the plane counter-clockwise, from east towards north.
void XfHelmPlaneForward(double neh[3], const XfHelmPlaneParams* params);
// The exact inverse of XfHelmPlaneForward: the similarity about the origin is undone first
// (dE = (cosθ·dE' + sinθ·dN')/k, dN = (cosθ·dN' − sinθ·dE')/k with dE' = E' − E0 − shiftE,
// dN' = N' − N0 − shiftN), then the elevation correction at the position so found is taken off.
// A scale of 0 has no inverse and gives non-finite results.
void XfHelmPlaneInverse(double neh[3], const XfHelmPlaneParams* params);
