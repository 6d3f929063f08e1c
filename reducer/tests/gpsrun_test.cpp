// Whole runs through the object server on small field books: GPS points through the
// calibration, levelled elevations, backsights with missing values, and a local datum station
// in a geodetic project. The calibration figures were worked by hand from the formulas: plane
// curvature d sin(d / 2R) from the projection origin, then the vertical and the horizontal
// adjustment.
#include "surveybook.h"

#include "objserver/classids.h"
#include "reducer/reducer.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recgeodetic.h"
#include "recschema/recgpsadjust.h"
#include "recschema/reclevelling.h"
#include "recschema/redcoord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rdtest::Owned;
using rdtest::SetReal;
using rdtest::SetText;

// Each test writes raw records and book settings into a small survey book, calls Reduce() for a
// whole run, then reads the stored points back and checks them along with the message boxes and
// progress reports.
class WholeRun : public rdtest::SurveyBook {
protected:
    // Takes record numbers 1 to 3, so a test that calls it numbers its own records from 4.
    void Calibration() {
        AddRawRecord(1, ClassId::VRecGPSProj, [](VRtti* r) {
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginNorth, 5000);
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginEast, 5000);
            SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginElevation, 0);
        });
        // The slopes act on the offset from the projection origin. For P1, 600 north and 800 east
        // of it, the adjustment is 0.25 + 600 * 1e-5 - 800 * 2e-5 = 0.24.
        AddRawRecord(2, ClassId::VRecGPSVertAdj, [](VRtti* r) {
            SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::HeightConstant, 0.25);
            SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::SlopeNorth, 1e-5);
            SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::SlopeEast, -2e-5);
        });
        // The offset from the origin is turned and scaled, then translated. For P1 north: 5000 +
        // 10 + 1.0001 * (600 cos 0.001 + 800 sin 0.001) = 5610.8598; east: 5000 - 5 + 1.0001 *
        // (800 cos 0.001 - 600 sin 0.001) = 5794.4795.
        AddRawRecord(3, ClassId::VRecGPSHorizAdj, [](VRtti* r) {
            SetReal(r, ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::TranslationNorth, 10);
            SetReal(r, ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::TranslationEast, -5);
            SetReal(r, ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::Rotation, 0.001);
            SetReal(r, ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::ScaleFactor, 1.0001);
        });
    }
    // The reduced point's XYZ (northing, easting, elevation) and LLH.
    bool ReducedPoint(const char* id, double xyz[3], double llh[3]) {
        for (int32_t objectId : PointListIds()) {
            VObject* point = db->GetObject(objectId, 0);
            if (!point) continue;
            VRtti* rtti = static_cast<VRtti*>(point);
            bool match = rdtest::TextOf(rtti, ClassId::VRedCoord, RedCoordProp::PointId) == id;
            if (match) {
                rdtest::TripleOf(rtti, ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
                rdtest::TripleOf(rtti, ClassId::VRedCoord, RedCoordProp::LLH, llh);
            }
            // Released on both paths, before the early return; the values were copied out above,
            // so nothing reads the object afterwards.
            db->ReleaseObject(point);
            if (match) return true;
        }
        return false;
    }
};

struct CalibrationCase {
    const char* what;
    // Whether the three records exist is separate from the book's Calibrated flag, so a case can
    // have either one without the other.
    bool calibrationRecords;
    bool calibrated;
    double north, east, elevation;
};

// P1 lies d = 1000 from the origin, and curvature alone lifts 50 to 50.0787. The vertical
// adjustment of 0.24 then gives 50.3187. Without an origin there is no d, and the point passes
// unchanged even with the flag set.
const CalibrationCase kCalibrationCases[] = {
    {"calibrated", true, true, 5610.8598, 5794.4795, 50.3187},
    {"not calibrated: plane curvature only", true, false, 5600, 5800, 50.0787},
    {"no origin record: nothing", false, true, 5600, 5800, 50},
};

TEST_F(WholeRun, AGpsPositionPassesTheFieldBooksCalibration) {
    for (const CalibrationCase& c : kCalibrationCases) {
        SCOPED_TRACE(c.what);
        // The framework has already set up a book for this test. Closing it and opening another
        // gives each case an empty one, so record numbers and calibration records don't carry
        // over.
        TearDown();
        SetUp();
        if (c.calibrationRecords) Calibration();
        Point(4, ClassId::VRecGPSPosition, "P1", 5600, 5800, 50);
        SetBook(FieldBookProp::Calibrated, c.calibrated);
        rdtest::BoxWatcher boxes;
        EXPECT_EQ(Reduce(), kReduceDone);
        EXPECT_TRUE(boxes.Texts().empty());
        double xyz[3], llh[3];
        ASSERT_TRUE(ReducedPoint("P1", xyz, llh));
        // Half a unit in the last of the four decimals to which the expected figures are given.
        EXPECT_NEAR(xyz[0], c.north, 5e-5);
        EXPECT_NEAR(xyz[1], c.east, 5e-5);
        EXPECT_NEAR(xyz[2], c.elevation, 5e-5);
        // The conversion stage reports its end in all three cases, including the one where it
        // changes nothing.
        EXPECT_EQ(progress.PercentsOf("Reduction:  Converting GPS Points ").back(), 100);
        EXPECT_TRUE(rdtest::IsNullReal(llh[0]));
    }
}

TEST_F(WholeRun, ALevelledElevationReplacesTheElevationAfterTheGpsConversion) {
    Calibration();
    Point(4, ClassId::VRecGPSPosition, "P1", 5600, 5800, 50);
    AddRawRecord(5, ClassId::VRecLevelElev, [](VRtti* r) {
        SetText(r, ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId, "P1");
        SetReal(r, ClassId::VRecLevelElev, RecLevelElevProp::Elevation, 49.9);
    });
    SetBook(FieldBookProp::Calibrated, 1);
    EXPECT_EQ(Reduce(), kReduceDone);
    double xyz[3], llh[3];
    ASSERT_TRUE(ReducedPoint("P1", xyz, llh));
    EXPECT_NEAR(xyz[0], 5610.8598, 5e-5);
    // Compared exactly, because the levelled value is stored as given. Converting after levelling
    // would have added curvature and adjustment to it: 49.9 + 0.0787 + 0.24 = 50.2187.
    EXPECT_EQ(xyz[2], 49.9);
    EXPECT_EQ(progress.PercentsOf("Reduction:  Adding Leveling "), (std::vector<uint16_t>{0, 100}));
}

TEST_F(WholeRun, ALevelledPointThatNothingLocatesEndsTheRun) {
    Point(1, ClassId::VRecPosition, "P1", 10, 20, 30);
    AddRawRecord(2, ClassId::VRecLevelElev, [](VRtti* r) {
        // The blanks around the id are deliberate: the message below must name the point without
        // them.
        SetText(r, ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId, " L9 ");
        SetReal(r, ClassId::VRecLevelElev, RecLevelElevProp::Elevation, 12);
    });
    AddOldPoint("OLD");
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Unable to locate point L9."});
    EXPECT_TRUE(PointListIds().empty()); // the old points went; no new ones came
}

TEST_F(WholeRun, ABacksightWithoutAnAzimuthIsTakenAsZeroAfterAMessage) {
    Point(1, ClassId::VRecPosition, "A", 10, 20, 30);
    // Azimuth is left unset and so stays null, while the horizontal reading is given; the one
    // message expected is therefore about the azimuth. The run carries on and still writes A.
    AddRawRecord(2, ClassId::VRecBackBearing, [](VRtti* r) {
        SetText(r, ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, " A ");
        SetText(r, ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, "B");
        SetReal(r, ClassId::VRecBackBearing, RecBackBearingProp::Horizontal, 0.5);
    });
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), kReduceDone);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{
                  "BKB Azimuth with source point A is set to <Null>.  It will be set to 0.0."});
    double xyz[3], llh[3];
    EXPECT_TRUE(ReducedPoint("A", xyz, llh));
}

TEST_F(WholeRun, ALocalDatumStationInAGeodeticProjectIsWrittenWithItsLatitudeAndLongitude) {
    SetProjectMode(true, false);
    // Radians: 52 degrees north and 5.5 degrees east.
    const double lat = 0.9075712110370514, lon = 0.0959931088596881, h = 215.25;
    AddRawRecord(1, ClassId::VRecLLHStation, [&](VRtti* r) {
        SetText(r, ClassId::VRecLLHStation, 0, "GEO1");
        SetReal(r, ClassId::VRecLLHStation, 1, lat);
        SetReal(r, ClassId::VRecLLHStation, 2, lon);
        SetReal(r, ClassId::VRecLLHStation, 3, h);
        // This value must not enter the stored height, which is expected below as h itself, not
        // 217.05.
        SetReal(r, ClassId::VRecLLHStation, 4, 1.8);
    });
    EXPECT_EQ(Reduce(), kReduceDone);
    double xyz[3], llh[3];
    ASSERT_TRUE(ReducedPoint("GEO1", xyz, llh));
    // 1e-9 radians is about 6 mm on the ground.
    EXPECT_NEAR(llh[0], lat, 1e-9);
    EXPECT_NEAR(llh[1], lon, 1e-9);
    EXPECT_NEAR(llh[2], h, 1e-6);
    // The station has no grid position here, so all three coordinates must be null rather than
    // zero.
    for (double v : xyz)
        EXPECT_TRUE(rdtest::IsNullReal(v));
}

} // namespace
