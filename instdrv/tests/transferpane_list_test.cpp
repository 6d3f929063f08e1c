// The transfer pane's list under Xvfb: the file filter, the columns and their order, the tool
// bar and its hints, the places of the controls, the refresh's notice, the comparison of equal
// keys and a device without a listing.
#include "transferpane.h"

#include "importexporter.h"

#include "../resource.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "transferpane_fixture.h"
#include "tree_nodes.h"
#include "testkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// One row of the table: the patterns, separated by semicolons, the node's name, and the verdict
// expected for a file of that name. A folder has no column of its own because it must pass in each
// row.
struct FilterCase {
    const wchar_t* filter;
    const wchar_t* name;
    bool passes;
};

class PaneFilter : public ::testing::TestWithParam<FilterCase> {};

// Tries the same name as a file and as a folder. The file must follow the row and the folder must
// pass regardless: with *.TXT the file README is refused while a folder README still gets through,
// so a filter cannot hide the way into a folder.
TEST_P(PaneFilter, MatchesWholeNames) {
    TestOwner owner;
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    pane.SetFilter(GetParam().filter);
    TreeFile* file = new TreeFile(GetParam().name, 0, 0);
    // Holds the node across the call; the Release below gives this reference back.
    file->AddRef();
    EXPECT_EQ(pane.PassesFilter(file), GetParam().passes);
    file->Release();
    TreeNode* folder = new TreeNode(GetParam().name, false);
    folder->AddRef();
    EXPECT_TRUE(pane.PassesFilter(folder));
    folder->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PaneFilter,
    ::testing::Values(FilterCase{L"*.ABC;*.XYZ", L"JOB1.ABC", true},
                      FilterCase{L"*.ABC;*.XYZ", L"a.xyz", true},
                      FilterCase{L"*.ABC;*.XYZ", L"JOB1.ABCD", false}, FilterCase{L"*.*", L"README", true},
                      FilterCase{L"*.TXT", L"README", false}, FilterCase{L"*.txt", L"NOTES.TXT", true},
                      FilterCase{L"*.TXT", L"A.TXT.TXT", true}, FilterCase{L"?.B", L"A.B", true},
                      FilterCase{L"?.B", L"AB.B", false}, FilterCase{L"*", L"anything.x", true}));

// Adds a folder whose name sorts last and a file with known attributes and size, then reads back
// the rows, their columns and the Look-in box. The third row, a.raw, comes with the fixture's
// tree.
TEST_F(PaneWindow, ListShowsColumnsAndTheDefaultOrder) {
    TreeNode* data = tree.jobs;
    data->Add(new TreeNode(L"zeta", false));
    data->AddChild(new TreeFile(L"alpha", 0x21, 42));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    // The view message is known only to version 6 of the common controls; the style bits set next
    // select the report view for older ones.
    SendMessageA(pane.List().GetHandle(), LVM_SETVIEW, LV_VIEW_DETAILS, 0);
    // The view types are values of a two-bit field, not separate flags, so the field is cleared
    // first. LVS_LIST is 3 and LVS_REPORT is 1: OR-ing 1 into 3 would leave the list view in
    // place.
    SetWindowLongA(pane.List().GetHandle(), GWL_STYLE,
                   (GetWindowLongA(pane.List().GetHandle(), GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    // Folders come before files and names order each group, so zeta stands ahead of a.raw and
    // alpha.
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"zeta", "a.raw", "alpha"}));
    EXPECT_EQ(testkit::WindowText(GetDlgItem(pane.GetHandle(), IDC_PANE_PATH)), "path:Jobs");
    TListWindow& list = pane.List();
    // Row 0 is the folder zeta: it shows D as its attribute and leaves size, type and time empty.
    EXPECT_EQ(list.GetItemText(0, 4), "D");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_EQ(list.GetItemText(0, 2), "");
    EXPECT_EQ(list.GetItemText(0, 3), "");
    // Row 2 is alpha, made with attributes 0x21: 0x01 is read-only and gives R, 0x20 is archive
    // and gives A.
    EXPECT_EQ(list.GetItemText(2, 4), "RA");
    EXPECT_EQ(list.GetItemText(2, 1), "42");
    EXPECT_EQ(list.GetItemText(2, 2), "RAW");
    // The Look-in box: the root, its folders, the levels on the path with their folders.
    HWND lookIn = GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN);
    std::vector<std::string> entries;
    for (int i = 0; i < int(SendMessageA(lookIn, CB_GETCOUNT, 0, 0)); ++i) {
        // CB_GETLBTEXT is given no buffer size, so this array has to be long enough for the
        // longest entry including its indent.
        char text[300] = "";
        SendMessageA(lookIn, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        entries.push_back(text);
    }
    // Each level is indented by four spaces: Devices by 0, HXW3A by 4, Jobs by 8 and zeta by 12.
    // BAD drops back to 4 because it is a sibling of HXW3A. The files of Jobs do not appear, only
    // its folder.
    EXPECT_EQ(entries, std::vector<std::string>(
                           {"Devices", "    HXW3A", "        Jobs", "            zeta", "    BAD"}));
    // Index 2 is Jobs, the folder the pane stands in, not the deepest entry.
    EXPECT_EQ(SendMessageA(lookIn, CB_GETCURSEL, 0, 0), 2);
    // The tool bar stands on its placeholder with its eight gadgets.
    HWND toolbar = pane.Toolbar().GetHandle();
    ASSERT_TRUE(IsWindowVisible(toolbar));
    EXPECT_EQ(GetParent(toolbar), pane.GetHandle());
    EXPECT_EQ(pane.Toolbar().Gadgets().size(), 8u);
    RECT bar = {};
    GetWindowRect(toolbar, &bar);
    EXPECT_EQ(bar.bottom - bar.top, 22); // the owner's arrow height
    // Hints for the five buttons; 4710 and 4711 have none.
    HWND tips = pane.Toolbar().GetTooltip();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 5);
    const struct {
        UINT id;
        const char* hint;
    } hints[] = {{CM_PANE_PARENT, "Display the parent directory"},
                 {CM_PANE_MAKEDIR, "Make a new directory"},
                 {CM_PANE_VIEW_LIST, "Display the directory as a list"},
                 {CM_PANE_VIEW_DETAILS, "Display the directory details"},
                 {CM_PANE_DELETE, "Delete the file"}};
    for (const auto& hint : hints) {
        // Starts empty for each hint, so a tool the control does not know shows up as a mismatch
        // and not as the text of the round before.
        char text[100] = "";
        TOOLINFOA tool = {};
        // This size ends the structure at lpszText, the last field used here, and is accepted by
        // older common controls as well.
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        // A tool is found by its window and id together, so both must be filled in before asking
        // for the text.
        tool.hwnd = toolbar;
        tool.uId = hint.id;
        tool.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, LPARAM(&tool));
        EXPECT_STREQ(text, hint.hint);
    }
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_filled");
}
// Both added files have size 5 and differ in name and time, 16 against 10. Name order and time
// order can thus be told apart from each other and from their reversals.
TEST_F(PaneWindow, ColumnClicksOrderTheList) {
    tree.jobs->Add(new TreeNode(L"zeta", false));
    tree.jobs->AddChild(new TreeFile(L"alpha", 0, 5, 0, 16));
    tree.jobs->AddChild(new TreeFile(L"beta", 0, 5, 0, 10));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"zeta", "a.raw", "alpha", "beta"}));
    ClickColumn(pane, 0); // the chosen column again: everything reversed, files first
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"beta", "alpha", "a.raw", "zeta"}));
    ClickColumn(pane, 3); // Modified: the newest first (a.raw has no time of its own: the 1st)
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"zeta", "alpha", "beta", "a.raw"}));
    // Column 0 was left reversed, with files first, yet the newly chosen column starts with the
    // folder on top and direction true. A reversal is not carried over to another column; a second
    // click on the same one makes it.
    EXPECT_TRUE(pane.Comparator().direction);
    ClickColumn(pane, 3);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "beta", "alpha", "zeta"}));
    // The column and direction stay for the next filling.
    pane.Refresh();
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "beta", "alpha", "zeta"}));
    EXPECT_EQ(pane.Comparator().column, 3);
}
TEST_F(PaneWindow, ResizingPlacesEveryControl) {
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L""), S_OK);
    Open(pane);
    // The labels are measured before the resize because the expected places are built from their
    // sizes, which the new layout must leave unchanged.
    RECT pathLabel = {}, lookInLabel = {};
    GetWindowRect(GetDlgItem(pane.GetHandle(), IDC_PANE_PATH_LABEL), &pathLabel);
    GetWindowRect(GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN_LABEL), &lookInLabel);
    const int L1W = pathLabel.right - pathLabel.left, L1H = pathLabel.bottom - pathLabel.top;
    const int L2W = lookInLabel.right - lookInLabel.left, L2H = lookInLabel.bottom - lookInLabel.top;
    SetWindowPos(pane.GetHandle(), nullptr, 0, 0, 300, 350, SWP_NOZORDER | SWP_NOMOVE);
    RECT client = {};
    // The 300 by 350 given above is the outer size. The layout works in the client area, whose
    // left and top are 0, so right and bottom serve as width and height.
    GetClientRect(pane.GetHandle(), &client);
    // AH is the tool bar's height, G the gap, LO how far a label sits below its row's top, and CH
    // the height of a box row. The path row starts at 22 + 4 = 26 and its label at 29. The list
    // starts at 22 + 8 + 21 = 51 and is H - 76 high, so it ends at H - 25, one gap above the
    // Look-in row at H - 21.
    const int W = client.right, H = client.bottom, AH = 22, G = 4, LO = 3, CH = 21;
    const struct {
        HWND control;
        RECT expected; // left, top, width, height
    } table[] = {
        {pane.Toolbar().GetHandle(), {0, 0, W, AH}},
        {GetDlgItem(pane.GetHandle(), IDC_PANE_PATH_LABEL), {0, AH + G + LO, L1W, L1H}},
        {GetDlgItem(pane.GetHandle(), IDC_PANE_PATH), {L1W + G, AH + G, W - L1W - G, CH}},
        {pane.List().GetHandle(), {0, AH + 2 * G + CH, W, H - AH - 3 * G - 2 * CH}},
        {GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN_LABEL), {0, H - LO - L2H, L2W, L2H}},
    };
    for (const auto& row : table) {
        RECT area = {};
        GetWindowRect(row.control, &area);
        // Turns screen coordinates into the pane's client coordinates; the rectangle is passed as
        // two points, its top left and bottom right corners.
        MapWindowPoints(nullptr, pane.GetHandle(), reinterpret_cast<POINT*>(&area), 2);
        EXPECT_EQ(area.left, row.expected.left);
        EXPECT_EQ(area.top, row.expected.top);
        EXPECT_EQ(area.right - area.left, row.expected.right);
        EXPECT_EQ(area.bottom - area.top, row.expected.bottom);
    }
    // The Look-in box: its place and width (a drop-down list keeps its own edit height).
    RECT box = {};
    GetWindowRect(GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN), &box);
    MapWindowPoints(nullptr, pane.GetHandle(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, L2W + G);
    EXPECT_EQ(box.top, H - CH);
    EXPECT_EQ(box.right - box.left, W - L2W - G);
}
// A folder that looks, while it is touched, for the "Loading Directory" window of the refresh.
class WatchedFolder : public TreeNode {
public:
    WatchedFolder() : TreeNode(L"Watched", false) {}
    // Runs in the middle of the pane's refresh, the one moment at which the notice can be seen:
    // once Refresh has returned, the window is gone. The base class still does the touching, so
    // the refresh goes on as with a plain folder.
    HRESULT STDMETHODCALLTYPE Touch() override {
        HWND loading = testkit::WaitForTopWindow("Loading Directory", 0);
        if (loading) {
            label = testkit::WindowText(GetDlgItem(loading, IDC_LOADING_LABEL));
            testkit::DispatchPending();
            testkit::SaveScreenshot(loading, "instdrv_loading_directory");
        }
        return TreeNode::Touch();
    }
    // Written only when the notice was found. A touch without it leaves the last text alone, and
    // if it is never found the string stays empty and the test fails.
    std::string label;
};

TEST_F(PaneWindow, RefreshShowsLoadingDirectoryWhileItReads) {
    WatchedFolder* watched = new WatchedFolder;
    tree.root->Add(watched);
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\Watched"), S_OK);
    Open(pane);
    EXPECT_EQ(pane.Refresh(), S_OK);
    EXPECT_EQ(watched->label, "Loading the Current Directory for path:Watched");
    EXPECT_EQ(testkit::WaitForTopWindow("Loading Directory", 0), nullptr); // gone afterwards
}
TEST(ListCompareOrder, EqualKeysLeaveTheOrderToTheList) {
    TreeFile* a = new TreeFile(L"a", 0x20, 7, 0, 3);
    TreeFile* b = new TreeFile(L"b", 0x20, 7, 0, 3);
    a->AddRef();
    b->AddRef();
    ListCompare compare;
    // Both files agree in size, time and attributes, so each of these columns must give 0 with no
    // fallback to the name.
    for (int column : {1, 3, 4}) {
        compare.column = column;
        // The parameters carry ISystemInfo pointers, so the cast has to come first: converting the
        // TreeFile pointer directly could give another address if that interface is not its first
        // base.
        EXPECT_EQ(
            compare.Compare(LPARAM(static_cast<ISystemInfo*>(a)), LPARAM(static_cast<ISystemInfo*>(b)), 0), 0)
            << column;
    }
    // The names do differ, which shows that the zeros above come from equal keys and not from a
    // comparison that ignores its items.
    compare.column = 0;
    EXPECT_LT(compare.Compare(LPARAM(static_cast<ISystemInfo*>(a)), LPARAM(static_cast<ISystemInfo*>(b)), 0),
              0);
    a->Release();
    b->Release();
}
TEST_F(PaneWindow, NoListingShowsItsPlaceholderAlone) {
    TreeNode* card = tree.root->Add(new TreeNode(L"CARD", true, CAP_NOLISTING));
    // This child makes sure that the capability, and not an empty folder, is the reason for the
    // missing listing: its name must not show up before or after connecting.
    card->Add(new TreeNode(L"hidden", false));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\CARD"), S_OK);
    Open(pane);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
    EXPECT_EQ(pane.Connect(), S_OK);
    EXPECT_TRUE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"No directory available"}));
    // The placeholder row has no node behind it, which its item data of 0 tells.
    EXPECT_EQ(pane.List().GetItemData(0), 0);
}

} // namespace
} // namespace instdrv_test
