// The seven parameters of a three-dimensional similarity between two sets of earth-centred
// common points, by iterated least squares with condition equations (Gauss–Helmert model).
//
// Model: F = s·R·Xs + T − Xd = 0 for every point, with R = R3(κ)·R2(φ)·R1(ω) the
// coordinate-frame rotation matrix that the transformation library's datums apply (ω, φ, κ
// about X, Y, Z), s the scale and T the shifts. Each pass forms B = [s·R | −I] (3 × 6), the
// 3 × 7 design matrix A of (s, ω, φ, κ, tx, ty, tz), the misclosure w = −F, the weight
// W = (B·C·Bᵀ)⁻¹ of the point's 6 × 6 covariance C, and adds Aᵀ·W·A and Aᵀ·W·w to the normal
// equations; δ = N⁻¹·u is added to the parameters. Every input value is scaled by 1e-6 first.
//
// Ending: after the pass whose increments are all below 1e-13 (scale, radians) and 1e-11 in the
// scaled shifts (1e-5 m), or after 10 passes with the last values. With exact common points
// the parameters come back to double rounding (shifts well inside 1 mm, rotations inside
// 1e-6″); with noisy points they are the weighted least-squares estimate.
//
// Failure: fewer than 3 points answer kSevenParamsTooFewPoints; a weight or normal matrix that
// cannot be inverted (all points equal, or all on one line) answers kSevenParamsSingular. In
// both cases the result is left as it was.
#pragma once

#include <stdint.h>

// One common point: source X, Y, Z (metres), its covariance xx, xy, xz, yy, yz, zz, then the
// destination X, Y, Z and its covariance.
struct CommonPoint {
    double source[3];
    double sourceCovariance[6];
    double dest[3];
    double destCovariance[6];
};
static_assert(sizeof(CommonPoint) == 18 * sizeof(double), "common point record: 18 doubles");

// A new record: all zero but the six variances, which are 1.0.
CommonPoint NewCommonPoint();

// shift X, Y, Z (metres), rotation about X, Y, Z (radians), scale (a plain factor).
struct SevenParamsResult {
    double shift[3];
    double rotation[3];
    double scale;
};
static_assert(sizeof(SevenParamsResult) == 7 * sizeof(double), "result record: 7 doubles");

enum : int32_t {
    kSevenParamsDone = 0,
    kSevenParamsTooFewPoints = -1,
    kSevenParamsSingular = -2,
};

constexpr int kSevenParamsMaxPasses = 10;

int32_t SolveSevenParameters(const CommonPoint* points, int32_t count, SevenParamsResult* result,
                             int* passes = nullptr);
