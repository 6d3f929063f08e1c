// The horizontal and vertical calibration fits against numpy's linear least-squares solutions
// of the same models (data/horizontal-*.txt, data/vertical-*.txt), and their special cases.
#include "calibrate.h"
#include "refdata.h"

#include <gtest/gtest.h>
#include <math.h>

#include <vector>

namespace {

// The fit ends when its increments fall below these, so it is that close to the optimum.
constexpr double kScaleTolerance = 5e-8;
constexpr double kRotationTolerance = 2.4e-8; // radians
constexpr double kShiftTolerance = 0.001;     // metres, passes 1-4

// Both members are value-initialised, so nPts is 0 before the first point is appended and the
// unused slots hold zeros.
struct HorizontalCase {
    HorizontalPoints points = {};
    HorizontalParameters expected = {};
};

// Joins the two tables on their first column: each parameter row starts one case, and the point
// rows with the same number are appended to it in file order. That order matters, because later
// tests treat point 0 of a case as its first point.
std::vector<HorizontalCase> HorizontalCases() {
    std::vector<HorizontalCase> cases;
    for (const auto& row : reftest::ReadTable("horizontal-params.txt")) {
        HorizontalCase c;
        // The file has the origin in columns 1 and 2, ahead of the fitted values in columns 3 to
        // 6, while the aggregate takes the origin last; hence the changed order.
        c.expected = {row[3], row[4], row[5], row[6], row[1], row[2]};
        for (const auto& p : reftest::ReadTable("horizontal-points.txt"))
            if (p[0] == row[0]) {
                const int i = c.points.nPts++;
                c.points.sourceEast[i] = p[1];
                c.points.sourceNorth[i] = p[2];
                c.points.destEast[i] = p[3];
                c.points.destNorth[i] = p[4];
            }
        cases.push_back(c);
    }
    return cases;
}

// Each row holds source east, source north, destination east and destination north, in that order.
// An empty list gives nPts 0, which the failure cases use.
HorizontalPoints Points(const std::vector<std::vector<double>>& rows) {
    HorizontalPoints pts = {};
    for (const auto& r : rows) {
        const int i = pts.nPts++;
        pts.sourceEast[i] = r[0];
        pts.sourceNorth[i] = r[1];
        pts.destEast[i] = r[2];
        pts.destNorth[i] = r[3];
    }
    return pts;
}

TEST(HorizontalFit, AgreesWithTheLinearLeastSquaresSolution) {
    const std::vector<HorizontalCase> cases = HorizontalCases();
    // Two later tests pick cases 3 and 4 by index, so further rows belong at the end of the table,
    // and this count has to follow them.
    ASSERT_EQ(cases.size(), 5u);
    const Calibrate constants;
    for (size_t n = 0; n < cases.size(); ++n) {
        // A copy, because the fit writes its residuals, sum of squares and pass count into the
        // points it is given.
        HorizontalPoints pts = cases[n].points;
        // Only the origin is taken from the reference. The fitted values start at zero, so a call
        // that left them untouched would fail the comparisons below.
        HorizontalParameters p = {0, 0, 0, 0, cases[n].expected.E0, cases[n].expected.N0};
        ASSERT_EQ(CalibrateHorizontalAboutOrigin(constants, pts, p), kCalibrationDone) << n;
        const HorizontalParameters& want = cases[n].expected;
        EXPECT_NEAR(p.k, want.k, kScaleTolerance) << n;
        EXPECT_NEAR(p.theta, want.theta, kRotationTolerance) << n;
        EXPECT_NEAR(p.tE, want.tE, kShiftTolerance) << n;
        EXPECT_NEAR(p.tN, want.tN, kShiftTolerance) << n;
        // The sum is formed again from the residuals the fit left behind, which ties the reported
        // figure to the reported residuals. The comparison allows a few units in the last place.
        double sum = 0.0;
        for (int i = 0; i < pts.nPts; ++i)
            sum += pts.eastResidual[i] * pts.eastResidual[i] + pts.northResidual[i] * pts.northResidual[i];
        EXPECT_DOUBLE_EQ(pts.sumOfSquares, sum) << n;
        // The mean is taken per point with both components in it. With 2 mm of noise in each, a
        // point adds at most 4 + 4 = 8 mm², a root of about 2.83 mm, and a least-squares fit
        // cannot exceed that noticeably, so 4 mm leaves a margin.
        EXPECT_LT(sqrt(pts.sumOfSquares / pts.nPts), 0.004) << n; // the noise is ±2 mm
    }
}

TEST(HorizontalFit, PureShiftGivesUnitScaleAndNoRotation) {
    // Each destination is its source plus (10, 20), for example 350 to 360 and 180 to 200, so the
    // exact answer is known without the reference tables.
    HorizontalPoints pts = Points({{100, 200, 110, 220}, {350, 180, 360, 200}, {220, 410, 230, 430}});
    HorizontalParameters p = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_NEAR(p.k, 1.0, 1e-12);
    EXPECT_NEAR(p.theta, 0.0, 1e-12);
    EXPECT_NEAR(p.tE, 10.0, 1e-9);
    EXPECT_NEAR(p.tN, 20.0, 1e-9);
    // The start values taken from the points already solve this case, so there should be next to
    // nothing left for the passes to correct.
    EXPECT_LE(pts.passes, 2);
}

TEST(HorizontalFit, TwoPointsFitExactlyWithoutIterating) {
    // Two points give four equations for four unknowns, so there is nothing to average. The source
    // step (200, 150) has length 250 and the destination step (195.5, 156.25 + 1) about 250.894, a
    // ratio of about 1.003576.
    HorizontalPoints pts = Points({{5000, 8000, 5003, 7999}, {5200, 8150, 5198.5, 8156.25}});
    // The origin is the first source point, so the expected shift is simply that point's own move:
    // 5003 - 5000 = 3 and 7999 - 8000 = -1.
    HorizontalParameters p = {0, 0, 0, 0, 5000, 8000};
    ASSERT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_EQ(pts.passes, 0);
    const HorizontalCase reference = HorizontalCases()[3]; // the same two points from numpy
    EXPECT_NEAR(p.k, reference.expected.k, 1e-12);
    EXPECT_NEAR(p.theta, reference.expected.theta, 1e-12);
    EXPECT_NEAR(p.tE, reference.expected.tE, 1e-9);
    EXPECT_NEAR(p.tN, reference.expected.tN, 1e-9);
    // The second point is the one to check: the first lies on the origin, where an error in scale
    // or rotation would not show.
    EXPECT_NEAR(pts.eastResidual[1], 0.0, 1e-9);
    EXPECT_NEAR(pts.northResidual[1], 0.0, 1e-9);
}

TEST(HorizontalFit, RotationAboutTheFirstSourcePointHasNoShift) {
    const HorizontalCase reference = HorizontalCases()[4];
    HorizontalPoints pts = reference.points;
    // The origin is set from the points themselves. A rotation leaves its own centre in place, so
    // no shift may remain.
    HorizontalParameters p = {0, 0, 0, 0, pts.sourceEast[0], pts.sourceNorth[0]};
    ASSERT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_NEAR(p.tE, 0.0, 1e-9);
    EXPECT_NEAR(p.tN, 0.0, 1e-9);
    EXPECT_NEAR(p.theta, 0.2, 1e-12);
    EXPECT_NEAR(p.k, 1.0, 1e-12);
}

TEST(HorizontalFit, CoincidentFirstPointsStartFromTheNextDistinctPoint) {
    // Points 1 and 2 coincide; the start values come from points 1 and 3.
    HorizontalPoints pts =
        Points({{100, 200, 110, 220}, {100, 200, 110, 220}, {350, 180, 360, 200}, {220, 410, 230, 430}});
    // No scale or direction can be taken from two points at zero distance. The duplicate stays in
    // the set but agrees with the common shift of (10, 20), so the result is that of the three
    // distinct points.
    HorizontalParameters p = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_NEAR(p.k, 1.0, 1e-12);
    EXPECT_NEAR(p.theta, 0.0, 1e-12);
    EXPECT_NEAR(p.tE, 10.0, 1e-9);
    EXPECT_NEAR(p.tN, 20.0, 1e-9);
}

// The text in what becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
struct FailureCase {
    const char* what;
    std::vector<std::vector<double>> points;
    int32_t result;
};

class HorizontalFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HorizontalFailure, GivesItsCodeAndNoNonFiniteParameters) {
    HorizontalPoints pts = Points(GetParam().points);
    // The parameters go in finite, so a non-finite value afterwards can only come from the fit.
    // Whether a failed fit keeps or changes them is left open.
    HorizontalParameters p = {1.5, 0.25, 3, 4, 0, 0};
    EXPECT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), GetParam().result);
    EXPECT_TRUE(isfinite(p.k) && isfinite(p.theta) && isfinite(p.tE) && isfinite(p.tN));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalFailure,
    ::testing::Values(
        FailureCase{"no_points", {}, kCalibrationNoPoints},
        FailureCase{"two_equal_points", {{5, 5, 1, 1}, {5, 5, 2, 2}}, kCalibrationSingular},
        FailureCase{"all_equal_points", {{5, 5, 1, 1}, {5, 5, 2, 2}, {5, 5, 3, 3}}, kCalibrationSingular},
        // Destinations unrelated to the sources: the rotation swings from pass to pass.
        FailureCase{"still_moving_in_pass_ten",
                    {{32, 65, 94, -68}, {54, 90, -24, -28}, {-70, -96, 36, 81}},
                    kCalibrationTooManyPasses}),
    [](const auto& info) { return std::string(info.param.what); });

// A single point cannot fix scale or rotation, so these are expected at exactly 1 and 0, and the
// shift is destination minus source: 101.5 - 100 = 1.5 and 197.25 - 200 = -2.75. The origin (50,
// 60) has no influence. These numbers are exact in binary, which allows EXPECT_EQ.
TEST(HorizontalFit, OnePointGivesTheShift) {
    HorizontalPoints pts = Points({{100, 200, 101.5, 197.25}});
    HorizontalParameters p = {0, 0, 0, 0, 50, 60};
    ASSERT_EQ(CalibrateHorizontalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_EQ(p.k, 1.0);
    EXPECT_EQ(p.theta, 0.0);
    EXPECT_EQ(p.tE, 1.5);
    EXPECT_EQ(p.tN, -2.75);
    EXPECT_EQ(pts.eastResidual[0], 0.0);
}

// ---- vertical ----

VerticalPoints VerticalFrom(const std::vector<std::vector<double>>& rows) {
    VerticalPoints pts = {};
    for (const auto& r : rows) {
        const int i = pts.nPts++;
        pts.sourceEast[i] = r[0];
        pts.sourceNorth[i] = r[1];
        pts.sourceElev[i] = r[2];
        pts.destElev[i] = r[3];
    }
    return pts;
}

TEST(VerticalFit, EqualsTheOrdinaryLeastSquaresPlane) {
    const auto params = reftest::ReadTable("vertical-params.txt");
    const auto points = reftest::ReadTable("vertical-points.txt");
    ASSERT_EQ(params.size(), 2u);
    for (const auto& want : params) {
        std::vector<std::vector<double>> rows;
        for (const auto& p : points)
            if (p[0] == want[0]) rows.push_back({p[1], p[2], p[3], p[4]});
        VerticalPoints pts = VerticalFrom(rows);
        VerticalParameters p = {0, 0, 0, want[1], want[2]};
        ASSERT_EQ(CalibrateVerticalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
        // The increments' test is 1e-6; a linear model is exact after its first pass.
        EXPECT_NEAR(p.C, want[3], 1e-9);
        EXPECT_NEAR(p.SE, want[4], 1e-12);
        EXPECT_NEAR(p.SN, want[5], 1e-12);
        EXPECT_LE(pts.passes, 2);
        double sum = 0.0;
        for (int i = 0; i < pts.nPts; ++i)
            sum += pts.residual[i] * pts.residual[i];
        EXPECT_DOUBLE_EQ(pts.sumOfSquares, sum);
    }
}

TEST(VerticalFit, OnePointGivesTheConstantOnly) {
    VerticalPoints pts = VerticalFrom({{100, 200, 50, 50.75}});
    // The nines must all be overwritten: one value becomes 50.75 - 50 = 0.75 and the other two
    // become zero.
    VerticalParameters p = {9, 9, 9, 0, 0};
    ASSERT_EQ(CalibrateVerticalAboutOrigin(Calibrate(), pts, p), kCalibrationDone);
    EXPECT_EQ(p.C, 0.75);
    EXPECT_EQ(p.SE, 0.0);
    EXPECT_EQ(p.SN, 0.0);
}

TEST(VerticalFit, RefusesTwoPointsNoPointsAndCollinearPoints) {
    // A plane has three unknowns, so two points are too few. The three points of the last case all
    // lie on the line where east equals north, which leaves the tilt across that line
    // undetermined.
    const struct {
        std::vector<std::vector<double>> rows;
        int32_t result;
    } cases[] = {
        {{}, kCalibrationNoPoints},
        {{{0, 0, 1, 2}, {10, 10, 1, 2}}, kCalibrationTwoPoints},
        {{{0, 0, 1, 2}, {10, 10, 1, 2}, {25, 25, 3, 1}}, kCalibrationSingular},
    };
    for (const auto& c : cases) {
        VerticalPoints pts = VerticalFrom(c.rows);
        VerticalParameters p = {0, 0, 0, 0, 0};
        // The row counts 0, 2 and 3 differ, so the printed count identifies the failing case.
        EXPECT_EQ(CalibrateVerticalAboutOrigin(Calibrate(), pts, p), c.result) << c.rows.size();
    }
}

} // namespace
