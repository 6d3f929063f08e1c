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
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbackbearing.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgeodetic.h"
#include "recschema/recgpspoints.h"
#include "recschema/redcoord.h"
#include "transformfolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace xfctest;

// The UTM kernel's positions agree with GeographicLib's exact transverse Mercator within 0.1 mm,
// and its errors are alike at both ends of a line: the azimuths agree within 1e-9 rad.
constexpr double kAzimuthTolerance = 1e-9; // radians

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

// The name as Insert Record keeps it ("utm", with no folder and no extension) is a file of the
// program's transformation folder: "XFMDir", else the coordinate system manager's folder.
TEST_F(GridReduction, APlainFileNameIsAFileOfTheTransformationFolder) {
    WriteFile({"UTM 31"});
    const struct {
        const char* name;
        bool fromRegistry; // else the manager's folder, without the registry value
        bool found;
    } cases[] = {
        {"project", true, true},  {"PROJECT.XFM", true, true},   {"project", false, true},
        {"missing", true, false}, {"sub\\project", true, false}, {"..\\project", false, false},
    };
    for (const auto& c : cases) {
        testkit::ScopedTransformFolder registry(c.fromRegistry ? folder.Path().c_str() : nullptr);
        testkit::ScopedManagerFolder manager(c.fromRegistry ? "C:\\nowhere" : folder.Path().c_str());
        NameSequence(c.name, "UTM 31");
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        EXPECT_EQ(reducer.ProjectSequence() != nullptr, c.found)
            << c.name << (c.fromRegistry ? " XFMDir" : " manager");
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

// With "Init Coord Setup" 0 the grid position takes the shift from the projection origin to the
// adjustment origin; adjustments keyed in ("KI") take its parts once more. The projection
// origin (52 N, 4.5 E) lies at E 602972.981676, N 5762100.489748 in zone 31 (GeoConvert -u
// -z 31n -p 6), so the shift to the adjustment origin (1000, 2000, 5) is (-5761100.489748,
// -600972.981676, 5).
TEST_F(GridReduction, KeyedInAdjustmentsTakeTheShiftOnceMore) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31", 0);
    const double shift[3] = {1000 - 5762100.489748, 2000 - 602972.981676, 5};
    double results[2][3];
    for (int keyedIn = 0; keyedIn < 2; ++keyedIn) {
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        ReducerValues& v = reducer.Values();
        v.calibrated = 0; // the adjustments themselves are not applied
        v.projectionOrigin[0] = 52 * kRad;
        v.projectionOrigin[1] = 4.5 * kRad;
        v.projectionOrigin[2] = 0;
        v.adjustmentOrigin[0] = 1000;
        v.adjustmentOrigin[1] = 2000;
        v.adjustmentOrigin[2] = 5;
        v.verticalAdjustmentSeen = v.horizontalAdjustmentSeen = 1;
        v.verticalAdjustmentKeyedIn = v.horizontalAdjustmentKeyedIn = keyedIn;
        v.station = {5762000, 568000, 10};
        v.rawHorizontal = 30 * kRad;
        v.rawVertical = 88 * kRad;
        v.slopeDistance = 150;
        ASSERT_TRUE(reducer.GridConventionalTarget());
        results[keyedIn][0] = v.target.north;
        results[keyedIn][1] = v.target.east;
        results[keyedIn][2] = v.target.elevation;
        reducer.Finish(kReduceCancelled);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(results[1][i] - results[0][i], shift[i], kMillimetre) << i;
}

// ---- grid-mode runs ---------------------------------------------------------------------------

class GridRun : public GridReduction {
protected:
    // One GPS station and one vector from it a row of the GeographicLib table.
    void VectorsOfTheTable(const std::vector<std::vector<double>>& rows) {
        uint32_t number = 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            const std::string station = "S" + std::to_string(i), target = "T" + std::to_string(i);
            AddRawRecord(number++, ClassId::VRecGPSStation, [&](VRtti* rec) {
                rdtest::SetText(rec, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, station.c_str());
                rdtest::SetReal(rec, ClassId::VNEEBase, NEEBaseProp::Northing, r[0]);
                rdtest::SetReal(rec, ClassId::VNEEBase, NEEBaseProp::Easting, r[1]);
                rdtest::SetReal(rec, ClassId::VNEEBase, NEEBaseProp::Elevation, r[2]);
                rdtest::SetReal(rec, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight, r[3]);
            });
            AddRawRecord(number++, ClassId::VRecGPSObs, [&](VRtti* rec) {
                const uint32_t go = ClassId::VRecGPSObs;
                rdtest::SetText(rec, go, RecGPSObsProp::ReducedSourceId, station.c_str());
                rdtest::SetText(rec, go, RecGPSObsProp::ReducedTargetId, target.c_str());
                rdtest::SetReal(rec, go, RecGPSObsProp::SlopeDistance, r[5]);
                rdtest::SetReal(rec, go, RecGPSObsProp::VerticalObs, r[6] * kRad);
                rdtest::SetReal(rec, go, RecGPSObsProp::HorizontalObs, r[7] * kRad);
                rdtest::SetReal(rec, go, RecGPSObsProp::AntennaHeight, r[4]);
            });
        }
    }
};

TEST_F(GridRun, GpsVectorsReduceToTheGridTargetsOfGeographicLib) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31");
    SetBook(FieldBookProp::Calibrated, 0);
    const auto rows = Rows("gridgps-refs.txt", "gridgps");
    ASSERT_EQ(rows.size(), 4u);
    VectorsOfTheTable(rows);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    std::map<std::string, rdtest::ReducedXYZ> points = ReducedPoints();
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string target = "T" + std::to_string(i);
        ASSERT_EQ(points.count(target), 1u) << target;
        const double got[3] = {points[target].north, points[target].east, points[target].elevation};
        const double expected[3] = {rows[i][8], rows[i][9], rows[i][10]};
        EXPECT_LT(PlaneDistance(got, expected), kMillimetre) << target;
    }
}

TEST_F(GridRun, AMissingTransformationFileEndsTheRunNamingItAndWritesNoPoint) {
    const std::string missing = folder.Path() + "\\missing.xfm";
    NameSequence(missing, "UTM 31");
    VectorsOfTheTable({{5762000, 568000, 10, 1.8, 1.6, 150, 88, 30}});
    AddOldPoint("OLD");
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Unable to load the transformation sequence UTM 31 from the "
                                       "transformation file " +
                                       missing + "."});
    EXPECT_TRUE(PointListIds().empty());
}

// ---- geodetic-mode runs ------------------------------------------------------------------------

// [datum 0x1401 from WGS84 to International 1924], the figures of make-geodetic-refs.sh.
Bytes LocalDatumRecord() {
    return Record(1, kWgs84,
                  {{2, 0x1401,
                    DatumPayload(18, {-87, -98, -121, 0.5 * kArcSecond, -0.25 * kArcSecond, 0.75 * kArcSecond,
                                      1 + 1.5e-6})}},
                  "Local");
}

TEST_F(GridRun, VectorsFromLocalDatumStationsReduceOnTheEllipsoidIntoTheLLHTable) {
    const Bytes local = LocalDatumRecord();
    NameSequence(WriteFile({"Local"}, &local), "Local");
    SetProjectMode(true, false);
    const auto rows = Rows("geodetic-refs.txt", "geodetic");
    ASSERT_EQ(rows.size(), 3u);
    uint32_t number = 1;
    auto vector = [&](const std::string& from, const std::string& to, double s, double zenith,
                      double azimuth) {
        AddRawRecord(number++, ClassId::VRecGPSObs, [&](VRtti* rec) {
            const uint32_t go = ClassId::VRecGPSObs;
            rdtest::SetText(rec, go, RecGPSObsProp::ReducedSourceId, from.c_str());
            rdtest::SetText(rec, go, RecGPSObsProp::ReducedTargetId, to.c_str());
            rdtest::SetReal(rec, go, RecGPSObsProp::SlopeDistance, s);
            rdtest::SetReal(rec, go, RecGPSObsProp::VerticalObs, zenith * kRad);
            rdtest::SetReal(rec, go, RecGPSObsProp::HorizontalObs, azimuth * kRad);
        });
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const std::string station = "S" + std::to_string(i);
        AddRawRecord(number++, ClassId::VRecLLHStation, [&](VRtti* rec) {
            rdtest::SetText(rec, ClassId::VRecLLHStation, 0, station.c_str());
            rdtest::SetReal(rec, ClassId::VRecLLHStation, 1, r[0] * kRad);
            rdtest::SetReal(rec, ClassId::VRecLLHStation, 2, r[1] * kRad);
            rdtest::SetReal(rec, ClassId::VRecLLHStation, 3, r[2]);
        });
        // A second vector to T0 before the one of the table: T0 is in the LLH table by then.
        if (i == 1) vector(station, "T0", 100, 90, 0);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        vector("S" + std::to_string(i), "T" + std::to_string(i), rows[i][3], rows[i][4], rows[i][5]);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> written;
    for (int32_t id : PointListIds()) {
        VObject* point = db->GetObject(id, 0);
        if (!point) continue;
        double xyz[3], llh[3];
        rdtest::TripleOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
        rdtest::TripleOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::LLH, llh);
        written[rdtest::TextOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::PointId)] = {
            {xyz[0], xyz[1], xyz[2]}, {llh[0], llh[1], llh[2]}};
        db->ReleaseObject(point);
    }
    EXPECT_EQ(written.size(), 6u);
    for (const auto& point : written)
        for (double v : point.second.first)
            EXPECT_TRUE(objsvr::IsNullReal(v)) << point.first;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string target = "T" + std::to_string(i);
        ASSERT_EQ(written.count(target), 1u) << target;
        const std::vector<double>& got = written[target].second;
        const double expected[3] = {rows[i][6] * kRad, rows[i][7] * kRad, rows[i][8]};
        EXPECT_LT(GroundDistance(got.data(), expected), kMillimetre) << target;
    }
}

// A calculated back-bearing in a grid project takes the azimuth of the geodetic inverse (the
// first row of inverse-refs.txt); with its backsight point's elevation missing the conversion
// fails and the stored azimuth stays.
TEST_F(GridRun, ACalculatedBackBearingTakesTheAzimuthOnTheEllipsoid) {
    const auto rows = Rows("inverse-refs.txt", "inverse");
    ASSERT_FALSE(rows.empty());
    const auto& r = rows[0];
    const std::string file = WriteFile({"UTM 31"});
    for (bool nullElevation : {false, true}) {
        SCOPED_TRACE(nullElevation ? "backsight point without elevation" : "both points whole");
        TearDown();
        SetUp();
        NameSequence(file, "UTM 31");
        Station(1, "A", r[0], r[1], r[2]);
        Station(2, "B", r[3], r[4], nullElevation ? objsvr::NullReal() : r[5]);
        BackBearing(3, "A", "B", 45, 0, true);
        Observation(4, "A", "P", 10, 90, 100);
        rdtest::BoxWatcher boxes;
        ASSERT_EQ(Reduce(), kReduceDone);
        EXPECT_TRUE(boxes.Texts().empty());
        const double calc = RecordReal(3, ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth);
        EXPECT_NEAR(calc, nullElevation ? 45 * kRad : r[6], 1e-9);
    }
}

// ---- the geodetic inverse ------------------------------------------------------------------

TEST_F(GridReduction, WithoutATransformationTheInverseIsZero) {
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    GeodeticInverseResult result = {1, 2, 3};
    EXPECT_TRUE(reducer.GeodeticInverse({5762000, 568000, 10}, {5762500, 568300, 25}, &result));
    EXPECT_EQ(result.azimuth, 0);
    EXPECT_EQ(result.horizontalDistance, 0);
    EXPECT_EQ(result.heightDifference, 0);
    reducer.Finish(kReduceCancelled);
}

TEST_F(GridReduction, TheInverseAgreesWithGeographicLib) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31");
    const auto rows = Rows("inverse-refs.txt", "inverse");
    ASSERT_EQ(rows.size(), 4u);
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    for (const auto& r : rows) {
        GeodeticInverseResult result;
        ASSERT_TRUE(reducer.GeodeticInverse({r[0], r[1], r[2]}, {r[3], r[4], r[5]}, &result));
        EXPECT_NEAR(result.azimuth, r[6], kAzimuthTolerance) << r[0] << " " << r[1];
        EXPECT_NEAR(result.horizontalDistance, r[7], 1e-4) << r[0] << " " << r[1];
        EXPECT_NEAR(result.heightDifference, r[8], 1e-9) << r[0] << " " << r[1];
    }
    // On the central meridian: due north 0 (or the full circle the code adds to a negative
    // rounding), due south pi.
    GeodeticInverseResult north, south;
    ASSERT_TRUE(reducer.GeodeticInverse({5000000, 500000, 0}, {5100000, 500000, 0}, &north));
    ASSERT_TRUE(reducer.GeodeticInverse({5100000, 500000, 0}, {5000000, 500000, 0}, &south));
    EXPECT_LT(std::min(north.azimuth, fabs(north.azimuth - 6.283185308)), 6.283185308 - 2 * kPi);
    EXPECT_NEAR(south.azimuth, kPi, 6.283185308 - 2 * kPi);
    // A point whose elevation is missing cannot be converted.
    EXPECT_FALSE(
        reducer.GeodeticInverse({5000000, 500000, objsvr::NullReal()}, {5100000, 500000, 0}, &north));
    reducer.Finish(kReduceCancelled);
}

TEST_F(GridReduction, OnlyALocalDatumStationIsTakenFromTheLLHTable) {
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    const char* ids[] = {"GPS", "CONV", "DATUM"};
    for (int32_t pointClass = 0; pointClass < 3; ++pointClass) {
        VString* id = rdtest::NewString(ids[pointClass]);
        ASSERT_TRUE(reducer.AddLLH({id, 1, 1.5 + pointClass, id, {0.9, 0.1, 50}, nullptr, pointClass, 0}));
        id->Release();
    }
    for (int32_t pointClass = 0; pointClass < 3; ++pointClass) {
        reducer.SetSoughtPointId(ids[pointClass]);
        reducer.Values().instrumentHeight = 0;
        EXPECT_EQ(reducer.TakeGpsStationFromLLH(), pointClass == 2) << pointClass;
        if (pointClass != 2) continue;
        EXPECT_NEAR(reducer.Values().stationLLH[0], 0.9, 1e-12);
        EXPECT_NEAR(reducer.Values().stationLLH[1], 0.1, 1e-12);
        EXPECT_NEAR(reducer.Values().stationLLH[2], 50, 1e-6);
        EXPECT_EQ(reducer.Values().instrumentHeight, 3.5);
    }
    reducer.Finish(kReduceCancelled);
}

} // namespace
