// Ellipsoid arithmetic: geodetic and earth-centred coordinates, radii of curvature, chord
// distance and normal-section azimuth.
//
// Coordinates are computed in the x87 unit's 64-bit precision and rounded to doubles once, so
// a round trip returns a position to the rounding of its doubles (below 1e-9 m) instead of
// gathering several roundings at the scale of the earth's radius.
#include "baselib/geodesy.h"

#include "baselib/unitconv.h"

#include <float.h>
#include <math.h>

namespace {

using Real = long double;

const double kDefaultAxis = 6378137.0;
const double kDefaultFlattening = 0.0033528106647474805; // WGS84, 1/298.257223563
const Real kLatitudeTolerance = 4.85e-15L;               // radians
// The iteration gains more than two digits a step; this many steps are never needed.
const int kMaxIterations = 50;
// Closer than this to the polar axis the latitude is taken from the closed form at the axis.
const Real kNearAxis = 1.0L; // metres

// Threads other than the first may run with 53-bit precision: take 64 bits while computing.
class ExtendedPrecision {
public:
    ExtendedPrecision() : saved_(_controlfp(0, 0) & _MCW_PC) {
        if (saved_ != _PC_64) _controlfp(_PC_64, _MCW_PC);
    }
    ~ExtendedPrecision() {
        if (saved_ != _PC_64) _controlfp(saved_, _MCW_PC);
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned int saved_;
};

struct Ellipsoid {
    Real a;
    Real f;
    Real e2;
};

Ellipsoid EllipsoidOf(const double* a, const double* f) {
    double flattening;
    XebFixFlattening(f, &flattening);
    Ellipsoid e;
    e.a = a ? *a : kDefaultAxis;
    e.f = flattening;
    e.e2 = 2 * e.f - e.f * e.f;
    return e;
}

Real PrimeVerticalRadius(const Ellipsoid& e, Real sinLat) {
    return e.a / sqrtl(1 - e.e2 * sinLat * sinLat);
}

struct Cartesian {
    Real x, y, z;
};

Cartesian ToCartesian(const LLH& p, const Ellipsoid& e) {
    Real sinLat = sinl(p.latitude), cosLat = cosl(p.latitude);
    Real n = PrimeVerticalRadius(e, sinLat);
    Real h = p.height;
    return {(n + h) * cosLat * cosl(p.longitude), (n + h) * cosLat * sinl(p.longitude),
            ((1 - e.e2) * n + h) * sinLat};
}

// The earth-centred vector from one position to another.
Cartesian Chord(const LLH& from, const LLH& to, const Ellipsoid& e) {
    Cartesian start = ToCartesian(from, e), end = ToCartesian(to, e);
    return {end.x - start.x, end.y - start.y, end.z - start.z};
}

// Near the axis: Bowring's closed form with the auxiliary latitude at the pole on Z's side,
// and the height along the normal there (|Z| - b on the axis itself).
void NearAxis(const Ellipsoid& e, Real p, Real z, Real* latitude, Real* height) {
    Real b = e.a * (1 - e.f);
    Real ep2 = (e.a * e.a - b * b) / (b * b);
    *latitude = atan2l(z + copysignl(ep2 * b, z), p);
    Real sinLat = sinl(*latitude);
    *height = p * cosl(*latitude) + z * sinLat - e.a * sqrtl(1 - e.e2 * sinLat * sinLat);
}

// Iterates the latitude from its value for a point on the ellipsoid until two steps agree
// to the tolerance; false when it meets a value that is not finite or does not settle.
bool Iterate(const Ellipsoid& e, Real p, Real z, Real* latitude, Real* height) {
    Real previous = atan2l(z, p * (1 - e.e2));
    for (int step = 0; step < kMaxIterations; ++step) {
        Real sinLat = sinl(previous);
        Real next = atan2l(z + PrimeVerticalRadius(e, sinLat) * e.e2 * sinLat, p);
        if (!isfinite(next)) return false;
        if (fabsl(next - previous) < kLatitudeTolerance) {
            *latitude = next;
            *height = p / cosl(next) - PrimeVerticalRadius(e, sinl(next));
            return true;
        }
        previous = next;
    }
    return false;
}

} // namespace

XEBAPI double* XebFixFlattening(const double* f, double* out) {
    if (!out) return out;
    if (!f)
        *out = kDefaultFlattening;
    else if (*f > 1.0)
        *out = 1.0 / *f;
    else
        *out = *f;
    return out;
}

XEBAPI void XebEccentricitySquared(const double* f, double* out) {
    if (!out) return;
    double flattening;
    XebFixFlattening(f, &flattening);
    *out = 2.0 * flattening - flattening * flattening;
}

XEBAPI void XebRadiiOfCurvature(const double* sinLat, const double* a, const double* e2, double* n,
                                double* m) {
    if (!sinLat) return;
    ExtendedPrecision precision;
    Real axis = a ? *a : kDefaultAxis;
    double defaultE2;
    XebEccentricitySquared(nullptr, &defaultE2);
    Real eccentricity2 = e2 ? *e2 : defaultE2;
    Real w = 1 - eccentricity2 * *sinLat * *sinLat;
    if (n) *n = static_cast<double>(axis / sqrtl(w));
    if (m) *m = static_cast<double>(axis * (1 - eccentricity2) / sqrtl(w * w * w));
}

XEBAPI void XebLLHtoXYZ(const LLH* p, XYZ* out, const double* a, const double* f) {
    if (!p || !out) return;
    ExtendedPrecision precision;
    Cartesian c = ToCartesian(*p, EllipsoidOf(a, f));
    *out = {static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.z)};
}

XEBAPI void XebXYZtoLLH(const XYZ* p, LLH* out, const double* a, const double* f) {
    if (!p || !out) return;
    if (!isfinite(p->x) || !isfinite(p->y) || !isfinite(p->z)) {
        *out = {NAN, NAN, NAN};
        return;
    }
    ExtendedPrecision precision;
    Ellipsoid e = EllipsoidOf(a, f);
    Real x = p->x, y = p->y, z = p->z;
    Real distance = sqrtl(x * x + y * y);
    Real longitude = distance == 0 ? 0 : atan2l(y, x);
    Real latitude, height;
    if (distance < kNearAxis)
        NearAxis(e, distance, z, &latitude, &height);
    else if (!Iterate(e, distance, z, &latitude, &height)) {
        *out = {NAN, NAN, NAN};
        return;
    }
    *out = {static_cast<double>(latitude), static_cast<double>(longitude), static_cast<double>(height)};
}

XEBAPI void XebCartesianDistance(const LLH* p, const LLH* q, double* out, const double* a, const double* f) {
    if (!p || !q || !out) return;
    ExtendedPrecision precision;
    Cartesian d = Chord(*p, *q, EllipsoidOf(a, f));
    *out = static_cast<double>(sqrtl(d.x * d.x + d.y * d.y + d.z * d.z));
}

XEBAPI void XebNormalAzimuth(const LLH* from, const LLH* to, double* out, const double* a, const double* f) {
    if (!from || !to || !out) return;
    ExtendedPrecision precision;
    Cartesian d = Chord(*from, *to, EllipsoidOf(a, f));
    Real sinLat = sinl(from->latitude), cosLat = cosl(from->latitude);
    Real sinLon = sinl(from->longitude), cosLon = cosl(from->longitude);
    Real east = -sinLon * d.x + cosLon * d.y;
    Real north = -sinLat * cosLon * d.x - sinLat * sinLon * d.y + cosLat * d.z;
    double azimuth = static_cast<double>(atan2l(east, north));
    if (azimuth < 0.0) {
        double fullCircle = 360.0;
        XebConvToRadians(&fullCircle, 1);
        azimuth += fullCircle;
        if (azimuth >= fullCircle) azimuth = 0.0; // a tiny negative angle rounds up to the full circle
    }
    *out = azimuth;
}
