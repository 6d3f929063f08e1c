// Lambert conformal conic, two standard parallels.
#include "geoxform/kernel/lambert.h"

#include "geoxform/kernel/ellipsoids.h"

#include <math.h>

namespace {
constexpr double kSineTolerance = 4.9e-12;
}

void XfLambertSetup(XfLambertConsts* k, const XfEllipsoidPair* pair, const XfProjParams* p) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    XfPairEccentricitySquared(&k->e2, pair);
    k->e = sqrt(k->e2);
    const double psiS = XfIsometricLatitudeOf(p->southParallel, k->e);
    const double psiN = XfIsometricLatitudeOf(p->northParallel, k->e);
    const double psi0 = XfIsometricLatitudeOf(p->originLatitude, k->e);
    const double wS = XfLatitudeWOf(sin(p->southParallel), k->e2);
    const double wN = XfLatitudeWOf(sin(p->northParallel), k->e2);
    k->n = log((wN * cos(p->southParallel)) / (wS * cos(p->northParallel))) / (psiN - psiS);
    k->K = pair->a * cos(p->southParallel) * exp(k->n * psiS) / (wS * k->n);
    k->rho0 = k->K / exp(k->n * psi0);
}

void XfLambertForward(double grid[3], const double llh[3], const XfLambertConsts* k, const XfProjParams* p) {
    const double theta = k->n * XfNormalized(llh[1] - p->originLongitude);
    const double rho = k->K / exp(k->n * XfIsometricLatitudeOf(llh[0], k->e));
    grid[1] = p->falseNorthing + k->rho0 - rho * cos(theta);
    grid[0] = p->falseEasting + rho * sin(theta);
    grid[2] = llh[2];
}

void XfLambertInverse(double llh[3], const double grid[3], const XfLambertConsts* k, const XfProjParams* p) {
    const double y = k->rho0 - (grid[1] - p->falseNorthing);
    const double x = grid[0] - p->falseEasting;
    // ρ and θ carry the sign of n, so a southern cone turns the same way as a northern one.
    // Within the domain atan2 of the signed pair is the published atan(x/y); it also keeps the
    // angle right beyond a quarter turn from the central meridian.
    const double sign = k->n < 0.0 ? -1.0 : 1.0;
    const double theta = atan2(sign * x, sign * y);
    const double rho = sign * sqrt(x * x + y * y);
    const double psi = log(k->K / rho) / k->n;
    llh[1] = XfNormalized(theta / k->n + p->originLongitude);

    const double e2 = k->e2;
    const double ex = exp(2.0 * psi);
    double s = (ex - 1.0) / (ex + 1.0);
    if (!isfinite(s)) s = psi > 0.0 ? 1.0 : -1.0; // tanh of a large ψ overflows the quotient
    for (int step = 0; step < XF_LAMBERT_MAX_ITERATIONS; ++step) {
        const double f = XfIsometricLatitudeOf(asin(s), k->e) - psi;
        const double d = 1.0 / (1.0 - s * s) - e2 / (1.0 - e2 * s * s);
        const double change = f / d;
        if (!isfinite(change)) break;
        s -= change;
        if (!(fabs(change) > kSineTolerance)) break;
    }
    llh[0] = asin(s);
    llh[2] = grid[2];
}
