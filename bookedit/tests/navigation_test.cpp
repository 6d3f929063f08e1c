// Moving the current cell: the tree's Tab, Shift+Tab, Home, End and arrow keys and the move
// codes that the editors post as WM_TIMER, over a grid with a collapsed row, and the clamping
// of SetCurrentCell.
#include "gridfixture.h"

using namespace gridtest;

namespace {

class Navigation : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        VRtti* thing = NewThing(1.0, "A");
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 1"); // 0
        AddRow(1, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "P1");    // 1
        AddRow(1, thing, {Cell(tpDistance, 1)}, "P2");                     // 2: last column 1
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 2"); // 3: collapsed
        AddRow(1, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "P3");    // 4: hidden
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 3"); // 5: last row
        grid->Collapse(3);
        ASSERT_FALSE(grid->IsShown(4));
    }
};

enum Move {
    Tab,
    ShiftTab,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    Timer0,
    Timer1,
    Timer2,
    Timer3,
    Timer4,
    Timer5,
    Timer6
};

struct Case {
    const char* what;
    int row, column;
    Move move;
    int expectedRow, expectedColumn;
};

const Case kCases[] = {
    {"Tab to the next column", 1, 1, Tab, 1, 2},
    {"Tab past the last column to the next row", 1, 2, Tab, 2, 0},
    {"Tab past a short row's last column", 2, 1, Tab, 3, 0},
    {"Tab at the last column of the last row stays", 5, 2, Tab, 5, 2},
    {"Shift+Tab to the column before", 1, 2, ShiftTab, 1, 1},
    {"Shift+Tab from column 1 to the previous row's last column", 3, 1, ShiftTab, 2, 1},
    {"Shift+Tab over the collapsed row's child", 5, 0, ShiftTab, 3, 2},
    {"Shift+Tab in the first row", 0, 1, ShiftTab, 0, 0},
    {"Home", 1, 2, Home, 1, 0},
    {"End goes to the row's last column", 2, 0, End, 2, 1},
    {"Left", 1, 1, Left, 1, 0},
    {"Right", 1, 1, Right, 1, 2},
    {"Down over the hidden row", 3, 1, Down, 5, 1},
    {"Up over the hidden row", 5, 2, Up, 3, 2},
    {"Up in the first row stays", 0, 1, Up, 0, 1},
    {"Down in the last row stays", 5, 1, Down, 5, 1},
    {"code 0 keeps the cell", 2, 1, Timer0, 2, 1},
    {"code 1 moves on to the next shown row", 3, 2, Timer1, 5, 0},
    {"code 2 from column 1 without a previous row", 0, 1, Timer2, 0, 0},
    {"code 3 goes up", 5, 1, Timer3, 3, 1},
    {"code 4 goes down", 0, 2, Timer4, 1, 2},
    {"code 5 goes left", 1, 2, Timer5, 1, 1},
    {"code 6 goes right", 2, 0, Timer6, 2, 1},
};

} // namespace

TEST_F(Navigation, KeysAndMoveCodesGoFromCellToCell) {
    for (const Case& c : kCases) {
        ASSERT_TRUE(grid->SetCurrentCell(c.row, c.column)) << c.what;
        switch (c.move) {
        case Tab:
            Key(VK_TAB);
            break;
        case ShiftTab:
            HoldShift(true);
            Key(VK_TAB);
            HoldShift(false);
            break;
        case Home:
            Key(VK_HOME);
            break;
        case End:
            Key(VK_END);
            break;
        case Left:
            Key(VK_LEFT);
            break;
        case Right:
            Key(VK_RIGHT);
            break;
        case Up:
            Key(VK_UP);
            break;
        case Down:
            Key(VK_DOWN);
            break;
        default:
            PostMessageA(grid->GetHandle(), WM_TIMER, WPARAM(c.move - Timer0), 0);
            Pump();
            break;
        }
        EXPECT_EQ(grid->GetCurrentRow(), c.expectedRow) << c.what;
        EXPECT_EQ(grid->GetCurrentColumn(), c.expectedColumn) << c.what;
        EXPECT_EQ(grid->SendMessage(TKM_GETCURRENTROW), c.expectedRow) << c.what;
        EXPECT_EQ(grid->SendMessage(TKM_GETCURRENTCOLUMN), c.expectedColumn) << c.what;
        EXPECT_EQ(grid->SendMessage(TKM_GETCARET), c.expectedRow) << c.what;
        EXPECT_EQ(grid->SendMessage(TKM_GETSELECTEDROW), c.expectedRow) << c.what;
    }
}

TEST_F(Navigation, SetCurrentCellClampsToTheTable) {
    EXPECT_TRUE(grid->SetCurrentCell(99, 99));
    EXPECT_EQ(grid->GetCurrentRow(), 5);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    EXPECT_TRUE(grid->SetCurrentCell(-4, -4));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
}

TEST_F(Navigation, TheCurrentCellAloneIsHighlighted) {
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    ASSERT_TRUE(grid->SetCurrentCell(1, 2));
    TreeKitCellInfo info = {};
    info.row = 1;
    info.column = 2;
    ASSERT_TRUE(grid->GetCellInfo(1, 2, info));
    EXPECT_EQ(info.background, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(info.text, GetSysColor(COLOR_HIGHLIGHTTEXT));
    ASSERT_TRUE(grid->GetCellInfo(1, 1, info));
    EXPECT_EQ(info.background, TREEKIT_DEFAULT_COLOR);
}

TEST_F(Navigation, TheTreeWantsEveryKey) {
    EXPECT_EQ(SendMessageA(grid->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}
