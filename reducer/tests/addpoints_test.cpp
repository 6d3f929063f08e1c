// Writing the reduced points: the reducer's code linked in directly, its Point and LLH tables
// filled between the two halves of a run as the passes would fill them.
#include "projectfolder.h"

#include "creducer.h"

#include "baselib/geodesy.h"
#include "objserver/classids.h"
#include "recschema/recbase.h"
#include "recschema/redcoord.h"

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>

#include <memory>

namespace {

using rdtest::RecordingProgress;

// Each test calls Begin, fills the tables through Point in place of the passes, and calls Finish;
// it then reads the result back from the field book's point list, the project's reduced list and
// the store.
class AddPointsTest : public rdtest::ProjectFolder {
protected:
    void SetUp() override {
        rdtest::ProjectFolder::SetUp();
        AddRawRecord(1);
    }
    // Adds a point the way the passes do (strings stay the test's).
    void Point(CReducer& reducer, const char* id, double a, double b, double c, bool llh = false,
               const char* recorded = nullptr, const char* feature = nullptr) {
        // The test gives up its own references after the addition; the table entry holds its own.
        VString* pointId = rdtest::NewString(id);
        VString* recordedId = rdtest::NewString(recorded ? recorded : id);
        VString* code = feature ? rdtest::NewString(feature) : nullptr;
        // Record number 7, height 1.5 and point class 7 are the same for every point; the plane
        // test looks for the 7 in the stored record.
        PointValues values = {recordedId, 7, 1.5, pointId, {a, b, c}, code, 7, 0};
        EXPECT_TRUE(llh ? reducer.AddLLH(values) : reducer.AddPoint(values));
        pointId->Release();
        recordedId->Release();
        if (code) code->Release();
    }
    // The next id the store hands out: a probe object's, given back at once.
    int32_t NextFreeId() {
        // Creating and deleting an object shows which id comes next. The answer holds only until
        // something else creates an object, so call this directly before the step under test.
        VObject* probe = db->CreateObject(ClassId::VRecNote, nullptr);
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(probe), ClassId::VDBObject, dpObjectId, &id);
        db->ReleaseObject(probe);
        db->DeleteObject(id);
        return id;
    }
    // The object comes with a reference that the caller gives back with ReleaseObject.
    VObject* Stored(int32_t id) { return db->GetObject(id, 0); }
    // The reduced point of the field book with that "Point ID" (the caller releases it).
    VObject* PointNamed(const char* pointId) {
        for (int32_t id : PointListIds()) {
            VObject* point = db->GetObject(id, 0);
            // The match is returned with its reference still held; the objects passed over are
            // released in the loop.
            if (point && rdtest::TextOf(static_cast<VRtti*>(point), ClassId::VRedCoord,
                                        RedCoordProp::PointId) == pointId)
                return point;
            if (point) db->ReleaseObject(point);
        }
        return nullptr;
    }
    // Sorted, so that a comparison does not depend on the order of the field book's list.
    std::vector<std::string> SortedPointIds() {
        std::vector<std::string> ids = PointListPointIds();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AddPointsTest, ACancelPartWayLeavesNoNewPointInTheBookTheProjectOrTheStore) {
    // An entry of another field book in the project's reduced list, which must outlast both the
    // removal of this book's points and the cancel.
    ReducedPointEntry other = {12345, "ELSEWHERE"};
    project->GetReducedPointList()->AddTail(&other);
    // Old points: none. Calls: removal 0, adding 0, after the first point, after the second.
    RecordingProgress progress(4);
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    // Five points make each one worth 20 percent, so the reports 0, 20 and 40 show that the cancel
    // came after the second point.
    for (int i = 1; i <= 5; ++i)
        Point(reducer, ("P" + std::to_string(i)).c_str(), i, i, i);
    // Taken once the tables are filled and before Finish creates objects, so the first two points
    // written should get this id and the one after it.
    int32_t firstNewId = NextFreeId();
    EXPECT_EQ(reducer.Finish(kReduceDone), kReduceCancelled);
    EXPECT_EQ(progress.PercentsOf("Reduction:  Adding Points "), (std::vector<uint16_t>{0, 20, 40}));
    EXPECT_TRUE(PointListIds().empty());
    EXPECT_EQ(ReducedListIds(), std::vector<std::string>{"ELSEWHERE"});
    // The two points already made when the cancel came must be gone from the store too, not just
    // from the lists.
    EXPECT_FALSE(IsStored(firstNewId));
    EXPECT_FALSE(IsStored(firstNewId + 1));
}

TEST_F(AddPointsTest, PlaneModeWritesTrimmedIdsAndCoordinatesWithoutLatitudes) {
    RecordingProgress progress;
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    // Blanks surround the id, the recorded id and the feature code, to show that all three are
    // trimmed when written.
    Point(reducer, " P1 ", 1000.25, 2000.5, 30.125, false, "  P1-as-recorded ", " FENCE ");
    Point(reducer, "A-POINT-ID-OF-20-CH", 1, 2, 3);
    EXPECT_EQ(reducer.Finish(kReduceDone), kReduceDone);
    EXPECT_EQ(progress.PercentsOf("Reduction:  Adding Points "), (std::vector<uint16_t>{0, 50, 100}));
    // The project's list keeps 16 characters of an id: the 19 of the second one are cut to
    // "A-POINT-ID-OF-20", while the point in the field book keeps them all.
    EXPECT_EQ(ReducedListIds(), (std::vector<std::string>{"P1", "A-POINT-ID-OF-20"}));
    EXPECT_EQ(SortedPointIds(), (std::vector<std::string>{"A-POINT-ID-OF-20-CH", "P1"}));
    VObject* first = PointNamed("P1");
    ASSERT_TRUE(first);
    VRtti* p = static_cast<VRtti*>(first);
    EXPECT_EQ(rdtest::TextOf(p, ClassId::VRedCoord, RedCoordProp::PointId), "P1");
    EXPECT_EQ(rdtest::TextOf(p, ClassId::VRedCoord, RedCoordProp::RecordedId), "P1-as-recorded");
    EXPECT_EQ(rdtest::TextOf(p, ClassId::VRedCoord, RedCoordProp::FeatureCode), "FENCE");
    EXPECT_EQ(rdtest::TextOf(p, ClassId::VRedCoord, RedCoordProp::Name), "Harbour");
    int32_t book = 0;
    ASSERT_TRUE(SvrGetPropValue(p, ClassId::VRedCoord, RedCoordProp::FieldBookOid, &book));
    EXPECT_EQ(book, fieldBookId);
    uint32_t number = 0;
    ASSERT_TRUE(SvrGetPropValue(p, ClassId::VRecBase, RecBaseProp::RecordNumber, &number));
    EXPECT_EQ(number, 7u);
    double xyz[3], llh[3];
    rdtest::TripleOf(p, ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    rdtest::TripleOf(p, ClassId::VRedCoord, RedCoordProp::LLH, llh);
    // Exact comparison is right here: the three values are binary fractions and plane coordinates
    // are stored unconverted.
    EXPECT_EQ(xyz[0], 1000.25);
    EXPECT_EQ(xyz[1], 2000.5);
    EXPECT_EQ(xyz[2], 30.125);
    // A plane run has no latitudes to give, so all three values must be null reals, not zeros.
    for (double v : llh)
        EXPECT_TRUE(rdtest::IsNullReal(v));
    db->ReleaseObject(first);
}

TEST_F(AddPointsTest, GeodeticModeWritesTheLatitudeTableOnly) {
    SetProjectMode(true, false);
    // 45 degrees north and 70 degrees west, in radians, with the height in metres.
    const double lat = 0.7853981633974483, lon = -1.2217304763960306, h = 123.456;
    {
        RecordingProgress progress;
        CReducer reducer;
        ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
        Point(reducer, "G1", lat, lon, h, true);
        // Goes into the plane table, which this mode must leave unwritten although the run
        // succeeds.
        Point(reducer, "PLANE", 1, 2, 3);
        EXPECT_EQ(reducer.Finish(kReduceDone), kReduceDone);
    }
    EXPECT_EQ(PointListPointIds(), std::vector<std::string>{"G1"});
    // The list must hold exactly G1 for this index to be the point meant; at throws on an empty
    // list, which fails the test instead of reading past its end.
    VObject* point = Stored(PointListIds().at(0));
    ASSERT_TRUE(point);
    double xyz[3], llh[3];
    rdtest::TripleOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    rdtest::TripleOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::LLH, llh);
    db->ReleaseObject(point);
    for (double v : xyz)
        EXPECT_TRUE(rdtest::IsNullReal(v));
    // The LLH table holds earth-centred coordinates, so the angles are converted on the way and
    // come back rounded. A tolerance of 1e-9 radians is about 6 mm on the ground.
    EXPECT_NEAR(llh[0], lat, 1e-9);
    EXPECT_NEAR(llh[1], lon, 1e-9);
    EXPECT_NEAR(llh[2], h, 1e-6);

    // Only plane points in geodetic mode: nothing is written, and the run goes on.
    RecordingProgress progress;
    CReducer reducer;
    ASSERT_TRUE(reducer.Begin(fieldBookId, project, db.get(), &progress, nullptr));
    Point(reducer, "PLANE", 1, 2, 3);
    EXPECT_EQ(reducer.Finish(kReduceDone), kReduceDone);
    // The empty list also shows that the second run removed G1, which the first run had written.
    EXPECT_TRUE(PointListIds().empty());
}

} // namespace
