// A radial book through a whole run: a known station with a back-bearing and target heights,
// observations, a measured-and-corrected shot and reduced measurements from it, and a GPS
// station with a vector, against the coordinates that tests/data/make-radial.py works out on
// its own (radial-expected.txt).
#include "surveybook.h"

#include "objserver/classids.h"
#include "reducer/reducer.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recobservation.h"
#include "recschema/recreducedmeas.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"
#include "recschema/redcoord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using rdtest::SetReal;
using rdtest::SetText;

// Angles go into the records in radians; this turns the degrees written in the tests into them.
constexpr double kDeg = 3.14159265358979323846 / 180;

struct Expected {
    double north, east, elevation;
};

// Reads lines of an id and three numbers. A line that does not parse is skipped, a repeated id
// keeps its last line, and a file that cannot be opened gives an empty map without an error, so
// the caller must check the size.
std::map<std::string, Expected> ReadExpected() {
    std::map<std::string, Expected> points;
    std::ifstream file(std::string(TEST_DATA_DIR) + "\\radial-expected.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string id;
        Expected e;
        if (fields >> id >> e.north >> e.east >> e.elevation) points[id] = e;
    }
    return points;
}

using RadialBook = rdtest::SurveyBook;

// The order of the records carries meaning: target height 1.5 stands ahead of the shot to P1, and
// 1.3 ahead of those to P2 and P3. Moving a Target record changes which height the shots follow.
TEST_F(RadialBook, ReducesToTheWorkedCoordinates) {
    Station(1, "S1", 1000, 2000, 100, 1.5);
    // Azimuth and circle reading are both 0, so circle readings from S1 equal azimuths: P1, read
    // at 90 and 100 m, lies due east, near 1000, 2100. B needs no coordinates of its own.
    AddRawRecord(2, ClassId::VRecBackBearing, [](VRtti* r) {
        SetText(r, ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, "S1");
        SetText(r, ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, "B");
        SetReal(r, ClassId::VRecBackBearing, RecBackBearingProp::Azimuth, 0);
        SetReal(r, ClassId::VRecBackBearing, RecBackBearingProp::Horizontal, 0);
    });
    Target(3, 1.5);
    Observation(4, "S1", "P1", 90, 90, 100);
    Reduced(5, "S1", "P4", 200, 60, -1.2);
    Target(6, 1.3);
    Observation(7, "S1", "P2", 45, 89, 50);
    AddRawRecord(8, ClassId::VRecObservationMC, [](VRtti* r) {
        // This class takes the property indexes of a plain observation, but under its own class
        // id.
        const uint32_t mc = ClassId::VRecObservationMC;
        SetText(r, mc, RecObservationProp::SourceReducedId, "S1");
        SetText(r, mc, RecObservationProp::TargetReducedId, "P3");
        SetReal(r, mc, RecObservationProp::Horizontal, 135 * kDeg);
        SetReal(r, mc, RecObservationProp::Vertical, 91 * kDeg);
        SetReal(r, mc, RecObservationProp::SlopeDistance, 80);
    });
    Reduced(9, "S1", "P5", 10, 10, 0, "IN"); // derived by the instrument: never used
    AddRawRecord(10, ClassId::VRecGPSProj, [](VRtti* r) {
        SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginNorth, 5000);
        SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginEast, 5000);
        SetReal(r, ClassId::VRecGPSProj, RecGPSProjProp::OriginElevation, 0);
    });
    // G1 lies in plan exactly on the projection origin set by record 10.
    AddRawRecord(11, ClassId::VRecGPSStation, [](VRtti* r) {
        SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, "G1");
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Northing, 5000);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Easting, 5000);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Elevation, 50);
        SetReal(r, ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight, 1.8);
    });
    AddRawRecord(12, ClassId::VRecGPSObs, [](VRtti* r) {
        const uint32_t go = ClassId::VRecGPSObs;
        SetText(r, go, RecGPSObsProp::ReducedSourceId, "G1");
        SetText(r, go, RecGPSObsProp::ReducedTargetId, "G2");
        SetReal(r, go, RecGPSObsProp::SlopeDistance, 150);
        SetReal(r, go, RecGPSObsProp::VerticalObs, 88 * kDeg);
        SetReal(r, go, RecGPSObsProp::HorizontalObs, 30 * kDeg);
        // This differs from the 1.8 at G1, so that mixing up the two heights would not go
        // unnoticed.
        SetReal(r, go, RecGPSObsProp::AntennaHeight, 1.6);
    });
    // Must exist before Reduce, or a message shown during the run would be missed.
    rdtest::BoxWatcher boxes;
    ASSERT_EQ(Reduce(), kReduceDone);
    EXPECT_TRUE(boxes.Texts().empty());
    std::map<std::string, Expected> expected = ReadExpected();
    // Guards the loop below, which would pass without checking anything if the file were missing.
    // Seven points can get coordinates here: S1, P1 to P4, G1 and G2.
    ASSERT_EQ(expected.size(), 7u);
    std::map<std::string, rdtest::ReducedXYZ> reduced = ReducedPoints();
    EXPECT_EQ(reduced.count("P5"), 0u);
    for (const auto& point : expected) {
        // Stops before the lookup, because operator[] on a missing id would quietly add an empty
        // entry to compare with.
        ASSERT_EQ(reduced.count(point.first), 1u) << point.first;
        const rdtest::ReducedXYZ& got = reduced[point.first];
        EXPECT_NEAR(got.north, point.second.north, 1e-5) << point.first;
        EXPECT_NEAR(got.east, point.second.east, 1e-5) << point.first;
        EXPECT_NEAR(got.elevation, point.second.elevation, 1e-5) << point.first;
    }
}

// The source id is written with spaces around it, and the message must show it trimmed, as X.
TEST_F(RadialBook, AShotFromAStationTheBookLacksEndsTheRun) {
    Station(1, "S1", 1000, 2000, 100);
    Observation(2, " X ", "P9", 0, 90, 10);
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(), kReduceFailed);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Unable to locate source point X for target point P9."});
    // The failure leaves nothing behind in the point list, not even S1, whose coordinates are
    // known.
    EXPECT_TRUE(PointListIds().empty());
}

} // namespace
