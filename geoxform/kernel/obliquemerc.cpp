// Hotine oblique Mercator.
#include "geoxform/kernel/obliquemerc.h"

#include "geoxform/kernel/ellipsoids.h"

#include <math.h>

// Computes the oblique Mercator projection in two stages: a setup that reduces ellipsoid and
// parameters to constants, and forward and inverse kernels that read them. Setup must run first,
// and the kernels need the same parameters again for the false origin. Forward goes from latitude
// to isometric latitude, then to u along the initial line and v across it, and turns these into
// east and north; inverse retraces that path without iterating. Heights pass through unchanged.
void XfObliqueMercatorSetup(XfObliqueMercatorConsts* k, const XfEllipsoidPair* pair, const XfProjParams* p) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    double e2;
    XfPairEccentricitySquared(&e2, pair);
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double ep2 = e2 / (1.0 - e2);
    const double phiC = p->originLatitude, lambdaC = p->originLongitude, k0 = p->scaleFactor;
    k->e = sqrt(e2);
    k->sinAlphaC = sin(p->skewAzimuth);
    k->cosAlphaC = cos(p->skewAzimuth);

    // Series coefficients in powers of e² for the sines of 2, 4, 6 and 8 times the conformal
    // latitude.
    const double a2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    const double a4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    const double a6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    const double a8 = 4279.0 * e8 / 161280.0;
    // The same series regrouped into powers of cos², so that the inverse needs one sine and one
    // cosine.
    k->C1 = 2.0 * (a2 - 2.0 * a4 + 3.0 * a6 - 4.0 * a8);
    k->C2 = 8.0 * (a4 - 4.0 * a6 + 10.0 * a8);
    k->C3 = 32.0 * (a6 - 6.0 * a8);
    k->C4 = 128.0 * a8;

    const double cosPhiC = cos(phiC), cos2 = cosPhiC * cosPhiC;
    k->B = sqrt(1.0 + ep2 * cos2 * cos2);
    const double w0 = XfLatitudeWOf(sin(phiC), e2);
    const double A = pair->a * k->B * sqrt(1.0 - e2) / (w0 * w0);
    const double D = sqrt(1.0 - e2) * k->B / (w0 * cosPhiC);
    // F = D ± √(D² − 1) with the sign of the centre latitude; D² − 1 is 0 at the equator, where
    // rounding may bring D just below 1.
    const double root = D * D > 1.0 ? sqrt(D * D - 1.0) : 0.0;
    // The two signs give reciprocal values: D = 1.25 has root 0.75, so F is 2 in the north and 0.5
    // in the south. F stays positive, as the logarithm below requires.
    const double F = D + (phiC < 0.0 ? -root : root);
    const double psiC = XfIsometricLatitudeOf(phiC, k->e);
    // Chosen so that B·ψ + lnH equals ln F at the centre latitude.
    k->lnH = log(F) - k->B * psiC;
    k->AoverB = k0 * A / k->B;
    k->sinGamma0 = pair->a * k->sinAlphaC * cosPhiC / (A * w0);
    const double gamma0 = asin(k->sinGamma0);
    k->cosGamma0 = cos(gamma0);
    const double G = sinh(k->B * psiC + k->lnH);
    // Stored as the negative of the natural origin's longitude, hence added in forward and
    // subtracted in inverse.
    k->Lambda0 = asin(G * k->sinGamma0 / k->cosGamma0) / k->B - lambdaC;
}

void XfObliqueMercatorForward(double grid[3], const double llh[3], const XfObliqueMercatorConsts* k,
                              const XfProjParams* p) {
    // Λ = −B·(λ − λ0), λ0 = −Λ0 the longitude of the natural origin, the difference in [−π, π).
    const double Lambda = -XfNormalized(llh[1] + k->Lambda0) * k->B;
    const double q = k->B * XfIsometricLatitudeOf(llh[0], k->e) + k->lnH;
    const double S = sinh(q), T = cosh(q);
    const double sinL = sin(Lambda), cosL = cos(Lambda);
    // u counts from the natural origin, not from the projection centre, so the false easting and
    // northing belong to that origin.
    const double u = k->AoverB * atan((S * k->cosGamma0 - k->sinGamma0 * sinL) / cosL);
    const double v =
        0.5 * k->AoverB *
        log((T - S * k->sinGamma0 - k->cosGamma0 * sinL) / (T + S * k->sinGamma0 + k->cosGamma0 * sinL));
    grid[1] = p->falseNorthing + u * k->cosAlphaC - v * k->sinAlphaC;
    grid[0] = p->falseEasting + u * k->sinAlphaC + v * k->cosAlphaC;
    grid[2] = llh[2];
}

void XfObliqueMercatorInverse(double llh[3], const double grid[3], const XfObliqueMercatorConsts* k,
                              const XfProjParams* p) {
    const double dx = grid[0] - p->falseEasting, dy = grid[1] - p->falseNorthing;
    // Transpose of the rotation by the skew azimuth that ends the forward kernel.
    const double u = dx * k->sinAlphaC + dy * k->cosAlphaC;
    const double v = dx * k->cosAlphaC - dy * k->sinAlphaC;
    const double S = sinh(v / k->AoverB), T = cosh(v / k->AoverB), V = sin(u / k->AoverB);
    const double psi =
        (0.5 * log((T - S * k->sinGamma0 + k->cosGamma0 * V) / (T + S * k->sinGamma0 - k->cosGamma0 * V)) -
         k->lnH) /
        k->B;
    const double ex = exp(psi);
    // Where exp overflows the quotient would be inf/inf, so a non-finite value is mapped to the
    // pole.
    const double chi = isfinite(ex) ? 2.0 * atan((ex - 1.0) / (ex + 1.0)) : baselib::kPi / 2.0;
    const double sc = sin(chi), cc = cos(chi), c2 = cc * cc;
    llh[0] = chi + sc * cc * (k->C1 + c2 * (k->C2 + c2 * (k->C3 + c2 * k->C4)));
    llh[1] =
        XfNormalized(atan((S * k->cosGamma0 + V * k->sinGamma0) / cos(u / k->AoverB)) / k->B - k->Lambda0);
    llh[2] = grid[2];
}
