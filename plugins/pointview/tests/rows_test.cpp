// The reduced point view's rows: texts and titles, groups of one point id, row fonts, the
// output flags set by include and exclude, removing excluded rows, reloading, a stale id in
// the list, the first load's progress, the column layout and the class's registration.
#include <gtest/gtest.h>

#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/valuetypes.h"
#include "recschema/redcoord.h"
#include "support.h"
#include "treekit/treekit.h"

namespace pvtest {
namespace {

// Builds the view over points written to a store and checks what its tree shows and what it writes
// back. A test adds points and sets precisions or project flags first, then calls ShowView,
// because the rows are loaded by the time that returns; later changes reach the tree through a
// reload or a hook message. Texts, fonts and row data are read from the tree control but output
// flags from the stored objects, so what is shown and what is stored are checked apart.
const double kNoLLH[3] = {0, 0, 0};

// P1 from the three field books and P2 between them, in the order the reduction lists them.
class GroupedPointsTest : public PointviewTest {
protected:
    // The base SetUp comes first: AddPoint needs the store, the project and the book ids it makes.
    // ShowView comes last, so that the four points are in the list when the rows are loaded.
    void SetUp() override {
        PointviewTest::SetUp();
        p1a = AddPoint({"P1", 0, {1000.0, 2000.5, 10.25}, {}, 11, "1", "FENCE"});
        p2 = AddPoint({"P2", 0, {1100.0, 2100.0, 11.0}, {}, 12, "2", "TREE"});
        p1b = AddPoint({"P1", 1, {1000.1, 2000.4, 10.2}, {}, 21, "101", "FENCE"});
        p1c = AddPoint({"P1", 2, {999.9, 2000.6, 10.3}, {}, 31, "201", ""});
        ASSERT_TRUE(ShowView());
    }
    int32_t p1a = 0, p2 = 0, p1b = 0, p1c = 0;
};

TEST_F(GroupedPointsTest, PointsOfOneIdFromThreeBooksAreAdjacentBoldRows) {
    // Each later P1 goes directly below the first P1.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"P1", "P1", "P1", "P2"}));
    // Trace of the insertions: A (1), then A (2) below it; B (101) goes under the first P1, giving
    // A (1), B (101), A (2); C (201) goes there too and pushes B (101) down. Later books of a
    // group therefore stand in reverse order of adding.
    EXPECT_EQ(Column(5), (std::vector<std::string>{"A (1)", "C (201)", "B (101)", "A (2)"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"FENCE", "", "FENCE", "TREE"}));
    // Bold marks an id that several rows share and strikeout marks an excluded point; the two are
    // independent.
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(IsBold(row)) << row;
        EXPECT_FALSE(IsStruckOut(row)) << row;
    }
    EXPECT_FALSE(IsBold(3));
    EXPECT_FALSE(IsStruckOut(3));
    // Row data: the reduced coordinate's object id.
    EXPECT_EQ(SendMessageA(list, TKM_GETROWDATA, 0, 0), p1a);
    EXPECT_EQ(SendMessageA(list, TKM_GETROWDATA, 1, 0), p1c);
    EXPECT_EQ(SendMessageA(list, TKM_GETROWDATA, 3, 0), p2);
    EXPECT_EQ(view->GetRowCount(), 4);
    testkit::DispatchPending();
    testkit::SaveScreenshot(host, "pointview_rows");
}

TEST_F(GroupedPointsTest, ExcludingMarksThePointAndRemoveExcludedDropsItUntilReload) {
    SelectOnly(2); // P1 of book B
    EXPECT_EQ(view->IsSelectionExcluded(), 0);
    EXPECT_EQ(view->IsSelectionIncluded(), 1);
    view->ExcludeSelected();
    EXPECT_TRUE(IsBold(2));
    EXPECT_TRUE(IsStruckOut(2));
    EXPECT_FALSE(IsStruckOut(1));
    EXPECT_EQ(PointFlag(p1b, RedCoordProp::ExcludeOutput), 1u);
    EXPECT_EQ(PointFlag(p1b, RedCoordProp::IncludeOutput), 0u);
    EXPECT_EQ(view->IsSelectionExcluded(), 1);
    EXPECT_EQ(view->IsSelectionIncluded(), 0);

    // Takes out rows, not points: the reduced point list and the stored flag stay, which is why
    // the reload below brings the row back struck out.
    view->RemoveExcluded();
    EXPECT_EQ(Column(5), (std::vector<std::string>{"A (1)", "C (201)", "A (2)"}));
    EXPECT_EQ(PointFlag(p1b, RedCoordProp::ExcludeOutput), 1u); // still stored

    view->Reload();
    EXPECT_EQ(Column(5), (std::vector<std::string>{"A (1)", "C (201)", "B (101)", "A (2)"}));
    EXPECT_TRUE(IsBold(2));
    EXPECT_TRUE(IsStruckOut(2));

    SelectOnly(2);
    view->IncludeSelected();
    EXPECT_FALSE(IsStruckOut(2));
    EXPECT_TRUE(IsBold(2));
    EXPECT_EQ(PointFlag(p1b, RedCoordProp::ExcludeOutput), 0u);
    EXPECT_EQ(PointFlag(p1b, RedCoordProp::IncludeOutput), 1u);
}

TEST_F(GroupedPointsTest, ExcludingASinglePointStrikesItOutWithoutBold) {
    SelectOnly(3);
    view->ExcludeSelected();
    EXPECT_TRUE(IsStruckOut(3));
    EXPECT_FALSE(IsBold(3));
}

TEST_F(GroupedPointsTest, SelectionTestsAnswerOneWithoutSelectionAndZeroWithSeveral) {
    // A 0 in wParam deselects and -1 in lParam addresses the whole tree. With nothing selected
    // both questions answer 1, so a caller cannot take a 1 as proof that a row is selected.
    SendMessageA(list, TKM_SELECTROW, 0, -1);
    EXPECT_EQ(view->IsSelectionExcluded(), 1);
    EXPECT_EQ(view->IsSelectionIncluded(), 1);
    SendMessageA(list, TKM_SELECTROW, 1, 0);
    SendMessageA(list, TKM_SELECTROW, 1, 3);
    // Neither point is excluded, and one such row alone would answer 1 to the second question; the
    // 0 comes from there being two rows.
    EXPECT_EQ(view->IsSelectionExcluded(), 0);
    EXPECT_EQ(view->IsSelectionIncluded(), 0);
    // Both selected points are excluded at once.
    view->ExcludeSelected();
    EXPECT_EQ(PointFlag(p1a, RedCoordProp::ExcludeOutput), 1u);
    EXPECT_EQ(PointFlag(p2, RedCoordProp::ExcludeOutput), 1u);
    EXPECT_EQ(PointFlag(p1c, RedCoordProp::ExcludeOutput), 0u);
}

TEST_F(PointviewTest, PlaneColumnsFollowNorthFirst) {
    AddPoint({"P1", 0, {1000.0, 2000.5, 10.25}, {}, 11, "1", ""});
    // Plane values take the distance precision, elevations their own; the real-number
    // precision is the user's own again afterwards.
    ASSERT_TRUE(formatter->SetPrecision(vtDist, 3));
    // Three different precisions let the digits show which one was used: 1000.0 prints as 1000.000
    // with 3 places, and would print as 1000.0 with the real-number precision of 1.
    ASSERT_TRUE(formatter->SetPrecision(vtElev, 2));
    ASSERT_TRUE(formatter->SetPrecision(vtReal, 1));
    ASSERT_TRUE(ShowView());
    EXPECT_EQ(formatter->GetPrecision(vtReal), 1);
    EXPECT_EQ(Heading(0), "Reduced Point ID");
    EXPECT_EQ(Heading(1), "North");
    EXPECT_EQ(Heading(2), "East");
    EXPECT_EQ(Heading(3), "Elevation");
    EXPECT_EQ(Heading(4), "Feature Code");
    EXPECT_EQ(Heading(5), "Field Book (Raw Point ID)");
    EXPECT_EQ(Cell(0, 1), "1000.000");
    EXPECT_EQ(Cell(0, 2), "2000.500");
    EXPECT_EQ(Cell(0, 3), "10.25");

    SetNorthFirst(false);
    SvrCallHookChain(hmUnitSettingsChanged, nullptr);
    EXPECT_EQ(Heading(1), "East");
    EXPECT_EQ(Heading(2), "North");
    EXPECT_EQ(Cell(0, 1), "2000.500");
    EXPECT_EQ(Cell(0, 2), "1000.000");
    EXPECT_EQ(Cell(0, 3), "10.25");
}

TEST_F(PointviewTest, ATransformationWithoutGridShowsLatitudeLongitudeAndHeight) {
    // 45 degrees 30 minutes north, 73 degrees 15 minutes west, in radians.
    const double latitude = (45.0 + 30.0 / 60.0) * 3.14159265358979323846 / 180.0;
    const double longitude = -(73.0 + 15.0 / 60.0) * 3.14159265358979323846 / 180.0;
    AddPoint({"G1", 0, {1000.0, 2000.0, 10.0}, {latitude, longitude, 55.5}, 11, "1", ""});
    // Latitude and longitude appear when the project has a transformation and is not a grid; both
    // flags are set before the view loads.
    SetProjectFlag(ProjectProp::XFM, true);
    SetProjectFlag(ProjectProp::IsGrid, false);
    ASSERT_TRUE(formatter->SetPrecision(vtDist, 3));
    ASSERT_TRUE(formatter->SetPrecision(vtElev, 2));
    ASSERT_TRUE(formatter->SetPrecision(vtReal, 1));
    ASSERT_TRUE(ShowView());
    EXPECT_EQ(formatter->GetPrecision(vtReal), 1);
    EXPECT_EQ(Heading(1), "Latitude");
    EXPECT_EQ(Heading(2), "Longitude");
    EXPECT_EQ(Heading(3), "Height");
    char expectedLatitude[80] = {}, expectedLongitude[80] = {};
    // The expected texts come from the same formatter, so the test does not depend on how it
    // writes angles.
    ASSERT_TRUE(formatter->Format(vtLat, &latitude, expectedLatitude, sizeof expectedLatitude));
    ASSERT_TRUE(formatter->Format(vtLon, &longitude, expectedLongitude, sizeof expectedLongitude));
    EXPECT_EQ(Cell(0, 1), expectedLatitude);
    EXPECT_EQ(Cell(0, 2), expectedLongitude);
    // Guards against both angles being formatted to the same text, which the two comparisons above
    // would not notice.
    EXPECT_NE(Cell(0, 1), Cell(0, 2));
    // The height is llh[2], 55.5 at the elevation precision of 2, and not the 10.0 of xyz[2].
    EXPECT_EQ(Cell(0, 3), "55.50");

    // A grid shows plane coordinates again, after the reduced coordinates are rebuilt.
    SetProjectFlag(ProjectProp::IsGrid, true);
    SvrCallHookChain(hmReducedChanged, nullptr);
    EXPECT_EQ(Heading(1), "North");
    EXPECT_EQ(Cell(0, 1), "1000.000");
}

TEST_F(PointviewTest, AStaleIdInTheListIsLeftOut) {
    AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", ""});
    // The id belongs to no stored object and sits between two good entries, so the load has to
    // skip it and go on to P2.
    AddStaleEntry(987654);
    AddPoint({"P2", 1, {4, 5, 6}, {}, 12, "2", ""});
    ASSERT_TRUE(ShowView());
    EXPECT_EQ(Column(0), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(Column(5), (std::vector<std::string>{"A (1)", "B (2)"}));
}

TEST_F(PointviewTest, AnEmptyListShowsNoRows) {
    ASSERT_TRUE(ShowView());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(view->GetRowCount(), 0);
    EXPECT_EQ(view->IsSelectionExcluded(), 1);
}

TEST_F(PointviewTest, OnlyTheFirstLoadReportsProgress) {
    for (const char* id : {"P1", "P2", "P3", "P4"})
        AddPoint({id, 0, {1, 2, 3}, {}, 11, id, ""});
    // This local is gone before TearDown destroys the view, so the view must not report to it
    // after the first load.
    RecordingProgress progress;
    ASSERT_TRUE(ShowView(&progress));
    // Percent done after each of the four points: 1 of 4 is 25, 4 of 4 is 100.
    EXPECT_EQ(progress.percents, (std::vector<uint16_t>{25, 50, 75, 100}));
    for (const std::string& text : progress.texts)
        EXPECT_EQ(text, "Loading reduced coordinates...");
    view->Reload();
    SvrCallHookChain(hmReducedChanged, nullptr);
    EXPECT_EQ(progress.percents.size(), 4u);
    EXPECT_EQ(RowCount(), 4);
}

TEST_F(PointviewTest, LayoutDefaultsWhenNothingIsStoredAndComesBackWhenSaved) {
    AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", ""});
    ASSERT_TRUE(ShowView());
    auto widths = [this] {
        TreeKitColumn columns[6] = {};
        SendMessageA(list, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns));
        std::vector<int> values;
        for (const TreeKitColumn& column : columns)
            values.push_back(column.width);
        return values;
    };
    view->LoadLayout(profileFile.c_str(), "ReducedPoints");
    std::vector<int> loaded = widths();
    EXPECT_EQ(std::vector<int>(loaded.begin(), loaded.begin() + 5), (std::vector<int>{120, 90, 90, 90, 90}));

    TreeKitColumn columns[6] = {};
    SendMessageA(list, TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns));
    columns[0].width = 150;
    columns[2].width = 70;
    for (TreeKitColumn& column : columns)
        column.title = nullptr;
    SendMessageA(list, TKM_SETCOLUMNS, 6, reinterpret_cast<LPARAM>(columns));
    view->SaveLayout(profileFile.c_str(), "ReducedPoints");
    char stored[256] = {};
    GetPrivateProfileStringA("ReducedPoints", "ColumnSize", "", stored, sizeof stored, profileFile.c_str());
    // The eleven characters cover the three widths 150, 90 and 70 and the first digit of the
    // fourth, 90.
    EXPECT_EQ(std::string(stored).substr(0, 11), "150,90,70,9");

    // An unknown section puts the defaults back over the 150, so the 150 seen after the next load
    // must have come from the file.
    view->LoadLayout(profileFile.c_str(), "Elsewhere");
    EXPECT_EQ(widths()[0], 120);
    view->LoadLayout(profileFile.c_str(), "ReducedPoints");
    EXPECT_EQ(widths()[0], 150);
    EXPECT_EQ(widths()[2], 70);
}

TEST_F(PointviewTest, TheClassDerivesFromTheViewBaseAndCopiesOnlyItsOwnClass) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VPointview);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->GetId(), ClassId::VPointview);
    Owned<VPointview> empty(static_cast<VPointview*>(SvrCreateObject(ClassId::VPointview, nullptr)));
    ASSERT_TRUE(empty);
    // Without a record the view has nothing to show and makes no window.
    EXPECT_EQ(empty->CreateWindow(host), nullptr);
    EXPECT_STREQ(empty->GetTitle(), "Reduced Coordinates");
    EXPECT_TRUE(empty->CanClose());
    EXPECT_EQ(empty->Reserved9(), 1);

    Owned<VObject> printer(SvrCreateObject(ClassId::VPrinter, nullptr));
    ASSERT_TRUE(printer);
    EXPECT_FALSE(empty->Copy(printer.get()));
    EXPECT_EQ(empty->CreateWindow(host), nullptr);

    // A copy takes the record's pointers, so it can show the project.
    AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", ""});
    ASSERT_TRUE(ShowView());
    EXPECT_TRUE(empty->Copy(view.get()));
    HWND copied = empty->CreateWindow(host);
    ASSERT_TRUE(copied);
    EXPECT_EQ(SendMessageA(copied, TKM_ROWCOUNT, 0, 0), 1);
    // Destroying the view object destroys its window as well, while the host and the first view
    // live on.
    empty.reset();
    EXPECT_FALSE(IsWindow(copied));
}

// The view class derives from the utility library's view base: listed without that library,
// it is neither registered nor creatable.
TEST(PointviewClassServer, WithoutTheUtilityLibraryTheViewClassIsMissing) {
    // The shorter list is tried in a second run of this program, so the registrations of this
    // process stay as they are. The argument selects that run.
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(
        testkit::StartProcess("\"" + testkit::ThisProgram() + "\" " + kWithoutUtilityLibrary, &child));
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    // 99 is neither of the two codes RunWithoutUtilityLibrary returns, 7 and 1, so a failed query
    // cannot pass.
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    EXPECT_EQ(code, kViewClassMissing);
}

} // namespace
} // namespace pvtest
