// A four-leg traverse from A with its backsight on B, recorded three ways: every station and
// back-bearing calculated by the reducer, all of them given as a data collector writes them,
// and the first back-bearing given with the rest calculated. Each gives the same points; the
// calculated recordings get their stations' and back-bearings' values written back. The
// figures come from tests/data/make-traverse.py (traverse-expected.txt), which works the
// traverse on its own.
#include "surveybook.h"

#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "reducer/reducer.h"
#include "recschema/recbackbearing.h"
#include "recschema/recstation.h"

#include <gtest/gtest.h>

namespace {

using rdtest::ReadTable;

constexpr double kRadiansToDegrees = 180 / 3.14159265358979323846;
// The reference table holds micrometres; the reduction is exact to far less.
constexpr double kCoordinateTolerance = 2e-6; // metres
// A computed azimuth goes to degrees with the survey math's 57.29577950560105 degrees a
// radian, 1.3e-10 short of the true factor: 3.5e-8 degrees at 270 degrees.
constexpr double kAzimuthTolerance = 1e-7; // degrees

enum class Recording { AllCalculated, AllGiven, FirstBacksightGiven };

struct Leg {
    const char* station;
    const char* backsight;
    double backsightReading, reading, zenith, slope, instrumentHeight, targetHeight;
    const char* foresight;
};

// The traverse as measured (the same legs make-traverse.py works).
const Leg kLegs[] = {
    {"A", "B", 0, 90, 89, 100, 1.500, 1.300, "T1"},
    {"T1", "A", 0, 100, 91, 120, 1.450, 1.600, "T2"},
    {"T2", "T1", 30, 200, 90, 90, 1.550, 1.600, "T3"},
    {"T3", "T2", 0, 250, 88.5, 110, 1.500, 1.500, "T4"},
};

class Traverse : public rdtest::SurveyBook, public testing::WithParamInterface<Recording> {
protected:
    void SetUp() override {
        SurveyBook::SetUp();
        points = ReadTable("traverse-expected.txt", "P");
        azimuths = ReadTable("traverse-expected.txt", "Z");
        ASSERT_EQ(points.size(), 4u);
        ASSERT_EQ(azimuths.size(), 4u);
    }
    // Four records a set-up: station, back-bearing, target, observation.
    void Record(Recording recording) {
        Station(1, "B", 1100, 1000, 100);
        Station(2, "A", 1000, 1000, 100, kLegs[0].instrumentHeight);
        uint32_t number = 3;
        for (const Leg& leg : kLegs) {
            const bool first = leg.station == kLegs[0].station;
            if (!first) {
                if (recording == Recording::AllGiven) {
                    const std::vector<double>& p = points[leg.station];
                    Station(number, leg.station, p[0], p[1], p[2], leg.instrumentHeight);
                } else {
                    CalcStation(number, leg.station, leg.instrumentHeight);
                }
                ++number;
            }
            const bool givenBacksight =
                recording == Recording::AllGiven || (recording == Recording::FirstBacksightGiven && first);
            BackBearing(number++, leg.station, leg.backsight,
                        givenBacksight ? azimuths[leg.station][0] : objsvr::NullReal(), leg.backsightReading,
                        !givenBacksight);
            Target(number++, leg.targetHeight);
            Observation(number++, leg.station, leg.foresight, leg.reading, leg.zenith, leg.slope);
        }
    }

    std::map<std::string, std::vector<double>> points, azimuths;
};

TEST_P(Traverse, EveryRecordingGivesTheWorkedPoints) {
    Record(GetParam());
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    std::map<std::string, rdtest::ReducedXYZ> reduced = ReducedPoints();
    EXPECT_EQ(reduced.size(), 6u);
    for (const auto& point : points) {
        ASSERT_EQ(reduced.count(point.first), 1u) << point.first;
        const rdtest::ReducedXYZ& got = reduced[point.first];
        EXPECT_NEAR(got.north, point.second[0], kCoordinateTolerance) << point.first;
        EXPECT_NEAR(got.east, point.second[1], kCoordinateTolerance) << point.first;
        EXPECT_NEAR(got.elevation, point.second[2], kCoordinateTolerance) << point.first;
    }
}

TEST_P(Traverse, CalculatedValuesAreWrittenIntoTheirRecords) {
    const Recording recording = GetParam();
    Record(recording);
    ASSERT_EQ(Reduce(), kReduceDone);
    // Set-up k (from 0): station record 2 + 4k, back-bearing 3 + 4k.
    for (size_t k = 0; k < 4; ++k) {
        const Leg& leg = kLegs[k];
        const uint32_t station = static_cast<uint32_t>(2 + 4 * k),
                       backsight = static_cast<uint32_t>(3 + 4 * k);
        const double calcAzimuth =
            RecordReal(backsight, ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth);
        const bool calculatedBacksight =
            recording == Recording::AllCalculated || (recording == Recording::FirstBacksightGiven && k > 0);
        if (calculatedBacksight)
            EXPECT_NEAR(calcAzimuth * kRadiansToDegrees, azimuths[leg.station][0], kAzimuthTolerance)
                << leg.station;
        else
            EXPECT_TRUE(rdtest::IsNullReal(calcAzimuth)) << leg.station;
        if (k == 0) continue;
        const std::vector<double>& p = points[leg.station];
        const double calc[3] = {RecordReal(station, ClassId::VRecStation, RecStationProp::CalcNorthing),
                                RecordReal(station, ClassId::VRecStation, RecStationProp::CalcEasting),
                                RecordReal(station, ClassId::VRecStation, RecStationProp::CalcElevation)};
        for (int i = 0; i < 3; ++i) {
            if (recording == Recording::AllGiven)
                EXPECT_TRUE(rdtest::IsNullReal(calc[i])) << leg.station;
            else
                EXPECT_NEAR(calc[i], p[i], kCoordinateTolerance) << leg.station << " " << i;
        }
    }
}

class TraverseRun : public Traverse {};

// The second pass writes the stations' and back-bearings' values through the object server as
// it solves them; a cancel at the third pass's first report keeps them, and keeps the book's
// old points. Each pass reports 0 and then once a record.
TEST_F(TraverseRun, CalculatedValuesStayAfterALaterCancel) {
    Record(Recording::AllCalculated);
    AddOldPoint("OLD");
    const size_t records = 17;
    progress = rdtest::RecordingProgress(2 * (records + 1) + 1);
    ASSERT_EQ(Reduce(), kReduceCancelled);
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_EQ(progress.calls.back().text, "Reduction:  Reading Raw Data -- Pass 3 ");
    std::vector<uint16_t> percents = progress.PercentsOf("Reduction:  Reading Raw Data -- Pass 2 ");
    ASSERT_EQ(percents.size(), records + 1);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    for (size_t k = 1; k < 4; ++k) {
        const Leg& leg = kLegs[k];
        EXPECT_NEAR(
            RecordReal(static_cast<uint32_t>(2 + 4 * k), ClassId::VRecStation, RecStationProp::CalcNorthing),
            points[leg.station][0], kCoordinateTolerance)
            << leg.station;
        EXPECT_NEAR(RecordReal(static_cast<uint32_t>(3 + 4 * k), ClassId::VRecBackBearing,
                               RecBackBearingProp::CalcAzimuth) *
                        kRadiansToDegrees,
                    azimuths[leg.station][0], kAzimuthTolerance)
            << leg.station;
    }
    EXPECT_EQ(PointListPointIds(), std::vector<std::string>{"OLD"});
}

INSTANTIATE_TEST_SUITE_P(Recordings, Traverse,
                         testing::Values(Recording::AllCalculated, Recording::AllGiven,
                                         Recording::FirstBacksightGiven));

} // namespace
