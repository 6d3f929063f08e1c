// The seven-parameter solution on points made from known parameters, against those
// parameters and against the closed-form quaternion solution of the same points
// (data/datum-*.txt, made with numpy), and on the degenerate sets it must refuse.
#include "refdata.h"
#include "sevenparams.h"

#include "baselib/angles.h"
#include "geoxform/kernel/helmert3d.h"

#include <gtest/gtest.h>
#include <math.h>

#include <vector>

namespace {

constexpr double kArcSecond = baselib::kRadiansPerDegree / 3600.0;
// What the solution promises on exact points, and how close it must come to the quaternion
// solution of noisy ones.
constexpr double kShiftTolerance = 0.001;    // metres
constexpr double kRotationTolerance = 0.001; // arc-seconds
constexpr double kScaleTolerance = 0.001;    // ppm

struct DatumSet {
    std::vector<CommonPoint> points;
    std::vector<double> used;       // tX tY tZ (m), rX rY rZ ("), dS (ppm)
    std::vector<double> quaternion; // the same seven of the closed-form solution
};

std::vector<DatumSet> DatumSets() {
    std::vector<DatumSet> sets;
    const auto points = reftest::ReadTable("datum-points.txt");
    for (const auto& row : reftest::ReadTable("datum-params.txt")) {
        DatumSet set;
        set.used.assign(row.begin() + 1, row.begin() + 8);
        set.quaternion.assign(row.begin() + 8, row.begin() + 15);
        for (const auto& p : points)
            if (p[0] == row[0]) {
                CommonPoint point = NewCommonPoint();
                for (int i = 0; i < 3; ++i) {
                    point.source[i] = p[1 + i];
                    point.dest[i] = p[4 + i];
                }
                set.points.push_back(point);
            }
        sets.push_back(set);
    }
    return sets;
}

void ExpectParameters(const SevenParamsResult& r, const std::vector<double>& want, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.shift[i], want[i], kShiftTolerance) << what << " shift " << i;
        EXPECT_NEAR(r.rotation[i] / kArcSecond, want[3 + i], kRotationTolerance) << what << " rotation " << i;
    }
    EXPECT_NEAR((r.scale - 1.0) * 1e6, want[6], kScaleTolerance) << what << " scale";
}

XfSevenParams LibraryParams(const std::vector<double>& used) {
    return {used[0],
            used[1],
            used[2],
            used[3] * kArcSecond,
            used[4] * kArcSecond,
            used[5] * kArcSecond,
            1.0 + used[6] * 1e-6};
}

TEST(SevenParameters, TheLibraryKernelMakesTheReferencePoints) {
    // The parameters act as the transformation library's datum shift applies them: its forward
    // kernel maps the exact sets' sources onto their destinations.
    const std::vector<DatumSet> sets = DatumSets();
    ASSERT_EQ(sets.size(), 3u);
    for (size_t n = 0; n < 2; ++n) {
        const XfSevenParams params = LibraryParams(sets[n].used);
        XfMatrix3 m;
        XfParamsRotationMatrix(&m, &params);
        for (const CommonPoint& p : sets[n].points) {
            double xyz[3] = {p.source[0], p.source[1], p.source[2]};
            XfHelmert3dForward(xyz, &m, &params);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(xyz[i], p.dest[i], 1e-6) << n;
        }
    }
}

TEST(SevenParameters, PublishedCoordinateFrameExample) {
    // WGS 72 to WGS 84 in the coordinate-frame convention: tZ = +4.5 m, rZ = -0.554",
    // dS = +0.219 ppm; the published point is printed to the centimetre (its X, exactly
    // 3657660.774, is printed .78), so 1 cm is the tolerance.
    const XfSevenParams params = LibraryParams({0, 0, 4.5, 0, 0, -0.554, 0.219});
    XfMatrix3 m;
    XfParamsRotationMatrix(&m, &params);
    double xyz[3] = {3657660.66, 255768.55, 5201382.11};
    XfHelmert3dForward(xyz, &m, &params);
    EXPECT_NEAR(xyz[0], 3657660.78, 0.01);
    EXPECT_NEAR(xyz[1], 255778.43, 0.01);
    EXPECT_NEAR(xyz[2], 5201387.75, 0.01);
}

TEST(SevenParameters, RecoversTheParametersOfExactPoints) {
    const std::vector<DatumSet> sets = DatumSets();
    for (size_t n = 0; n < 2; ++n) {
        SevenParamsResult r = {};
        int passes = 0;
        ASSERT_EQ(SolveSevenParameters(sets[n].points.data(), static_cast<int32_t>(sets[n].points.size()), &r,
                                       &passes),
                  kSevenParamsDone);
        ExpectParameters(r, sets[n].used, n == 0 ? "guidance note set" : "large set");
        ExpectParameters(r, sets[n].quaternion, "quaternion solution");
        EXPECT_LE(passes, kSevenParamsMaxPasses);
    }
}

TEST(SevenParameters, AgreesWithTheQuaternionSolutionOnNoisyPoints) {
    const DatumSet set = DatumSets()[2];
    SevenParamsResult r = {};
    ASSERT_EQ(SolveSevenParameters(set.points.data(), static_cast<int32_t>(set.points.size()), &r),
              kSevenParamsDone);
    ExpectParameters(r, set.quaternion, "noisy set");
}

TEST(SevenParameters, PureShiftGivesTheShiftAndNothingElse) {
    const double shift[3] = {-12.5, 230.25, 7.0};
    const double sources[3][3] = {
        {4027893.9, 307045.6, 4919475.2}, {4020111.3, 330987.1, 4922800.4}, {4045020.0, 315000.9, 4905011.8}};
    std::vector<CommonPoint> points;
    for (const auto& s : sources) {
        CommonPoint p = NewCommonPoint();
        for (int i = 0; i < 3; ++i) {
            p.source[i] = s[i];
            p.dest[i] = s[i] + shift[i];
        }
        points.push_back(p);
    }
    SevenParamsResult r = {};
    ASSERT_EQ(SolveSevenParameters(points.data(), 3, &r), kSevenParamsDone);
    ExpectParameters(r, {shift[0], shift[1], shift[2], 0, 0, 0, 0}, "pure shift");
}

TEST(SevenParameters, RefusesTooFewEqualAndCollinearPoints) {
    const double equal[3][3] = {
        {4027893.9, 307045.6, 4919475.2}, {4027893.9, 307045.6, 4919475.2}, {4027893.9, 307045.6, 4919475.2}};
    const double collinear[3][3] = {
        {4027893.9, 307045.6, 4919475.2}, {4027993.9, 307145.6, 4919575.2}, {4028193.9, 307345.6, 4919775.2}};
    const struct {
        const char* what;
        const double (*source)[3];
        int32_t count;
        int32_t result;
    } cases[] = {
        {"two points", equal, 2, kSevenParamsTooFewPoints},
        {"equal points", equal, 3, kSevenParamsSingular},
        {"collinear points", collinear, 3, kSevenParamsSingular},
    };
    for (const auto& c : cases) {
        std::vector<CommonPoint> points;
        for (int32_t n = 0; n < c.count; ++n) {
            CommonPoint p = NewCommonPoint();
            for (int i = 0; i < 3; ++i)
                p.source[i] = p.dest[i] = c.source[n][i] + (i == 2 ? 1.0 : 0.0);
            points.push_back(p);
        }
        SevenParamsResult r = {{9, 9, 9}, {9, 9, 9}, 9};
        EXPECT_EQ(SolveSevenParameters(points.data(), c.count, &r), c.result) << c.what;
        EXPECT_EQ(r.scale, 9.0) << c.what; // left as it was
    }
}

TEST(SevenParameters, NewPointHasUnitVariances) {
    const CommonPoint p = NewCommonPoint();
    const double want[6] = {1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.sourceCovariance[i], want[i]);
        EXPECT_EQ(p.destCovariance[i], want[i]);
    }
    EXPECT_EQ(p.source[0], 0.0);
}

} // namespace
