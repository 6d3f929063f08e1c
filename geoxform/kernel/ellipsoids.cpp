// The ellipsoid table and the helpers on ellipsoid parameters and angles.
#include "geoxform/kernel/ellipsoids.h"

#include <math.h>
#include <string.h>

// Supplies the ellipsoid parameters and the small latitude and angle formulas that the projection
// and datum kernels build on. A pair holds the semi-major axis in metres and f, which the rows
// give as inverse flattening; XfFixFlattening turns it into a fraction before an eccentricity is
// formed. A null pair means WGS84, which XfEllipsoidOrDefault resolves by pointing the caller at
// its own scratch copy. The table is constant, so the functions share no changing state.
const XfEllipsoidPair g_xfEllipsoidTable[XF_ELLIPSOID_COUNT] = {
    {6378137.0, 298.257223563}, // 0 WGS84
    {6377563.396, 299.3249646}, // 1 Airy 1830
    {6378160.0, 298.25},        // 2 Australian National
    {6377397.155, 299.1528128}, // 3 Bessel 1841
    {6377483.865, 299.1528128}, // 4 Bessel (Namibia) 1841
    {6378206.4, 294.9786982},   // 5 Clarke 1866
    {6378249.145, 293.465},     // 6 Clarke 1880
    {6377298.556, 300.8017},    // 7 Everest
    {6377276.345, 300.8017},    // 8 Everest (India 1830)
    {6377301.243, 300.8017},    // 9 Everest (India 1956)
    {6377304.063, 300.8017},    // 10 Everest (1948)
    {6377295.664, 300.8017},    // 11 Everest (1969)
    {6378166.0, 298.3},         // 12 Fischer 1960
    {6378150.0, 298.3},         // 13 Fischer 1968
    {6378160.0, 298.247167427}, // 14 GRS67
    {6378137.0, 298.257222101}, // 15 GRS80
    {6378200.0, 298.3},         // 16 Helmert 1906
    {6378270.0, 297.0},         // 17 Hough 1960
    {6378388.0, 297.0},         // 18 International 1924
    {6378245.0, 298.3},         // 19 Krassovsky 1940
    {6377340.189, 299.3249646}, // 20 Modified Airy
    {6378155.0, 298.3},         // 21 Modified Fischer 1960
    {6378160.0, 298.25},        // 22 South American 1969
    {6378165.0, 298.3},         // 23 WGS60
    {6378145.0, 298.25},        // 24 WGS66
    {6378135.0, 298.26},        // 25 WGS72
    {6378137.0, 298.25722356},  // 26 user defined
};

bool XfIsEllipsoidIndex(int32_t index) {
    return index >= 0 && index < XF_ELLIPSOID_COUNT;
}

bool XfGetEllipsoid(int16_t index, XfEllipsoidPair* out) {
    // On failure out keeps its old contents, so the result has to be tested unless the index is
    // known to be valid.
    if (!XfIsEllipsoidIndex(index) || !out) return false;
    *out = g_xfEllipsoidTable[index];
    return true;
}

void XfDefaultEllipsoid(XfEllipsoidPair* out) {
    *out = g_xfEllipsoidTable[XF_ELLIPSOID_WGS84];
}

int XfFindEllipsoid(const XfEllipsoidPair* pair) {
    if (!pair) return XF_ELLIPSOID_WGS84;
    // The comparison is bitwise and the first match wins: rows 2 and 22 are equal, so South
    // American 1969 comes back as 2. A pair holding 1/298.25 instead of 298.25 matches no row and
    // counts as user defined.
    for (int i = 0; i < XF_ELLIPSOID_USER; ++i)
        if (memcmp(pair, &g_xfEllipsoidTable[i], sizeof(XfEllipsoidPair)) == 0) return i;
    return XF_ELLIPSOID_USER;
}

// After the call *pair may point into scratch, so scratch must live as long as the pointer is
// used.
void XfEllipsoidOrDefault(XfEllipsoidPair* scratch, const XfEllipsoidPair** pair) {
    if (*pair) return;
    XfDefaultEllipsoid(scratch);
    *pair = scratch;
}

// Accepts both forms of f: 298.25 becomes 0.0033529, while a value up to 1, including 0 for a
// sphere, stays. A second call therefore changes nothing.
void XfFixFlattening(double* f) {
    if (*f > 1.0) *f = 1.0 / *f;
}

void XfEccentricitySquared(double* e2, const double* f) {
    // Working on a copy keeps the caller's f in the form it was given.
    double flattening = *f;
    XfFixFlattening(&flattening);
    *e2 = 2.0 * flattening - flattening * flattening;
}

void XfPairEccentricitySquared(double* e2, const XfEllipsoidPair* pair) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    XfEccentricitySquared(e2, &pair->f);
}

double XfSquare(const double* x) {
    return *x * *x;
}

void XfAbs(double* x) {
    if (*x < 0.0) *x = -*x;
}

void XfAngleMod2Pi(double* x) {
    // The quotient is taken as a 32-bit integer truncated toward zero; beyond its range the
    // reduction falls back to fmod, which keeps the same result for every representable turn.
    const double turns = *x / baselib::kTwoPi;
    // For 7.0 the quotient 1.114 truncates to 1 and leaves 0.717; for -7.0 it truncates to -1, so
    // two turns are added and give 5.566. Values already in [0, 2π) and NaN pass unchanged.
    if (*x >= baselib::kTwoPi) {
        *x = fabs(turns) < 2.0e9 ? *x - static_cast<int32_t>(turns) * baselib::kTwoPi
                                 : fmod(*x, baselib::kTwoPi);
    } else if (*x < 0.0) {
        *x = fabs(turns) < 2.0e9 ? *x + (1 - static_cast<int32_t>(turns)) * baselib::kTwoPi
                                 : fmod(*x, baselib::kTwoPi) + baselib::kTwoPi;
    }
}

void XfNormalizeAngle(double* x) {
    if (*x < -baselib::kPi || *x >= baselib::kPi) {
        XfAngleMod2Pi(x);
        // Moves the upper half turn below zero, giving [-π, π): 4.0 becomes -2.283 and π itself
        // becomes -π.
        if (*x >= baselib::kPi) *x -= baselib::kTwoPi;
    }
}

double XfPrimeVerticalRadius(const double* latitude, const XfEllipsoidPair* pair) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    double e2;
    XfEccentricitySquared(&e2, &pair->f);
    const double s = sin(*latitude);
    return pair->a / sqrt(1.0 - e2 * s * s);
}

void XfLatitudeW(double* out, const double* latitude, const double* block) {
    *out = XfLatitudeWOf(sin(*latitude), block[1]);
}

// Odd in latitude and 0 at the equator. At a pole the sine reaches ±1 and the first logarithm
// becomes infinite, so callers have to cope with an infinite result.
double XfIsometricLatitudeOf(double latitude, double e) {
    const double s = sin(latitude);
    return 0.5 * (log((1.0 + s) / (1.0 - s)) - e * log((1.0 + e * s) / (1.0 - e * s)));
}

void XfIsometricLatitude(double* out, const double* latitude, const double* block) {
    *out = XfIsometricLatitudeOf(*latitude, block[0]);
}
