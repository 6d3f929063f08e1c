// The transfer pane's commands over small node trees and a test owner: copying between two
// panes, the view commands, a new folder, deleting, label edits and entering a folder.
#include "transferpane.h"

#include "importexporter.h"

#include "../resource.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "fake_nodes.h"
#include "tree_nodes.h"
#include "serialio/llc.h"
#include "testkit.h"
#include "widetext.h"
#include "winlib/enabler.h"
#include "transferpane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The destination pane does the copying and takes the selected items from the source pane. The
// test walks through no selection, two selected items whose copies fail, and a target folder that
// accepts no copies.
TEST_F(PaneWindow, CopyFromReportsTheFirstFailureAndCopiesEveryItem) {
    TreeNode* target = tree.root->Add(new TreeNode(L"TARGET", false, CAP_COPYTO));
    // Makes each copy into this folder fail while the node still counts the attempts, so the
    // counter shows whether the loop went on after the first failure.
    target->copyAnswer = E_FAIL;
    tree.jobs->AddChild(new TreeFile(L"b.raw", 0, 1));
    ImportExporterInsert source(&owner, &owner, kPcPane);
    ImportExporterInsert destination(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(source.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    ASSERT_EQ(destination.SetRoot(tree.root, L"\\Devices\\TARGET"), S_OK);
    Open(source);
    Open(destination);
    // Nothing selected: nothing copied, no refill.
    const int touches = target->touches;
    EXPECT_EQ(destination.CopyFrom(source), S_OK);
    EXPECT_EQ(target->copies, 0);
    EXPECT_EQ(target->touches, touches);
    // Taken after the empty copy, so the difference below belongs to the real one alone.
    const int disables = owner.disableCalls;
    source.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    source.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The failure of a.raw does not keep b.raw from being tried, hence two copies. The destination
    // is refilled once for the whole operation, even though nothing arrived.
    EXPECT_EQ(destination.CopyFrom(source), E_FAIL);
    EXPECT_EQ(target->copies, 2);
    EXPECT_EQ(target->touches, touches + 1);
    // The operation's guard: the owner disabled and updated once.
    EXPECT_EQ(owner.disableCalls, disables + 1);
    // Compares the totals since the start, not the differences: each disabling of the owner so far
    // must have been matched by an update.
    EXPECT_EQ(owner.updateCalls, owner.disableCalls);
    // A folder without CAP_COPYTO takes nothing.
    tree.root->Add(new TreeNode(L"CLOSED", false, 0));
    ImportExporterInsert closed(&owner, &owner, kPcPane);
    ASSERT_EQ(closed.SetRoot(tree.root, L"\\Devices\\CLOSED"), S_OK);
    EXPECT_EQ(closed.CopyFrom(source), E_FAIL);
    EXPECT_EQ(target->copies, 2);
}

TEST_F(PaneWindow, ViewCommandsAndScreenshots) {
    tree.jobs->AddChild(new TreeFile(L"alpha", 0x21, 5, 0, 16));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    HWND list = pane.List().GetHandle();
    // The pane opens in the list view, which is why the table below begins with another view and
    // comes back to this one last.
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    // The list view sets its scroll bars itself.
    const LONG kept = ~LONG(LVS_TYPEMASK | WS_HSCROLL | WS_VSCROLL);
    const LONG others = GetWindowLongA(list, GWL_STYLE) & kept;
    const struct {
        UINT command;
        LONG view;
    } views[] = {{CM_PANE_VIEW_DETAILS, LVS_REPORT},
                 {CM_PANE_VIEW_LARGE, LVS_ICON},
                 {CM_PANE_VIEW_SMALL, LVS_SMALLICON},
                 {CM_PANE_VIEW_LIST, LVS_LIST}};
    for (const auto& view : views) {
        // A zero high word and a zero lParam make this look like a menu choice.
        SendMessageA(pane.GetHandle(), WM_COMMAND, view.command, 0);
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, view.view) << view.command;
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & kept, others);
    }
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_list");
    // The loop ended in the list view, which the first picture shows; the second one needs the
    // details again.
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_VIEW_DETAILS, 0);
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_details");
}

// With "New Folder" and "New Folder (2)" taken, the command must settle on number 3. Later all
// numbers up to 99 are used up, and it must give up quietly.
TEST_F(PaneWindow, MakeFolderTakesTheNextFreeNameAndOpensItsLabel) {
    tree.jobs->Add(new TreeNode(L"New Folder", false));
    tree.jobs->Add(new TreeNode(L"New Folder (2)", false));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    // Serves both as the old count and as the index of the new row, since that row is appended at
    // the end.
    const int before = pane.List().GetItemCount();
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_MAKEDIR, 0);
    ASSERT_EQ(pane.List().GetItemCount(), before + 1);
    EXPECT_EQ(pane.List().GetItemText(before, 0), "New Folder (3)"); // appended, not sorted
    // The search starts before the first row, so getting the new row back also means that no
    // earlier row is selected.
    EXPECT_EQ(pane.List().GetNextItem(-1, LVNI_SELECTED), before);
    HWND edit = HWND(SendMessageA(pane.List().GetHandle(), LVM_GETEDITCONTROL, 0, 0));
    EXPECT_NE(edit, nullptr);
    // Closes the open label edit before the refresh further down rebuilds the list.
    if (edit) SendMessageA(pane.List().GetHandle(), LVM_CANCELEDITLABEL, 0, 0);

    // Number 3 was made by the command itself, so 4 to 99 fill the remaining gap.
    for (int n = 4; n <= 99; ++n)
        tree.jobs->Add(new TreeNode(L"New Folder (" + std::to_wstring(n) + L")", false));
    pane.Refresh();
    const int all = pane.List().GetItemCount();
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_MAKEDIR, 0);
    // There is no number 100: the command adds no row, opens no label edit and shows no box.
    EXPECT_EQ(pane.List().GetItemCount(), all);
    EXPECT_EQ(HWND(SendMessageA(pane.List().GetHandle(), LVM_GETEDITCONTROL, 0, 0)), nullptr);
    EXPECT_EQ(testkit::FindBox(testkit::BoxQuery{}), nullptr);
}

// First deletes from a selection larger than one call may carry, then climbs two levels with the
// parent command, the second time from a connected device.
TEST_F(PaneWindow, DeleteHandsOnAtMost256AndParentDisconnectsFirst) {
    TreeNode* many = tree.hxw3a->Add(new TreeNode(L"Many", false, CAP_DELETE));
    for (int i = 0; i < 300; ++i)
        many->AddChild(new TreeFile(L"f" + std::to_wstring(1000 + i), 0, 1));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Many"), S_OK);
    Open(pane);
    ASSERT_EQ(pane.List().GetItemCount(), 300);
    // Index -1 applies the state to all rows at once.
    pane.List().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_DELETE, 0);
    // One call with 256 objects and no second one for the rest: 300 - 256 = 44 files stay in the
    // list.
    EXPECT_EQ(many->deletedCounts, std::vector<DWORD>({256}));
    EXPECT_EQ(pane.List().GetItemCount(), 44);

    EXPECT_TRUE(CommandEnabled(pane, CM_PANE_PARENT));
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_PARENT, 0);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    // At the device level (connected by a Connect) the command disconnects before it moves.
    EXPECT_EQ(pane.Connect(), S_OK);
    // Both counters are read after Connect, so that only the parent command's own disconnects are
    // counted.
    const int disconnects = tree.hxw3a->disconnects;
    const int ownerDisconnects = owner.disconnectCalls;
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_PARENT, 0);
    // The node may be disconnected more than once along the way, but the owner must hear of it
    // exactly once.
    EXPECT_GT(tree.hxw3a->disconnects, disconnects);
    EXPECT_EQ(owner.disconnectCalls, ownerDisconnects + 1);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices"}));
    // The root has no parent, so the command is disabled there.
    EXPECT_FALSE(CommandEnabled(pane, CM_PANE_PARENT));
}

TEST_F(PaneWindow, LabelEdits) {
    tree.jobs->AddChild(new TreeFile(L"mike", 0, 1, CAP_RENAME));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    ASSERT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "mike"}));
    NMLVDISPINFOA edit = {};
    edit.item.iItem = 0; // a.raw: capabilities 0, as a device file
    // TRUE as the answer to this notification forbids the edit; FALSE lets it begin, as for mike
    // below with its CAP_RENAME.
    EXPECT_EQ(NotifyFromList(pane, LVN_BEGINLABELEDITA, edit.hdr), TRUE);
    edit.item.iItem = 1;
    EXPECT_EQ(NotifyFromList(pane, LVN_BEGINLABELEDITA, edit.hdr), FALSE);
    const int touches = tree.jobs->touches;
    // The notification's text pointer is not const, so the texts are writable arrays and not
    // literals.
    char empty[] = "";
    edit.item.pszText = empty;
    // The item index is still 1, so this ends an edit of mike. An empty name is dropped without a
    // rename.
    EXPECT_EQ(NotifyFromList(pane, LVN_ENDLABELEDITA, edit.hdr), FALSE);
    EXPECT_EQ(tree.jobs->touches, touches); // no refresh
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "mike"}));
    char renamed[] = "0able";
    edit.item.pszText = renamed;
    // FALSE tells the list not to take over the typed text, even though the rename succeeds. The
    // new label comes from the refresh, which also moves it from row 1 to row 0, as 0able sorts
    // before a.raw.
    EXPECT_EQ(NotifyFromList(pane, LVN_ENDLABELEDITA, edit.hdr), FALSE);
    EXPECT_EQ(tree.jobs->touches, touches + 1);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"0able", "a.raw"})); // in sorted place

    // A double-click enters the selected folder.
    tree.jobs->Add(new TreeNode(L"Sub", false));
    pane.Refresh();
    // Row 0 is now Sub, since the refresh puts folders ahead of files.
    pane.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    NMITEMACTIVATE click = {};
    NotifyFromList(pane, NM_DBLCLK, click.hdr);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs", L"Sub"}));
}

} // namespace
} // namespace instdrv_test
