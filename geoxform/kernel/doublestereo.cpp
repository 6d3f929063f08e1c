// Double stereographic projection.
#include "geoxform/kernel/doublestereo.h"

#include "geoxform/kernel/ellipsoids.h"

#include <math.h>

namespace {

// Projects in two steps: the ellipsoid is carried conformally onto a sphere of radius R, and the
// sphere is then projected stereographically onto the plane. Setup has to run first with the same
// parameters, as Forward and Inverse only read its constants. Inverse undoes the plane step in
// closed form and finds the latitude by Newton's method. Angles are in radians, and the height
// passes through unchanged.
constexpr double kLatitudeTolerance = 4.9e-12; // radians
constexpr double kQuarterPi = baselib::kPi / 4.0;

// tan(φ/2 + π/4)·((1 − e·sinφ)/(1 + e·sinφ))^(e/2): the factor whose n-th power carries the
// ellipsoid's latitude onto the sphere.
double ConformalFactor(double phi, double e) {
    const double s = sin(phi);
    return tan(phi / 2.0 + kQuarterPi) * pow((1.0 - e * s) / (1.0 + e * s), e / 2.0);
}

} // namespace

void XfDoubleStereoSetup(XfDoubleStereoConsts* k, const XfEllipsoidPair* pair, const XfProjParams* p) {
    XfEllipsoidPair scratch;
    // The call gets the address of pair and may redirect it; scratch therefore lives as long as
    // this function uses pair.
    XfEllipsoidOrDefault(&scratch, &pair);
    XfPairEccentricitySquared(&k->e2, pair);
    k->e = sqrt(k->e2);
    const double phi0 = p->originLatitude;
    const double s0 = sin(phi0), c0 = cos(phi0);
    const double w = 1.0 - k->e2 * s0 * s0;
    const double m0 = (1.0 - k->e2) * pair->a / (sqrt(w) * w);
    const double n0 = pair->a / sqrt(w);
    // The sphere's radius is the geometric mean of the meridian radius m0 and the prime vertical
    // radius n0 at the origin.
    k->R = sqrt(m0 * n0);
    k->n = sqrt(1.0 + k->e2 * c0 * c0 * c0 * c0 / (1.0 - k->e2));
    k->nLambda0 = k->n * XfNormalized(p->originLongitude);
    // n is at least 1, so the argument stays within asin's range.
    k->chi0 = asin(s0 / k->n);
    k->cosChi0 = cos(k->chi0);
    k->sinChi0 = sin(k->chi0);
    // Chosen so that the origin latitude lands exactly on chi0. With no eccentricity n and c are
    // both 1 and chi0 equals phi0.
    k->c = tan(k->chi0 / 2.0 + kQuarterPi) * pow(ConformalFactor(phi0, k->e), -k->n);
}

void XfDoubleStereoForward(double grid[3], const double llh[3], const XfDoubleStereoConsts* k,
                           const XfProjParams* p) {
    // The difference is normalized before it is multiplied by n; a full turn left in it would no
    // longer be a full turn afterwards.
    const double Lambda = k->n * XfNormalized(llh[1] - p->originLongitude);
    const double chi = 2.0 * (atan(k->c * pow(ConformalFactor(llh[0], k->e), k->n)) - kQuarterPi);
    const double sinChi = sin(chi), cosChi = cos(chi), cosL = cos(Lambda);
    const double den = 1.0 + sinChi * k->sinChi0 + cosChi * k->cosChi0 * cosL;
    const double twoKR = 2.0 * p->scaleFactor * k->R;
    grid[0] = p->falseEasting + twoKR * cosChi * sin(Lambda) / den;
    grid[1] = p->falseNorthing + twoKR * (sinChi * k->cosChi0 - cosChi * k->sinChi0 * cosL) / den;
    grid[2] = llh[2];
}

void XfDoubleStereoInverse(double llh[3], const double grid[3], const XfDoubleStereoConsts* k,
                           const XfProjParams* p) {
    // The scale factor is taken out here, so the angle below uses 2R without it.
    const double x = (grid[0] - p->falseEasting) / p->scaleFactor;
    const double y = (grid[1] - p->falseNorthing) / p->scaleFactor;
    const double rho = sqrt(x * x + y * y);
    const double delta = 2.0 * atan(rho / (2.0 * k->R));
    // At the origin the direction is undefined. Any finite pair will do, because sinD is 0 there,
    // and this avoids 0 / 0.
    const double px = rho == 0.0 ? 1.0 : x / rho, qy = rho == 0.0 ? 0.0 : y / rho;
    const double sinD = sin(delta), cosD = cos(delta);
    const double chi = asin(k->sinChi0 * cosD + sinD * k->cosChi0 * qy);
    llh[1] = XfNormalized((asin(sinD * px / cos(chi)) + k->nLambda0) / k->n);

    const double e = k->e, e2 = k->e2, n = k->n, c = k->c;
    const double target = tan(chi / 2.0 + kQuarterPi);
    // The latitude on the sphere is close to the one sought, which makes it a good start.
    double phi = chi;
    for (int step = 0; step < XF_DOUBLE_STEREO_MAX_ITERATIONS; ++step) {
        const double s = sin(phi);
        const double q = pow((1.0 - e * s) / (1.0 + e * s), e / 2.0);
        const double halfAngle = phi / 2.0 + kQuarterPi;
        const double qt = q * tan(halfAngle);
        const double g = c * pow(qt, n) - target;
        // g' = n·c·(q·T)^(n−1)·q·(T' − T·e²·cosφ/(1 − e²·sin²φ)), T' = 1/(2·cos²(φ/2 + π/4)).
        const double cosHalf = cos(halfAngle);
        const double slope =
            1.0 / (2.0 * cosHalf * cosHalf) - tan(halfAngle) * e2 * cos(phi) / (1.0 - e2 * s * s);
        const double D = n * c * pow(qt, n - 1.0) * q * slope;
        const double change = g / D;
        // Leaving before the subtraction keeps the last finite latitude.
        if (!isfinite(change)) break;
        phi -= change;
        if (!(fabs(change) > kLatitudeTolerance)) break;
    }
    llh[0] = phi;
    llh[2] = grid[2];
}
