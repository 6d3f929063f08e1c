// The first raw-data pass on small field books in a real store: which record of a kind wins,
// the GPS station's antenna height, the adjustment origin, and the field book settings.
#include "projectfolder.h"

#include "creducer.h"
#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/reccollimation.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "recschema/recposition.h"
#include "recschema/recstation.h"

#include <gtest/gtest.h>

#include <math.h>

namespace {

using rdtest::RecordingProgress;
using rdtest::SetReal;
using rdtest::SetText;
using rdtest::SetU32;

// Each test writes raw records under rising numbers, runs the first pass alone and reads the
// outcome from the reducer. Since the pass walks from the highest number down, the order of the
// numbers decides which record it meets first, and much of what is tested here hangs on that.
class Pass1 : public rdtest::ProjectFolder {
protected:
    // Runs the first pass over the book as it stands; the state is read from reducer after.
    uint32_t RunPass(CReducer& reducer) {
        // A Begin that fails is recorded as a test failure, but the pass is still called, so read
        // the first failure in the log before the later ones.
        EXPECT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        return reducer.ReadRawDataPass1();
    }
    // The antenna test calls this itself between its cases, so it runs several times within one
    // test and must leave the fixture ready for another SetUp.
    void TearDown() override { rdtest::ProjectFolder::TearDown(); }
    // A coordinate record's id and position.
    static void Coordinates(VRtti* r, const char* id, double n, double e, double h) {
        // Both ids get the same text, so the point goes by one name whichever of them is read. The
        // record passed in must have the VNEEBase level, as the station and position classes used
        // here do.
        SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, id);
        SetText(r, ClassId::VNEEBase, NEEBaseProp::PointId, id);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Northing, n);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Easting, e);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Elevation, h);
    }
    // Radius and offset are whole millimetres, while the station's antenna height is in metres: an
    // offset of 85 adds 0.085 to the height. Method 1 is a slant measurement and 0 a vertical one.
    void GpsInstrument(uint32_t number, uint32_t mode, uint32_t method, uint32_t radius, uint32_t offset) {
        AddRawRecord(number, ClassId::VRecGPSInst, [&](VRtti* r) {
            SetU32(r, ClassId::VRecGPSInst, RecGPSInstProp::ReceiverMode, mode);
            SetU32(r, ClassId::VRecGPSInst, RecGPSInstProp::AntennaMeasMethod, method);
            SetU32(r, ClassId::VRecGPSInst, RecGPSInstProp::Radius, radius);
            SetU32(r, ClassId::VRecGPSInst, RecGPSInstProp::VerticalOffset, offset);
        });
    }
    // The position is the same for each station because the antenna test checks only height, flag
    // and class. An antennaHeight of 0 serves as "none recorded".
    void GpsStation(uint32_t number, const char* id, double antennaHeight) {
        AddRawRecord(number, ClassId::VRecGPSStation, [&](VRtti* r) {
            Coordinates(r, id, 100, 200, 10);
            SetReal(r, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight, antennaHeight);
        });
    }

    // Begin is given this object's address. As a member of the fixture it outlives the reducers,
    // which are locals of the test bodies.
    RecordingProgress progress;
};

// Walking backwards, the pass meets record 2 with 0.005 and 0.006 first and record 1 last. The
// values of record 1 must stand at the end, so for collimations the one met last wins.
TEST_F(Pass1, TheCollimationNearestTheStartOfTheBookWins) {
    AddRawRecord(1, ClassId::VRecCollimation, [](VRtti* r) {
        SetReal(r, ClassId::VRecCollimation, RecCollimationProp::Vertical, 0.001);
        SetReal(r, ClassId::VRecCollimation, RecCollimationProp::Horizontal, 0.002);
    });
    AddRawRecord(2, ClassId::VRecCollimation, [](VRtti* r) {
        SetReal(r, ClassId::VRecCollimation, RecCollimationProp::Vertical, 0.005);
        SetReal(r, ClassId::VRecCollimation, RecCollimationProp::Horizontal, 0.006);
    });
    CReducer reducer;
    EXPECT_EQ(RunPass(reducer), kReduceDone);
    EXPECT_EQ(reducer.Constants().instrument.verticalCollimation, 0.001);
    EXPECT_EQ(reducer.Constants().instrument.horizontalCollimation, 0.002);
    EXPECT_TRUE(reducer.Constants().instrument.collimationSeen);
    // Only the first pass has run, so the run is closed as cancelled and not as done.
    reducer.Finish(kReduceCancelled);
}

// Record 2 is met first and has a translation but no origin, so the origin must stay open until
// record 1 supplies 100, 200. Taking the empty origin as final would lose it.
TEST_F(Pass1, AnAdjustmentWithoutAnOriginLeavesItToTheNextOneThatHasIt) {
    AddRawRecord(1, ClassId::VRecGPSVertAdj, [](VRtti* r) {
        SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::OriginNorth, 100);
        SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::OriginEast, 200);
        SetReal(r, ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::HeightConstant, 0.25);
    });
    AddRawRecord(2, ClassId::VRecGPSHorizAdj, [](VRtti* r) {
        SetReal(r, ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::TranslationNorth, 10);
    });
    CReducer reducer;
    EXPECT_EQ(RunPass(reducer), kReduceDone);
    EXPECT_EQ(reducer.Constants().calibration.origin.north, 100);
    EXPECT_EQ(reducer.Constants().calibration.origin.east, 200);
    EXPECT_EQ(reducer.Constants().calibration.heightConstant, 0.25);
    // The translation still comes from record 2: filling in the origin from another adjustment
    // must not disturb what was already taken.
    EXPECT_EQ(reducer.Constants().calibration.translation.north, 10);
    EXPECT_EQ(reducer.Constants().calibration.scale, 1.0); // null scale
    reducer.Finish(kReduceCancelled);
}

// One instrument and station pair with the expected outcome. The instrument's radius and offset
// are in millimetres, both heights in metres.
struct AntennaCase {
    const char* what;
    uint32_t mode, method, radius, offset;
    double recordedHeight;
    // True gives the instrument the lower number, so the backward walk meets the station before
    // it.
    bool instrumentFirst;
    // Whether the station becomes a point at all; when false, the height column is not looked at.
    bool entered;
    double height;
};

// The offset is added after any slant reduction. Vertical: 1.5 + 0.020 = 1.52. Slant: sqrt(1.5² -
// 0.1²) = 1.49666. A slant of 0.05 under a radius of 0.1 has no real root, so it counts as
// vertical: 0.05 + 0.005 = 0.055.
const AntennaCase kAntennaCases[] = {
    {"no height, base offset 85 mm", 0, 0, 0, 85, 0, true, true, 0.085},
    {"vertical 1.5 m, offset 20 mm", 0, 0, 100, 20, 1.5, false, true, 1.52},
    {"slant 1.5 m, radius 100 mm", 0, 1, 100, 0, 1.5, true, true, 1.4966629547095767},
    {"slant shorter than the radius: taken as vertical", 0, 1, 100, 5, 0.05, true, true, 0.055},
    {"a rover's instrument record", 1, 0, 0, 85, 1.5, true, false, 0},
};

TEST_F(Pass1, AGpsStationTakesItsBaseInstrumentsAntennaInEitherOrder) {
    for (const AntennaCase& c : kAntennaCases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, and each case reuses record numbers 1 and 2,
        // so each needs a fresh project. The framework's own TearDown clears away the last one.
        TearDown();
        SetUp();
        // The pass walks backwards: the later record is met first.
        if (c.instrumentFirst) {
            // The station is met first here, so the instrument's figures must still reach a
            // station the pass has already gone by.
            GpsInstrument(1, c.mode, c.method, c.radius, c.offset);
            GpsStation(2, "BASE", c.recordedHeight);
        } else {
            GpsStation(1, "BASE", c.recordedHeight);
            GpsInstrument(2, c.mode, c.method, c.radius, c.offset);
        }
        // Created inside the loop and before the pass, so that the texts counted below belong to
        // this case alone.
        rdtest::BoxWatcher boxes;
        CReducer reducer;
        EXPECT_EQ(RunPass(reducer), kReduceDone);
        VString* id = rdtest::NewString("BASE");
        int32_t found = reducer.FindPoint(id);
        id->Release();
        // A negative index means not found. This has to stop the test, as the checks below use the
        // index to reach the point.
        ASSERT_EQ(found >= 0, c.entered);
        if (c.entered) {
            EXPECT_NEAR(reducer.Points().At(found).height, c.height, 1e-12);
            EXPECT_EQ(reducer.Points().At(found).gpsFlag, 1);
            // A new field book is not calibrated.
            EXPECT_EQ(reducer.Points().At(found).pointClass, reducer::kGpsPositionClass);
        }
        // Worked out from the inputs: only a recorded slant shorter than the radius warns, as 0.05
        // against 100 x 0.001 = 0.1 does.
        bool warned = c.recordedHeight > 0 && c.method == 1 && c.recordedHeight < c.radius * 0.001;
        EXPECT_EQ(boxes.Texts().size(), warned ? 1u : 0u);
        if (warned)
            EXPECT_EQ(boxes.Texts()[0],
                      "The slant antenna height is shorter than the antenna radius; it is taken "
                      "as measured vertically at station BASE.");
        reducer.Finish(kReduceCancelled);
    }
}

// Here the record met last does not win, unlike with collimations: the station, record 2, is met
// before the position, record 1, and keeps the point P.
TEST_F(Pass1, APositionDoesNotReplaceALaterStationOfTheSameClass) {
    AddRawRecord(1, ClassId::VRecPosition, [](VRtti* r) { Coordinates(r, "P", 1, 1, 1); });
    AddRawRecord(2, ClassId::VRecStation, [](VRtti* r) {
        Coordinates(r, "P", 2, 2, 2);
        SetReal(r, ClassId::VRecStation, RecStationProp::TheodoliteHeight, 1.55);
    });
    AddRawRecord(3, ClassId::VRecGPSPosition, [](VRtti* r) { Coordinates(r, "G", 3, 3, 3); });
    CReducer reducer;
    EXPECT_EQ(RunPass(reducer), kReduceDone);
    VString* p = rdtest::NewString("P");
    int32_t found = reducer.FindPoint(p);
    EXPECT_EQ(reducer.ConventionalStations().Count(p), 1);
    p->Release();
    ASSERT_GE(found, 0);
    EXPECT_EQ(reducer.Points().At(found).position[0], 2);
    EXPECT_EQ(reducer.Points().At(found).recordNumber, 2u);
    EXPECT_EQ(reducer.Points().At(found).height, 1.55);
    // P and G only: the two records for P share one point.
    EXPECT_EQ(reducer.Points().Count(), 2u);
    EXPECT_TRUE(reducer.GpsPointsAdded());
    reducer.Finish(kReduceCancelled);
}

TEST_F(Pass1, FieldBookSettingsCountOnlyWhileTheirBoxesAreOn) {
    AddRawRecord(1);
    SetBook(FieldBookProp::RefractionConstant, 1);
    SetBook(FieldBookProp::ApplyPPMCorrection, 0);
    // The property is set through a bare address, so the variable must have the width the property
    // holds.
    int16_t ppm = 25;
    VRtti* book = static_cast<VRtti*>(static_cast<VObject*>(fieldBook));
    ASSERT_TRUE(SvrSetPropValue(book, ClassId::VFieldBook, FieldBookProp::PPMCorrection, &ppm));
    SetReal(book, ClassId::VFieldBook, FieldBookProp::ScaleFactor, 0.9996);
    SetBook(FieldBookProp::ApplyScaleFactor, 0);
    {
        CReducer reducer;
        EXPECT_EQ(RunPass(reducer), kReduceDone);
        // The stored 1 is a choice and not the constant itself: 1 gives 0.2, and 0 gives 0.14
        // further down.
        EXPECT_EQ(reducer.Settings().refractionConstant, 0.2);
        // 25 and 0.9996 are stored in the book, but with their boxes off the pass must use the
        // neutral values, 0 and 1.
        EXPECT_EQ(reducer.Settings().ppm, 0);
        EXPECT_EQ(reducer.Settings().scaleFactor, 1.0);
        reducer.Finish(kReduceCancelled);
    }
    // Only the boxes change, not the stored values, so the second run also shows that switching a
    // box off had not erased them.
    SetBook(FieldBookProp::ApplyPPMCorrection, 1);
    SetBook(FieldBookProp::ApplyScaleFactor, 1);
    SetBook(FieldBookProp::RefractionConstant, 0);
    CReducer reducer;
    EXPECT_EQ(RunPass(reducer), kReduceDone);
    EXPECT_EQ(reducer.Settings().refractionConstant, 0.14);
    EXPECT_EQ(reducer.Settings().ppm, 25);
    EXPECT_EQ(reducer.Settings().scaleFactor, 0.9996);
    reducer.Finish(kReduceCancelled);
}

} // namespace
