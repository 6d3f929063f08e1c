// Transverse Mercator and UTM.
#include "geoxform/kernel/transmerc.h"

#include "geoxform/kernel/ellipsoids.h"

#include <math.h>
#include <stddef.h>
#include <string.h>

namespace {

// The five values the transverse Mercator reads of a parameter block.
struct TMParams {
    // Aggregate initialisation in FromProjParams and FromUtm fills these by position, so their
    // order here must match the order in both functions.
    double falseEasting, falseNorthing, originLatitude, originLongitude, k0;
};

// This and FromUtm bring two differently laid out blocks to one form, so Setup, Forward and
// Inverse exist once and serve both the general projection and UTM.
TMParams FromProjParams(const XfProjParams* p) {
    return {p->falseEasting, p->falseNorthing, p->originLatitude, p->originLongitude, p->scaleFactor};
}

TMParams FromUtm(const XfUtmConsts* u) {
    return {u->falseEasting, u->falseNorthing, u->originLatitude, u->originLongitude, u->scaleFactor};
}

// x + sinx·cosx·(c1 + c2·cos²x + c3·cos⁴x + c4·cos⁶x): a series in sin 2kx in the cos² form.
double CosSeries(double x, double c1, double c2, double c3, double c4) {
    // The nested form needs one sine and one cosine for all four terms. With only a2 set,
    // ToCosForm gives c1 = 2·a2 and the result is x + 2·a2·sinx·cosx, which is x + a2·sin2x.
    const double s = sin(x), c = cos(x), c2x = c * c;
    return x + s * c * (c1 + c2x * (c2 + c2x * (c3 + c2x * c4)));
}

// The series a2·sin2x + a4·sin4x + a6·sin6x + a8·sin8x stored in the cos² form.
void ToCosForm(double a2, double a4, double a6, double a8, double* c1, double* c2, double* c3, double* c4) {
    *c1 = 2.0 * (a2 - 2.0 * a4 + 3.0 * a6 - 4.0 * a8);
    *c2 = 8.0 * (a4 - 4.0 * a6 + 10.0 * a8);
    *c3 = 32.0 * (a6 - 6.0 * a8);
    *c4 = 128.0 * a8;
}

// Distance along the meridian from the equator, before k0 is applied. It is odd in latitude: 0 at
// the equator, negative to the south. G and A1 to A4 must already be set.
double MeridianArc(const XfTMConsts* k, double latitude) {
    return k->G * CosSeries(latitude, k->A1, k->A2, k->A3, k->A4);
}

// Computes everything that depends only on the ellipsoid and the origin, so that Forward and
// Inverse run without iteration. Both rely on these constants, and both read the axis from the
// pair again, so they need the same pair and parameters that were given here.
void Setup(XfTMConsts* k, const XfEllipsoidPair* pair, const TMParams& p) {
    XfEllipsoidPair scratch;
    // The call gets the address of pair and can point it elsewhere, scratch included. So pair is
    // read only after it, and scratch has to live as long as pair is in use.
    XfEllipsoidOrDefault(&scratch, &pair);
    // XfFixFlattening works on a local copy, which leaves the caller's pair as it was.
    double f = pair->f;
    XfFixFlattening(&f);
    // The series run in the third flattening n, which is about half of f and so converges fast: f
    // = 1/298.257 gives n ≈ 0.00168, and n4 is then near 8e-12.
    const double n = f / (2.0 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    ToCosForm(-1.5 * n + 9.0 / 16.0 * n3, 15.0 / 16.0 * n2 - 15.0 / 32.0 * n4, -35.0 / 48.0 * n3,
              315.0 / 512.0 * n4, &k->A1, &k->A2, &k->A3, &k->A4);
    k->e2 = 2.0 * f - f * f;
    k->ep2 = k->e2 / (1.0 - k->e2);
    k->G = pair->a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 / 4.0 * n2 + 225.0 / 64.0 * n4);
    // MeridianArc reads G and A1 to A4, so this line must stay below their assignments. The value
    // is 0 when the origin lies on the equator, as it does for UTM.
    k->k0M0 = p.k0 * MeridianArc(k, p.originLatitude);
    // B1 to B4 serve the opposite direction: Inverse uses them to turn a rectifying latitude back
    // into a geodetic one.
    ToCosForm(1.5 * n - 27.0 / 32.0 * n3, 21.0 / 16.0 * n2 - 55.0 / 32.0 * n4, 151.0 / 96.0 * n3,
              1097.0 / 512.0 * n4, &k->B1, &k->B2, &k->B3, &k->B4);
}

// Northing is the meridian arc plus even powers of L, easting is made of odd powers of L. Angles
// are in radians. All of llh is read before grid is written, so both may be the same array.
void Forward(double grid[3], const double llh[3], const XfEllipsoidPair* pair, const XfTMConsts* k,
             const TMParams& p) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    const double phi = llh[0], height = llh[2];
    const double sinPhi = sin(phi), cosPhi = cos(phi);
    // L is negative east of the central meridian: −(λ − λ0)·cosφ, the difference in [−π, π).
    const double L = -XfNormalized(llh[1] - p.originLongitude) * cosPhi;
    const double L2 = L * L;
    const double t = sinPhi / cosPhi, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = k->ep2 * cosPhi * cosPhi, eta4 = eta2 * eta2;
    // The scale factor is already inside nu, so the lines that fill grid must not apply k0 to the
    // nu terms again.
    const double nu = p.k0 * pair->a / sqrt(1.0 - k->e2 * sinPhi * sinPhi);

    const double northBracket =
        1.0 + L2 * ((5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) / 12.0 +
                    L2 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) / 360.0);
    const double eastBracket =
        1.0 + L2 * ((1.0 - t2 + eta2) / 6.0 +
                    L2 * ((5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) / 120.0 +
                          L2 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0));
    // Subtracting k0M0 makes the northing at the origin equal to falseNorthing.
    grid[1] = p.falseNorthing + p.k0 * MeridianArc(k, phi) - k->k0M0 + 0.5 * nu * t * L2 * northBracket;
    // The minus sign undoes the sign of L, so points east of the central meridian get an easting
    // above falseEasting.
    grid[0] = p.falseEasting - nu * L * eastBracket;
    grid[2] = height;
}

// Works in two steps: the northing alone gives a latitude on the central meridian, then series in
// the easting offset correct it and yield the longitude. Everything is read from grid before llh
// is written, so one array can serve as both.
void Inverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair, const XfTMConsts* k,
             const TMParams& p) {
    XfEllipsoidPair scratch;
    XfEllipsoidOrDefault(&scratch, &pair);
    const double easting = grid[0], northing = grid[1], height = grid[2];
    // Adding k0M0 back turns the northing into an arc from the equator. Divided by k0·G it becomes
    // the rectifying latitude, an angle that grows evenly with that arc.
    const double mu = (northing - p.falseNorthing + k->k0M0) / (p.k0 * k->G);
    // The footpoint latitude: the point of the central meridian that has this northing. t, eta2
    // and nu below are all taken at phi1, not at the final latitude.
    const double phi1 = CosSeries(mu, k->B1, k->B2, k->B3, k->B4);
    const double sinPhi = sin(phi1), cosPhi = cos(phi1);
    const double t = sinPhi / cosPhi, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta2 = k->ep2 * cosPhi * cosPhi, eta4 = eta2 * eta2;
    const double nu = p.k0 * pair->a / sqrt(1.0 - k->e2 * sinPhi * sinPhi);
    // Since nu carries k0, D is free of the scale factor and has no unit. It is positive to the
    // east, unlike L in Forward.
    const double D = (easting - p.falseEasting) / nu, D2 = D * D;

    const double latBracket =
        1.0 - D2 * ((5.0 + 3.0 * t2 + eta2 - 9.0 * t2 * eta2 - 4.0 * eta4) / 12.0 -
                    D2 * (61.0 + 90.0 * t2 + 45.0 * t4 + 46.0 * eta2 - 252.0 * t2 * eta2 - 90.0 * t4 * eta2) /
                        360.0);
    const double lonBracket =
        1.0 - D2 * ((1.0 + 2.0 * t2 + eta2) / 6.0 -
                    D2 * ((5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * t2 * eta2) / 120.0 -
                          D2 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / 5040.0));
    llh[0] = phi1 - 0.5 * t * (1.0 + eta2) * D2 * latBracket;
    // Normalizing brings a result across the 180° meridian back into the usual range.
    llh[1] = XfNormalized(p.originLongitude + D * lonBracket / cosPhi);
    llh[2] = height;
}

} // namespace

void XfTMSetup(XfTMConsts* consts, const XfEllipsoidPair* pair, const XfProjParams* params) {
    Setup(consts, pair, FromProjParams(params));
}

void XfTMForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair, const XfTMConsts* consts,
                 const XfProjParams* params) {
    Forward(grid, llh, pair, consts, FromProjParams(params));
}

void XfTMInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair, const XfTMConsts* consts,
                 const XfProjParams* params) {
    Inverse(llh, grid, pair, consts, FromProjParams(params));
}

// Zones are 6° wide and the meridian runs through the middle: zone 31 gives 3°, zone 1 gives
// −177°, zone 60 gives 177°. The result is in radians, and the zone is not range-checked.
void XfUtmCentralMeridian(double* out, int16_t zone) {
    *out = ((zone - 31) * 6 + 3) * baselib::kRadiansPerDegree;
}

// Clears only the fields in front of tm, then fills them before FromUtm copies them for Setup. The
// southern false northing of 10,000,000 keeps northings positive below the equator.
void XfUtmSetup(XfUtmConsts* consts, const XfEllipsoidPair* pair, const XfUtmZone* zone) {
    memset(consts, 0, offsetof(XfUtmConsts, tm));
    consts->scaleFactor = 0.9996;
    consts->falseEasting = 500000.0;
    consts->falseNorthing = zone->north ? 0.0 : 10000000.0;
    consts->originLatitude = 0.0;
    XfUtmCentralMeridian(&consts->originLongitude, static_cast<int16_t>(zone->zone));
    Setup(&consts->tm, pair, FromUtm(consts));
}

void XfUtmForward(double grid[3], const double llh[3], const XfEllipsoidPair* pair,
                  const XfUtmConsts* consts) {
    Forward(grid, llh, pair, &consts->tm, FromUtm(consts));
}

void XfUtmInverse(double llh[3], const double grid[3], const XfEllipsoidPair* pair,
                  const XfUtmConsts* consts) {
    Inverse(llh, grid, pair, &consts->tm, FromUtm(consts));
}
