// Dragging a cell's value onto another row with the mouse: a move pastes it there and only
// then empties the source; a copy (Ctrl) keeps the source; a drag cancelled with Escape,
// released outside the grid or dropped on its own cell changes no value and adds no action.
#include "gridfixture.h"

#include "testkit.h"

using namespace gridtest;

namespace {

class DragDrop : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        source = NewThing(3.25, "Base");
        target = NewThing(7.5, "Rover");
        parked = NewThing(1.0, "Spare");
        AddRow(0, source, {Cell(tpDistance, 1)}, "Source"); // 0
        AddRow(0, target, {Cell(tpDistance, 1)}, "Target"); // 1
        AddRow(0, parked, {Cell(tpDistance, 1)}, "Spare");  // 2
        Show();
    }
    POINT CellPoint(int row, int column) {
        RECT cell = {};
        cell.left = column;
        EXPECT_TRUE(grid->SendMessage(TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)));
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    void Mouse(UINT message, POINT at, UINT keys) {
        grid->SendMessage(message, keys, MAKELPARAM(at.x, at.y));
        Pump();
    }
    // Presses the source cell (not the current one, which a press would open for editing)
    // and moves over the rows.
    void StartDrag(std::vector<int> over, UINT keys = 0) {
        ASSERT_TRUE(grid->SetCurrentCell(2, 1));
        Mouse(WM_LBUTTONDOWN, CellPoint(0, 1), MK_LBUTTON | keys);
        for (int row : over)
            Mouse(WM_MOUSEMOVE, CellPoint(row, 1), MK_LBUTTON | keys);
    }

    enum class End { Escape, OwnCell, Outside };
    void Finish(End end) {
        switch (end) {
        case End::Escape:
            Key(VK_ESCAPE);
            Mouse(WM_LBUTTONUP, CellPoint(1, 1), 0);
            break;
        case End::OwnCell:
            Mouse(WM_MOUSEMOVE, CellPoint(0, 1), MK_LBUTTON);
            Mouse(WM_LBUTTONUP, CellPoint(0, 1), 0);
            break;
        case End::Outside:
            Mouse(WM_LBUTTONUP, POINT{100, -40}, 0);
            break;
        }
    }

    VRtti* source = nullptr;
    VRtti* target = nullptr;
    VRtti* parked = nullptr;
};

} // namespace

TEST_F(DragDrop, ADragThatDropsNowhereElseChangesNothing) {
    struct Case {
        const char* what;
        End end;
    } cases[] = {
        {"cancelled with Escape", End::Escape},
        {"dropped on its own cell", End::OwnCell},
        {"released outside the grid", End::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartDrag({1});
        Finish(c.end);
        EXPECT_EQ(Distance(source), 3.25);
        EXPECT_EQ(Distance(target), 7.5);
        EXPECT_EQ(grid->undo_->CanUndo(), 0);
    }
}

TEST_F(DragDrop, AMoveEmptiesTheSourceOnlyAfterTheDropPastedIt) {
    StartDrag({1});
    Mouse(WM_LBUTTONUP, CellPoint(1, 1), 0);
    EXPECT_EQ(Distance(target), 3.25);
    double moved = Distance(source);
    EXPECT_TRUE(TyIsNull(vtDist, &moved));
    EXPECT_STREQ(grid->undo_->GetDescription(), "Cut");
    grid->undo_->Undo();
    EXPECT_EQ(Distance(source), 3.25);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Paste");
    grid->undo_->Undo();
    EXPECT_EQ(Distance(target), 7.5);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

TEST_F(DragDrop, ACopyDragWithCtrlKeepsTheSource) {
    StartDrag({1}, MK_CONTROL);
    Mouse(WM_LBUTTONUP, CellPoint(1, 1), MK_CONTROL);
    EXPECT_EQ(Distance(target), 3.25);
    EXPECT_EQ(Distance(source), 3.25);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Paste");
    grid->undo_->Undo();
    EXPECT_EQ(Distance(target), 7.5);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

// A grid that refuses drops on a row shows the refusal cursor over it and pastes nothing.
TEST_F(DragDrop, ARefusedRowGetsTheNoCursorAndNoValue) {
    grid->refusedDropRow = 1;
    StartDrag({1});
    auto* record = reinterpret_cast<TreeKitNotifyRecord*>(grid->SendMessage(TKM_GETNOTIFYRECORD));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->dropAllowed, 0);
    EXPECT_EQ(record->cursor, LoadCursor(nullptr, IDC_NO));
    Mouse(WM_LBUTTONUP, CellPoint(1, 1), 0);
    EXPECT_EQ(Distance(target), 7.5);
    EXPECT_EQ(Distance(source), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
    EXPECT_EQ(grid->dragsCancelled, 1);
}
