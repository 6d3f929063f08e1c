// The grid and geodetic reductions through the project's transformation sequence: which
// sequence the project's names select, every way of having none, and a GPS vector reduced in
// grid mode against GeographicLib's own chain of conversions (data/gridgps-refs.txt, written by
// data/make-gridgps-refs.sh).
#include "sequencebook.h"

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
#include "recschema/recordtypes.h"
#include "recschema/redcoord.h"
#include "transformfolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace xfctest;

// The UTM kernel's positions agree with GeographicLib's exact transverse Mercator within 0.1 mm,
// and its errors are alike at both ends of a line: the azimuths agree within 1e-9 rad.
constexpr double kAzimuthTolerance = 1e-9; // radians

class GridReduction : public rdtest::SequenceBook {
protected:
    // A GPS vector of a table row: station in grid coordinates, antenna heights, slope distance,
    // zenith and azimuth in degrees.
    static NEE StationOf(const std::vector<double>& r) { return {r[0], r[1], r[2]}; }
    static EllipsoidVector VectorOf(const std::vector<double>& r) {
        return {r[5], r[6] * kRad, r[7] * kRad, r[3], r[4]};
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
        const std::vector<double> r = {5762000, 568000, 10, 1.8, 1.6, 150, 88, 30};
        const SequencePoint grid = reducer.GridGpsTarget(VectorOf(r), StationOf(r));
        EXPECT_FALSE(grid.converted) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(grid.grid.north)) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(grid.grid.elevation)) << c.what;
        const double stationLLH[3] = {0.9, 0.1, 10};
        const SequencePoint llh = reducer.GpsToLLH(VectorOf(r), stationLLH);
        EXPECT_FALSE(llh.converted) << c.what;
        EXPECT_TRUE(objsvr::IsNullReal(llh.llh[0])) << c.what;
        reducer.Finish(kReduceCancelled);
    }
}

TEST_F(GridReduction, AGpsVectorInGridModeAgreesWithGeographicLib) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31");
    const auto rows = Rows("gridgps-refs.txt", "gridgps");
    ASSERT_EQ(rows.size(), 4u);
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    reducer.Settings().calibrated = false;
    for (const auto& r : rows) {
        const SequencePoint point = reducer.GridGpsTarget(VectorOf(r), StationOf(r));
        ASSERT_TRUE(point.converted);
        const NEE& t = point.grid;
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
        reducer.Settings().calibrated = true;
        GpsCalibration& c = reducer.Constants().calibration;
        c.projectionOrigin[0] = 52 * kRad;
        c.projectionOrigin[1] = 4.5 * kRad;
        c.projectionOrigin[2] = 0;
        c.origin = {1000, 2000, 0};
        const std::vector<double> r = {5762000, 568000, 10, 1.8, 1.6, 150, 88, 30};
        const SequencePoint point = reducer.GridGpsTarget(VectorOf(r), StationOf(r));
        ASSERT_TRUE(point.converted);
        results[initCoordSetup][0] = point.grid.north;
        results[initCoordSetup][1] = point.grid.east;
        results[initCoordSetup][2] = point.grid.elevation;
        reducer.Finish(kReduceCancelled);
    }
    EXPECT_LT(PlaneDistance(results[0], results[1]), 1e-6);
}

// With "Init Coord Setup" 0 the grid position takes the shift from the projection origin to the
// adjustment origin; adjustments keyed in ("KI") take its parts once more. The projection
// origin (52 N, 4.5 E) lies at E 602972.981676, N 5762100.489748 in zone 31 (GeoConvert -u
// -z 31n -p 6), so the shift to the adjustment origin (1000, 2000, 5) is (-5761100.489748,
// -600972.981676, 5). The station is given in the frame of its targets, so both runs set it up
// over the same grid position (5762000, 568000, 10).
TEST_F(GridReduction, KeyedInAdjustmentsTakeTheShiftOnceMore) {
    NameSequence(WriteFile({"UTM 31"}), "UTM 31", 0);
    const double shift[3] = {1000 - 5762100.489748, 2000 - 602972.981676, 5};
    double results[2][3];
    for (int keyedIn = 0; keyedIn < 2; ++keyedIn) {
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        reducer.Settings().calibrated = false; // the adjustments themselves are not applied
        GpsCalibration& c = reducer.Constants().calibration;
        c.projectionOrigin[0] = 52 * kRad;
        c.projectionOrigin[1] = 4.5 * kRad;
        c.projectionOrigin[2] = 0;
        c.origin = {1000, 2000, 5};
        c.verticalSeen = c.horizontalSeen = true;
        c.verticalKeyedIn = c.horizontalKeyedIn = keyedIn != 0;
        ObservationRecord observation = {};
        observation.rawHorizontal = 30 * kRad;
        observation.rawVertical = 88 * kRad;
        observation.slopeDistance = 150;
        const double frame = 1 + keyedIn; // the shift, and once more when keyed in
        const StationSetUp setUp = SetUpOn(
            LocatedAt({5762000 + frame * shift[0], 568000 + frame * shift[1], 10 + frame * shift[2]}));
        RawRecord record = {nullptr, 1, RecordType::RecObservation, observation};
        const SequencePoint point = reducer.GridObservationTarget(record, setUp);
        ASSERT_TRUE(point.converted);
        results[keyedIn][0] = point.grid.north;
        results[keyedIn][1] = point.grid.east;
        results[keyedIn][2] = point.grid.elevation;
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

// A calculated back-bearing in a grid project takes the azimuth of the geodetic inverse turned
// into the grid bearing at its station (the first row of inverse-refs.txt, GeographicLib's
// azimuth less its meridian convergence); with its backsight point's elevation missing the
// conversion fails and the stored azimuth stays.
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
        EXPECT_NEAR(calc, nullElevation ? 45 * kRad : r[9], 2 * kAzimuthTolerance);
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
        VString* id = rdtest::NewString(ids[pointClass]);
        const Located station = reducer.TakeGpsStationFromLLH(id);
        id->Release();
        EXPECT_EQ(station.found, pointClass == reducer::kLLHDatumStationClass) << pointClass;
        if (pointClass != reducer::kLLHDatumStationClass) continue;
        EXPECT_NEAR(station.llh[0], 0.9, 1e-12);
        EXPECT_NEAR(station.llh[1], 0.1, 1e-12);
        EXPECT_NEAR(station.llh[2], 50, 1e-6);
        EXPECT_EQ(station.instrumentHeight, 3.5);
    }
    reducer.Finish(kReduceCancelled);
}

} // namespace
