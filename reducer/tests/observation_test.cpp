// Reducing conventional observations from a located station, on the reducer's working values:
// the instrument corrections, the orientation and the distances. Figures from the survey
// formulas worked on their own in Python (mark to mark: z' = atan2(s sin z, hi + s cos z - ht),
// s' = s sin z / sin z'; offsets by mounting type; the (1 - k) s / 2R curvature and refraction
// and the d (1 - (H + dh/2) / R) + d^3 / 24R^2 sea-level and chord corrections, R = 6370000 m).
#include "creducer.h"
#include "recordaccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <math.h>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
const double kSkip = NAN; // not checked in this row

struct ObservationCase {
    const char* what;
    std::function<void(ReducerValues&)> settings;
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
    {"mark to mark", [](ReducerValues& v) { v.targetHeight = 1.3; }, 0, 89, 100, kSkip, 0, 0, kSkip,
     99.98476951563913, 1.9452406437283705, 1099.98476951563913, 2000, 101.9452406437283705},
    {"left-hand circle", [](ReducerValues& v) { v.horizontalAngleDirection = 1; }, 30, 90, 100, 90, 330, 330,
     kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"vertical angle from the horizon", [](ReducerValues& v) { v.verticalAngleReference = 1; }, 0, 2, 100, 88,
     kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"mounting type 0",
     [](ReducerValues& v) {
         v.mountingType = 0;
         v.edmOffset = 0.1;
         v.reflectorOffset = 0.05;
     },
     0, 80, 100, kSkip, kSkip, kSkip, 99.9913047084246, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"mounting type 1",
     [](ReducerValues& v) {
         v.mountingType = 1;
         v.edmOffset = 0.1;
         v.reflectorOffset = 0.05;
     },
     0, 80, 100, kSkip, kSkip, kSkip, 100.00867028580373, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"collimation on face one",
     [](ReducerValues& v) {
         v.verticalCollimation = 0.001;
         v.horizontalCollimation = 0.002;
     },
     20, 88, 100, 88 + 0.001 / kDeg, 20 + 0.002 / kDeg, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"collimation on face two",
     [](ReducerValues& v) {
         v.verticalCollimation = 0.001;
         v.horizontalCollimation = 0.002;
     },
     200, 272, 100, 88 - 0.001 / kDeg, 20 - 0.002 / kDeg, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"orientation",
     [](ReducerValues& v) {
         v.backsightAzimuth = 30 * kDeg;
         v.backsightReading = 50 * kDeg;
     },
     10, 90, 100, kSkip, 10, 350, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"prism constant in metres", [](ReducerValues& v) { v.prismConstant = 0.030; }, 0, 90, 100, kSkip, kSkip,
     kSkip, 100.030, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"PPM",
     [](ReducerValues& v) {
         v.atmosphereCorrection = 1;
         v.ppm = 10;
     },
     0, 90, 100, kSkip, kSkip, kSkip, 100.001, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"curvature and refraction", [](ReducerValues& v) { v.curvatureRefractionCorrection = 1; }, 0, 90, 1000,
     89.99613231001717, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip},
    {"sea level and scale",
     [](ReducerValues& v) {
         v.seaLevelCorrection = 1;
         v.scaleFactor = 0.9996;
         v.station.elevation = 500;
     },
     0, 90, 1000, kSkip, kSkip, kSkip, kSkip, 999.5215394877428, kSkip, kSkip, kSkip, kSkip},
};

TEST(ObservationReduction, EachCorrectionInItsPlace) {
    for (const ObservationCase& c : kCases) {
        CReducer reducer;
        ReducerValues& v = reducer.Values();
        v.station = {1000, 2000, 100};
        v.instrumentHeight = 1.5;
        v.targetHeight = 1.5;
        if (c.settings) c.settings(v);
        v.rawHorizontal = c.horizontalDegrees * kDeg;
        v.rawVertical = c.verticalDegrees * kDeg;
        v.slopeDistance = c.slope;
        reducer.ReduceObservation();
        // Degrees pass through the inverse factor 57.29577950560105 where a zenith is worked
        // out, a part in 1e10: 1e-7 degrees covers it.
        Equal(c.zenithDegrees, v.zenithAngle / kDeg, 1e-7, "zenith", c.what);
        Equal(c.angleDegrees, v.horizontalAngle / kDeg, 1e-9, "horizontal angle", c.what);
        Equal(c.azimuthDegrees, v.azimuth / kDeg, 1e-9, "azimuth", c.what);
        Equal(c.reducedSlope, v.slopeDistance, 1e-8, "slope distance", c.what);
        reducer.ReduceDistances();
        Equal(c.horizontal, v.horizontalDistance, 1e-7, "horizontal distance", c.what);
        Equal(c.vertical, v.verticalDistance, 1e-7, "vertical distance", c.what);
        reducer.ComputeTarget();
        Equal(c.north, v.target.north, 1e-7, "northing", c.what);
        Equal(c.east, v.target.east, 1e-7, "easting", c.what);
        Equal(c.elevation, v.target.elevation, 1e-7, "elevation", c.what);
    }
}

TEST(ObservationReduction, ANullDistanceGivesATargetOfThreeNulls) {
    CReducer reducer;
    ReducerValues& v = reducer.Values();
    v.station = {1000, 2000, 100};
    v.horizontalDistance = reducer::NullReal();
    v.azimuth = 0;
    v.verticalDistance = 0;
    reducer.ComputeTarget();
    EXPECT_TRUE(reducer::IsNull(v.target.north) && reducer::IsNull(v.target.east) &&
                reducer::IsNull(v.target.elevation));
}

TEST(Orientation, TheNearestEarlierBacksightAndTargetHeightAreInForce) {
    CReducer reducer;
    // As the first pass fills them: later records first.
    ASSERT_TRUE(reducer.AddBKB(30, 1.0, 0.1));
    ASSERT_TRUE(reducer.AddBKB(10, 2.0, 0.2));
    ASSERT_TRUE(reducer.AddTarget(25, 1.7));
    ASSERT_TRUE(reducer.AddTarget(5, 1.2));
    ReducerValues& v = reducer.Values();
    const struct {
        uint32_t record;
        bool oriented;
        double azimuth, reading, targetHeight;
    } cases[] = {
        {40, true, 1.0, 0.1, 1.7}, {20, true, 2.0, 0.2, 1.2}, {8, false, 0, 0, 1.2}, {3, false, 0, 0, 0}};
    for (const auto& c : cases) {
        v.currentRecordNumber = c.record;
        EXPECT_EQ(reducer.OrientStation(), c.oriented) << c.record;
        EXPECT_EQ(v.backsightAzimuth, c.azimuth) << c.record;
        EXPECT_EQ(v.backsightReading, c.reading) << c.record;
        EXPECT_TRUE(reducer.FindTargetHeight());
        EXPECT_EQ(v.targetHeight, c.targetHeight) << c.record;
    }
}

} // namespace
