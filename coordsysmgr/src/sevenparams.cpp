// The iterated seven-parameter solution declared in sevenparams.h, over the manager's matrices.
#include "sevenparams.h"

#include "matrix.h"

#include <math.h>

#include <initializer_list>

namespace {

constexpr double kInputScale = 1e-6;

// (s, ω, φ, κ, tx, ty, tz)
struct Parameters {
    double value[7] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

MATRIX Filled(int32_t rows, int32_t cols, double value = 0.0) {
    MATRIX m(rows, cols);
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j)
            m(i, j) = value;
    return m;
}

// The elementary rotation about axis (1 X, 2 Y, 3 Z) by a, or its derivative by a.
MATRIX Elementary(int axis, double a, bool derivative) {
    const double c = derivative ? -sin(a) : cos(a);
    const double s = derivative ? cos(a) : sin(a);
    MATRIX m = Filled(3, 3);
    const int p = axis % 3 + 1, q = (axis + 1) % 3 + 1; // the two axes that turn
    m(axis, axis) = derivative ? 0.0 : 1.0;
    m(p, p) = c;
    m(q, q) = c;
    m(p, q) = s;
    m(q, p) = -s;
    return m;
}

// R3(κ)·R2(φ)·R1(ω), or its derivative by the rotation numbered by (1 ω, 2 φ, 3 κ).
MATRIX Rotation(const Parameters& p, int derivativeBy = 0) {
    const MATRIX r1 = Elementary(1, p.value[1], derivativeBy == 1);
    const MATRIX r2 = Elementary(2, p.value[2], derivativeBy == 2);
    const MATRIX r3 = Elementary(3, p.value[3], derivativeBy == 3);
    return Multiply(r3, Multiply(r2, r1));
}

MATRIX Column(const double* values) {
    MATRIX v(3, 1);
    for (int32_t i = 1; i <= 3; ++i)
        v(i, 1) = values[i - 1] * kInputScale;
    return v;
}

// The symmetric 3 × 3 block xx, xy, xz, yy, yz, zz into c at (offset + 1, offset + 1).
void PlaceCovariance(MATRIX& c, int32_t offset, const double* cov) {
    const int index[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            c(offset + i, offset + j) = cov[index[i - 1][j - 1]] * kInputScale;
}

struct Normals {
    MATRIX n = Filled(7, 7);
    MATRIX u = Filled(7, 1);
};

// Adds one point's share; false when its weight matrix cannot be inverted.
bool AddPoint(const CommonPoint& point, const Parameters& p, Normals& normals) {
    const double s = p.value[0];
    const MATRIX r = Rotation(p);
    const MATRIX xs = Column(point.source), xd = Column(point.dest);

    MATRIX c = Filled(6, 6);
    PlaceCovariance(c, 0, point.sourceCovariance);
    PlaceCovariance(c, 3, point.destCovariance);

    MATRIX b = Filled(3, 6);
    MATRIX a = Filled(3, 7);
    const MATRIX rxs = Multiply(r, xs);
    MATRIX derivatives[3] = {Multiply(Rotation(p, 1), xs), Multiply(Rotation(p, 2), xs),
                             Multiply(Rotation(p, 3), xs)};
    MATRIX w(3, 1);
    for (int32_t i = 1; i <= 3; ++i) {
        for (int32_t j = 1; j <= 3; ++j)
            b(i, j) = s * r(i, j);
        b(i, i + 3) = -1.0;
        a(i, 1) = rxs(i, 1);
        for (int32_t k = 0; k < 3; ++k)
            a(i, k + 2) = s * derivatives[k](i, 1);
        a(i, i + 4) = 1.0;
        w(i, 1) = -(s * rxs(i, 1) + p.value[i + 3] - xd(i, 1)); // the shifts are held scaled
    }
    const MATRIX weight = Inverse(MultiplyTransposed(Multiply(b, c), b));
    if (weight.IsEmpty()) return false;
    const MATRIX atw = Multiply(Transpose(a), weight);
    normals.n.AddTo(Multiply(atw, a));
    normals.u.AddTo(Multiply(atw, w));
    return true;
}

bool Converged(const MATRIX& delta) {
    for (int32_t i = 1; i <= 4; ++i)
        if (!(fabs(delta(i, 1)) < 1e-13)) return false;
    for (int32_t i = 5; i <= 7; ++i)
        if (!(fabs(delta(i, 1)) < 1e-11)) return false;
    return true;
}

double Distance(const double* a, const double* b) {
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                (a[2] - b[2]) * (a[2] - b[2]));
}

// Whether the points of one side span a plane: not all within 1 µm of each other, and not all
// within 1e-9 of their spread of the line through the two farthest apart. Rounding alone can
// keep the normal matrix of such a set from an exactly zero pivot, so it is refused here.
bool SpansAPlane(const CommonPoint* points, int32_t count, double (CommonPoint::*side)[3]) {
    int32_t first = 0, second = 0;
    double span = 0.0;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (Distance(points[i].*side, points[j].*side) > span) {
                span = Distance(points[i].*side, points[j].*side);
                first = i;
                second = j;
            }
    if (!(span > 1e-6)) return false;
    const double* a = points[first].*side;
    const double* b = points[second].*side;
    const double axis[3] = {(b[0] - a[0]) / span, (b[1] - a[1]) / span, (b[2] - a[2]) / span};
    for (int32_t i = 0; i < count; ++i) {
        const double* x = points[i].*side;
        const double d[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
        const double cross[3] = {d[1] * axis[2] - d[2] * axis[1], d[2] * axis[0] - d[0] * axis[2],
                                 d[0] * axis[1] - d[1] * axis[0]};
        if (sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) > 1e-9 * span) return true;
    }
    return false;
}

} // namespace

CommonPoint NewCommonPoint() {
    CommonPoint point = {};
    for (double* cov : {point.sourceCovariance, point.destCovariance})
        cov[0] = cov[3] = cov[5] = 1.0;
    return point;
}

int32_t SolveSevenParameters(const CommonPoint* points, int32_t count, SevenParamsResult* result,
                             int* passes) {
    if (count < 3 || points == nullptr) return kSevenParamsTooFewPoints;
    if (!SpansAPlane(points, count, &CommonPoint::source) || !SpansAPlane(points, count, &CommonPoint::dest))
        return kSevenParamsSingular;
    Parameters p;
    int pass = 0;
    while (pass < kSevenParamsMaxPasses) {
        ++pass;
        Normals normals;
        for (int32_t i = 0; i < count; ++i)
            if (!AddPoint(points[i], p, normals)) return kSevenParamsSingular;
        const MATRIX delta = Multiply(Inverse(normals.n), normals.u);
        if (delta.IsEmpty()) return kSevenParamsSingular;
        for (int32_t i = 0; i < 7; ++i)
            p.value[i] += delta(i + 1, 1);
        if (Converged(delta)) break;
    }
    for (int i = 0; i < 7; ++i)
        if (!isfinite(p.value[i])) return kSevenParamsSingular;
    if (passes != nullptr) *passes = pass;
    for (int i = 0; i < 3; ++i) {
        result->shift[i] = p.value[4 + i] / kInputScale;
        result->rotation[i] = p.value[1 + i];
    }
    result->scale = p.value[0];
    return kSevenParamsDone;
}
