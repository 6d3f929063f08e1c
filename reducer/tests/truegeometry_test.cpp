// Whole books built from a true geometry: each case places a point on purpose, its readings are
// worked from the geometry independently of the reducer (data/make-truegeometry-refs.py, with
// GeographicLib's and PROJ's tools, into data/truegeometry-refs.txt), and the reduction must find the
// point again within 1 mm, in plane, grid and geodetic mode: circles read to the left and the
// right with a backsight reading, horizontal collimation on both faces, curvature and
// refraction from 0.1 to 3 km, the sea-level distance, plumb, zero-length and level-mark shots,
// antenna heights, back-bearings to GPS points, one grid convention for every record kind, and
// an arbitrary origin. And the observations whose distance cannot be reduced: refused with a
// message, no point, the run going on.
#include "sequencebook.h"

#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/reccollimation.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recinstrument.h"
#include "recschema/recllhstation.h"
#include "recschema/recobservation.h"
#include "recschema/redcoord.h"
#include "reducer/reducer.h"

#include <gtest/gtest.h>

#include <math.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace xfctest;
using rdtest::SetReal;
using rdtest::SetText;

constexpr double kArcSecondRad = kPi / 648000;
// The projection and adjustment origins of the arbitrary-origin rows (make-truegeometry-refs.py).
constexpr double kProjectionOrigin[3] = {52, 4.5, 0};
constexpr double kAdjustmentOrigin[3] = {1000, 2000, 5};

struct GeometryCase {
    const char* tag; // shot, vector or gpsbkb
    const char* name;
};

// The row's columns after its tag and name.
std::vector<double> Row(const GeometryCase& c) {
    std::map<std::string, std::vector<double>> rows = rdtest::ReadTable("truegeometry-refs.txt", c.tag);
    return rows.count(c.name) ? rows[c.name] : std::vector<double>();
}

class TrueGeometry : public rdtest::SequenceBook, public testing::WithParamInterface<GeometryCase> {
protected:
    // The project of the mode: 1 grid (UTM 31 on WGS84), 2 geodetic (the local datum).
    void Mode(int mode, bool arbitrary) {
        if (mode == 1) NameSequence(WriteFile({"UTM 31"}), "UTM 31", arbitrary ? 0 : 1);
        if (mode != 2) return;
        const Bytes local = LocalDatumRecord();
        NameSequence(WriteFile({"Local"}, &local), "Local");
        SetProjectMode(true, false);
    }
    void ProjectionRecord(uint32_t number, const double geodeticOrigin[3], const double origin[3]) {
        AddRawRecord(number, ClassId::VRecGPSProj, [&](VRtti* r) {
            const uint32_t pj = ClassId::VRecGPSProj;
            SetReal(r, pj, RecGPSProjProp::OriginLatitude, geodeticOrigin[0] * kRad);
            SetReal(r, pj, RecGPSProjProp::OriginLongitude, geodeticOrigin[1] * kRad);
            SetReal(r, pj, RecGPSProjProp::OriginHeight, geodeticOrigin[2]);
            SetReal(r, pj, RecGPSProjProp::OriginNorth, origin[0]);
            SetReal(r, pj, RecGPSProjProp::OriginEast, origin[1]);
            SetReal(r, pj, RecGPSProjProp::OriginElevation, origin[2]);
        });
    }
    void LocalDatumStation(uint32_t number, const char* id, const double* llh, double height) {
        AddRawRecord(number, ClassId::VRecLLHStation, [&](VRtti* r) {
            const uint32_t ls = ClassId::VRecLLHStation;
            SetText(r, ls, RecLLHStationProp::PointId, id);
            SetReal(r, ls, RecLLHStationProp::Latitude, llh[0] * kRad);
            SetReal(r, ls, RecLLHStationProp::Longitude, llh[1] * kRad);
            SetReal(r, ls, RecLLHStationProp::Height, llh[2]);
            SetReal(r, ls, RecLLHStationProp::CollectionHeight, height);
        });
    }
    void GpsStation(uint32_t number, const char* id, const double* p, double antennaHeight) {
        AddRawRecord(number, ClassId::VRecGPSStation, [&](VRtti* r) {
            SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, id);
            SetReal(r, ClassId::VNEEBase, NEEBaseProp::Northing, p[0]);
            SetReal(r, ClassId::VNEEBase, NEEBaseProp::Easting, p[1]);
            SetReal(r, ClassId::VNEEBase, NEEBaseProp::Elevation, p[2]);
            SetReal(r, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight, antennaHeight);
        });
    }
    // shot: mode left collimation cr krefr sealevel arbitrary S hi bkb reading B ht kind a b c P
    void Shot(const std::vector<double>& r) {
        const int mode = int(r[0]);
        const bool arbitrary = r[6] != 0;
        Mode(mode, arbitrary);
        SetBook(FieldBookProp::HorizontalAngle, uint32_t(r[1]));
        SetBook(FieldBookProp::CurvRefractionCorr, uint32_t(r[3]));
        SetBook(FieldBookProp::RefractionConstant, uint32_t(r[4]));
        SetBook(FieldBookProp::SeaLevelCorr, uint32_t(r[5]));
        if (arbitrary) ProjectionRecord(1, kProjectionOrigin, kAdjustmentOrigin);
        if (r[2] != 0)
            AddRawRecord(2, ClassId::VRecCollimation, [&](VRtti* rec) {
                SetReal(rec, ClassId::VRecCollimation, RecCollimationProp::Horizontal, r[2] * kArcSecondRad);
            });
        if (mode == 2)
            LocalDatumStation(3, "S", &r[7], r[10]);
        else
            Station(3, "S", r[7], r[8], r[9], r[10]);
        const bool calculated = r[11] < 0;
        if (calculated) Station(4, "B", r[13], r[14], r[15]);
        BackBearing(5, "S", "B", calculated ? objsvr::NullReal() : r[11], r[12], calculated);
        Target(6, r[16]);
        switch (int(r[17])) {
        case 9:
            Observation(7, "S", "P", r[18], r[19], r[20]);
            break;
        case 255:
            MeasuredAndCorrected(7, "S", "P", r[18], r[19], r[20]);
            break;
        default:
            Reduced(7, "S", "P", r[18], r[19], r[20]);
        }
        Expect(mode, "P", &r[21]);
    }
    // vector: mode arbitrary S station antenna target antenna slope zenith azimuth T
    void GpsVector(const std::vector<double>& r) {
        const int mode = int(r[0]);
        Mode(mode, r[1] != 0);
        if (r[1] != 0) ProjectionRecord(1, kProjectionOrigin, kAdjustmentOrigin);
        if (mode == 2)
            LocalDatumStation(2, "S", &r[2], r[5]);
        else
            GpsStation(2, "S", &r[2], r[5]);
        GpsObservation(3, "S", "T", r[9], r[8], r[7], 0, r[6]);
        Expect(mode, "T", &r[10]);
    }
    // gpsbkb: far kind calibrated rotation(") scale tN tE S hi G reading ht hz v slope P
    void GpsBacksight(const std::vector<double>& r) {
        if (r[1] != 0) {
            SetBook(FieldBookProp::Calibrated, 1);
            const double origin[3] = {1000, 2000, 0}, geodetic[3] = {0, 0, 0};
            ProjectionRecord(1, geodetic, origin);
            AddRawRecord(2, ClassId::VRecGPSHorizAdj, [&](VRtti* rec) {
                const uint32_t ha = ClassId::VRecGPSHorizAdj;
                SetReal(rec, ha, RecGPSHorizAdjProp::Rotation, r[2] * kArcSecondRad);
                SetReal(rec, ha, RecGPSHorizAdjProp::ScaleFactor, r[3]);
                SetReal(rec, ha, RecGPSHorizAdjProp::TranslationNorth, r[4]);
                SetReal(rec, ha, RecGPSHorizAdjProp::TranslationEast, r[5]);
            });
        }
        Station(3, "S", r[6], r[7], r[8], r[9]);
        if (int(r[0]) == 15)
            GpsStation(4, "G", &r[10], 1.8);
        else
            Point(4, ClassId::VRecGPSPosition, "G", r[10], r[11], r[12]);
        BackBearing(5, "S", "G", objsvr::NullReal(), r[13], true);
        Target(6, r[14]);
        Observation(7, "S", "P", r[15], r[16], r[17]);
        Expect(0, "P", &r[18]);
    }

    // The point as written: within 1 mm of the reference (latitude and longitude in degrees).
    void Expect(int mode, const char* id, const double* expected) {
        rdtest::BoxWatcher boxes;
        ASSERT_EQ(Reduce(), kReduceDone);
        EXPECT_TRUE(boxes.Texts().empty());
        for (int32_t objectId : PointListIds()) {
            VObject* point = db->GetObject(objectId, 0);
            if (!point) continue;
            VRtti* rtti = static_cast<VRtti*>(point);
            double got[3];
            const bool match = rdtest::TextOf(rtti, ClassId::VRedCoord, RedCoordProp::PointId) == id;
            if (match)
                rdtest::TripleOf(rtti, ClassId::VRedCoord, mode == 2 ? RedCoordProp::LLH : RedCoordProp::XYZ,
                                 got);
            db->ReleaseObject(point);
            if (!match) continue;
            if (mode == 2) {
                const double want[3] = {expected[0] * kRad, expected[1] * kRad, expected[2]};
                EXPECT_LT(GroundDistance(got, want), kMillimetre)
                    << got[0] / kRad << " " << got[1] / kRad << " " << got[2];
            } else {
                EXPECT_LT(PlaneDistance(got, expected), kMillimetre)
                    << got[0] << " " << got[1] << " " << got[2];
            }
            return;
        }
        ADD_FAILURE() << "no point " << id;
    }
};

TEST_P(TrueGeometry, TheReductionFindsThePointAgain) {
    const GeometryCase& c = GetParam();
    const std::vector<double> row = Row(c);
    const std::string tag = c.tag;
    ASSERT_EQ(row.size(), tag == "shot" ? 24u : tag == "vector" ? 13u : 21u) << c.name;
    if (tag == "shot")
        Shot(row);
    else if (tag == "vector")
        GpsVector(row);
    else
        GpsBacksight(row);
}

const GeometryCase kCases[] = {
    {"shot", "plane-right"},
    {"shot", "plane-left"},
    {"shot", "plane-collimation-face1"},
    {"shot", "plane-collimation-face2"},
    {"shot", "plane-left-collimation-face2"},
    {"shot", "plane-plumb-up"},
    {"shot", "plane-plumb-down"},
    {"shot", "plane-zero-length"},
    {"shot", "plane-level-marks"},
    {"shot", "plane-cr-100"},
    {"shot", "plane-cr-1000"},
    {"shot", "plane-cr-3000"},
    {"shot", "plane-cr-3000-k020"},
    {"shot", "plane-sealevel-cr-off-2000"},
    {"shot", "plane-sealevel-cr-on-2000"},
    {"vector", "plane-vector"},
    {"gpsbkb", "plane-gps-backsight-gpos"},
    {"gpsbkb", "plane-gps-backsight-gstn"},
    {"gpsbkb", "plane-gps-backsight-calibrated"},
    {"shot", "grid-typed-1000"},
    {"shot", "grid-left-collimation-1000"},
    {"shot", "grid-cr-0100"},
    {"shot", "grid-cr-0845"},
    {"shot", "grid-cr-3000"},
    {"shot", "grid-same-obs"},
    {"shot", "grid-same-obsmc"},
    {"shot", "grid-same-red"},
    {"shot", "grid-calculated-backsight"},
    {"shot", "grid-arbitrary-typed"},
    {"shot", "grid-arbitrary-calculated"},
    {"vector", "grid-vector"},
    {"vector", "grid-arbitrary-vector"},
    {"shot", "geodetic-cr-0100"},
    {"shot", "geodetic-cr-1000"},
    {"shot", "geodetic-cr-3000"},
    {"vector", "geodetic-vector"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrueGeometry, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GeometryCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// ---- refused observations ---------------------------------------------------------------------

struct RefusedCase {
    const char* what;
    double edmOffset; // of the book's instrument record; 0: none
    double slope;     // of the observation to BAD
};

class RefusedObservation : public rdtest::SurveyBook, public testing::WithParamInterface<RefusedCase> {};

// From S at the origin, no heights, shots level at zenith 90: GOOD is 100 m north whatever BAD's
// distance; P is located through an older observation when the nearer one is refused, and Q
// from P.
TEST_P(RefusedObservation, HasAMessageNoPointAndTheRunGoesOn) {
    const RefusedCase& c = GetParam();
    if (c.edmOffset)
        AddRawRecord(1, ClassId::VRecInstrument, [&](VRtti* r) {
            SetReal(r, ClassId::VRecInstrument, RecInstrumentProp::EdmOffset, c.edmOffset);
        });
    Station(2, "S", 0, 0, 0);
    Observation(3, "S", "GOOD", 0, 90, 100);
    Observation(4, "S", "BAD", 90, 90, c.slope);
    Observation(5, "S", "P", 180, 90, 50);
    Observation(6, "S", "P", 180, 90, c.slope);
    Observation(7, "P", "Q", 90, 90, 20);
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    const std::string text = " is not reduced: its distance is negative, longer than 100 km or within the "
                             "instrument's offsets.";
    // The third pass meets the records from the last: 6, then 4.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"The observation in record 6 to point P" + text,
                                                       "The observation in record 4 to point BAD" + text}));
    std::map<std::string, rdtest::ReducedXYZ> points = ReducedPoints();
    EXPECT_EQ(points.count("BAD"), 0u);
    ASSERT_EQ(points.count("GOOD"), 1u);
    // A 2 m offset at zenith 90: sqrt(100^2 - 2^2).
    const double good = c.edmOffset ? sqrt(100.0 * 100 - c.edmOffset * c.edmOffset) : 100;
    EXPECT_NEAR(points["GOOD"].north, good, 1e-9);
    ASSERT_EQ(points.count("P"), 1u);
    ASSERT_EQ(points.count("Q"), 1u);
    const double p = c.edmOffset ? -sqrt(50.0 * 50 - c.edmOffset * c.edmOffset) : -50;
    const double q = c.edmOffset ? sqrt(20.0 * 20 - c.edmOffset * c.edmOffset) : 20;
    EXPECT_NEAR(points["P"].north, p, 1e-9);
    EXPECT_NEAR(points["Q"].north, p, 1e-9);
    EXPECT_NEAR(points["Q"].east, q, 1e-9);
}

const RefusedCase kRefused[] = {
    {"offsets longer than the distance", 2, 1},
    {"a negative slope distance", 0, -50},
    {"a distance of 1e200 m", 0, 1e200},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedObservation, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.index == 0   ? "OffsetsLongerThanTheDistance"
                                                : info.index == 1 ? "NegativeSlopeDistance"
                                                                  : "DistanceOf1e200");
                         });

} // namespace
