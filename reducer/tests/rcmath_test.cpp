// The survey computations against figures worked from their definitions (the closed formulas
// with R = 6370000 m, evaluated independently in double precision), and their null rules.
#include "rcmath.h"
#include "recordaccess.h"

#include <gtest/gtest.h>

#include <math.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
// The inverse computations take 57.29577950560105 degrees a radian, 1.3e-10 more than 180/pi
// in relative terms; their degree results carry that factor.
constexpr double kFactor = 57.29577950560105 * kDeg;

TEST(SurveyMath, Norm360FoldsIntoTheCircleWithMinus360GivingFullCircle) {
    const struct {
        double in, out;
    } cases[] = {{-30, 330}, {725, 5}, {-360, 360}, {0, 0}, {360, 0}, {359.5, 359.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CRCMath::Norm360(c.in), c.out) << c.in;
}

TEST(SurveyMath, TwoPointGeometryGivesAzimuthsAndTheReducedDistance) {
    CRCMath math;
    const struct {
        NEE to;
        double azimuthDegrees;
    } cases[] = {{{-1, -1, 0}, 225}, {{0, 5, 0}, 90}, {{0, -5, 0}, 270}, {{5, 0, 0}, 0}, {{0, 0, 0}, 0}};
    for (const auto& c : cases) {
        double distance = -1, azimuth = -1, zenith = -1;
        ASSERT_TRUE(math.TwoPointGeometry({0, 0, 0}, c.to, 1.0, &distance, &azimuth, &zenith));
        // Within the degree factor's part in 1e10 of a circle: 1e-9 rad.
        EXPECT_NEAR(azimuth, c.azimuthDegrees * kDeg, 1e-9) << c.azimuthDegrees;
        EXPECT_EQ(zenith, 0);
    }
    double distance, azimuth, zenith;
    ASSERT_TRUE(math.TwoPointGeometry({0, 0, 0}, {3, 4, 0}, 1.0, &distance, &azimuth, &zenith));
    EXPECT_DOUBLE_EQ(distance, 5);
    // Heights reduce the distance to the mean height: sqrt(25 R / (R - 50)).
    ASSERT_TRUE(math.TwoPointGeometry({0, 0, 50}, {3, 4, 50}, 1.0, &distance, &azimuth, &zenith));
    EXPECT_NEAR(distance, 5.0000196232, 1e-9);
    double untouched = 7;
    EXPECT_FALSE(
        math.TwoPointGeometry({reducer::NullReal(), 0, 0}, {3, 4, 0}, 1, &untouched, &untouched, &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(SurveyMath, DistanceAndAngleCorrections) {
    CRCMath math;
    EXPECT_DOUBLE_EQ(math.ApplyPPM(1000, 10), 1000.01);
    EXPECT_DOUBLE_EQ(math.AddMillimetres(100, 30), 100.03);
    EXPECT_NEAR(math.CurvatureRefractionZenith(1000, 90 * kDeg, 0.14), 89.99613231001767, 1e-11);
    const double sea = math.SeaLevelReduce(1000, 500, 0);
    EXPECT_NEAR(sea, 999.9215070643642, 1e-10);
    EXPECT_NEAR(math.ArcFromChord(sea), 999.9215080909792, 1e-10);
    EXPECT_NEAR(math.MarkToMarkZenith(250, 87 * kDeg, 1.6, 1.6), 87.0 * kFactor, 1e-12);
    EXPECT_NEAR(math.HorizontalComponent(100, 30 * kDeg), 50, 1e-12);
    EXPECT_NEAR(math.VerticalComponent(100, 60 * kDeg), 50, 1e-12);
    EXPECT_NEAR(math.SlopeDistanceForZenith(100, 90 * kDeg, 30 * kDeg), 200, 1e-12);
    EXPECT_NEAR(math.AzimuthFromBacksight(10 * kDeg, 20 * kDeg, 40 * kDeg), 350, 1e-12);
    EXPECT_NEAR(math.CombineAngles(10 * kDeg, 30 * kDeg, true), 340, 1e-12);
    EXPECT_NEAR(math.ReverseAzimuth(270 * kDeg, 1), 90, 1e-12);
    EXPECT_NEAR(math.ZenithFromElevationAngle(10 * kDeg), 80, 1e-12);
    EXPECT_EQ(math.IsFaceTwo(270 * kDeg), 1);
    EXPECT_EQ(math.IsFaceTwo(90 * kDeg), 0);
    // Plane curvature 1000 m out: 1000 sin(1000 / 2R), about 0.0785 m.
    NEE point = {0, 0, 10};
    math.CurvatureCorrectElevation(point, 1000);
    EXPECT_NEAR(point.elevation, 10.078492935, 1e-9);
}

TEST(SurveyMath, NullsAndImpossibleRootsNeverStopAReduction) {
    CRCMath math;
    const double null = reducer::NullReal();
    EXPECT_EQ(math.ApplyPPM(null, 10), 0);
    EXPECT_EQ(math.SpatialDistance({null, 0, 0}, {1, 1, 1}), 0);
    EXPECT_EQ(math.CurvatureRefractionZenith(1000, null, 0.14), 0);
    // Offsets longer than the distance: no real root, the REAL null.
    EXPECT_TRUE(reducer::IsNull(math.DistanceBetweenOffsets(1, 90 * kDeg, 0, 5)));
    EXPECT_TRUE(reducer::IsNull(math.DistanceFromOffsetTarget(1, 0, 5, 0)));
    EXPECT_NEAR(math.DistanceBetweenOffsets(10, 90 * kDeg, 1, 1), 10, 1e-12);
    NEE to;
    math.PolarPoint({100, 200, null}, to, 10, 90 * kDeg, 2);
    EXPECT_NEAR(to.north, 100, 1e-12);
    EXPECT_NEAR(to.east, 210, 1e-12);
    EXPECT_TRUE(reducer::IsNull(to.elevation));
    math.PolarPoint({100, 200, 5}, to, null, 0, 0);
    EXPECT_TRUE(reducer::IsNull(to.north) && reducer::IsNull(to.east) && reducer::IsNull(to.elevation));
    NEE kept = {1, 2, 3};
    math.ApplyVerticalAdjustment(kept, {0, 0, 0}, null, 0, 0);
    EXPECT_EQ(kept.elevation, 3);
}

} // namespace

namespace {

// The inverse adjustments undo the forward ones; a scale of 0 gathers every point on the origin.
TEST(SurveyMath, TheInverseAdjustmentsUndoTheForwardOnes) {
    CRCMath math;
    const NEE origin = {5000, 6000, 0}, translation = {10, -5, 0};
    const NEE points[] = {{5100, 5900, 12}, {4000, 7000, -3}, {5000, 6000, 0}};
    for (const NEE& start : points) {
        NEE p = start;
        math.ApplyHorizontalAdjustment(p, origin, translation, 0.001, 1.0001);
        math.ApplyVerticalAdjustment(p, origin, 1e-5, -2e-5, 0.25);
        math.InverseVerticalAdjustment(p, origin, 1e-5, -2e-5, 0.25);
        math.InverseHorizontalAdjustment(p, origin, translation, 0.001, 1.0001);
        EXPECT_NEAR(p.north, start.north, 1e-9);
        EXPECT_NEAR(p.east, start.east, 1e-9);
        NEE gathered = start;
        math.InverseHorizontalAdjustment(gathered, origin, translation, 0.001, 0);
        EXPECT_EQ(gathered.north, origin.north);
        EXPECT_EQ(gathered.east, origin.east);
    }
}

} // namespace

namespace {

// Mark to mark keeps the height difference h1 + q cos z - h2 and the horizontal distance q sin z
// whatever the direction: a plumb line, a line of no length, level marks; elsewhere it is
// MarkToMarkZenith with SlopeDistanceForZenith.
TEST(SurveyMath, MarkToMarkKeepsTheHeightDifferenceWhateverTheDirection) {
    CRCMath math;
    const double cosZ = -0.15, levelZenith = acos(cosZ);
    const struct {
        const char* what;
        double q, zenith, h1, h2;
        double horizontal, vertical; // between the marks
    } cases[] = {
        {"plumb up", 10, 0, 1.5, 0, 0, 11.5},
        {"plumb down", 10, kPi, 1.5, 0, 0, -8.5},
        {"no length", 0, kPi / 2, 1.5, 1.2, 0, 0.3},
        {"no length, target higher", 0, kPi / 2, 1.2, 1.5, 0, -0.3},
        {"level marks", 10, levelZenith, 1.5, 0, 10 * sin(levelZenith), 0},
        {"an ordinary line", 250, 87 * kDeg, 1.6, 1.3, 250 * sin(87 * kDeg),
         1.6 + 250 * cos(87 * kDeg) - 1.3},
    };
    for (const auto& c : cases) {
        const CRCMath::MarkToMarkLine line = math.MarkToMark(c.q, c.zenith, c.h1, c.h2);
        const double z = CRCMath::Radians(line.zenith);
        // The degree factor of the zenith, a part in 1e10 short, on lines of 250 m at the most.
        EXPECT_NEAR(line.slopeDistance * sin(z), c.horizontal, 1e-7) << c.what;
        EXPECT_NEAR(line.slopeDistance * cos(z), c.vertical, 1e-7) << c.what;
    }
    const CRCMath::MarkToMarkLine ordinary = math.MarkToMark(250, 87 * kDeg, 1.6, 1.3);
    EXPECT_DOUBLE_EQ(ordinary.zenith, math.MarkToMarkZenith(250, 87 * kDeg, 1.6, 1.3));
    EXPECT_DOUBLE_EQ(ordinary.slopeDistance,
                     math.SlopeDistanceForZenith(250, 87 * kDeg, CRCMath::Radians(ordinary.zenith)));
}

// The refraction part alone raises a level zenith by k s / 2R: 0.14 x 1000 / 12740000 rad, in
// degrees by the survey math's factor; the
// sea-level arc under a line of 2000 m at zenith 85 degrees from 100 m is R atan2(2000 sin 85,
// R + 100 + 2000 cos 85) (worked in Python).
TEST(SurveyMath, TheRefractionPartAndTheSeaLevelArc) {
    CRCMath math;
    EXPECT_NEAR(math.RefractionZenith(1000, 90 * kDeg, 0.14), 90.00062962395062, 1e-11);
    EXPECT_NEAR(math.SeaLevelArc(2000, 85 * kDeg, 100), 1992.3035365955575, 1e-9);
    EXPECT_EQ(math.SeaLevelArc(reducer::NullReal(), 85 * kDeg, 100), 0);
    EXPECT_EQ(math.RefractionZenith(1000, reducer::NullReal(), 0.14), 0);
}

} // namespace
