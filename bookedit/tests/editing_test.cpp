// In-place editing: the edit box opened by a double-click right of the label prefix, typed
// characters written once through one undoable "Edit" action, unchanged and unparsable texts,
// read-only cells, refused values, and the drop-down list of enumeration and BOOL cells.
#include "gridfixture.h"

#include <math.h>

#include "boxanswerer.h"
#include "testkit.h"

using namespace gridtest;

namespace {

// One object is shown in three rows: distance and name, edited as text; mount and active, chosen
// from a list; and a read-only serial number. The tests make a cell current, send characters and
// keys, and then look at the object's property, the cell's text and the undo stack, since a
// correct edit has to agree in all three. Failing commits are also judged by whether the editor
// window is still there.
class Editing : public GridTest {
protected:
    // Mount and active start at 0 so that the list tests begin on the first item and one Down
    // selects value 1.
    void SetUp() override {
        GridTest::SetUp();
        thing = NewThing(3.25, "Base");
        uint32_t mount = 0;
        int32_t active = 0;
        ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpMount, &mount));
        ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpActive, &active));
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 1"); // 0
        AddRow(1, thing, {Cell(tpMount, 1), Cell(tpActive, 2)}, "Set-up"); // 1
        AddRow(1, thing, {Cell(tpSerial, 1)}, "Instrument");               // 2
    }
    void DoubleClick(int row, int column) {
        RECT cell = {};
        // The message takes the column in the left field and overwrites the rectangle with the
        // cell's own, so left has to be set before the call.
        cell.left = column;
        ASSERT_TRUE(grid->SendMessage(TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)));
        LPARAM at = MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2);
        // Windows reports a double-click as down, up, double-click, up: the second press arrives
        // as WM_LBUTTONDBLCLK instead of another WM_LBUTTONDOWN.
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid->SendMessage(WM_LBUTTONUP, 0, at);
        grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        grid->SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }
    // Goes through the grid's own unit settings, so the expected texts follow whatever format
    // those settings give instead of repeating it here.
    std::string Formatted(uint32_t type, const void* value) {
        char text[81] = {};
        grid->units_->Format(type, value, text, sizeof text);
        return text;
    }
    std::vector<std::string> ListItems(HWND combo) {
        std::vector<std::string> items;
        int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so an item may have at most 80 characters besides
            // its terminator.
            char text[81] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    VRtti* thing = nullptr;
};

} // namespace

TEST_F(Editing, ADoubleClickOpensTheEditBoxRightOfThePrefix) {
    Show();
    DoubleClick(0, 1);
    HWND edit = grid->GetEditorWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetDlgCtrlID(edit), kTreeEditEditId);
    EXPECT_EQ(testkit::ClassName(edit), "Edit");
    EXPECT_EQ(GetParent(edit), grid->GetHandle());
    LONG style = GetWindowLongA(edit, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | ES_AUTOHSCROLL),
              LONG(WS_CHILD | ES_AUTOHSCROLL)); // the edit draws its border
    // With this flag a dialog's keyboard handling leaves Enter, Tab and Escape to the edit box,
    // which needs them to commit, move on or cancel.
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);

    double shown = 3.25;
    std::string value = Formatted(vtDist, &shown);
    EXPECT_EQ(Text(0, 1), "Distance: " + value);
    // The box holds the value alone; the "Distance: " prefix is part of the cell's text but not of
    // what is edited.
    EXPECT_EQ(testkit::WindowText(edit), value);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection runs from 0 to the text's length, so the first typed character replaces the
    // old value.
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, DWORD(value.size()));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), grid->GetEditingFont());

    // Placed on the kit's cell rectangle, right of "Distance: " in the tree's font.
    RECT cell = {};
    cell.left = 1;
    ASSERT_TRUE(grid->SendMessage(TKM_GETCELLRECT, 0, reinterpret_cast<LPARAM>(&cell)));
    HDC dc = GetDC(grid->GetHandle());
    // The width has to be measured in the tree's font; a fresh device context has another one
    // selected. The old font goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(grid->SendMessage(WM_GETFONT)));
    SIZE prefix = {};
    GetTextExtentPoint32A(dc, "Distance: ", 10, &prefix);
    SelectObject(dc, old);
    ReleaseDC(grid->GetHandle(), dc);
    RECT placed = {};
    GetWindowRect(edit, &placed);
    // The window rectangle is in screen coordinates and the cell's is in client coordinates; the
    // RECT is converted as its two corner points.
    MapWindowPoints(nullptr, grid->GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
    // A failed measurement would leave 0, and the check of the left edge would then accept a box
    // that covers the prefix.
    EXPECT_GT(prefix.cx, 0);
    EXPECT_EQ(placed.left, cell.left + prefix.cx);
    EXPECT_EQ(placed.top, cell.top);
    EXPECT_EQ(placed.right, cell.right);
    EXPECT_EQ(placed.bottom, cell.bottom);

    Type("12.5");
    testkit::DispatchPending();
    testkit::SaveScreenshot(host->GetHandle(), "bookedit_grid_edit");
    Key(VK_ESCAPE); // the edit box's own handling: nothing is written
    EXPECT_EQ(Distance(thing), 3.25);
}

TEST_F(Editing, TypedCharactersAndEnterWriteOnceWithOneEditAction) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("12.5"); // the first character opens the edit box over the selected text
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(testkit::WindowText(grid->GetEditorWindow()), "12.5");
    Key(VK_RETURN);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_NEAR(Distance(thing), 12.5, 1e-12);
    double written = 12.5;
    EXPECT_EQ(Text(0, 1), "Distance: " + Formatted(vtDist, &written));
    EXPECT_EQ(grid->undo_->CanUndo(), 1);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Edit");
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);

    grid->undo_->Undo();
    // Compared exactly: the undo has to bring back the stored number, not one read again from its
    // displayed text.
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
    double old = 3.25;
    EXPECT_EQ(Text(0, 1), "Distance: " + Formatted(vtDist, &old));
}

TEST_F(Editing, AStringEditIsUndoneToTheOldString) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 2));
    Type("Rover base");
    Key(VK_RETURN);
    EXPECT_EQ(Name(thing), "Rover base");
    EXPECT_EQ(Text(0, 2), "Name: Rover base");
    ASSERT_EQ(grid->undo_->CanUndo(), 1);
    grid->undo_->Undo();
    EXPECT_EQ(Name(thing), "Base");
    EXPECT_EQ(Text(0, 2), "Name: Base");
}

// Covers a number and a string. The first Enter opens the editor and the second commits the
// untouched text, which must leave the value exactly as it was and the undo stack empty.
TEST_F(Editing, TheShownTextWritesNothingAndAddsNoAction) {
    struct Case {
        int column;
    } cases[] = {{1}, {2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(grid->SetCurrentCell(0, c.column));
        Key(VK_RETURN); // the tree's Enter opens the editor with the shown text
        ASSERT_NE(grid->GetEditorWindow(), nullptr) << c.column;
        Key(VK_RETURN);
        EXPECT_EQ(grid->GetEditorWindow(), nullptr) << c.column;
        EXPECT_EQ(grid->undo_->CanUndo(), 0) << c.column;
    }
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(Name(thing), "Base");
}

TEST_F(Editing, AnUnparsableTextKeepsTheEditorOpen) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("abc");
    // The answerer has to exist before the key is sent, because the box comes up while that key is
    // being handled and waits for an answer.
    testkit::BoxAnswerer box("cannot be read", IDOK);
    Key(VK_RETURN);
    EXPECT_TRUE(box.Found()) << "the box says why";
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(testkit::WindowText(grid->GetEditorWindow()), "abc");
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
    // Moving away commits first, and the editor that stays open keeps the cell current.
    testkit::BoxAnswerer again("cannot be read", IDOK);
    // The commit fails on "abc" again, so the move is refused and row 0 stays current. A second
    // answerer is needed for the second box.
    EXPECT_FALSE(grid->SetCurrentCell(1, 1));
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    Pump();
    EXPECT_TRUE(again.Found());
}

// Here "-4" can be read as a number but is not accepted for the cell, unlike a text that cannot be
// parsed. The grid's flag decides whether the editor survives the failure; the value is written in
// neither case.
TEST_F(Editing, ARefusedValueKeepsTheEditorOpenUnlessTheGridClosesIt) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Key(VK_RETURN); // on the tree "-" collapses the row: the editor is opened first
    Type("-4");
    testkit::BoxAnswerer box("is not a value this cell takes", IDOK);
    Key(VK_RETURN);
    EXPECT_EQ(grid->validationFailures, 1);
    EXPECT_NE(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(box.Seen().text, "Distance: \"-4\" is not a value this cell takes.\n\nCorrect it, or press "
                               "Escape to keep the old value.");
    grid->keepEditorOnFailure = false;
    // The same text is validated again, which takes the failure count from 1 to 2, but with the
    // flag off the editor closes and the old 3.25 stays.
    Key(VK_RETURN);
    EXPECT_EQ(grid->validationFailures, 2);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

TEST_F(Editing, ACharacterOnAReadOnlyCellOpensNothing) {
    ASSERT_TRUE(grid->SetCurrentCell(2, 1));
    EXPECT_EQ(Text(2, 1), "Serial: 17");
    Char('5');
    Key(VK_RETURN);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    int32_t serial = 0;
    ASSERT_TRUE(SvrGetPropValue(thing, kThingClass, tpSerial, &serial));
    EXPECT_EQ(serial, 17);
}

// Only the character message is inert: Enter sent as a key does open the editor in other tests.
TEST_F(Editing, ControlCharactersOpenNothing) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    for (char c : {'\x01', '\x1B', '\t', '\r'}) {
        Char(c);
        EXPECT_EQ(grid->GetEditorWindow(), nullptr) << int(c);
    }
}

TEST_F(Editing, EnumerationAndBoolCellsOpenTheListAndDownThenEnterWritesTheNextValue) {
    int32_t no = 0, yes = 1;
    struct Case {
        // The items are listed in value order, so the list index equals the stored value: Tripod
        // is 0, Pole 1 and Rover 2.
        int column;
        std::vector<std::string> items;
    } cases[] = {
        {1, {"Tripod", "Pole", "Rover"}},
        {2, {Formatted(vtBool, &no), Formatted(vtBool, &yes)}},
    };
    EXPECT_EQ(Text(1, 1), "Mount: Tripod");
    for (const Case& c : cases) {
        ASSERT_TRUE(grid->SetCurrentCell(1, c.column));
        Key(VK_RETURN);
        HWND list = grid->GetEditorWindow();
        ASSERT_NE(list, nullptr) << c.column;
        EXPECT_EQ(GetDlgCtrlID(list), kTreeEditComboId);
        EXPECT_EQ(testkit::ClassName(list), "ComboBox");
        EXPECT_EQ(ListItems(list), c.items);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
        RECT cell = {}, dropped = {};
        cell.left = c.column;
        ASSERT_TRUE(grid->SendMessage(TKM_GETCELLRECT, 1, reinterpret_cast<LPARAM>(&cell)));
        // Six cell heights in all, the selection field and the list below it, as far as the
        // list's whole items allow.
        SendMessageA(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        RECT field = {};
        GetWindowRect(list, &field);
        // With a cell height of 20 and an item height of 16, for example, the limit is 120 and the
        // total must lie between 105 and 120: the list may fall short by less than one item.
        int total = dropped.bottom - dropped.top + field.bottom - field.top;
        int item = int(SendMessageA(list, CB_GETITEMHEIGHT, 0, 0));
        EXPECT_LE(total, 6 * (cell.bottom - cell.top));
        EXPECT_GT(total, 6 * (cell.bottom - cell.top) - item);
        Key(VK_DOWN);
        EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 1);
        Key(VK_RETURN);
        EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    }
    EXPECT_EQ(Mount(thing), 1u);
    EXPECT_EQ(Active(thing), 1);
    EXPECT_EQ(Text(1, 1), "Mount: Pole");
    EXPECT_EQ(Text(1, 2), "Active: " + Formatted(vtBool, &yes));
    // Two edits are on the stack, yet CanUndo gives 1: it answers yes or no and is no count.
    EXPECT_EQ(grid->undo_->CanUndo(), 1);
    // Undo runs backwards through the edits, so active, written last, returns first and mount
    // second.
    grid->undo_->Undo();
    EXPECT_EQ(Active(thing), 0);
    grid->undo_->Undo();
    EXPECT_EQ(Mount(thing), 0u);
}

TEST_F(Editing, TheListsArrowsMoveTheCurrentCell) {
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    Key(VK_RETURN);
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    // The selection was not changed, so leaving the list this way closes it without an action.
    Key(VK_RIGHT);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

// Tab commits as Enter does, but then moves from column 1 to column 2 instead of staying on the
// cell.
TEST_F(Editing, TabInTheEditBoxWritesAndMovesOn) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("8");
    Key(VK_TAB);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(Distance(thing), 8.0);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
}
