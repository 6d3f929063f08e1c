// Three-dimensional similarity (datum shift) kernels, shared by the datums and by the plane
// shift, shift-rotate and shift-rotate-scale transformations.
//
// Convention: coordinate-frame rotation (Bursa–Wolf). The rotation matrix of a block is
// M = R3(rotZ)·R2(rotY)·R1(rotX), with R1(a) = [[1,0,0],[0,cos a,sin a],[0,−sin a,cos a]],
// R2(a) = [[cos a,0,−sin a],[0,1,0],[sin a,0,cos a]], R3(a) = [[cos a,sin a,0],[−sin a,cos a,0],
// [0,0,1]], evaluated with the full trigonometric functions, never in the small-angle form; for
// small angles M ≈ [[1, rz, −ry], [−rz, 1, rx], [ry, −rx, 1]], so rotZ = +θ alone maps (1, 0, 0)
// to (cos θ, −sin θ, 0). Forward: X' = T + s·M·X. Reverse, its exact inverse: X = (1/s)·Mᵀ·(X' − T).
//
// Units: shifts and coordinates in metres, rotations in radians, the scale a plain factor.
// Triples marked "in place" are overwritten by the result. The matrix is computed once per
// change of the rotations (XfParamsRotationMatrix) and handed to the per-point kernels.
//
// Accuracy: double rounding (forward then reverse returns an earth-centred point within 1e-8 m).
// The geodetic datum shifts add the geodetic conversions' accuracy (below 0.03 mm). Non-finite
// parameters or coordinates give non-finite results.
#pragma once

#include "geoxform/kernel/xftypes.h"

void XfRotationMatrix(XfMatrix3* out, const double* rotZ, const double* rotY, const double* rotX);
// The matrix of a six- or seven-parameter block (both start with the same six fields).
void XfParamsRotationMatrix(XfMatrix3* out, const XfSixParams* params);
void XfParamsRotationMatrix(XfMatrix3* out, const XfSevenParams* params);
// invert 0: out = s·m; otherwise out = (1/s)·mᵀ.
void XfScaledMatrix(int invert, const double* scale, const XfMatrix3* m, XfMatrix3* out);
// out = m·v (out and v separate).
void XfMatVec3(double out[3], const double v[3], const XfMatrix3* m);
void XfVecAdd3(double a[3], const double b[3]); // a += b, in place
void XfVecSub3(double a[3], const double b[3]); // a −= b, in place

// X' = T + s·M·X, in place; m is the rotation matrix of params.
void XfHelmert3dForward(double xyz[3], const XfMatrix3* m, const XfSevenParams* params);
// X = (1/s)·Mᵀ·(X' − T), in place.
void XfHelmert3dReverse(double xyz[3], const XfMatrix3* m, const XfSevenParams* params);

// Copies the six values and sets the scale to exactly 1.0.
void XfSixToSeven(const XfSixParams* six, XfSevenParams* seven);
// The seven-parameter kernels with scale 1.0.
void XfShiftRotateForward(double xyz[3], const XfMatrix3* m, const XfSixParams* params);
void XfShiftRotateReverse(double xyz[3], const XfMatrix3* m, const XfSixParams* params);

// A whole seven-parameter datum shift of a geodetic triple, in place: geodetic to earth-centred
// on from, X' = T + s·M·X, earth-centred to geodetic on to (iterative solution). The reverse
// runs X = (1/s)·Mᵀ·(X' − T) from to back to from. Null pairs stand for WGS84.
void XfDatumShiftForward(double llh[3], const XfEllipsoidPair* from, const XfEllipsoidPair* to,
                         const XfMatrix3* m, const XfSevenParams* params);
void XfDatumShiftReverse(double llh[3], const XfEllipsoidPair* from, const XfEllipsoidPair* to,
                         const XfMatrix3* m, const XfSevenParams* params);
