// Clicks, keys and typing sent to a shown grid: editing cells, moving the active cell, leaving
// the grid by Tab, blocks of whole rows, and the messages the parent gets, in order.
#include "gridfixture.h"

#include "testkit.h"

namespace {

// Works on a shown host with the focus in the grid, because Key and Type send to whatever window
// has the focus. The grid is cut to 3 columns and 6 rows, so (3, 6) is the last cell unless a test
// adds rows.
class InputTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        SetWindowPos(host_, nullptr, 40, 40, 640, 420, SWP_NOZORDER | SWP_SHOWWINDOW);
        SetForegroundWindow(host_);
        SSSetMaxCols(grid_, 3);
        SSSetMaxRows(grid_, 6);
        // With this action Enter goes on to the next cell, from (2, 3) to (3, 3), and from a row's
        // last cell to the first of the next row.
        SSSetEditEnterAction(grid_, SS_ENTERACTION_NEXT);
        SetFocus(grid_);
        // Taking the focus sends the parent SSN_SETFOCUS, which must not turn up in the first
        // comparison of a test.
        TakeNotices();
    }
};

// One action with the exact notices it must cause, in order, and the cell that must be active
// afterwards.
struct Step {
    const char* what;
    std::function<void(InputTest&)> act;
    std::vector<Notice> notices;
    SS_CELLCOORD active;
};

// Takes the notices after each action, so a step is compared with its own messages only. The first
// step also gets whatever was sent since the last TakeNotices before the run.
void RunSteps(InputTest& test, const std::vector<Step>& steps, std::vector<Notice> (InputTest::*take)(),
              SS_CELLCOORD (InputTest::*active)() const) {
    for (const Step& step : steps) {
        // Adds the step's name to each failure, as the line number alone would be the same for all
        // steps.
        SCOPED_TRACE(step.what);
        step.act(test);
        EXPECT_EQ((test.*take)(), step.notices);
        SS_CELLCOORD now = (test.*active)();
        EXPECT_EQ(now.col, step.active.col);
        EXPECT_EQ(now.row, step.active.row);
    }
}

// Variadic because the preprocessor splits the braced steps at their commas; __VA_ARGS__ puts them
// together again.
#define STEPS(...)                                                                                           \
    RunSteps(*this, std::vector<Step>{__VA_ARGS__}, &InputTest::TakeNotices, &InputTest::ActiveCell)

TEST_F(InputTest, TypingIntoAnEditCellStoresTheTextAndMovesOn) {
    // The click only moves the active cell and sends nothing. The editor opens with the first
    // typed character, and the four characters cause a single EditOn.
    STEPS({"click (2, 3)", [](InputTest& t) { t.PressCell(2, 3); }, {}, {2, 3}},
          {"type 12.5", [](InputTest& t) { t.Type("12.5"); }, {EditOn(2, 3)}, {2, 3}},
          {"Enter", [](InputTest& t) { t.Key(VK_RETURN); }, {EditOff(2, 3, true)}, {3, 3}});
    EXPECT_EQ(Data(2, 3), "12.5");
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(GetFocus(), grid_) << "the focus is back in the grid";

    // At a row's end the next cell is the first of the next row.
    SSSetData(grid_, 3, 3, "old");
    // The text was set by a call before the edit began, so Enter without typing reports it as
    // unchanged.
    STEPS({"F2 on (3, 3)", [](InputTest& t) { t.Key(VK_F2); }, {EditOn(3, 3)}, {3, 3}},
          {"Enter unchanged", [](InputTest& t) { t.Key(VK_RETURN); }, {EditOff(3, 3, false)}, {1, 4}});
}

TEST_F(InputTest, EscapeKeepsTheOldText) {
    SSSetData(grid_, 1, 2, "1000.000");
    // Escape reports the edit as unchanged although "99" was typed, since nothing of it reached
    // the cell.
    STEPS({"click (1, 2)", [](InputTest& t) { t.PressCell(1, 2); }, {}, {1, 2}},
          {"type 99", [](InputTest& t) { t.Type("99"); }, {EditOn(1, 2)}, {1, 2}},
          {"Escape", [](InputTest& t) { t.Key(VK_ESCAPE); }, {EditOff(1, 2, false)}, {1, 2}});
    EXPECT_EQ(Data(1, 2), "1000.000");
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(InputTest, EditorsTakeTheCellsStyleAndLength) {
    MakeEdit(1, SS_ALL, ES_AUTOHSCROLL | ES_NUMBER, 30);
    MakeEdit(2, SS_ALL, ES_RIGHT | ES_AUTOHSCROLL, 15);
    PressCell(1, 1);
    Type("a7");
    ASSERT_NE(Editor(), nullptr);
    // The editor's window style is read to show that the cell's style reached the real control.
    EXPECT_TRUE(GetWindowLongA(Editor(), GWL_STYLE) & ES_NUMBER);
    Key(VK_RETURN);
    EXPECT_EQ(Data(1, 1), "7") << "digits only: the a was refused";

    PressCell(2, 1);
    // Eighteen characters against a limit of 15, so the last three, FGH, are lost.
    Type("1234567890ABCDEFGH");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(GetWindowLongA(Editor(), GWL_STYLE) & ES_RIGHT);
    // Tab stores the text and moves on to (3, 1), where the typing below goes without another
    // click.
    Key(VK_TAB);
    EXPECT_EQ(Data(2, 1), "1234567890ABCDE") << "15 characters taken";
    EXPECT_EQ(ActiveCell().col, 3);

    SS_CELLTYPE upper;
    SSSetTypeEdit(&upper, ES_AUTOHSCROLL, 10, SS_CASE_UPPER);
    // The cell is typed before its editor opens, so the editor is created with the upper-case
    // mode.
    SSSetCellType(grid_, 3, 1, &upper);
    Type("stn1");
    Key(VK_RETURN);
    EXPECT_EQ(Data(3, 1), "STN1") << "typed in upper case";
}

TEST_F(InputTest, LockedAndStaticCellsNeverEdit) {
    SSSetLock(grid_, 1, SS_ALL, TRUE);
    SS_CELLTYPE type;
    SSSetTypeStaticText(&type, SS_STATIC_CENTRE);
    SSSetCellType(grid_, 2, SS_ALL, &type);
    SSSetData(grid_, 1, 1, "STN1");
    // Tries typing, F2 and a double-click on a locked column and on a static one.
    for (SS_COORD col : {1, 2}) {
        PressCell(col, 1);
        Type("x");
        Key(VK_F2);
        SendMessageA(grid_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(Centre(col, 1).x, Centre(col, 1).y));
        EXPECT_EQ(Editor(), nullptr) << "column " << col;
    }
    // Refused edits send no EditOn either, and the clicks are silent because the grid has the
    // focus already.
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{});
    EXPECT_EQ(Data(1, 1), "STN1");
    SSSetOperationMode(grid_, SS_OPMODE_READONLY);
    // Column 3 is neither locked nor static, so only the grid's mode can stop this edit.
    PressCell(3, 1);
    Type("x");
    EXPECT_EQ(Editor(), nullptr) << "read-only grid";
}

TEST_F(InputTest, AClickElsewhereOrLostFocusEndsTheEdit) {
    PressCell(1, 1);
    // Typed outside the steps, so its EditOn is collected by the click step below, ahead of the
    // EditOff.
    Type("N1");
    STEPS({"click (3, 4)",
           [](InputTest& t) { t.PressCell(3, 4); },
           {EditOn(1, 1), EditOff(1, 1, true)},
           {3, 4}});
    EXPECT_EQ(Data(1, 1), "N1");
    // A second child of the host to take the focus. It has no id of its own, so HostProc does not
    // record its WM_COMMAND messages.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 380, 50, 20, host_, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // Goes into (3, 4), which the click above made active.
    Type("E2");
    STEPS({"focus elsewhere",
           [&](InputTest&) { SetFocus(other); },
           {EditOn(3, 4), EditOff(3, 4, true)},
           {3, 4}});
    EXPECT_EQ(Data(3, 4), "E2");
    EXPECT_EQ(Editor(), nullptr);
    // SSN_SETFOCUS comes when the focus is given by SetFocus, but not when a click brings it back.
    STEPS({"tab back in", [&](InputTest&) { SetFocus(grid_); }, {Command(SSN_SETFOCUS)}, {3, 4}},
          {"focus away", [&](InputTest&) { SetFocus(other); }, {}, {3, 4}},
          {"click back in", [](InputTest& t) { t.PressCell(1, 1); }, {}, {1, 1}});
}

TEST_F(InputTest, KeysMoveTheActiveCellAndTabLeavesAtTheEnds) {
    // More rows than fit in the view, so Ctrl+End has to go to a cell far below.
    SSSetMaxRows(grid_, 40);
    // Each step starts from the cell the one before it left, so the order matters. A move past an
    // edge stays put and sends nothing; only Tab at an end tells the parent.
    STEPS({"Right", [](InputTest& t) { t.Key(VK_RIGHT); }, {}, {2, 1}},
          {"Down", [](InputTest& t) { t.Key(VK_DOWN); }, {}, {2, 2}},
          {"End", [](InputTest& t) { t.Key(VK_END); }, {}, {3, 2}},
          {"Right at the edge", [](InputTest& t) { t.Key(VK_RIGHT); }, {}, {3, 2}},
          {"Home", [](InputTest& t) { t.Key(VK_HOME); }, {}, {1, 2}},
          {"Up", [](InputTest& t) { t.Key(VK_UP); }, {}, {1, 1}},
          {"Up at the top", [](InputTest& t) { t.Key(VK_UP); }, {}, {1, 1}},
          {"Shift+Tab from (1, 1)",
           [](InputTest& t) { t.Key(VK_TAB, true); },
           {Command(SSN_TABPREVIOUS)},
           {1, 1}},
          {"Tab", [](InputTest& t) { t.Key(VK_TAB); }, {}, {2, 1}},
          {"Shift+Tab", [](InputTest& t) { t.Key(VK_TAB, true); }, {}, {1, 1}},
          {"Tab from a row's end",
           [](InputTest& t) {
               // The row's last cell is set directly, since the step before ended at (1, 1).
               SSSetActiveCell(t.grid_, 3, 1);
               t.Key(VK_TAB);
           },
           {},
           {1, 2}},
          {"Ctrl+End",
           [](InputTest& t) {
               // Key handles Shift only, so Ctrl is held around it and released at once; otherwise
               // later keys would count as Ctrl combinations.
               HoldKeys({VK_CONTROL});
               t.Key(VK_END);
               HoldKeys({});
           },
           {},
           {3, 40}});
}

TEST_F(InputTest, PagingScrollsTheActiveCellIntoView) {
    SSSetMaxRows(grid_, 40);
    // Taken before any scrolling, to compare with after the way back.
    RECT first = DrawnCell(1, 1);
    Key(VK_NEXT);
    SS_CELLCOORD paged = ActiveCell();
    // How many rows make a page depends on their height, so this asks only for a clear jump. The
    // three further pages have to reach row 40.
    EXPECT_GT(paged.row, 5);
    Key(VK_NEXT);
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(ActiveCell().row, 40) << "stops at the last row";
    RECT last = DrawnCell(1, 40);
    EXPECT_LT(last.left, last.right) << "the last row is in view";
    // DrawnCell leaves right at -1 when no pixel of the cell was painted.
    EXPECT_EQ(DrawnCell(1, 1).right, -1) << "the first row scrolled away";
    RECT header = DrawnCell(1, 0);
    EXPECT_LE(header.top, 1) << "the header row stays (below its light edge)";
    // One page up more than there were pages down, so the start is reached even if the pages
    // differ a little.
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    EXPECT_EQ(ActiveCell().row, 1);
    EXPECT_EQ(DrawnCell(1, 1).top, first.top);
}

TEST_F(InputTest, TabFromTheLastCellTellsTheParent) {
    // The last cell of the 3 by 6 grid, where Tab has nowhere to go.
    SSSetActiveCell(grid_, 3, 6);
    STEPS({"Tab from (3, 6)", [](InputTest& t) { t.Key(VK_TAB); }, {Command(SSN_TABNEXT)}, {3, 6}},
          {"edit, then Tab",
           [](InputTest& t) {
               // The edit is stored and closed before the parent hears of the Tab, so it finds the
               // new text in the cell when it moves the focus.
               t.Type("z");
               t.Key(VK_TAB);
           },
           {EditOn(3, 6), EditOff(3, 6, true), Command(SSN_TABNEXT)},
           {3, 6}});
}

TEST_F(InputTest, AComboCellsChoiceIsStoredAndReported) {
    MakeCombo(1, SS_ALL, "Point ID\tNorth\tEast");
    // Starts from the first item, so that one Down in the list reaches "North".
    SSSetValue(grid_, 1, 2, "Point ID");
    PressCell(1, 2);
    // Sent as a message of its own, because Press sends only a plain button press and release.
    SendMessageA(grid_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(Centre(1, 2).x, Centre(1, 2).y));
    HWND list = Editor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(testkit::ClassName(list), "ComboBox");
    // The list is dropped by the same double-click that opens the editor, with no second click.
    EXPECT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0)) << "the list is open";
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{EditOn(1, 2)});
    Key(VK_DOWN);
    Key(VK_RETURN);
    // Lets the message loop run until the editor is gone, as the combo need not close before Key
    // returns.
    ASSERT_TRUE(testkit::PumpUntil([&] { return Editor() == nullptr; }, 5000));
    // The edit ends first and the choice is reported after it, so the parent can read the new
    // value in either message.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{EditOff(1, 2, true), ComboChosen(1, 2)}));
    EXPECT_EQ(Value(1, 2), "North");
    EXPECT_EQ(SSComboBoxSendMessage(grid_, 1, 2, CB_GETCURSEL, 0, 0), 1);
}

// Every way a user drops a combo cell's list and takes an item, by the mouse and by keys.
struct ComboWay {
    const char* what;
    std::function<void(InputTest&)> drop;   // on the active cell (1, 2)
    std::function<void(InputTest&)> choose; // in the dropped list
    // The value the cell must hold after the choice, starting from "Point ID".
    const char* chosen;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ComboChoiceTest : public InputTest, public ::testing::WithParamInterface<ComboWay> {};

TEST_P(ComboChoiceTest, TheListDropsAndTakesTheChoice) {
    const ComboWay& way = GetParam();
    // East and Elevation both begin with E, so the way that types one letter also shows that the
    // first match is taken.
    MakeCombo(1, SS_ALL, "Point ID\tNorth\tEast\tElevation");
    SSSetValue(grid_, 1, 2, "Point ID");
    PressCell(1, 2);
    // Drops what selecting the cell sent, so the comparison below covers the edit alone.
    TakeNotices();
    way.drop(*this);
    HWND list = Editor();
    // A way that opens no editor stops here, before its choose step would use a null window.
    ASSERT_NE(list, nullptr) << way.what;
    EXPECT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0)) << way.what << ": the list is open";
    testkit::SaveScreenshot(host_, "spreadkit_combo_dropped");
    way.choose(*this);
    ASSERT_TRUE(testkit::PumpUntil([&] { return Editor() == nullptr; }, 5000)) << way.what;
    // However the list was dropped, the parent sees the same three messages in the same order.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{EditOn(1, 2), EditOff(1, 2, true), ComboChosen(1, 2)}))
        << way.what;
    EXPECT_EQ(Value(1, 2), way.chosen) << way.what;
}

// One step down from "Point ID" is "North", and Enter takes it.
void DownAndEnter(InputTest& t) {
    t.Key(VK_DOWN);
    t.Key(VK_RETURN);
}

// A click on the list's third item, where the dropped list shows it.
void ClickThirdItem(InputTest& t) {
    COMBOBOXINFO info = {};
    // GetComboBoxInfo needs the size filled in beforehand and fails without it.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(t.Editor(), &info));
    ASSERT_NE(info.hwndList, nullptr);
    RECT item = {};
    // Index 2 is the third item, "East". The rectangle is in the list's client coordinates, as the
    // mouse messages below expect.
    ASSERT_NE(SendMessageA(info.hwndList, LB_GETITEMRECT, 2, LPARAM(&item)), LB_ERR);
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // Moves the mouse over the item before pressing, the order in which a real click arrives.
    SendMessageA(info.hwndList, WM_MOUSEMOVE, 0, at);
    SendMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(info.hwndList, WM_LBUTTONUP, 0, at);
}

// Each entry runs as a test of its own with a fresh grid, so a way cannot depend on the one before
// it.
const ComboWay kComboWays[] = {
    {"a press on the cell's button, then Down and Enter",
     [](InputTest& t) {
         // The button covers the right end of the active cell: the cell's own colour stops there.
         const RECT text = t.DrawnCell(1, 2);
         // The cell's colour ends where the button begins, and half the cell's height further
         // right lies inside it: a box of 20 to 80 by 40 to 60 gives the point (90, 50).
         t.Press(POINT{text.right + (text.bottom - text.top) / 2, (text.top + text.bottom) / 2});
     },
     DownAndEnter, "North"},
    {"F4, then Down and Enter", [](InputTest& t) { t.Key(VK_F4); }, DownAndEnter, "North"},
    {"Alt+Down, then Down and Enter",
     [](InputTest& t) {
         // Key sends WM_KEYDOWN, but with Alt held a key arrives as WM_SYSKEYDOWN. In lParam bit
         // 29 says that Alt is down; the release adds bits 30 and 31.
         SendMessageA(t.grid_, WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
         SendMessageA(t.grid_, WM_SYSKEYUP, VK_DOWN, 0xE0000001);
     },
     DownAndEnter, "North"},
    {"F2, then a click on an item", [](InputTest& t) { t.Key(VK_F2); }, ClickThirdItem, "East"},
    {"a typed letter picks its item, then Enter", [](InputTest& t) { t.Type("E"); },
     [](InputTest& t) { t.Key(VK_RETURN); }, "East"},
};

INSTANTIATE_TEST_SUITE_P(Ways, ComboChoiceTest, ::testing::ValuesIn(kComboWays));

TEST_F(InputTest, WholeRowBlocksFromTheRowHeaders) {
    SSSetSelBlockOptions(grid_, SS_SELBLOCK_ROWS);
    // Where the cells are, found before any of them is drawn selected.
    POINT header3 = Centre(0, 3), header5 = Centre(0, 5), from = Centre(2, 2), to = Centre(2, 4);
    // The corner has the x of a row header and the y of a column header.
    POINT corner = {Centre(0, 1).x, Centre(1, 0).y};
    SS_CELLCOORD first = {}, last = {};
    Press(header3);
    // Shift extends the block from the row pressed before, so rows 3 to 5 are selected and not row
    // 5 alone.
    Press(header5, MK_SHIFT);
    ASSERT_TRUE(SSGetSelectBlock(grid_, &first, &last));
    EXPECT_EQ(first.row, 3);
    EXPECT_EQ(last.row, 5);
    // Only header cells were pressed, yet the block spans all three columns, since it is made of
    // whole rows.
    EXPECT_EQ(first.col, 1);
    EXPECT_EQ(last.col, 3);

    // A drag from row 2 down to row 4 over the cells.
    SendMessageA(grid_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // Press has no move between button down and up, so the drag is sent as three messages.
    SendMessageA(grid_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageA(grid_, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ASSERT_TRUE(SSGetSelectBlock(grid_, &first, &last));
    EXPECT_EQ(first.row, 2);
    EXPECT_EQ(last.row, 4);

    Press(corner);
    ASSERT_TRUE(SSGetSelectBlock(grid_, &first, &last));
    // A block of every row starts at 0 and not at 1, so code that loops over a block has to allow
    // for it.
    EXPECT_EQ(first.row, 0) << "every row";
    EXPECT_EQ(last.row, 6);
    EXPECT_TRUE(SSDeSelectBlock(grid_));
    EXPECT_FALSE(SSGetSelectBlock(grid_, &first, &last));
}

TEST_F(InputTest, WithoutBlockOptionsHeadersSelectNothing) {
    SS_CELLCOORD first = {}, last = {};
    // The same presses on a header and the corner as in the test before, but without
    // SSSetSelBlockOptions.
    Press(Centre(0, 3));
    Press(POINT{Centre(0, 1).x, Centre(1, 0).y});
    EXPECT_FALSE(SSGetSelectBlock(grid_, &first, &last));
}

TEST_F(InputTest, DeletingRowsUnderAnEditDropsTheEditor) {
    SSSetData(grid_, 1, 3, "kept");
    // Makes the cell active without a click; the grid already has the focus, so typing opens the
    // editor there.
    SSSetActiveCell(grid_, 1, 2);
    Type("typed");
    ASSERT_NE(Editor(), nullptr);
    // Deleting row 1 moves row 3 to row 2, the row number the edit was opened on. Had the edit
    // been stored by number, "typed" would have replaced "kept".
    EXPECT_TRUE(SSDelRow(grid_, 1));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Data(1, 2), "kept") << "the row moved up, untouched by the dropped edit";
    // The dropped edit sends no EditOff: a parent that pairs the two messages must expect an
    // EditOn without one.
    EXPECT_EQ(TakeNotices(), std::vector<Notice>{EditOn(1, 2)});
}

TEST_F(InputTest, TheParentMayDestroyTheGridInAnyMessage) {
    // One round for each message, and every round ends with the grid destroyed from within it.
    for (UINT message : {UINT(SSM_EDITMODEON), UINT(SSM_EDITMODEOFF), UINT(WM_COMMAND)}) {
        SCOPED_TRACE(message);
        // The first round uses the fixture's grid; later ones need a new one, whose size has to be
        // set again.
        if (!IsWindow(grid_)) {
            grid_ = CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, 8, 8, 600, 360, host_,
                                    reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr), nullptr);
            SSSetMaxCols(grid_, 3);
            SSSetMaxRows(grid_, 6);
        }
        // The callback captures this round's handle by value, and the handle is still needed below
        // to ask whether the window is gone.
        HWND grid = grid_;
        onNotice = [grid, message](HWND, UINT sent) {
            if (sent == message) DestroyWindow(grid);
        };
        // The WM_COMMAND round starts on the last cell, (3, 6), so that Tab sends SSN_TABNEXT. The
        // other rounds edit (1, 1).
        PressCell(message == WM_COMMAND ? 3 : 1, message == WM_COMMAND ? 6 : 1);
        if (message == WM_COMMAND) {
            Key(VK_TAB); // from the last cell: SSN_TABNEXT
        } else {
            Type("5");
            // In the SSM_EDITMODEON round the grid is gone as soon as the character opens the
            // edit. In the SSM_EDITMODEOFF round it still exists, and Enter ends the edit.
            if (IsWindow(grid)) Key(VK_RETURN);
        }
        EXPECT_FALSE(IsWindow(grid));
        // Reset before the next round builds its grid, so that the old callback does not see the
        // new grid's messages.
        onNotice = nullptr;
    }
}

} // namespace
