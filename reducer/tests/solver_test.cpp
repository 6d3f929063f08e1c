// The point solver on small books: which record locates a point, the table short-cut, the
// caller's state kept across a nested locate, the calibrated book's choice of methods, and
// the second pass's observations shown as positions and calculated stations. The books are
// laid out so the figures are worked by hand: station S at the origin with no instrument or
// target height and no back-bearing, so an observation's azimuth is its circle reading and
// a shot at zenith 90 degrees is level (mark to mark leaves it, v = s cos z < 1e-6 m).
#include "surveybook.h"

#include "creducer.h"

#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "recschema/fieldbook.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recobservation.h"
#include "recschema/recstation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using rdtest::ReducedXYZ;
using rdtest::SetReal;

constexpr double kTolerance = 1e-9; // metres: closed formulas on round figures

class Solver : public rdtest::SurveyBook {
protected:
    void ExpectPoint(const char* id, double n, double e, double h) {
        std::map<std::string, ReducedXYZ> points = ReducedPoints();
        ASSERT_EQ(points.count(id), 1u) << id;
        EXPECT_NEAR(points[id].north, n, kTolerance) << id;
        EXPECT_NEAR(points[id].east, e, kTolerance) << id;
        EXPECT_NEAR(points[id].elevation, h, kTolerance) << id;
    }
    // Pass 1 run on the book, the reducer then standing on the record in the given pass.
    void Prepare(CReducer& reducer, uint32_t recordNumber, int32_t passNumber) {
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        ASSERT_EQ(reducer.ReadRawDataPass1(), kReduceDone);
        reducer.Values().passNumber = passNumber;
        ASSERT_TRUE(reducer.StandOn(recordNumber));
    }
};

class SolverRuns;

struct RunCase {
    const char* what;
    std::function<void(SolverRuns&)> book;
    uint32_t result;
    const char* message; // none: no message box
    const char* point;   // with its reduced coordinates
    double n, e, h;
};

// Each book ends with record 4, P -> Q at 90 degrees, 20 m; Q = P + (0, 20, 0).
class SolverRuns : public Solver, public testing::WithParamInterface<RunCase> {
public:
    void Obs(uint32_t number, const char* from, const char* to, double reading, double slope) {
        Observation(number, from, to, reading, 90, slope);
    }
};

const RunCase kRunCases[] = {
    {"the nearer observation of P decides, though its station X is nowhere",
     [](SolverRuns& b) {
         b.Obs(2, "S", "P", 0, 10);
         b.Obs(3, "X", "P", 0, 10);
     },
     kReduceFailed, "Unable to locate source point P for target point Q.", nullptr, 0, 0, 0},
    {"the nearer observation of P decides: from S",
     [](SolverRuns& b) {
         b.Obs(2, "X", "P", 0, 10);
         b.Obs(3, "S", "P", 0, 10);
     },
     kReduceDone, nullptr, "Q", 10, 20, 0},
    {"an observation of P with a null distance is passed over for the older one",
     [](SolverRuns& b) {
         b.Obs(2, "S", "P", 0, 10);
         b.Obs(3, "S", "P", 90, objsvr::NullReal());
     },
     kReduceDone, nullptr, "Q", 10, 20, 0},
};

TEST_P(SolverRuns, TheRecordThatLocatesAPoint) {
    const RunCase& c = GetParam();
    Station(1, "S", 0, 0, 0);
    c.book(*this);
    Obs(4, "P", "Q", 90, 20);
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), c.result);
    if (c.message)
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
    else
        EXPECT_TRUE(boxes.Texts().empty());
    if (c.point) ExpectPoint(c.point, c.n, c.e, c.h);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolverRuns, testing::ValuesIn(kRunCases));

TEST_F(Solver, OnlyAnOlderEntryOfTheMethodsClassShortCutsTheSearch) {
    Station(1, "S", 0, 0, 0);
    Observation(2, "S", "P", 0, 90, 10); // P = (10, 0, 0) by the search
    AddRawRecord(5);
    const struct {
        int32_t pointClass;
        uint32_t recordNumber;
        double north; // of the located station
    } cases[] = {{3, 4, 7}, {3, 6, 10}, {4, 4, 10}};
    for (const auto& c : cases) {
        CReducer reducer;
        Prepare(reducer, 5, 2);
        VString* id = rdtest::NewString("P");
        ASSERT_TRUE(reducer.AddPoint({id, c.recordNumber, 0, id, {7, 7, 7}, nullptr, c.pointClass, 0}));
        id->Release();
        reducer.SetSoughtPointId("P");
        EXPECT_TRUE(reducer.LocateViaObs()) << c.pointClass << " " << c.recordNumber;
        EXPECT_NEAR(reducer.Values().station.north, c.north, kTolerance)
            << c.pointClass << " " << c.recordNumber;
        EXPECT_EQ(reducer.Points().Count(), 2u); // S from the first pass, and the one made here
        reducer.Finish(kReduceCancelled);
    }
}

TEST_F(Solver, ALocateLeavesTheCallersIdsValuesAndSetUpAsTheyWere) {
    Station(1, "S", 0, 0, 0, 1.5);
    Target(2, 1.5);
    Observation(3, "S", "P", 0, 90, 10);
    Observation(4, "P", "Q", 90, 90, 20);
    AddRawRecord(5);
    CReducer reducer;
    Prepare(reducer, 5, 2);
    reducer.SetSoughtPointId("Q");
    ReducerValues& v = reducer.Values();
    const double sentinels[] = {1.25, 2.5, 3.75, 4.0, 5.25, 6.5, 7.75, 8.0, 9.25, 10.5, 11.75, 12.0, 13.25};
    double* fields[] = {&v.azimuth,
                        &v.horizontalAngle,
                        &v.horizontalDistance,
                        &v.rawHorizontal,
                        &v.slopeDistance,
                        &v.verticalDistance,
                        &v.rawVertical,
                        &v.zenithAngle,
                        &v.targetAntennaHeight,
                        &v.backsightAzimuth,
                        &v.backsightReading,
                        &v.targetHeight,
                        &v.stationAntennaHeight};
    for (size_t i = 0; i < 13; ++i)
        *fields[i] = sentinels[i];
    v.currentPointClass = 5;
    ASSERT_TRUE(reducer.ConventionalOrder());
    EXPECT_EQ(TextOf(reducer.SoughtPointId()), "Q");
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(*fields[i], sentinels[i]) << i;
    EXPECT_EQ(v.currentPointClass, 5);
    EXPECT_EQ(v.depth, 0);
    EXPECT_EQ(v.currentRecordNumber, 5u);
    EXPECT_NEAR(v.station.north, 10, kTolerance);
    EXPECT_NEAR(v.station.east, 20, kTolerance);
    reducer.Finish(kReduceCancelled);
}

// GPS station G is in no table (no base receiver record pairs it), so only the GPS methods
// find it; a calibrated book does not try them for a calculated station.
TEST_F(Solver, ACalibratedBookSolvesACalculatedStationWithoutTheGpsMethods) {
    for (bool calibrated : {true, false}) {
        SCOPED_TRACE(calibrated ? "calibrated" : "not calibrated");
        TearDown();
        SetUp();
        SetBook(FieldBookProp::Calibrated, calibrated);
        Point(1, ClassId::VRecGPSStation, "G", 5, 6, 7);
        CalcStation(2, "G", 1.5);
        rdtest::BoxWatcher boxes;
        if (calibrated) {
            EXPECT_EQ(Reduce(), kReduceFailed);
            EXPECT_EQ(boxes.Texts(),
                      std::vector<std::string>{"Unable to locate source point G for calculated station."});
            EXPECT_TRUE(
                rdtest::IsNullReal(RecordReal(2, ClassId::VRecStation, RecStationProp::CalcNorthing)));
        } else {
            EXPECT_EQ(Reduce(), kReduceDone);
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(RecordReal(2, ClassId::VRecStation, RecStationProp::CalcNorthing), 5);
            EXPECT_EQ(RecordReal(2, ClassId::VRecStation, RecStationProp::CalcEasting), 6);
            EXPECT_EQ(RecordReal(2, ClassId::VRecStation, RecStationProp::CalcElevation), 7);
        }
    }
}

// A vector from G at the adjustment origin to C, 100 m level due north. Calibrated, the vector
// counts as an observation and its point takes the plane curvature from the origin,
// d sin(d / 2R) = 100 sin(100 x 7.849293563579278e-8) = 7.849293563498e-4 m; not calibrated,
// the GPS methods reduce it without the adjustments.
TEST_F(Solver, ACalibratedVectorIsTakenAsAnObservationWithTheAdjustments) {
    const struct {
        bool calibrated;
        double elevation;
    } cases[] = {{true, 7.849293563498e-4}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calibrated ? "calibrated" : "not calibrated");
        TearDown();
        SetUp();
        SetBook(FieldBookProp::Calibrated, c.calibrated);
        AddRawRecord(1, ClassId::VRecGPSProj, [](VRtti* r) {
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginNorth, 0);
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginEast, 0);
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginElevation, 0);
        });
        Point(2, ClassId::VRecGPSPosition, "G", 0, 0, 0);
        GpsObservation(3, "G", "C", 0, 90, 100);
        CalcStation(4, "C", 1.5);
        rdtest::BoxWatcher boxes;
        EXPECT_EQ(Reduce(), kReduceDone);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_NEAR(RecordReal(4, ClassId::VRecStation, RecStationProp::CalcNorthing), 100, kTolerance);
        EXPECT_NEAR(RecordReal(4, ClassId::VRecStation, RecStationProp::CalcElevation), c.elevation, 1e-12);
        ExpectPoint("C", 100, 0, c.elevation);
    }
}

// ---- the second pass ------------------------------------------------------------------------

TEST_F(Solver, AnObservationShownAsAPositionIsReducedInTheSecondPass) {
    Station(1, "S", 0, 0, 0);
    Observation(2, "S", "P", 0, 90, 10, 3);
    Observation(3, "S", "R", 0, 90, 10); // shown raw: left to the third pass
    CReducer reducer;
    Prepare(reducer, 3, 0);
    ASSERT_EQ(reducer.ReadRawDataPass2(), kReduceDone);
    ASSERT_GE(reducer.Points().Find("P"), 0);
    EXPECT_LT(reducer.Points().Find("R"), 0);
    const PointEntry& p = reducer.Points().At(reducer.Points().Find("P"));
    EXPECT_EQ(p.pointClass, 7);
    EXPECT_EQ(p.recordNumber, 2u);
    EXPECT_NEAR(p.position[0], 10, kTolerance);
    ASSERT_EQ(reducer.ReadRawDataPass3(), kReduceDone);
    // The third pass keeps the second pass's point and adds the raw one.
    EXPECT_EQ(reducer.Points().At(reducer.Points().Find("P")).recordNumber, 2u);
    EXPECT_GE(reducer.Points().Find("R"), 0);
    reducer.Finish(kReduceCancelled);
}

TEST_F(Solver, OfTwoPositionObservationsTheLaterWinsOverThemAndAnEarlierPosition) {
    Station(1, "S", 0, 0, 0);
    Point(2, ClassId::VRecPosition, "P", 5, 5, 5);
    Observation(3, "S", "P", 0, 90, 10, 3);
    Observation(4, "S", "P", 90, 90, 20, 3);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    ExpectPoint("P", 0, 20, 0);
}

TEST_F(Solver, ACalculatedStationThatNothingLocatesEndsTheRun) {
    Station(1, "S", 0, 0, 0);
    CalcStation(2, " S9 ", 1.5);
    AddOldPoint("OLD");
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Unable to locate source point S9 for calculated station."});
    EXPECT_TRUE(PointListIds().empty());
}

} // namespace
