// Mouse clicks and key presses sent to the control move the caret, the selection and the
// current cell and send the parent its notifications in order; drags report through the
// notification record; the view scrolls and closes an owner's editor first.
#include "treefixture.h"

#include "testkit.h"

#include <functional>

namespace {

// SetUp makes the bitmaps from these widths and the point helpers aim by them, so the two cannot
// drift apart.
constexpr int kRowBitmapWidth = 12;
constexpr int kLabelBitmapWidth = 14;

class InputTest : public TreeTest {
protected:
    // The base class goes first, because Populate sends messages to the control it sets up.
    void SetUp() override {
        TreeTest::SetUp();
        rowBitmap_ = SolidBitmap(kRowBitmapWidth, 10, RGB(200, 0, 0));
        labelBitmap_ = SolidBitmap(kLabelBitmapWidth, 10, RGB(0, 0, 200));
        Populate();
    }
    // The base class goes first here too, so the bitmaps still exist while it takes its part down.
    void TearDown() override {
        TreeTest::TearDown();
        DeleteObject(rowBitmap_);
        DeleteObject(labelBitmap_);
    }
    // Builds the tree whose row numbers the tests quote: JOB is 0, STN 1 is 1 with children 2 and
    // 3, STN 2 is 4 with child 5. Only row 1 gets a row bitmap and only row 2 a label bitmap. It
    // works on a freshly created control as well, as the multiple selection test needs.
    void Populate() {
        TreeKitColumn columns[3] = {};
        const char* titles[3] = {"Point", "Type", "Code"};
        for (int c = 0; c < 3; ++c) {
            // The last column fills the rest of the window.
            columns[c].width = c < 2 ? 150 : -1;
            columns[c].title = titles[c];
        }
        Send(TKM_DEFINECOLUMNS, 3, reinterpret_cast<LPARAM>(columns));
        Add("JOB");
        Add("STN 1", 1);
        Add("1001", 2);
        Add("1002", 2);
        Add("STN 2", 1);
        Add("2001", 2);
        Send(TKM_SETROWBITMAP, 1, reinterpret_cast<LPARAM>(rowBitmap_));
        Send(TKM_SETLABELBITMAP, 2, reinterpret_cast<LPARAM>(labelBitmap_));
        // Drops the notices raised while filling, so a test sees only what its own input causes.
        TakeNotices();
    }
    // Aims at the middle of the bitmap, which ends 2 pixels before the text. With the text at x =
    // 60 that gives 60 - 2 - 7 = 51.
    POINT LabelBitmapPoint(int row) const {
        RECT text = CellRect(row, 0);
        return POINT{text.left - 2 - kLabelBitmapWidth / 2, (text.top + text.bottom) / 2};
    }
    // Counts back from the text in the same way, so it holds only for a row without a label
    // bitmap, which would stand in between.
    POINT RowBitmapPoint(int row) const {
        RECT text = CellRect(row, 0);
        return POINT{text.left - 2 - kRowBitmapWidth / 2, (text.top + text.bottom) / 2};
    }
    // Aims at the middle of the indent slot that belongs to the row's level.
    POINT ButtonPoint(int row) const {
        // Text at level 2 without bitmaps starts after three indents. If it starts at 48 the
        // indent is 16, and the button of a level 1 row is hit at 16 + 8 = 24.
        int indent = CellRect(3, 0).left / 3; // row 3: level 2, no bitmaps
        RECT text = CellRect(row, 0);
        int level = static_cast<int>(Send(TKM_GETLEVEL, row));
        return POINT{level * indent + indent / 2, (text.top + text.bottom) / 2};
    }
    // The release carries the modifier keys without MK_LBUTTON, as Windows reports a button that
    // is already up.
    void Press(POINT point, UINT keys = 0) const {
        Click(WM_LBUTTONDOWN, point, MK_LBUTTON | keys);
        Click(WM_LBUTTONUP, point, keys);
    }
    // Replaces the calling thread's whole keyboard state: the keys listed are down and the others
    // up. The state lasts until the next call, so a test that holds keys must end with an empty
    // list.
    static void HoldKeys(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        for (int key : keys)
            state[key] = 0x80;
        // The high bit, 0x80, is what marks a key as down in this table.
        SetKeyboardState(state);
    }

    // The fixture owns both handles; the control is only lent them.
    HBITMAP rowBitmap_ = nullptr;
    HBITMAP labelBitmap_ = nullptr;
};

// One input and everything expected after it.
struct Step {
    const char* what;
    // Runs when the loop reaches the step, so its points are worked out from the layout the
    // earlier steps left.
    std::function<void()> act;
    // The complete list in order; a missing, extra or swapped notice fails the step.
    std::vector<Notice> notices;
    // The current column stands apart from the rows: a click on a bitmap sets it to 0, while the
    // arrow keys keep it.
    int caret, selected, currentRow, currentColumn;
};

TEST_F(InputTest, ClicksAndKeysMoveTheSelectionAndNotifyInOrder) {
    // The steps form one chain, each starting from the state the one before left behind, so
    // inserting or moving a step changes what the later ones must expect. For example, collapsing
    // row 1 hides rows 2 and 3, which is why two presses of Up lead from 5 to 4 and then to 1.
    Step steps[] = {
        {"click a cell",
         [&] { Press(CellPoint(3, 1)); },
         {N(TKN_SELCHANGE, 3), N(TKN_LCLICK_CELL, 3)},
         3,
         3,
         3,
         1},
        {"click it again", [&] { Press(CellPoint(3, 1)); }, {N(TKN_LCLICK_CELL, 3)}, 3, 3, 3, 1},
        {"double-click it",
         [&] { Click(WM_LBUTTONDBLCLK, CellPoint(3, 1)); },
         {N(TKN_LDBLCLK_CELL, 3), N(TKN_ACTIVATE, 3)},
         3,
         3,
         3,
         1},
        {"click a label bitmap",
         [&] { Press(LabelBitmapPoint(2)); },
         {N(TKN_SELCHANGE, 2), N(TKN_LCLICK_LABELBITMAP, 2)},
         2,
         2,
         2,
         0},
        {"double-click it",
         [&] { Click(WM_LBUTTONDBLCLK, LabelBitmapPoint(2)); },
         {N(TKN_LDBLCLK_LABELBITMAP, 2), N(TKN_ACTIVATE, 2)},
         2,
         2,
         2,
         0},
        {"click a row bitmap",
         [&] { Press(RowBitmapPoint(1)); },
         {N(TKN_SELCHANGE, 1), N(TKN_LCLICK_ROWBITMAP, 1)},
         1,
         1,
         1,
         0},
        {"double-click it",
         [&] { Click(WM_LBUTTONDBLCLK, RowBitmapPoint(1)); },
         {N(TKN_LDBLCLK_ROWBITMAP, 1), N(TKN_ACTIVATE, 1)},
         1,
         1,
         1,
         0},
        {"right-click a cell",
         [&] { Click(WM_RBUTTONDOWN, CellPoint(5, 2), MK_RBUTTON); },
         {N(TKN_SELCHANGE, 5), N(TKN_RCLICK_CELL, 5)},
         5,
         5,
         5,
         2},
        {"right double-click",
         [&] { Click(WM_RBUTTONDBLCLK, CellPoint(5, 2), MK_RBUTTON); },
         {N(TKN_RDBLCLK_CELL, 5)},
         5,
         5,
         5,
         2},
        {"Up", [&] { Key(VK_UP); }, {N(TKN_SELCHANGE, 4)}, 4, 4, 4, 2},
        {"Home", [&] { Key(VK_HOME); }, {N(TKN_SELCHANGE, 0)}, 0, 0, 0, 2},
        {"Enter", [&] { Key(VK_RETURN); }, {N(TKN_ACTIVATE, 0)}, 0, 0, 0, 2},
        {"End", [&] { Key(VK_END); }, {N(TKN_SELCHANGE, 5)}, 5, 5, 5, 2},
        {"collapse STN 1 by its button", [&] { Press(ButtonPoint(1)); }, {}, 5, 5, 5, 2},
        {"Up skips the hidden rows", [&] { Key(VK_UP); }, {N(TKN_SELCHANGE, 4)}, 4, 4, 4, 2},
        {"Up again", [&] { Key(VK_UP); }, {N(TKN_SELCHANGE, 1)}, 1, 1, 1, 2},
        {"Right expands", [&] { Key(VK_RIGHT); }, {}, 1, 1, 1, 2},
        {"Right again goes to the first child", [&] { Key(VK_RIGHT); }, {N(TKN_SELCHANGE, 2)}, 2, 2, 2, 2},
        {"Left on a row without children goes up", [&] { Key(VK_LEFT); }, {N(TKN_SELCHANGE, 1)}, 1, 1, 1, 2},
        {"Left collapses", [&] { Key(VK_LEFT); }, {}, 1, 1, 1, 2},
        {"+ expands", [&] { Send(WM_CHAR, '+', 1); }, {}, 1, 1, 1, 2},
        {"a click on the heading selects nothing",
         [&] {
             // Five pixels from the top lies inside the heading, above the first row.
             Press(POINT{40, 5});
         },
         {},
         1,
         1,
         1,
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Taking the notices also empties the list, so each step is compared with its own alone.
        EXPECT_EQ(TakeNotices(), step.notices);
        EXPECT_EQ(Send(TKM_GETCARET), step.caret);
        EXPECT_EQ(Send(TKM_GETSELECTEDROW), step.selected);
        EXPECT_EQ(Send(TKM_GETCURRENTROW), step.currentRow);
        EXPECT_EQ(Send(TKM_GETCURRENTCOLUMN), step.currentColumn);
    }
    // The '+' step opened row 1 again, so its child row 2 must be showing at the end.
    EXPECT_EQ(Send(TKM_ISEXPANDED, 1), 1);
    EXPECT_EQ(Send(TKM_ISSHOWN, 2), 1);
}

TEST_F(InputTest, CtrlAndShiftBuildAMultipleSelection) {
    // The style comes with a new control, which has no rows, so the tree is filled again.
    Recreate(TKS_MULTISELECT);
    Populate();
    // Asks row by row, so the list comes out in ascending order whatever the order of the clicks.
    auto selected = [&] {
        std::vector<int> rows;
        for (int row = 0; row < Count(); ++row)
            if (Send(TKM_ISSELECTED, row)) rows.push_back(row);
        return rows;
    };
    Press(CellPoint(1, 1));
    // Ctrl adds row 3 to row 1 and makes it the anchor for the Shift click that follows.
    Press(CellPoint(3, 1), MK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    Press(CellPoint(5, 1), MK_SHIFT);
    // Shift replaces the selection by the range from the anchor, 3 to 5, so row 1 drops out.
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5}));
    Press(CellPoint(4, 1), MK_CONTROL);
    // Row 4 was selected, so Ctrl takes it out; it becomes the anchor all the same.
    EXPECT_EQ(selected(), (std::vector<int>{3, 5}));
    // The last change names row 4 although that click deselected it: the notice carries the row
    // clicked.
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{N(TKN_SELCHANGE, 1), N(TKN_LCLICK_CELL, 1), N(TKN_SELCHANGE, 3),
                                   N(TKN_LCLICK_CELL, 3), N(TKN_SELCHANGE, 5), N(TKN_LCLICK_CELL, 5),
                                   N(TKN_SELCHANGE, 4), N(TKN_LCLICK_CELL, 4)}));
    // Shift with the arrow keys extends from the anchor (row 4); Ctrl moves only the caret.
    HoldKeys({VK_SHIFT});
    // The caret goes from 4 to 3 and then to 2 while the anchor stays, which gives the range 2 to
    // 4.
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4}));
    HoldKeys({VK_CONTROL});
    Key(VK_DOWN);
    EXPECT_EQ(Send(TKM_GETCARET), 3);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4}));
    // Ctrl is still held, so Space toggles the caret's row 3 and leaves the others selected.
    Key(VK_SPACE);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    // The keyboard state belongs to the thread and would otherwise reach into later tests.
    HoldKeys({});
    // Two from Shift+Up and one from Space; moving the caret with Ctrl+Down adds none.
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{N(TKN_SELCHANGE, 3), N(TKN_SELCHANGE, 2), N(TKN_SELCHANGE, 3)}));
}

TEST_F(InputTest, DragsReportThroughTheNotificationRecord) {
    // The parent refuses a drop on this row, which shows as a 0 in the last field of the notice.
    refusedDropRow = 4;
    // Presses in column 1 of a row, moves over the rows given and releases at any point, so a drag
    // can also end outside the control. The same keys go with all the messages.
    auto drag = [&](int from, std::vector<int> over, POINT release, UINT keys) {
        Click(WM_LBUTTONDOWN, CellPoint(from, 1), MK_LBUTTON | keys);
        for (int row : over)
            Click(WM_MOUSEMOVE, CellPoint(row, 1), MK_LBUTTON | keys);
        Click(WM_LBUTTONUP, release, keys);
    };
    // Passes 3, then the refused 4, and releases on 3 without another move. The drop therefore
    // names row 3 but carries the 0 answered for row 4.
    drag(1, {3, 4}, CellPoint(3, 1), 0);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_SELCHANGE, 1), N(TKN_LCLICK_CELL, 1),
                                                  N(TKN_DRAGSTART, 1), Notice{TKN_DRAGOVER, 3, 0, 1},
                                                  Notice{TKN_DRAGOVER, 4, 0, 0}, Notice{TKN_DROP, 3, 0, 0}}))
        << "a drop keeps what the parent said for the last row passed";

    drag(2, {5}, CellPoint(5, 0), MK_CONTROL);
    // Ctrl puts a 1 in the third field of the start, the move and the drop.
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{N(TKN_SELCHANGE, 2), N(TKN_LCLICK_CELL, 2), Notice{TKN_DRAGSTART, 2, 1, 0},
                                   Notice{TKN_DRAGOVER, 5, 1, 1}, Notice{TKN_DROP, 5, 1, 1}}));

    // Released outside the control, or Escape: the drag ends without a drop.
    drag(3, {5}, POINT{100, -30}, 0);
    // The release lies 30 pixels above the client area, so the list closes with TKN_DRAGEND and
    // row -1 in place of a drop.
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{N(TKN_SELCHANGE, 3), N(TKN_LCLICK_CELL, 3), N(TKN_DRAGSTART, 3),
                                   Notice{TKN_DRAGOVER, 5, 0, 1}, Notice{TKN_DRAGEND, -1, 0, 1}}));
    // Row 3 is still selected from the drag before, so this press causes a click notice and no
    // selection change.
    Click(WM_LBUTTONDOWN, CellPoint(3, 1), MK_LBUTTON);
    Click(WM_MOUSEMOVE, CellPoint(0, 1), MK_LBUTTON);
    Key(VK_ESCAPE);
    // Escape has already ended the drag, so this release must add nothing.
    Click(WM_LBUTTONUP, CellPoint(0, 1), 0);
    EXPECT_EQ(TakeNotices(),
              (std::vector<Notice>{N(TKN_LCLICK_CELL, 3), N(TKN_DRAGSTART, 3), Notice{TKN_DRAGOVER, 0, 0, 1},
                                   Notice{TKN_DRAGEND, -1, 0, 1}}));

    // A press that does not move far is a click, not a drag.
    Click(WM_LBUTTONDOWN, CellPoint(2, 1), MK_LBUTTON);
    POINT nearby = CellPoint(2, 1);
    // One pixel is too little to start a drag.
    nearby.x += 1;
    Click(WM_MOUSEMOVE, nearby, MK_LBUTTON);
    Click(WM_LBUTTONUP, nearby, 0);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_SELCHANGE, 2), N(TKN_LCLICK_CELL, 2)}));
    // Whichever way a drag or click ended, the mouse capture must be free again, or later mouse
    // input would still go to the control.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, ScrollingClosesAnOwnersEditorFirst) {
    // Sixty rows are more than the window shows, so there is something to scroll.
    Send(TKM_DELETEALL);
    for (int row = 0; row < 60; ++row)
        Add(std::to_string(row).c_str());
    EXPECT_EQ(Send(TKM_GETTOPROW), 0);
    Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Send(TKM_GETTOPROW), 1);
    EXPECT_TRUE(TakeNotices().empty()) << "no editor, nothing to close";

    // Makes a plain edit window as a child of the control and tells the control nothing else about
    // it.
    auto openEditor = [this] {
        return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 16, tree_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    // An owner that keeps its editor after the commit (its text was refused) keeps the rows
    // under it: nothing scrolls.
    HWND editor = openEditor();
    closeEditorsOnCommit = false;
    // The editor notices carry the current row, so row 3 is what the lists below expect.
    Send(TKM_SETCURRENTROW, 3);
    Send(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_COMMITEDITOR, 3)}));
    EXPECT_EQ(Send(TKM_GETTOPROW), 1);
    // The wheel delta sits in the high word, and a negative one scrolls towards later rows. It
    // must ask for the commit just as the scroll bar does.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_COMMITEDITOR, 3)}));
    EXPECT_EQ(Send(TKM_GETTOPROW), 1);
    EXPECT_TRUE(IsWindow(editor));

    closeEditorsOnCommit = true;
    Send(WM_VSCROLL, SB_PAGEDOWN);
    // Once the owner lets go of its editor, the commit is followed by the close, and only then
    // does the view move.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_COMMITEDITOR, 3), N(TKN_CLOSEEDITOR, 3)}));
    EXPECT_GT(Send(TKM_GETTOPROW), 1);
    EXPECT_FALSE(IsWindow(editor));
    // A page depends on the window's height, so the test compares with the row reached and not
    // with a fixed number.
    int top = int(Send(TKM_GETTOPROW));
    // The first editor is gone by now, so the wheel needs one of its own to close.
    openEditor();
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{N(TKN_COMMITEDITOR, 3), N(TKN_CLOSEEDITOR, 3)}));
    EXPECT_GT(Send(TKM_GETTOPROW), top);

    // The caret and the current row are scrolled into view; the top row can be set.
    EXPECT_EQ(Send(TKM_SETTOPROW, 10), 1);
    EXPECT_EQ(Send(TKM_GETTOPROW), 10);
    EXPECT_EQ(Send(TKM_SETCARET, 55), 1);
    RECT client, cell = CellRect(55, 0);
    GetClientRect(tree_, &client);
    EXPECT_GE(cell.top, 0);
    EXPECT_LE(cell.bottom, client.bottom);
    // Row 2 lies above the view, and scrolling up just far enough makes it the top row.
    Send(TKM_SETCURRENTROW, 2);
    EXPECT_EQ(Send(TKM_GETTOPROW), 2);
    EXPECT_EQ(Send(TKM_ROWFROMPOINT, 0, MAKELPARAM(20, CellPoint(4, 0).y)), 4);
    // A point below the last row belongs to no row.
    EXPECT_EQ(Send(TKM_ROWFROMPOINT, 0, MAKELPARAM(20, 2000)), -1);
}

TEST_F(InputTest, OwnerTimersAndOtherMessagesChangeNothing) {
    // Gives the control a caret to lose, so an unwanted reaction can be seen.
    Press(CellPoint(2, 1));
    TakeNotices();
    // Posted and not sent, so the messages take the way real timer messages take, through the
    // queue; the next call dispatches them.
    for (UINT_PTR id = 0; id <= 6; ++id)
        PostMessageA(tree_, WM_TIMER, id, 0);
    testkit::DispatchPending();
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(Send(TKM_GETCARET), 2);
    EXPECT_EQ(Count(), 6);
    // These are accepted with 1, while the numbers in the loop after it are answered with 0.
    for (UINT option : {TKM_OPTION_43E, TKM_OPTION_441, TKM_OPTION_449, TKM_OPTION_44B, TKM_OPTION_45B,
                        TKM_OPTION_45D, TKM_OPTION_45F, TKM_OPTION_467})
        EXPECT_EQ(Send(option, 1, 0), 1) << std::hex << option;
    for (UINT unknown : {0x400u, 0x4FFu, 0x444u})
        EXPECT_EQ(Send(unknown, 1, 1), 0) << std::hex << unknown;
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(Send(TKM_ROWFROMPOINT, 0, MAKELPARAM(20, 5)), -1) << "the heading is no row";
}

} // namespace
