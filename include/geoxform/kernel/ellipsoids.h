// The built-in ellipsoid table and the small helpers on ellipsoid parameters and angles that
// every kernel shares.
//
// The table holds 27 entries in a fixed order, which is also the order of the values of the
// ellipsoid enumeration; entry 0 is WGS84 and entry 26 stands for any ellipsoid that is not
// one of the named ones. Its inverse flattening (298.25722356, not WGS84's 298.257223563) makes
// its 16 bytes differ from every other entry, so a pair taken from it is reported back as 26.
// Entries 2 and 22 hold the same numbers.
#pragma once

#include "baselib/angles.h"
#include "geoxform/kernel/xftypes.h"

#include <math.h>

enum : int {
    XF_ELLIPSOID_WGS84 = 0,
    XF_ELLIPSOID_USER = 26,  // the user-defined entry
    XF_ELLIPSOID_COUNT = 27, // valid indexes are 0 to 26
};

// The table's 16-byte entries (semi-major axis in metres, inverse flattening).
extern const XfEllipsoidPair g_xfEllipsoidTable[XF_ELLIPSOID_COUNT];

// True when index names a table entry (0 to 26). Readers of stored indexes (properties,
// payloads) refuse any other value instead of computing with a stale or empty pair.
bool XfIsEllipsoidIndex(int32_t index);

// Copies entry index into out and answers true when 0 <= index <= 26; any other index leaves
// out unchanged and answers false.
bool XfGetEllipsoid(int16_t index, XfEllipsoidPair* out);

// Copies entry 0 (WGS84).
void XfDefaultEllipsoid(XfEllipsoidPair* out);

// The first of the entries 0 to 25 whose 16 bytes equal those of pair (exact byte comparison:
// a pair typed in by value matches only when both doubles are bit for bit the entry's), else 26.
// Entry 26 itself is never compared. A null pair answers 0 (it stands for WGS84).
int XfFindEllipsoid(const XfEllipsoidPair* pair);

// When *pair is null, fills scratch with WGS84 and points *pair at it; otherwise nothing.
void XfEllipsoidOrDefault(XfEllipsoidPair* scratch, const XfEllipsoidPair** pair);

// When *f is above 1 it is an inverse flattening: replaces it by 1/*f.
void XfFixFlattening(double* f);

// e² = 2f − f² of the flattening *f (fixed as by XfFixFlattening on a copy; *f is unchanged).
void XfEccentricitySquared(double* e2, const double* f);

// e² of a pair (null: WGS84).
void XfPairEccentricitySquared(double* e2, const XfEllipsoidPair* pair);

double XfSquare(const double* x);
void XfAbs(double* x);

// Reduces *x into [0, 2π) when it is not below 2π or is negative, with the quotient x/2π
// truncated toward zero: an exact negative multiple of 2π therefore becomes 2π, which
// XfNormalizeAngle then brings to 0. Other values are left alone.
void XfAngleMod2Pi(double* x);

// Brings *x into [−π, π): values below −π or not below π go through XfAngleMod2Pi and then have
// 2π subtracted when the result is not below π. A non-finite value stays non-finite.
void XfNormalizeAngle(double* x);

// The same as a value function, for the kernels' own arithmetic.
inline double XfNormalized(double x) {
    XfNormalizeAngle(&x);
    return x;
}

// N = a/√(1 − e² sin²φ), the radius of curvature in the prime vertical, metres (null pair:
// WGS84).
double XfPrimeVerticalRadius(const double* latitude, const XfEllipsoidPair* pair);

// W = √(1 − e² sin²φ), with e² the second double of block (the Lambert and double
// stereographic constants start with e, e²).
void XfLatitudeW(double* out, const double* latitude, const double* block);

// Isometric latitude ψ = ½·[ln((1 + sinφ)/(1 − sinφ)) − e·ln((1 + e sinφ)/(1 − e sinφ))], with e
// the first double of block. Infinite at the poles.
void XfIsometricLatitude(double* out, const double* latitude, const double* block);

// Value forms of the two latitude functions, taking e and e² directly.
double XfIsometricLatitudeOf(double latitude, double e);
inline double XfLatitudeWOf(double sinLatitude, double e2) {
    return sqrt(1.0 - e2 * sinLatitude * sinLatitude);
}
