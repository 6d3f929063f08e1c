// The horizontal and vertical calibration fits declared in calibrate.h, each a short sequence
// of named steps: start values, normal equations, Cramer's rule, residuals.
#include "calibrate.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

// ---- constants ----

void Calibrate::SetNull(double* a, double* b, double* c, double* d) const {
    // The trailing pointers default to null, so a caller can name from one to four values and the
    // others are skipped.
    for (double* value : {a, b, c, d})
        if (value != nullptr) *value = nullValue;
}

void Calibrate::SetZero(double* a, double* b, double* c, double* d) const {
    for (double* value : {a, b, c, d})
        if (value != nullptr) *value = zero;
}

// A count of zero or less writes nothing; the caller must supply room for count values.
void Calibrate::SetNullRun(double* values, int count) const {
    for (int i = 0; i < count; ++i)
        values[i] = nullValue;
}

void Calibrate::SetZeroRun(double* values, int count) const {
    for (int i = 0; i < count; ++i)
        values[i] = zero;
}

namespace {

double Determinant3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cofactor expansion along the first row.
double Determinant4(const double m[4][4]) {
    // The minor for column col leaves out row 0 and that column: for col 1 it keeps columns 0, 2
    // and 3, with mc numbering the kept ones. The terms take the signs +, −, +, −.
    double total = 0.0;
    for (int col = 0; col < 4; ++col) {
        double minor[3][3];
        for (int r = 1; r < 4; ++r)
            for (int c = 0, mc = 0; c < 4; ++c)
                if (c != col) minor[r - 1][mc++] = m[r][c];
        const double term = m[0][col] * Determinant3(minor);
        total += (col % 2 == 0) ? term : -term;
    }
    return total;
}

// x = n⁻¹·rhs by Cramer's rule, given det = |n| ≠ 0.
void Cramer4(const double n[4][4], const double rhs[4], double det, double x[4]) {
    for (int col = 0; col < 4; ++col) {
        // Each unknown needs a fresh copy, because exactly one column of the original matrix may
        // be replaced at a time.
        double replaced[4][4];
        memcpy(replaced, n, sizeof replaced);
        for (int r = 0; r < 4; ++r)
            replaced[r][col] = rhs[r];
        x[col] = Determinant4(replaced) / det;
    }
}

// The same rule for three unknowns. The caller must have ruled out a zero det, since every unknown
// is divided by it.
void Cramer3(const double n[3][3], const double rhs[3], double det, double x[3]) {
    for (int col = 0; col < 3; ++col) {
        double replaced[3][3];
        memcpy(replaced, n, sizeof replaced);
        for (int r = 0; r < 3; ++r)
            replaced[r][col] = rhs[r];
        x[col] = Determinant3(replaced) / det;
    }
}

// Keeps the loops inside the eight-element arrays: −1 becomes 0, and 12 becomes 8, so points past
// the eighth are left out.
int ClampedCount(int32_t count) {
    if (count < 0) return 0;
    return count > kCalibrationMaxPoints ? kCalibrationMaxPoints : count;
}

// ---- horizontal ----

struct Rotated {
    // An offset from the origin after rotation but before scaling and shifting.
    double u, v;
};

// A positive theta turns from east towards north: at 90 degrees the offset (1, 0) becomes (0, 1).
Rotated RotateAboutOrigin(const HorizontalPoints& pts, const HorizontalParameters& p, int i) {
    const double e = pts.sourceEast[i] - p.E0, n = pts.sourceNorth[i] - p.N0;
    const double c = cos(p.theta), s = sin(p.theta);
    return {e * c - n * s, n * c + e * s};
}

// Gives destination minus model, so a positive value means that the destination lies further east
// or north than the fit puts it. The normal equations rely on this sign, because their increments
// are added to the parameters.
void Misclosure(const HorizontalPoints& pts, const HorizontalParameters& p, int i, double* dE, double* dN) {
    const Rotated r = RotateAboutOrigin(pts, p, i);
    *dE = pts.destEast[i] - (p.k * r.u + p.tE + p.E0);
    *dN = pts.destNorth[i] - (p.k * r.v + p.tN + p.N0);
}

// The first source point after point 0 that does not coincide with it, or −1.
int SecondDistinctPoint(const HorizontalPoints& pts, int count) {
    // The comparison is exact, so even a tiny distance counts as distinct. It is enough to make
    // the source baseline in HorizontalStartValues longer than zero.
    for (int i = 1; i < count; ++i)
        if (pts.sourceEast[i] != pts.sourceEast[0] || pts.sourceNorth[i] != pts.sourceNorth[0]) return i;
    return -1;
}

// The scale is the ratio of the two baseline lengths and theta the source bearing minus the
// destination bearing. A source baseline one unit north and a destination baseline two units west
// give k = 2 and theta = 0 − (−90) = 90 degrees.
void HorizontalStartValues(const HorizontalPoints& pts, int second, HorizontalParameters& p) {
    const double sE = pts.sourceEast[second] - pts.sourceEast[0];
    const double sN = pts.sourceNorth[second] - pts.sourceNorth[0];
    const double dE = pts.destEast[second] - pts.destEast[0];
    const double dN = pts.destNorth[second] - pts.destNorth[0];
    p.k = hypot(dE, dN) / hypot(sE, sN);
    // Coinciding destinations have no bearing, so theta is set to zero. As k is then zero too, the
    // theta row of the normal matrix vanishes and a fit of three or more points ends as singular.
    p.theta = (dE == 0.0 && dN == 0.0) ? 0.0 : atan2(sE, sN) - atan2(dE, dN);
    // The shifts must come after k and theta, which they use. They make point 0 fit exactly, and
    // the baseline then brings the second point into place.
    const Rotated first = RotateAboutOrigin(pts, p, 0);
    p.tE = (pts.destEast[0] - p.E0) - p.k * first.u;
    p.tN = (pts.destNorth[0] - p.N0) - p.k * first.v;
}

double ShiftTolerance(int pass) {
    if (pass >= 7) return 0.005;
    return pass >= 5 ? 0.003 : 0.001;
}

// One Gauss–Newton pass: the increments of (k, θ, tE, tN); false when the normal matrix is
// singular.
bool HorizontalIncrements(const HorizontalPoints& pts, int count, const HorizontalParameters& p,
                          double delta[4]) {
    // The unknowns are ordered k, theta, tE, tN. The derivatives of the east equation are (u,
    // −k·v, 1, 0) and those of the north equation (v, k·u, 0, 1); each entry below sums their
    // products over the points.
    double n[4][4] = {}, rhs[4] = {};
    for (int i = 0; i < count; ++i) {
        const Rotated r = RotateAboutOrigin(pts, p, i);
        double dE, dN;
        Misclosure(pts, p, i, &dE, &dN);
        const double uv2 = r.u * r.u + r.v * r.v;
        n[0][0] += uv2;
        // The east and north contributions cancel, so scale and rotation are not coupled directly.
        n[0][1] += p.k * r.u * r.v - p.k * r.v * r.u;
        n[0][2] += r.u;
        n[0][3] += r.v;
        n[1][1] += p.k * p.k * uv2;
        n[1][2] += -p.k * r.v;
        n[1][3] += p.k * r.u;
        rhs[0] += r.u * dE + r.v * dN;
        rhs[1] += p.k * r.u * dN - p.k * r.v * dE;
        rhs[2] += dE;
        rhs[3] += dN;
    }
    // Each shift has derivative 1 in its own equation and 0 in the other, so the sums are simply
    // the number of points and zero.
    n[2][2] = n[3][3] = count;
    n[2][3] = 0.0;
    // Only the upper triangle was summed; the determinants need the full symmetric matrix.
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < r; ++c)
            n[r][c] = n[c][r];
    const double det = Determinant4(n);
    if (det == 0.0) return false;
    Cramer4(n, rhs, det, delta);
    return true;
}

void HorizontalResiduals(HorizontalPoints& pts, int count, const HorizontalParameters& p) {
    pts.sumOfSquares = 0.0;
    for (int i = 0; i < count; ++i) {
        Misclosure(pts, p, i, &pts.eastResidual[i], &pts.northResidual[i]);
        pts.sumOfSquares +=
            pts.eastResidual[i] * pts.eastResidual[i] + pts.northResidual[i] * pts.northResidual[i];
    }
}

// Every pass linearises again at the current parameters. The caller must have set passes to zero
// and filled in start values. After ten passes without convergence, p already includes the tenth
// set of increments.
int32_t HorizontalIterate(HorizontalPoints& pts, int count, HorizontalParameters& p) {
    for (;;) {
        if (pts.passes >= kCalibrationMaxPasses) return kCalibrationTooManyPasses;
        ++pts.passes;
        double delta[4];
        if (!HorizontalIncrements(pts, count, p, delta)) return kCalibrationSingular;
        // The pass has already been counted here, so the fifth pass is the first to use the wider
        // tolerance.
        const double tolerance = ShiftTolerance(pts.passes);
        if (fabs(delta[0]) < 5e-8 && fabs(delta[1]) < 2.4e-8 && fabs(delta[2]) < tolerance &&
            fabs(delta[3]) < tolerance)
            return kCalibrationDone;
        p.k += delta[0];
        p.theta += delta[1];
        p.tE += delta[2];
        p.tN += delta[3];
    }
}

// ---- vertical ----

void VerticalNormals(const VerticalPoints& pts, int count, const VerticalParameters& p, double n[3][3]) {
    // The size is spelt out because n is a pointer here, and sizeof n would clear only a pointer's
    // worth of bytes.
    memset(n, 0, sizeof(double) * 9);
    for (int i = 0; i < count; ++i) {
        // The matrix depends on the point positions alone, not on the fitted plane, so one build
        // serves all passes. Its unknowns are ordered SE, SN, C.
        const double e = pts.sourceEast[i] - p.E0, north = pts.sourceNorth[i] - p.N0;
        n[0][0] += e * e;
        n[0][1] += e * north;
        n[0][2] += e;
        n[1][1] += north * north;
        n[1][2] += north;
    }
    n[2][2] = count;
    n[1][0] = n[0][1];
    n[2][0] = n[0][2];
    n[2][1] = n[1][2];
}

// The height difference not explained by the plane. With SE = 0.001 and a point 100 m east of the
// origin, the slope accounts for 0.1 m.
double VerticalMisclosure(const VerticalPoints& pts, const VerticalParameters& p, int i) {
    const double e = pts.sourceEast[i] - p.E0, north = pts.sourceNorth[i] - p.N0;
    return (pts.destElev[i] - pts.sourceElev[i]) - (p.SN * north + p.SE * e + p.C);
}

} // namespace

// A result other than kCalibrationDone leaves the residuals unwritten, and the parameters may then
// hold the values of an unfinished fit.
int32_t CalibrateHorizontalAboutOrigin(const Calibrate& constants, HorizontalPoints& pts,
                                       HorizontalParameters& p) {
    const int count = ClampedCount(pts.nPts);
    pts.passes = 0;
    if (count == 0) return kCalibrationNoPoints;
    if (count == 1) {
        p.k = 1.0;
        p.theta = constants.zero;
        // With k = 1 and theta = 0 the origin cancels out of the model, so the shift is plainly
        // destination minus source.
        p.tE = pts.destEast[0] - pts.sourceEast[0];
        p.tN = pts.destNorth[0] - pts.sourceNorth[0];
        pts.eastResidual[0] = pts.northResidual[0] = pts.sumOfSquares = constants.zero;
        return kCalibrationDone;
    }
    const int second = SecondDistinctPoint(pts, count);
    if (second < 0) return kCalibrationSingular; // every source point coincides: no scale or rotation
    HorizontalStartValues(pts, second, p);
    // Two points give four equations for four unknowns, which the start values already solve; only
    // a third point calls for least squares.
    if (count > 2) {
        const int32_t result = HorizontalIterate(pts, count, p);
        if (result != kCalibrationDone) return result;
    }
    HorizontalResiduals(pts, count, p);
    return kCalibrationDone;
}

int32_t CalibrateVerticalAboutOrigin(const Calibrate& constants, VerticalPoints& pts, VerticalParameters& p) {
    const int count = ClampedCount(pts.nPts);
    pts.passes = 0;
    if (count == 0) return kCalibrationNoPoints;
    if (count == 2) return kCalibrationTwoPoints;
    if (count == 1) {
        // A single point cannot show a slope, so the plane is level and C takes the whole height
        // difference.
        constants.SetZero(&p.SE, &p.SN);
        p.C = pts.destElev[0] - pts.sourceElev[0];
        pts.residual[0] = pts.sumOfSquares = constants.zero;
        return kCalibrationDone;
    }
    double n[3][3];
    VerticalNormals(pts, count, p, n);
    const double det = Determinant3(n);
    // The determinant is zero when, for example, all points share one position in plan, since the
    // slopes then cannot be told apart from the constant.
    if (constants.IsZero(det)) return kCalibrationSingular;
    // The misclosures read the plane, so it needs defined start values. The model is linear: the
    // first pass normally reaches the solution and the second finds increments small enough to
    // stop.
    constants.SetZero(&p.C, &p.SE, &p.SN);
    for (;;) {
        if (pts.passes >= kCalibrationMaxPasses) return kCalibrationTooManyPasses;
        ++pts.passes;
        double rhs[3] = {};
        for (int i = 0; i < count; ++i) {
            const double d = VerticalMisclosure(pts, p, i);
            // The right-hand side must keep the order SE, SN, C of the normal matrix, as must the
            // increments added below.
            rhs[0] += (pts.sourceEast[i] - p.E0) * d;
            rhs[1] += (pts.sourceNorth[i] - p.N0) * d;
            rhs[2] += d;
        }
        double delta[3];
        Cramer3(n, rhs, det, delta);
        if (fabs(delta[0]) < 1e-6 && fabs(delta[1]) < 1e-6 && fabs(delta[2]) < 1e-6) break;
        p.SE += delta[0];
        p.SN += delta[1];
        p.C += delta[2];
    }
    // Computed after the loop so that the residuals belong to the plane that is returned.
    pts.sumOfSquares = 0.0;
    for (int i = 0; i < count; ++i) {
        pts.residual[i] = VerticalMisclosure(pts, p, i);
        pts.sumOfSquares += pts.residual[i] * pts.residual[i];
    }
    return kCalibrationDone;
}
