// Point synchronisation: a point announced by the field book editor (1539) selects its row,
// and a click on a row announces that point's record (1538); the other hooks only reload.
#include <gtest/gtest.h>

#include "support.h"
#include "treekit/treekit.h"

namespace pvtest {
namespace {

// Checks both directions between the view and the field book editor over one fixed set of five
// rows. Announce plays the editor's part: it sends a point id and a book name, and the tests then
// read selection and caret. Click sends mouse messages straight to the tree, and a SyncRecorder
// hooked in by the test catches what the view sends out in reply. Row numbers in the tests rest on
// the order asserted in SetUp.
class SyncTest : public PointviewTest {
protected:
    void SetUp() override {
        PointviewTest::SetUp();
        // Rows: P1 (A), P1 (C), P1 (B), P2 (A), P3 (B).
        AddPoint({"P1", 0, {1, 2, 3}, {}, 11, "1", ""});
        AddPoint({"P2", 0, {1, 2, 3}, {}, 12, "2", ""});
        AddPoint({"P1", 1, {1, 2, 3}, {}, 21, "101", ""});
        AddPoint({"P1", 2, {1, 2, 3}, {}, 31, "201", ""});
        AddPoint({"P3", 1, {1, 2, 3}, {}, 22, "102", ""});
        ASSERT_TRUE(ShowView());
        ASSERT_EQ(Column(5), (std::vector<std::string>{"A (1)", "C (201)", "B (101)", "A (2)", "B (102)"}));
    }
    void Announce(const char* pointId, const char* fieldBook) {
        PointSyncMessage sync = {pointId, fieldBook};
        SvrCallHookChain(hmSyncPointView, &sync);
    }
    void Click(int row, int column) {
        // TKM_GETCELLRECT takes the column in the left field and overwrites the structure with the
        // cell's rectangle.
        RECT cell = {column, 0, 0, 0};
        ASSERT_TRUE(SendMessageA(list, TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)));
        LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
    }
};

struct AnnounceCase {
    const char* label;
    const char* pointId;
    const char* fieldBook;
    std::vector<int> selected; // after the message
    int caret;
};

TEST_F(SyncTest, AnAnnouncedPointSelectsExactlyItsRow) {
    const AnnounceCase cases[] = {
        {"first of a group", "P1", "A", {0}, 0},
        {"inside a group", "P1", "B", {2}, 2},
        {"single point", "P3", "B", {4}, 4},
        {"the id in a book none of its rows has", "P2", "C", {}, -1},
        {"a book name in another case", "P1", "b", {}, -1},
        {"an unknown id", "P9", "A", {}, -1},
    };
    for (const AnnounceCase& item : cases) {
        // Clears what the previous case left, so that an empty selection and a caret of -1 mean
        // the message changed nothing.
        SendMessageA(list, TKM_SELECTROW, 0, -1);
        SendMessageA(list, TKM_SETCARET, WPARAM(-1), 0);
        Announce(item.pointId, item.fieldBook);
        EXPECT_EQ(SelectedRows(), item.selected) << item.label;
        EXPECT_EQ(Caret(), item.caret) << item.label;
        if (item.caret >= 0) {
            EXPECT_EQ(GetFocus(), list) << item.label;
        }
    }
}

TEST_F(SyncTest, AnAnnouncementThatMatchesNoRowLeavesTheSelectionAsItWas) {
    SelectOnly(3);
    Announce("P9", "A");
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    // P1 has rows, but none in a book Z: both the id and the book have to match.
    Announce("P1", "Z");
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    EXPECT_EQ(Caret(), 3);
    Announce("P1", "C");
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

TEST_F(SyncTest, AClickOnARowAnnouncesItsFieldBookAndRecordNumber) {
    SyncRecorder recorder;
    Click(2, 1);
    ASSERT_EQ(recorder.syncs.size(), 1u);
    EXPECT_EQ(recorder.syncs[0].fieldBook, "B");
    // The number is the point's record number given to AddPoint, not the 101 shown in the row.
    EXPECT_EQ(recorder.syncs[0].recordNumber, 21u);
    // A double-click announces again.
    RECT cell = {0, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(list, TKM_GETCELLRECT, 4, reinterpret_cast<LPARAM>(&cell)));
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    // Windows sends a double-click as down, up, double-click, up; the same sequence is given here.
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    // One announcement came from the click above and at least one more must follow; how many a
    // double-click sends is left open.
    ASSERT_GE(recorder.syncs.size(), 2u);
    EXPECT_EQ(recorder.syncs.back().fieldBook, "B");
    EXPECT_EQ(recorder.syncs.back().recordNumber, 22u);
}

TEST_F(SyncTest, ARowWhosePointLeftTheStoreAnnouncesNothing) {
    SyncRecorder recorder;
    int32_t gone = int32_t(SendMessageA(list, TKM_GETROWDATA, 4, 0));
    // Row 4 stays in the tree while its object, P3, is gone from the store.
    ASSERT_TRUE(db->DeleteObject(gone));
    Click(4, 1);
    EXPECT_TRUE(recorder.syncs.empty());
    // Nor can it be excluded or tested; the other rows still can.
    SelectOnly(4);
    // One row is selected here, so the 0 comes from the missing object and differs from the 1
    // given for no selection.
    EXPECT_EQ(view->IsSelectionExcluded(), 0);
    EXPECT_EQ(view->IsSelectionIncluded(), 0);
    view->ExcludeSelected();
    Click(3, 1);
    ASSERT_EQ(recorder.syncs.size(), 1u);
    EXPECT_EQ(recorder.syncs[0].fieldBook, "A");
    EXPECT_EQ(recorder.syncs[0].recordNumber, 12u);
    // A reload leaves the stale row out.
    view->Reload();
    EXPECT_EQ(RowCount(), 4);
}

TEST_F(SyncTest, UnitSettingsChangedOnlyReloads) {
    SyncRecorder recorder;
    SelectOnly(2);
    view->ExcludeSelected();
    view->RemoveExcluded();
    // With one row taken out, its return after the message proves that the view has loaded again.
    ASSERT_EQ(RowCount(), 4);
    SvrCallHookChain(hmUnitSettingsChanged, nullptr);
    EXPECT_EQ(RowCount(), 5);
    EXPECT_TRUE(IsStruckOut(2));
    EXPECT_TRUE(recorder.syncs.empty());
    // Messages the view does not take change nothing.
    SvrCallHookChain(hmFieldBookChanged, nullptr);
    EXPECT_EQ(RowCount(), 5);
    EXPECT_TRUE(recorder.syncs.empty());
}

} // namespace
} // namespace pvtest
