// Typed values the grid refuses: however the edit ends (Enter, Tab, an arrow, a click on
// another row, scrolling), the editor stays over its own cell with the text, the kit's caret
// and selection come back to that row, nothing is written, and one box says why; Escape in
// the editor then gives the old value back. Rows the grid keeps as they are take no edit,
// paste or cut.
#include "gridfixture.h"

#include "boxanswerer.h"
#include "testkit.h"

using namespace gridtest;

namespace {

enum class Ending { Enter, Tab, Down, ClickOtherRow, Scroll };

struct RefusalCase {
    const char* what;
    const char* typed;
    Ending ending;
    bool outOfRange; // else: a text the unit settings cannot read
};

const RefusalCase kRefusals[] = {
    {"letters, Enter", "abc", Ending::Enter, false},
    {"letters, Tab", "abc", Ending::Tab, false},
    {"letters, Down", "abc", Ending::Down, false},
    {"letters, a click on another row", "abc", Ending::ClickOtherRow, false},
    {"letters, scrolling", "abc", Ending::Scroll, false},
    {"too large, Enter", "1e400", Ending::Enter, true},
    {"too large, a click on another row", "1e400", Ending::ClickOtherRow, true},
    {"too large, scrolling", "1e400", Ending::Scroll, true},
};

class Refusal : public GridTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    void SetUp() override {
        GridTest::SetUp();
        thing = NewThing(3.25, "Base");
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 1");
        // Enough rows below for the view to scroll.
        for (int i = 1; i < 40; ++i)
            AddRow(0, NewThing(10.0 + i, "Pt"), {Cell(tpDistance, 1)}, "PT");
        Show();
    }
    std::string Formatted(double value) {
        char text[81] = {};
        grid->units_->Format(vtDist, &value, text, sizeof text);
        return text;
    }
    RECT CellRect(int row, int column) {
        RECT cell = {};
        cell.left = column;
        EXPECT_TRUE(grid->SendMessage(TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)));
        return cell;
    }
    void End(Ending ending) {
        switch (ending) {
        case Ending::Enter:
            Key(VK_RETURN);
            break;
        case Ending::Tab:
            Key(VK_TAB);
            break;
        case Ending::Down:
            Key(VK_DOWN);
            break;
        case Ending::ClickOtherRow: {
            RECT other = CellRect(3, 1);
            LPARAM at = MAKELPARAM(other.left + 4, (other.top + other.bottom) / 2);
            grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            grid->SendMessage(WM_LBUTTONUP, 0, at);
            Pump();
            break;
        }
        case Ending::Scroll:
            grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
            Pump();
            break;
        }
    }

    VRtti* thing = nullptr;
};

// The test programs share one desktop: when another program's window took the foreground while
// the box was up, the box handed the activation to that program, and no focus of this window
// is left to check.
bool ForegroundElsewhere() {
    DWORD owner = 0;
    HWND foreground = GetForegroundWindow();
    return foreground && GetWindowThreadProcessId(foreground, &owner) && owner != GetCurrentProcessId();
}

} // namespace

TEST_P(Refusal, TheEditorStaysOverItsCellTheBoxSaysWhyAndEscapeBringsTheOldValueBack) {
    const RefusalCase& c = GetParam();
    const std::string shown = "Distance: " + Formatted(3.25);
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type(c.typed);
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    const std::string reason = c.outOfRange ? "\"" + std::string(c.typed) + "\" is out of range."
                                            : "\"" + std::string(c.typed) +
                                                  "\" cannot be read. Type the value as the cell shows it, "
                                                  "for example \"" +
                                                  Formatted(3.25) + "\".";
    testkit::BoxQuery query{"", "Distance: " + reason};
    if (c.ending == Ending::ClickOtherRow && c.outOfRange) query.screenshot = "bookedit_refused_value";
    testkit::BoxAnswerer box(query, IDOK);
    End(c.ending);
    ASSERT_TRUE(box.Found()) << "one box says why";
    EXPECT_EQ(box.Seen().text,
              "Distance: " + reason + "\n\nCorrect it, or press Escape to keep the old value.");

    HWND editor = grid->GetEditorWindow();
    ASSERT_NE(editor, nullptr) << "the typed text is not lost";
    EXPECT_EQ(testkit::WindowText(editor), c.typed);
    if (ForegroundElsewhere()) GTEST_SKIP() << "another program took the foreground";
    EXPECT_EQ(GetFocus(), editor) << "ready for the correction";
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    EXPECT_EQ(grid->SendMessage(TKM_GETSELECTEDROW), 0) << "the selection came back to the editor's row";
    EXPECT_EQ(grid->SendMessage(TKM_GETCARET), 0);
    EXPECT_EQ(grid->SendMessage(TKM_GETTOPROW), 0) << "nothing scrolled under the editor";
    RECT place = {};
    GetWindowRect(editor, &place);
    MapWindowPoints(nullptr, grid->GetHandle(), reinterpret_cast<POINT*>(&place), 2);
    RECT cell = CellRect(0, 1);
    EXPECT_EQ(place.top, cell.top) << "over its own cell";
    EXPECT_EQ(place.right, cell.right);
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);

    Key(VK_ESCAPE);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    if (ForegroundElsewhere()) GTEST_SKIP() << "another program took the foreground";
    EXPECT_EQ(GetFocus(), grid->GetHandle());
    EXPECT_EQ(Text(0, 1), shown);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Escape also drops a text that would have been taken, and on a closed editor does nothing.
TEST_F(GridTest, EscapeDropsAValidTextToo) {
    VRtti* thing = NewThing(3.25, "Base");
    AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 1");
    for (int column : {1, 2}) {
        const std::string before = Text(0, column);
        ASSERT_TRUE(grid->SetCurrentCell(0, column));
        Type("42");
        ASSERT_NE(grid->GetEditorWindow(), nullptr);
        Key(VK_ESCAPE);
        EXPECT_EQ(grid->GetEditorWindow(), nullptr) << column;
        EXPECT_EQ(Text(0, column), before) << column;
        Key(VK_ESCAPE);
        EXPECT_EQ(Text(0, column), before) << column;
    }
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(Name(thing), "Base");
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

// A grid that keeps a row as it is: its cells open no editor, take no paste or drop and
// cannot be cut; the rows beside it still can.
class KeptRowGrid : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        thing = NewThing(3.25, "Base");
        other = NewThing(8.5, "Other");
        kept = AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "Kept");
        free = AddRow(0, other, {Cell(tpDistance, 1), Cell(tpName, 2)}, "Free");
        grid->keptRow = grid->GetRowBinding(kept);
    }
    VRtti* thing = nullptr;
    VRtti* other = nullptr;
    int kept = 0, free = 0;
};

TEST_F(KeptRowGrid, TakesNoEditPasteOrCut) {
    struct Case {
        const char* what;
        int row;
        bool changes;
    } cases[] = {{"the kept row", 0, false}, {"the row beside it", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int column : {1, 2}) {
            ASSERT_TRUE(grid->SetCurrentCell(c.row, column));
            Key(VK_RETURN);
            EXPECT_EQ(grid->GetEditorWindow() != nullptr, c.changes) << column;
            if (grid->GetEditorWindow()) Key(VK_ESCAPE);
            Char('7');
            EXPECT_EQ(grid->GetEditorWindow() != nullptr, c.changes) << column;
            if (grid->GetEditorWindow()) Key(VK_ESCAPE);
            EXPECT_EQ(grid->CanCut(), c.changes) << column;
        }
        // The other row's value on the clipboard, pasted here.
        ASSERT_TRUE(grid->SetCurrentCell(c.row == 0 ? 1 : 0, 1));
        ASSERT_EQ(grid->Copy(), 1);
        ASSERT_TRUE(grid->SetCurrentCell(c.row, 1));
        EXPECT_EQ(grid->CanPaste(), c.changes);
        EXPECT_EQ(grid->Paste(), c.changes ? 1 : 0);
        EXPECT_EQ(grid->Cut(), c.changes ? 1 : 0);
    }
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(Name(thing), "Base");
}
