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
constexpr double kDeg = 3.14159265358979323846 / 180;

class Solver : public rdtest::SurveyBook {
protected:
    void ExpectPoint(const char* id, double n, double e, double h) {
        std::map<std::string, ReducedXYZ> points = ReducedPoints();
        ASSERT_EQ(points.count(id), 1u) << id;
        EXPECT_NEAR(points[id].north, n, kTolerance) << id;
        EXPECT_NEAR(points[id].east, e, kTolerance) << id;
        EXPECT_NEAR(points[id].elevation, h, kTolerance) << id;
    }
    // Pass 1 run on the book, and a solve of the record in the given pass.
    void Prepare(CReducer& reducer, uint32_t recordNumber, int32_t passNumber, Solve& solve) {
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        ASSERT_EQ(reducer.ReadRawDataPass1(), kReduceDone);
        ASSERT_TRUE(reducer.SolveAt(passNumber, recordNumber, solve));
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
    } cases[] = {{reducer::kObservationClass, 4, 7},
                 {reducer::kObservationClass, 6, 10},
                 {reducer::kMeasuredCorrectedClass, 4, 10}};
    for (const auto& c : cases) {
        CReducer reducer;
        Solve solve;
        Prepare(reducer, 5, 2, solve);
        VString* id = rdtest::NewString("P");
        ASSERT_TRUE(reducer.AddPoint({id, c.recordNumber, 0, id, {7, 7, 7}, nullptr, c.pointClass, 0}));
        const Located located = reducer.LocateViaObs(solve, id);
        id->Release();
        EXPECT_TRUE(located.found) << c.pointClass << " " << c.recordNumber;
        EXPECT_NEAR(located.position.north, c.north, kTolerance) << c.pointClass << " " << c.recordNumber;
        EXPECT_EQ(reducer.Points().Count(), 2u); // S from the first pass, and the one made here
        reducer.Finish(kReduceCancelled);
    }
}

TEST_F(Solver, ALocateAnswersThePointAndLeavesTheSolveWhereItStood) {
    Station(1, "S", 0, 0, 0, 1.5);
    Target(2, 1.5);
    Observation(3, "S", "P", 0, 90, 10);
    Observation(4, "P", "Q", 90, 90, 20);
    AddRawRecord(5);
    CReducer reducer;
    Solve solve;
    Prepare(reducer, 5, 2, solve);
    VString* q = rdtest::NewString("Q");
    const Located located = reducer.ConventionalOrder(solve, q);
    EXPECT_EQ(TextOf(q), "Q");
    q->Release();
    ASSERT_TRUE(located.found);
    EXPECT_EQ(solve.depth, 0);
    EXPECT_EQ(solve.recordNumber, 5u);
    EXPECT_EQ(solve.pass, 2);
    EXPECT_TRUE(solve.underWay.empty());
    EXPECT_NEAR(located.position.north, 10, kTolerance);
    EXPECT_NEAR(located.position.east, 20, kTolerance);
    reducer.Finish(kReduceCancelled);
}

// The solve of record 10's station P goes through three methods that each find a record, read
// its values and fail part way (P's own calculated station record, whose solve is under way; an
// observation measured and corrected and a reduced measurement from X, which nothing locates)
// before the observation from S locates P. The caller's reduction of its own record (face two,
// its own back-bearing, instrument and target heights) is what it is without those records.
// Figures from the survey formulas in Python: P = S + polar(130 degrees, mark to mark 1.55 /
// 1.25 m of 120 m at 88 degrees); Q = P + polar(70 + 123.4 - 15 degrees, mark to mark 1.62 /
// 1.4 m of 85 m at 88 degrees). The mark-to-mark zenith goes through the survey math's degree
// factor, a part in 1e10 short: 1e-7 m covers its effect on the heights.
TEST_F(Solver, ANestedLocateThatFailsPartWayLeavesTheCallersReductionAsItIs) {
    for (bool failingRecords : {true, false}) {
        SCOPED_TRACE(failingRecords ? "with the records that fail" : "without them");
        TearDown();
        SetUp();
        Station(1, "S", 1000, 2000, 50, 1.55);
        BackBearing(2, "S", "R", 40, 10, false);
        Target(3, 1.25);
        Observation(4, "S", "P", 100, 88, 120);
        if (failingRecords) {
            AddRawRecord(5, ClassId::VRecObservationMC, [](VRtti* r) {
                const uint32_t mc = ClassId::VRecObservationMC;
                rdtest::SetText(r, mc, RecObservationProp::SourceReducedId, "X");
                rdtest::SetText(r, mc, RecObservationProp::TargetReducedId, "P");
                SetReal(r, mc, RecObservationProp::Horizontal, 300 * kDeg);
                SetReal(r, mc, RecObservationProp::Vertical, 95 * kDeg);
                SetReal(r, mc, RecObservationProp::SlopeDistance, 77);
            });
            Reduced(6, "X", "P", 250, 66, 3);
        }
        CalcStation(7, "P", 1.62);
        BackBearing(8, "P", "S", 123.4, 15, false);
        Target(9, 1.4);
        Observation(10, "P", "Q", 250, 272, 85, 3); // shown as a position: the second pass
        rdtest::BoxWatcher boxes;
        CReducer reducer;
        Solve solve;
        Prepare(reducer, 10, 1, solve);
        ASSERT_EQ(reducer.ReduceRecordAt(1, 10), kReduceDone);
        EXPECT_TRUE(boxes.Texts().empty());
        const int32_t q = reducer.Points().Find("Q");
        ASSERT_GE(q, 0);
        const PointEntry& entry = reducer.Points().At(q);
        EXPECT_NEAR(entry.position[0], 837.997374836, 1e-7);
        EXPECT_NEAR(entry.position[1], 2094.241228262, 1e-7);
        EXPECT_NEAR(entry.position[2], 57.674396824, 1e-7);
        EXPECT_EQ(entry.height, 1.62);
        EXPECT_EQ(entry.pointClass, reducer::kStationClass);
        EXPECT_NEAR(RecordReal(7, ClassId::VRecStation, RecStationProp::CalcNorthing), 922.912475099, 1e-7);
        EXPECT_NEAR(RecordReal(7, ClassId::VRecStation, RecStationProp::CalcElevation), 54.487939604, 1e-7);
        reducer.Finish(kReduceCancelled);
    }
}

// A station that only an observation locates has no set-up record to give an instrument height:
// its shots are reduced with 0, whatever height the record reduced before it had. P is 0.2 above
// S (instrument 1.5, target 1.3, level); Q 1.3 below P (instrument 0, target 1.3).
TEST_F(Solver, AStationLocatedFromAnObservationHasNoInstrumentHeight) {
    Station(1, "S", 0, 0, 0, 1.5);
    Target(2, 1.3);
    Observation(3, "S", "P", 0, 90, 10);
    Observation(4, "P", "Q", 90, 90, 20);
    Observation(5, "S", "R", 180, 90, 10);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    // Mark to mark goes through the survey math's degree factor, a part in 1e10 short.
    const struct {
        const char* id;
        double n, e, h;
    } expected[] = {{"P", 10, 0, 0.2}, {"Q", 10, 20, 0.2 - 1.3}, {"R", -10, 0, 0.2}};
    std::map<std::string, ReducedXYZ> points = ReducedPoints();
    for (const auto& x : expected) {
        ASSERT_EQ(points.count(x.id), 1u) << x.id;
        EXPECT_NEAR(points[x.id].north, x.n, 1e-7) << x.id;
        EXPECT_NEAR(points[x.id].east, x.e, 1e-7) << x.id;
        EXPECT_NEAR(points[x.id].elevation, x.h, 1e-7) << x.id;
    }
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
    Solve solve;
    Prepare(reducer, 3, 0, solve);
    ASSERT_EQ(reducer.ReadRawDataPass2(), kReduceDone);
    ASSERT_GE(reducer.Points().Find("P"), 0);
    EXPECT_LT(reducer.Points().Find("R"), 0);
    const PointEntry& p = reducer.Points().At(reducer.Points().Find("P"));
    EXPECT_EQ(p.pointClass, reducer::kStationClass);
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
