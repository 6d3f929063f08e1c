// The depth limit of a solve on the real stack: a chain of observations whose deepest locate is
// just inside the limit reduces and one observation longer fails; two points seen only from
// each other fail alike; the limit met while a calculated back-bearing is worked out falls back
// to its stored azimuth and the next record reduces afresh. Every book runs on the test
// program's own thread and on a thread of half the program's stack reserve (the test program
// reserves what Tessarun.exe reserves, TESSARUN_STACK_RESERVE).
//
// Figures by hand: station S or A at the origin, no heights, shots level at zenith 90 degrees,
// azimuth = reading + backsight azimuth - backsight reading.
#include "surveybook.h"

#include "creducer.h"

#include "objserver/classids.h"
#include "recschema/recbackbearing.h"

#include <gtest/gtest.h>

#include <math.h>

#include <functional>
#include <string>

namespace {

constexpr double kTolerance = 1e-9;      // metres
constexpr double kChainTolerance = 1e-6; // metres: a thousand legs of 1 m, each exact to 1e-15

class DepthLimit;

struct ReductionJob {
    DepthLimit* test;
    uint32_t result;
};

DWORD WINAPI RunJob(LPVOID data);

class DepthLimit : public rdtest::SurveyBook, public testing::WithParamInterface<bool> {
    friend DWORD WINAPI RunJob(LPVOID data);

protected:
    // The run on this thread, or on a thread of half the program's stack reserve.
    uint32_t RunReduction() {
        if (!GetParam()) return Reduce();
        ReductionJob job = {this, 99};
        HANDLE thread = CreateThread(nullptr, TESSARUN_STACK_RESERVE / 2, RunJob, &job,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        EXPECT_NE(thread, nullptr);
        if (!thread) return 99;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return job.result;
    }
    // A from the origin, then "P<k>" one metre north of "P<k-1>" for k = 1 ... legs (P0 is A).
    void Chain(uint32_t legs) {
        Station(1, "A", 0, 0, 0);
        for (uint32_t k = 1; k <= legs; ++k) {
            const std::string from = k == 1 ? "A" : "P" + std::to_string(k - 1), to = "P" + std::to_string(k);
            Observation(k + 1, from.c_str(), to.c_str(), 0, 90, 1);
        }
    }
    void ExpectPoint(const char* id, double n, double e, double tolerance = kTolerance) {
        std::map<std::string, rdtest::ReducedXYZ> points = ReducedPoints();
        ASSERT_EQ(points.count(id), 1u) << id;
        EXPECT_NEAR(points[id].north, n, tolerance) << id;
        EXPECT_NEAR(points[id].east, e, tolerance) << id;
        EXPECT_NEAR(points[id].elevation, 0, tolerance) << id;
    }
};

DWORD WINAPI RunJob(LPVOID data) {
    ReductionJob* job = static_cast<ReductionJob*>(data);
    job->result = job->test->Reduce();
    return 0;
}

// The pass locates the last leg's station P<legs-1> at depth 0; its observation from P<legs-2>
// is found at depth 1, and so on: A is found by its station record from depth legs - 1.
constexpr uint32_t kLongestChain = CReducer::kDepthLimit + 1;

TEST_P(DepthLimit, AChainJustInsideTheLimitReduces) {
    Chain(kLongestChain);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(RunReduction(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(PointListIds().size(), kLongestChain + 1);
    ExpectPoint(("P" + std::to_string(kLongestChain)).c_str(), kLongestChain, 0, kChainTolerance);
}

TEST_P(DepthLimit, AChainOneObservationLongerFails) {
    Chain(kLongestChain + 1);
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(RunReduction(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Unable to locate source point P" + std::to_string(kLongestChain) +
                                       " for target point P" + std::to_string(kLongestChain + 1) + "."});
    EXPECT_TRUE(PointListIds().empty());
}

TEST_P(DepthLimit, TwoPointsSeenOnlyFromEachOtherFail) {
    Observation(1, "P", "Q", 0, 90, 10);
    Observation(2, "Q", "P", 180, 90, 10);
    Observation(3, "Q", "X", 90, 90, 10);
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(RunReduction(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Unable to locate source point Q for target point X."});
}

TEST_P(DepthLimit, ABackBearingCaughtInACycleKeepsItsStoredAzimuth) {
    Station(1, "S", 0, 0, 0);
    Observation(2, "P", "Q", 0, 90, 10);
    Observation(3, "Q", "P", 180, 90, 10);
    Observation(4, "S", "M", 0, 90, 10);
    Observation(5, "M", "Y", 90, 90, 10, 3); // shown as a position: the second pass, after the BKB
    BackBearing(6, "S", "Q", 45, 10, true);  // Q is found only through the cycle
    Observation(7, "S", "X", 100, 90, 10);
    Observation(8, "S", "P", 0, 90, 10);
    Observation(9, "S", "Q", 0, 90, 20);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(RunReduction(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    const double deg = 3.14159265358979323846 / 180;
    EXPECT_NEAR(RecordReal(6, ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth), 45 * deg, 1e-15);
    // No back-bearing before M and Y: azimuth = reading.
    ExpectPoint("M", 10, 0);
    ExpectPoint("Y", 10, 10);
    // After the back-bearing: 100 + 45 - 10 = 135 degrees, and 0 + 45 - 10 = 35 degrees.
    ExpectPoint("X", -5 * sqrt(2.0), 5 * sqrt(2.0));
    ExpectPoint("P", 10 * cos(35 * deg), 10 * sin(35 * deg));
    ExpectPoint("Q", 20 * cos(35 * deg), 20 * sin(35 * deg));
}

INSTANTIATE_TEST_SUITE_P(Threads, DepthLimit, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HalfReserveThread" : "MainThread");
                         });

} // namespace
