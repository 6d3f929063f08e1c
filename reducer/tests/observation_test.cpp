// Reducing conventional observations from a located station, on the reducer's working values:
// the instrument corrections, the orientation and the distances. Figures from the survey
// formulas worked on their own in Python (mark to mark: z' = atan2(s sin z, hi + s cos z - ht),
// s' = s sin z / sin z'; offsets by mounting type; the (1 - k) s / 2R curvature and refraction;
// the sea-level distance as the arc on the sphere R = 6370000 m under the line, here a level
// line of 1000 m from 500 m: R atan2(1000, R + 500), times the scale factor).
#include "creducer.h"
#include "recordaccess.h"
#include "reduction.h"

#include <gtest/gtest.h>

#include <functional>
#include <math.h>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
const double kSkip = NAN; // not checked in this row

// What a step reads besides the record: the set-up, the book's settings, the instrument.
struct Inputs {
    StationSetUp setUp;
    ReductionSettings settings;
    InstrumentConstants instrument;
};

struct ObservationCase {
    const char* what;
    std::function<void(Inputs&)> settings;
    double horizontalDegrees, verticalDegrees, slope;
    double zenithDegrees, angleDegrees, azimuthDegrees; // after ReduceObservation
    double reducedSlope, horizontal, vertical;          // after ReduceDistances
    double north, east, elevation;                      // after ComputeTarget
};

void Equal(double expected, double actual, double tolerance, const char* what, const char* row) {
    if (!isnan(expected)) EXPECT_NEAR(actual, expected, tolerance) << row << ": " << what;
}

const ObservationCase kCases[] = {
    {"east at the station's height", nullptr, 90, 90, 100, 90, 90, 90, 100, 100, 0, 1000, 2100, 100},
    {"face two", nullptr, 10, 270, 100, 90, 190, 190, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"mark to mark", [](Inputs& v) { v.setUp.targetHeight = 1.3; }, 0, 89, 100, kSkip, 0, 0, kSkip,
     99.98476951563913, 1.9452406437283705, 1099.98476951563913, 2000, 101.9452406437283705},
    {"left-hand circle", [](Inputs& v) { v.settings.horizontalAngleDirection = 1; }, 30, 90, 100, 90, 330,
     330, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"vertical angle from the horizon", [](Inputs& v) { v.instrument.verticalAngleReference = 1; }, 0, 2, 100,
     88, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"mounting type 0",
     [](Inputs& v) {
         v.instrument.mountingType = 0;
         v.instrument.edmOffset = 0.1;
         v.instrument.reflectorOffset = 0.05;
     },
     0, 80, 100, kSkip, kSkip, kSkip, 99.9913047084246, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"mounting type 1",
     [](Inputs& v) {
         v.instrument.mountingType = 1;
         v.instrument.edmOffset = 0.1;
         v.instrument.reflectorOffset = 0.05;
     },
     0, 80, 100, kSkip, kSkip, kSkip, 100.00867028580373, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"collimation on face one",
     [](Inputs& v) {
         v.instrument.verticalCollimation = 0.001;
         v.instrument.horizontalCollimation = 0.002;
     },
     20, 88, 100, 88 + 0.001 / kDeg, 20 + 0.002 / kDeg, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"collimation on face two",
     [](Inputs& v) {
         v.instrument.verticalCollimation = 0.001;
         v.instrument.horizontalCollimation = 0.002;
     },
     200, 272, 100, 88 - 0.001 / kDeg, 20 - 0.002 / kDeg, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"orientation",
     [](Inputs& v) {
         v.setUp.orientation = {30 * kDeg, 50 * kDeg};
     },
     10, 90, 100, kSkip, 10, 350, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"prism constant in metres", [](Inputs& v) { v.settings.prismConstant = 0.030; }, 0, 90, 100, kSkip,
     kSkip, kSkip, 100.030, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"PPM",
     [](Inputs& v) {
         v.settings.atmosphereCorrection = true;
         v.settings.ppm = 10;
     },
     0, 90, 100, kSkip, kSkip, kSkip, 100.001, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"curvature and refraction", [](Inputs& v) { v.settings.curvatureRefractionCorrection = true; }, 0, 90,
     1000, 89.99613231001717, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"sea level and scale",
     [](Inputs& v) {
         v.settings.seaLevelCorrection = true;
         v.settings.scaleFactor = 0.9996;
         v.setUp.station.elevation = 500;
     },
     0, 90, 1000, kSkip, kSkip, kSkip, kSkip, 999.5215364100964, kSkip, kSkip, kSkip, kSkip},
};

TEST(ObservationReduction, EachCorrectionInItsPlace) {
    for (const ObservationCase& c : kCases) {
        Inputs in = {SetUpOn(LocatedAt({1000, 2000, 100}, 1.5), {0, 0}, 1.5), {}, {}};
        if (c.settings) c.settings(in);
        ObservationRecord record = {};
        record.rawHorizontal = c.horizontalDegrees * kDeg;
        record.rawVertical = c.verticalDegrees * kDeg;
        record.slopeDistance = c.slope;
        const ReducedObservation r = ReduceObservation(record, in.setUp, in.settings, in.instrument);
        // Degrees pass through the inverse factor 57.29577950560105 where a zenith is worked
        // out, a part in 1e10: 1e-7 degrees covers it.
        Equal(c.zenithDegrees, r.zenithAngle / kDeg, 1e-7, "zenith", c.what);
        Equal(c.angleDegrees, r.horizontalAngle / kDeg, 1e-9, "horizontal angle", c.what);
        Equal(c.azimuthDegrees, r.azimuth / kDeg, 1e-9, "azimuth", c.what);
        Equal(c.reducedSlope, r.slopeDistance, 1e-8, "slope distance", c.what);
        const Distances d =
            ReduceDistances(r.slopeDistance, r.zenithAngle, in.setUp.station.elevation, in.settings);
        Equal(c.horizontal, d.horizontal, 1e-7, "horizontal distance", c.what);
        Equal(c.vertical, d.vertical, 1e-7, "vertical distance", c.what);
        const NEE target = ComputeTarget(in.setUp.station, d.horizontal, r.azimuth, d.vertical);
        Equal(c.north, target.north, 1e-7, "northing", c.what);
        Equal(c.east, target.east, 1e-7, "easting", c.what);
        Equal(c.elevation, target.elevation, 1e-7, "elevation", c.what);
    }
}

TEST(ObservationReduction, ANullDistanceGivesATargetOfThreeNulls) {
    const NEE target = ComputeTarget({1000, 2000, 100}, reducer::NullReal(), 0, 0);
    EXPECT_TRUE(reducer::IsNull(target.north) && reducer::IsNull(target.east) &&
                reducer::IsNull(target.elevation));
}

TEST(Orientation, TheNearestEarlierBacksightAndTargetHeightAreInForce) {
    CReducer reducer;
    // As the first pass fills them: later records first.
    ASSERT_TRUE(reducer.AddBKB(30, 1.0, 0.1));
    ASSERT_TRUE(reducer.AddBKB(10, 2.0, 0.2));
    ASSERT_TRUE(reducer.AddTarget(25, 1.7));
    ASSERT_TRUE(reducer.AddTarget(5, 1.2));
    const struct {
        uint32_t record;
        bool oriented;
        double azimuth, reading, targetHeight;
    } cases[] = {
        {40, true, 1.0, 0.1, 1.7}, {20, true, 2.0, 0.2, 1.2}, {8, false, 0, 0, 1.2}, {3, false, 0, 0, 0}};
    for (const auto& c : cases) {
        // The third pass: the table alone.
        Solve solve = {2, c.record, 0};
        const Orientation o = reducer.OrientationAt(solve, c.record);
        EXPECT_EQ(reducer.BKBs().NearestBelow(c.record) != nullptr, c.oriented) << c.record;
        EXPECT_EQ(o.backsightAzimuth, c.azimuth) << c.record;
        EXPECT_EQ(o.backsightReading, c.reading) << c.record;
        EXPECT_EQ(reducer.TargetHeightAt(c.record), c.targetHeight) << c.record;
    }
}

} // namespace
