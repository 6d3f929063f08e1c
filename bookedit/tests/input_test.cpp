// The tree's mouse and character input and the kit's editor notifications: a click makes a
// cell current and a click on the current cell edits it, "*", "+" and "-" expand and collapse,
// a scroll while an editor is open commits and closes it; and what the grid sets up when it is
// made (editing font, kit colours) and takes down when it goes (its hooks).
#include "gridfixture.h"

#include "testkit.h"
#include "winlib/dialog.h"

using namespace gridtest;

namespace {

// The four rows form two stations with one child row under each. All of them show the same thing,
// so an edit in one row changes what the others are bound to.
class Input : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        thing = NewThing(3.25, "Base");
        AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN 1"); // 0
        AddRow(1, thing, {Cell(tpName, 1)}, "P1");                         // 1
        AddRow(0, thing, {Cell(tpName, 1)}, "STN 2");                      // 2
        AddRow(1, thing, {Cell(tpName, 1)}, "P2");                         // 3
    }
    // Sends a press and a release at a point 4 pixels in from the cell's left edge and halfway
    // down it, then runs whatever the click posted.
    void Click(int row, int column) {
        RECT cell = {};
        // TKM_GETCELLRECT reads the column from the left field and then overwrites the rectangle
        // with the answer.
        cell.left = column;
        ASSERT_TRUE(grid->SendMessage(TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)));
        LPARAM at = MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2);
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid->SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }

    VRtti* thing = nullptr;
};

} // namespace

// The first click must not open an editor. The second one does, and it shows the name, the
// property bound to column 1 of row 1.
TEST_F(Input, AClickMakesACellCurrentAndAClickOnTheCurrentCellEditsIt) {
    Click(1, 1);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    Click(1, 1);
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(testkit::WindowText(grid->GetEditorWindow()), "Base");
}

TEST_F(Input, StarPlusAndMinusExpandAndCollapse) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Char('-');
    EXPECT_FALSE(grid->IsShown(1));
    Char('+');
    EXPECT_TRUE(grid->IsShown(1));
    grid->Collapse(0);
    grid->Collapse(2);
    // The current cell is in row 0, yet row 3 under the other station must show again as well, so
    // "*" works on the whole tree and not just the current branch.
    Char('*');
    EXPECT_TRUE(grid->IsShown(1));
    EXPECT_TRUE(grid->IsShown(3));
    // The three characters were taken as commands; ordinary text such as the "7" in the scroll
    // test opens an editor.
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
}

TEST_F(Input, WithoutACurrentCellAKeyStartsAtTheTopRow) {
    ASSERT_EQ(grid->GetCurrentRow(), -1);
    Key(VK_RIGHT);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
}

TEST_F(Input, AScrollWithAnOpenEditorCommitsAndClosesIt) {
    Show();
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    // The typed character replaces the old 3.25 instead of being added to it, so the committed
    // distance is 7.
    Type("7");
    ASSERT_NE(grid->GetEditorWindow(), nullptr);
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Pump();
    EXPECT_EQ(grid->GetEditorWindow(), nullptr);
    EXPECT_EQ(Distance(thing), 7.0);
    EXPECT_EQ(grid->undo_->CanUndo(), 1);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 1);
}

TEST_F(Input, TheEditingFontAndTheKitColours) {
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(grid->GetEditingFont(), sizeof font, &font));
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 dots per
    // inch 9 points give 9 * 96 / 72 = 12, so -12.
    int expected = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(font.lfHeight, expected);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    TreeKitColors colours = {};
    grid->SendMessage(TKM_GETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    EXPECT_EQ(colours.background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(colours.text, GetSysColor(COLOR_WINDOWTEXT));
}

// The rows are cleared and the grid destroyed before the property and the three hook chains are
// set off. A hook the grid left behind would then be called for a destroyed object. The thing
// itself lives until TearDown, so its distance can still be read.
TEST_F(Input, AGoneGridHearsNoMoreNotices) {
    grid->ClearRows();
    host.reset();
    double value = 5.5;
    EXPECT_TRUE(SvrSetPropValue(thing, kThingClass, tpDistance, &value));
    SvrCallHookChain(hmUnitSettingsChanged, nullptr);
    SvrCallHookChain(hmTransformChanged, nullptr);
    SvrCallHookChain(hmSelect, nullptr);
    EXPECT_EQ(Distance(thing), 5.5);
}

TEST(GridInADialog, UsesAnEightPointEditingFont) {
    TDialog dialog(nullptr, 400);
    // Made before the dialog, so that creating the dialog ties the grid to the template's control
    // 401.
    auto* grid = new TestGrid(&dialog, 401);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(grid->GetHandle(), GetDlgItem(dialog.GetHandle(), 401));
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(grid->GetEditingFont(), sizeof font, &font));
    HDC screen = GetDC(nullptr);
    // MulDiv rounds to the nearest whole number: at 96 dots per inch 8 * 96 / 72 is 10.67, which
    // gives -11.
    const int eightPoints = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(font.lfHeight, eightPoints) << "the size of the dialog font beside it";
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    // With this answer the dialog manager leaves keys such as Tab, Enter and the arrows to the
    // grid.
    EXPECT_EQ(SendMessageA(grid->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    dialog.Destroy();
}
