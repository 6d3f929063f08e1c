// The tree-grid control as a window: the kit's window procedure behind the object, the
// default font, texts read whole, right-button presses, selection, and the kit's
// notifications reaching the tree object before its parent, in a window and in a dialog.
#include "treehost.h"

#include "framework/sfttree_strings.h"
#include "winlib/dialog.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include "sfttree_tests_ids.h"

namespace {

const int kTreeId = 101;

// A tree that takes some of its own notifications and records them.
class ListeningTree : public SSftTree {
public:
    using SSftTree::SSftTree;
    bool Find(TEventInfo& event) override;

    // Codes in order of arrival, appended by both notification handlers and not cleared by any
    // test, so the comparisons also catch a repeated or misordered code.
    std::vector<int> taken;
    std::vector<UINT> releases;

private:
    void CellClicked() { taken.push_back(TKN_LCLICK_CELL); }
    // Receives the code from the dispatcher, while CellClicked is given none and has to name its
    // own.
    void Activated(UINT code) { taken.push_back(int(code)); }
    void EvRButtonUp(UINT, const TPoint&) { releases.push_back(WM_RBUTTONUP); }
    static const TResponse Responses[];
};

const TResponse ListeningTree::Responses[] = {
    OnTreeNotify<&ListeningTree::CellClicked>(TKN_LCLICK_CELL),
    OnTreeNotifyWithCode<&ListeningTree::Activated>(TKN_ACTIVATE),
    On<WM_RBUTTONUP, &ListeningTree::EvRButtonUp>(),
};

// The tree's own table is searched first and the base class second, so an entry in Responses wins
// over one in SSftTree, and whatever is not listed still gets the base class's handling.
bool ListeningTree::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SSftTree::Find(event);
}

// SetUp creates only the host. Each test calls Make itself, because the selection mode is a style
// chosen per test.
class TreeWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Create()); }
    void Make(DWORD extraStyle = 0) {
        tree = new ListeningTree(&host, kTreeId, 4, 4, 640, 400);
        // The extra style has to be in Attr before Create, which makes the window from it.
        tree->Attr.Style |= extraStyle;
        ASSERT_TRUE(tree->Create());
        DefineColumns(*tree, {{120, "Point", TKA_LEFT, TKA_LEFT}, {120, "Code", TKA_LEFT, TKA_LEFT}});
        // Leaves row 0 at level 0 and rows 1 to 5 at level 1, with texts P0 and C0 through P5 and
        // C5. The tests count on these six rows and two columns.
        for (int row = 0; row < 6; ++row)
            AddRow(*tree, row == 0 ? 0 : 1, {"P" + std::to_string(row), "C" + std::to_string(row)});
        // Forgets whatever the set-up may have sent, so that a test sees only the notifications of
        // its own actions.
        host.notifications.clear();
    }
    // Sends the message straight to the tree, aimed at the middle of the row's cell in column 1.
    // SendMessage returns once it is handled, so results can be checked at once without a message
    // loop.
    void Press(UINT message, int row, UINT keys) {
        TPoint point = CellPoint(*tree, row, 1);
        tree->SendMessage(message, keys, MAKELPARAM(point.x, point.y));
    }

    TreeHost host;
    ListeningTree* tree = nullptr; // the host's child
};

TEST_F(TreeWindow, IsTheKitsControlWithTheDefaultFont) {
    Make();
    EXPECT_EQ(testkit::ClassName(tree->GetHandle()), TREEKIT_CLASS_NAME);
    // Unhandled messages reach the kit's procedure: its answers come back through the object.
    EXPECT_EQ(TWindow::FromHandle(tree->GetHandle()), tree);
    EXPECT_EQ(tree->GetRowCount(), 6);
    // An exact comparison: a further flag, such as one claiming the Tab key, would fail it.
    EXPECT_EQ(tree->SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));

    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(tree->GetDefaultFont(), sizeof font, &font));
    HDC screen = GetDC(nullptr);
    // The size is 9 points, negative because GDI then takes it as character height instead of cell
    // height. At 96 dots per inch this gives -12, and the width below gives -5 after rounding
    // 5.33.
    EXPECT_EQ(font.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    EXPECT_EQ(font.lfWidth, -MulDiv(4, GetDeviceCaps(screen, LOGPIXELSX), 72));
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);

    // Set-up handed it to the kit and added the grid lines.
    EXPECT_EQ(reinterpret_cast<HFONT>(tree->SendMessage(WM_GETFONT)), tree->GetDefaultFont());
    EXPECT_TRUE(tree->GetStyle() & TKS_GRIDLINES);
    EXPECT_TRUE(tree->SendMessage(TKM_GETSTYLEFLAGS) & TKS_GRIDLINES);
}

TEST_F(TreeWindow, ReadsTextsWhole) {
    Make();
    std::string longest(TREEKIT_TEXT_MAX, 'x');
    // Six characters replace six, so the text keeps its full length, while the distinct beginning
    // reveals a text that lost its start.
    longest.replace(0, 6, "Start:");
    int row = AddRow(*tree, 0, {"P", longest});
    EXPECT_EQ(tree->GetCellText(row, 1), longest);
    EXPECT_EQ(tree->GetCellText(2, 0), "P2");
    EXPECT_EQ(tree->GetHeading(1), "Code");
    // Row 99 and column 7 do not exist, and each such query must answer with an empty string.
    EXPECT_EQ(tree->GetCellText(99, 0), "");
    EXPECT_EQ(tree->GetCellText(2, 7), "");
    EXPECT_EQ(tree->GetHeading(7), "");
}

struct RightPress {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool multiple;
    std::vector<int> selectedBefore;
    int row;
    UINT keys;
    // In ascending order, as SelectedRows collects them.
    std::vector<int> selectedAfter;
    bool kitSawIt; // the kit made the row its caret and told the parent
};

class RightButton : public TreeWindow, public ::testing::WithParamInterface<RightPress> {};

TEST_P(RightButton, KeepsASelectionForTheContextMenuAndTellsTheParent) {
    const RightPress& press = GetParam();
    Make(press.multiple ? TKS_MULTISELECT : 0);
    // Parks the caret on row 0, which no case presses, so a caret found on the pressed row shows
    // that the kit handled the press.
    tree->SendMessage(TKM_SETCARET, 0);
    ASSERT_EQ(tree->SetSelection(press.selectedBefore.data(), int(press.selectedBefore.size()), true),
              int(press.selectedBefore.size()));

    Press(WM_RBUTTONDOWN, press.row, press.keys);

    EXPECT_EQ(SelectedRows(*tree), press.selectedAfter);
    EXPECT_EQ(tree->SendMessage(TKM_GETCARET), press.kitSawIt ? press.row : 0);
    // Searches for the code instead of comparing the whole list, since a press may also report a
    // changed selection.
    bool clickNotified = std::find(host.notifications.begin(), host.notifications.end(), TKN_RCLICK_CELL) !=
                         host.notifications.end();
    EXPECT_EQ(clickNotified, press.kitSawIt);
    // The parent hears of the press exactly once in every case, whether or not the kit did. The
    // point stays in the tree's client coordinates and is not shifted by the tree's position in
    // the host.
    ASSERT_EQ(host.rightPresses.size(), 1u);
    EXPECT_EQ(host.rightPresses[0], CellPoint(*tree, press.row, 1));
}

// A press on a row of a multiple selection leaves the set alone: {1, 3} survives a press on 3. A
// press on the unselected row 2 replaces it with {2}. The last case differs from the first in its
// single-selection mode: there the kit gets the press even though row 4 is already selected.
INSTANTIATE_TEST_SUITE_P(
    Presses, RightButton,
    ::testing::Values(
        RightPress{"OnOneOfSeveralSelected", true, {1, 3}, 3, MK_RBUTTON, {1, 3}, false},
        RightPress{"WithShiftOnASelectedRow", true, {1, 3}, 1, MK_RBUTTON | MK_SHIFT, {1, 3}, false},
        // Ctrl would toggle the row into the selection: the kit does not see it.
        RightPress{"WithCtrlOnAnUnselectedRow", true, {1, 3}, 2, MK_RBUTTON | MK_CONTROL, {2}, true},
        RightPress{"InASingleSelectionTree", false, {1}, 4, MK_RBUTTON, {4}, true},
        RightPress{"OnTheSelectedRowOfASingleSelectionTree", false, {4}, 4, MK_RBUTTON, {4}, true}),
    [](const ::testing::TestParamInfo<RightPress>& info) { return std::string(info.param.name); });

TEST_F(TreeWindow, SendsARightButtonRelease) {
    Make();
    tree->SendRButtonUp();
    EXPECT_EQ(tree->releases, std::vector<UINT>{WM_RBUTTONUP});
}

TEST_F(TreeWindow, SelectsRowsAndCountsWhatTheKitDid) {
    Make(TKS_MULTISELECT);
    // Row 99 does not exist: it is skipped and left out of the count, giving 3 for four entries.
    const int rows[] = {0, 2, 99, 5};
    EXPECT_EQ(tree->SetSelection(rows, 4, true), 3);
    EXPECT_EQ(SelectedRows(*tree), (std::vector<int>{0, 2, 5}));
    // A count of 1 uses only the first entry, so row 0 alone is deselected.
    EXPECT_EQ(tree->SetSelection(rows, 1, false), 1);
    EXPECT_EQ(SelectedRows(*tree), (std::vector<int>{2, 5}));
    // A null array with count -1 stands for all rows, both for selecting and for deselecting.
    EXPECT_EQ(tree->SetSelection(nullptr, -1, true), 6);
    EXPECT_EQ(SelectedRows(*tree).size(), 6u);
    EXPECT_EQ(tree->SetSelection(nullptr, -1, false), 6);
    EXPECT_TRUE(SelectedRows(*tree).empty());
}

TEST_F(TreeWindow, GivesItsNotificationsToTheTreeObjectFirst) {
    Make();
    Press(WM_LBUTTONDOWN, 2, MK_LBUTTON);
    Press(WM_LBUTTONUP, 2, 0);
    // The tree took the click; the selection change it does not take goes to the parent.
    EXPECT_EQ(tree->taken, std::vector<int>{TKN_LCLICK_CELL});
    EXPECT_EQ(host.notifications, std::vector<int>{TKN_SELCHANGE});

    host.notifications.clear();
    Press(WM_LBUTTONDBLCLK, 2, MK_LBUTTON);
    // The first click is still in the list, so the double click added only the activation. The
    // parent gets the double-click code but not the activation the tree took.
    EXPECT_EQ(tree->taken, (std::vector<int>{TKN_LCLICK_CELL, TKN_ACTIVATE}));
    EXPECT_EQ(host.notifications, std::vector<int>{TKN_LDBLCLK_CELL});
}

TEST_F(TreeWindow, RoutesNotificationsOfEveryTreeOfAParent) {
    Make();
    // Placed below the first tree, which ends at y 404, and given its own id under the same
    // parent.
    auto* second = new ListeningTree(&host, kTreeId + 1, 4, 420, 300, 40);
    ASSERT_TRUE(second->Create());
    DefineColumns(*second, {{100, "", TKA_LEFT, TKA_LEFT}});
    AddRow(*second, 0, {"Only"});
    host.notifications.clear();

    TPoint point = CellPoint(*second, 0, 0);
    second->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(second->taken, std::vector<int>{TKN_LCLICK_CELL});
    EXPECT_TRUE(tree->taken.empty());
    EXPECT_EQ(host.notifications, std::vector<int>{TKN_SELCHANGE});
}

// A dialog whose template holds the tree.
class TreeDialog : public TDialog {
public:
    // No position is given: the object is made before the dialog's window and attaches by id to
    // the control that the template creates.
    TreeDialog() : TDialog(nullptr, IDD_TREEDIALOG) { tree = new ListeningTree(this, IDC_DIALOGTREE); }
    bool Find(TEventInfo& event) override;

    ListeningTree* tree;
    int selectionChanges = 0;

private:
    void SelectionChanged() { ++selectionChanges; }
    static const TResponse Responses[];
};

// Matches both the control's id and the code. It is reached because ListeningTree leaves selection
// changes to its parent.
const TResponse TreeDialog::Responses[] = {
    OnChildNotify<&TreeDialog::SelectionChanged>(IDC_DIALOGTREE, TKN_SELCHANGE),
};

bool TreeDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TDialog::Find(event);
}

TEST(TreeInADialog, IsBoundToTheTemplatesControl) {
    TreeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ListeningTree& tree = *dialog.tree;
    EXPECT_EQ(tree.GetHandle(), GetDlgItem(dialog.GetHandle(), IDC_DIALOGTREE));
    // The font and grid lines must also be set up when the template, not the object, created the
    // control.
    EXPECT_EQ(reinterpret_cast<HFONT>(tree.SendMessage(WM_GETFONT)), tree.GetDefaultFont());
    EXPECT_TRUE(tree.GetStyle() & TKS_GRIDLINES);

    DefineColumns(tree, {{100, "Point", TKA_LEFT, TKA_LEFT}});
    AddRow(tree, 0, {"P1"});
    AddRow(tree, 0, {"P2"});
    TPoint point = CellPoint(tree, 1, 0);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(tree.taken, std::vector<int>{TKN_LCLICK_CELL});
    EXPECT_EQ(dialog.selectionChanges, 1);
    dialog.Destroy();
}

} // namespace
