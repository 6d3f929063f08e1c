// The grid and geodetic reductions through the project's transformation sequence: which
// sequence the project's names select, every way of having none, and a GPS vector reduced in
// grid mode against GeographicLib's own chain of conversions (data/gridgps-refs.txt, written by
// data/make-gridgps-refs.sh).
#include "surveybook.h"

#include "chainrecords.h"
#include "creducer.h"
#include "xfchain.h"

#include "geoxform/kernel/xffile.h"
#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "recschema/project.h"

#include <gtest/gtest.h>

namespace {

using namespace xfctest;

class GridReduction : public rdtest::SurveyBook {
protected:
    // A transformation file of the named sequences, each [UTM zone 31 north] on WGS84 unless
    // given its own record.
    std::string WriteFile(const std::vector<std::string>& names, const Bytes* own = nullptr) {
        const std::string path = folder.Path() + "\\project.xfm";
        DeleteFileA(path.c_str());
        XfFile* file = XfFileCreate(XF_FILE_KIND_PLAIN, "Reduction test", path.c_str());
        EXPECT_NE(file, nullptr);
        if (!file) return path;
        for (const std::string& name : names) {
            const Bytes record =
                own ? *own : Record(1, kWgs84, {{3, 0x1802, UtmPayload(31, 1)}}, name.c_str());
            EXPECT_GT(XfFileAppendRecord(record.data(), file), 0) << name;
        }
        XfFileClose(file);
        return path;
    }
    void NameSequence(const std::string& file, const char* sequence, uint32_t initCoordSetup = 1) {
        SetProjectMode(true, true);
        VRtti* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
        rdtest::SetText(rtti, ClassId::VProject, ProjectProp::XFMFileName, file.c_str());
        rdtest::SetText(rtti, ClassId::VProject, ProjectProp::XFMDatumZone, sequence);
        rdtest::SetU32(rtti, ClassId::VProject, ProjectProp::InitCoordSetup, initCoordSetup);
    }
    // A GPS vector in the working values, station in grid coordinates.
    void Vector(CReducer& reducer, const std::vector<double>& r) {
        ReducerValues& v = reducer.Values();
        v.station = {r[0], r[1], r[2]};
        v.stationAntennaHeight = r[3];
        v.targetAntennaHeight = r[4];
        v.slopeDistance = r[5];
        v.zenithAngle = r[6] * kRad;
        v.azimuth = r[7] * kRad;
    }
};

TEST_F(GridReduction, TheProjectsNamesSelectItsSequence) {
    std::vector<std::string> names = {"Zone A", "Zone B", "Zone C", "A name of twenty-one"};
    const std::string file = WriteFile(names);
    // Trailing blanks of the project's name are dropped; only 19 characters of a name are kept.
    const struct {
        const char* wanted;
        const char* found; // none: no sequence
    } cases[] = {
        {"Zone B", "Zone B"}, {"Zone C  ", "Zone C"}, {"Zone", nullptr}, {"A name of twenty-one", nullptr}};
    for (const auto& c : cases) {
        NameSequence(file, c.wanted);
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        const XfChain* chain = reducer.ProjectSequence();
        EXPECT_EQ(chain != nullptr, c.found != nullptr) << c.wanted;
        if (chain && c.found) EXPECT_STREQ(XfChainName(chain), c.found);
        // Read once a run: the same chain again.
        EXPECT_EQ(reducer.ProjectSequence(), chain);
        reducer.Finish(kReduceCancelled);
    }
}

TEST_F(GridReduction, ARecordAfterTheTwoHundredthIsNeverSelected) {
    std::vector<std::string> names(200, "Filler");
    names.push_back("Late");
    NameSequence(WriteFile(names), "Late");
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    EXPECT_EQ(reducer.ProjectSequence(), nullptr);
    reducer.Finish(kReduceCancelled);
}

TEST_F(GridReduction, EveryWayOfHavingNoSequenceFailsWithANullTarget) {
    const Bytes refused = Record(1, kWgs84, {{2, 0x1405, DatumPayload(0, {})}}, "Refused");
    const std::string good = folder.Path() + "\\good.xfm";
    const struct {
        const char* what;
        std::string file;
        const char* sequence;
        const Bytes* record;
    } cases[] = {
        {"no file name", "", "Zone A", nullptr},
        {"a missing file", folder.Path() + "\\missing.xfm", "Zone A", nullptr},
        {"no such sequence", "", "Zone Q", nullptr},
        {"a refused chain", "", "Refused", &refused},
    };
    for (const auto& c : cases) {
        std::string file = c.file;
        if (file.empty() && std::string(c.what) != "no file name") file = WriteFile({"Zone A"}, c.record);
        NameSequence(file, c.sequence);
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        Vector(reducer, {5762000, 568000, 10, 1.8, 1.6, 150, 88, 30});
        EXPECT_FALSE(reducer.GridGpsTarget()) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(reducer.Values().target.north)) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(reducer.Values().target.elevation)) << c.what;
        EXPECT_FALSE(reducer.GpsToLLH()) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(reducer.Values().targetLLH[0])) << c.what;
        reducer.Finish(kReduceCancelled);
    }
}

TEST_F(GridReduction, AGpsVectorInGridModeAgreesWithGeographicLib) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31");
    const auto rows = Rows("gridgps-refs.txt", "gridgps");
    ASSERT_EQ(rows.size(), 4u);
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    reducer.Values().calibrated = 0;
    for (const auto& r : rows) {
        Vector(reducer, r);
        ASSERT_TRUE(reducer.GridGpsTarget());
        const NEE& t = reducer.Values().target;
        const double got[3] = {t.north, t.east, t.elevation}, expected[3] = {r[8], r[9], r[10]};
        EXPECT_LT(PlaneDistance(got, expected), kMillimetre) << r[0] << " " << r[1];
    }
    reducer.Finish(kReduceCancelled);
}

// Calibrated, the shift that ties the projection to the local origin is added and taken off again.
TEST_F(GridReduction, ACalibratedBookGivesTheSameGridTargetWithOrWithoutTheShift) {
    const std::string file = WriteFile({"UTM 31"});
    double results[2][3];
    for (uint32_t initCoordSetup : {0u, 1u}) {
        NameSequence(file, "UTM 31", initCoordSetup);
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        ReducerValues& v = reducer.Values();
        v.calibrated = 1;
        v.projectionOrigin[0] = 52 * kRad;
        v.projectionOrigin[1] = 4.5 * kRad;
        v.projectionOrigin[2] = 0;
        v.adjustmentOrigin[0] = 1000;
        v.adjustmentOrigin[1] = 2000;
        v.adjustmentOrigin[2] = 0;
        Vector(reducer, {5762000, 568000, 10, 1.8, 1.6, 150, 88, 30});
        ASSERT_TRUE(reducer.GridGpsTarget());
        results[initCoordSetup][0] = v.target.north;
        results[initCoordSetup][1] = v.target.east;
        results[initCoordSetup][2] = v.target.elevation;
        reducer.Finish(kReduceCancelled);
    }
    EXPECT_LT(PlaneDistance(results[0], results[1]), 1e-6);
}

} // namespace
