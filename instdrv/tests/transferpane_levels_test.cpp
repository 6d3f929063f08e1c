// The transfer pane's levels over small node trees and a test owner: rooting at paths, the
// device pane's and the PC pane's paths, the most levels, a device that does not answer, the
// device settings in the settings file, and the Look-in box.
#include "transferpane.h"

#include "importexporter.h"

#include "../resource.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "transferpane_fixture.h"
#include "tree_nodes.h"
#include "testkit.h"
#include "nestcfg/nestcfg.h"
#include "serialio/llc.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace instdrv_test {
namespace {

// Roots panes in small trees of fake nodes and reads the resulting stack of levels back by name,
// from the root down to the folder shown. SetRoot walks a path one component at a time, and on a
// device pane it also loads that device's port settings from the settings file, which the pane
// writes again when it is destroyed. Where a call puts up a message box, the answerer has to exist
// before the call. The PaneWindow tests show the pane in a real window, because they check its
// list and its Look-in box.
struct RootCase {
    const wchar_t* path;
    HRESULT result;
    std::vector<std::wstring> levels;
    const char* box; // a fragment of the box shown, or null
};

class PaneRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(PaneRoot, DescendsTheDeviceTree) {
    TestOwner owner;
    DeviceTree tree;
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    // Gives the pane two levels first, so a refused path has an earlier stack to leave untouched.
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
    std::unique_ptr<testkit::BoxAnswerer> answer;
    // The box opens inside SetRoot and holds it up, so its answerer must be waiting beforehand.
    // Cases that expect no box get no answerer.
    if (GetParam().box) answer.reset(new testkit::BoxAnswerer(GetParam().box, IDOK));
    EXPECT_EQ(pane.SetRoot(tree.root, GetParam().path), GetParam().result);
    if (answer) {
        EXPECT_TRUE(answer->Found());
    }
    EXPECT_EQ(LevelNames(pane), GetParam().levels);
}

// An empty path means the root alone, and surplus separators at the end count for nothing. Names
// match without regard to case, but the levels keep the nodes' own spelling. Once the root has
// matched, a component that is missing or is a file stops the walk with a box, and the levels
// reached so far stand with S_OK: "Deeper" is not looked for after "Missing".
INSTANTIATE_TEST_SUITE_P(
    Paths, PaneRoot,
    ::testing::Values(
        RootCase{L"", S_OK, {L"Devices"}, nullptr},
        RootCase{L"\\Devices\\HXW3A\\\\", S_OK, {L"Devices", L"HXW3A"}, nullptr},
        RootCase{L"\\devices\\hxw3a\\JOBS", S_OK, {L"Devices", L"HXW3A", L"Jobs"}, nullptr},
        RootCase{
            L"\\Devices\\HXW3A\\Missing\\Deeper", S_OK, {L"Devices", L"HXW3A"}, "Failed to find Missing."},
        RootCase{L"\\Devices\\HXW3A\\Jobs\\a.raw", S_OK, {L"Devices", L"HXW3A", L"Jobs"}, "a.raw is a file."},
        // A wrong first component leaves the stack as it was.
        RootCase{L"\\Instruments\\HXW3A\\Jobs", E_FAIL, {L"Devices", L"HXW3A"}, nullptr}));

TEST(TransferPane, DevicePaneTakesAPathWithoutTheRoot) {
    TestOwner owner;
    DeviceTree tree;
    testkit::TempFolder folder{"pan"};
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    // The device pane accepts a path that starts below the root, while GetPath below gives the
    // full form with the leading separator and the root's name.
    EXPECT_EQ(pane.SetRoot(tree.root, L"HXW3A\\Jobs"), S_OK);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs"}));
    EXPECT_EQ(owner.selected.back(), L"Jobs");
    EXPECT_EQ(owner.kinds.back(), kDevicePane);
    BSTR path = nullptr;
    EXPECT_EQ(pane.GetPath(&path), S_OK);
    EXPECT_EQ(std::wstring(path), L"\\Devices\\HXW3A\\Jobs");
    SysFreeString(path);
    // Starts as a non-null dummy so that the check can tell that GetLevel cleared it. Three levels
    // have indexes 0 to 2, so 3 is the first one out of range.
    ISystemInfo* level = reinterpret_cast<ISystemInfo*>(1);
    EXPECT_EQ(pane.GetLevel(&level, 3), E_FAIL);
    EXPECT_EQ(level, nullptr);
    EXPECT_EQ(pane.GetPath(nullptr), E_INVALIDARG);
}
TEST(TransferPane, PcPaneTurnsDrivePathsThroughTheComputerFolder) {
    TestOwner owner;
    TreeNode* desktop = new TreeNode(L"Desktop", false);
    desktop->AddRef();
    TreeNode* computer = desktop->Add(new TreeNode(L"My Computer", false));
    computer->Add(new TreeNode(L"Floppy (A:)", false));
    TreeNode* drive = computer->Add(new TreeNode(L"Local Disk (C:)", false));
    drive->Add(new TreeNode(L"Data", false));
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    // The path names neither the desktop nor the computer folder. The pane goes through "My
    // Computer" and takes the child marked (C:), passing over the floppy; the small "c" matches
    // too.
    EXPECT_EQ(pane.SetRoot(desktop, L"c:\\Data"), S_OK);
    EXPECT_EQ(LevelNames(pane),
              std::vector<std::wstring>({L"Desktop", L"My Computer", L"Local Disk (C:)", L"Data"}));

    // A shell whose computer folder has another name.
    TreeNode* other = new TreeNode(L"Desktop", false);
    other->AddRef();
    other->Add(new TreeNode(L"This PC", false));
    // Without a folder of the expected name the drive cannot be reached. The call fails and the
    // four levels from the first root stay.
    EXPECT_EQ(pane.SetRoot(other, L"C:\\Data"), E_FAIL);
    EXPECT_EQ(LevelNames(pane).size(), 4u);
    other->Release();
    desktop->Release();
}
TEST(TransferPane, AFiftyFirstLevelIsRefused) {
    TestOwner owner;
    TreeNode* root = new TreeNode(L"Devices", false);
    root->AddRef();
    std::wstring path = L"\\Devices";
    TreeNode* at = root;
    // With the root this makes a path of 61 levels, more than the pane holds.
    for (int i = 0; i < 60; ++i) {
        at = at->Add(new TreeNode(L"f" + std::to_wstring(i), false));
        path += L"\\f" + std::to_wstring(i);
    }
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    // A path that is too deep is no failure: the levels are filled up to the limit and the rest is
    // dropped. EnterChild on the full stack, in contrast, answers E_FAIL and changes nothing.
    EXPECT_EQ(pane.SetRoot(root, path.c_str()), S_OK);
    EXPECT_EQ(pane.LevelCount(), ImportExporterInsert::kMaxLevels);
    EXPECT_EQ(pane.EnterChild(at), E_FAIL);
    EXPECT_EQ(pane.LevelCount(), ImportExporterInsert::kMaxLevels);
    root->Release();
}
// The settings section of a device: its keys in order with their values.
std::vector<std::string> SectionLines(const std::string& file, const char* section) {
    std::vector<std::string> lines;
    HINIFILE settings = ini_OpenFile(file.c_str());
    if (!settings) return lines;
    if (HINISECTION found = ini_FindSection(settings, section)) {
        for (HINIENTRY entry = ini_GetFirstEntry(found); entry; entry = ini_GetNextEntry(entry)) {
            char name[64] = "", value[64] = "";
            ini_GetEntryName(entry, name, sizeof name);
            ini_GetEntryString(entry, value, sizeof value);
            lines.push_back(std::string(name) + "=" + value);
        }
    }
    ini_Close(settings, 0);
    return lines;
}

// Prepares the file before a pane is built on it, since the pane reads the section as it is rooted
// at the device.
void WriteSection(const std::string& file, const char* section,
                  const std::vector<std::pair<const char*, const char*>>& keys) {
    HINIFILE settings = ini_OpenOrCreateFile(file.c_str());
    HINISECTION created = ini_CreateSection(settings, section);
    for (const auto& key : keys)
        ini_CreateEntryString(created, key.first, key.second);
    ini_Close(settings, 1);
}

TEST(TransferPane, DeviceSettingsRoundTrip) {
    TestOwner owner;
    DeviceTree tree;
    testkit::TempFolder folder{"pan"};
    const std::string ini = folder.File("INSTDRV.INI");
    {
        // The inner block ends this pane's life before the file is read; the changes made on the
        // node reach the file through that end.
        ImportExporterInsert pane(&owner, &owner, kDevicePane, ini);
        ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
        tree.hxw3a->SetPortNumber(3);
        ASSERT_EQ(
            tree.hxw3a->SetPortSettings(PSW_BAUD_4800 | PSW_DATA_SEVEN | PSW_PARITY_EVEN | PSW_STOP_TWO),
            S_OK);
    } // saved as the pane goes
    EXPECT_EQ(SectionLines(ini, "HXW3A"),
              std::vector<std::string>({"Port=3", "Baud=4800", "DataBit=7", "Parity=EVEN", "StopBit=2"}));
    // Puts the node back to other values, so port 3 and 4800 baud below can have come from nowhere
    // but the file.
    tree.hxw3a->portNumber = 1;
    tree.hxw3a->settingsWord = PSW_DEFAULT;
    ImportExporterInsert pane(&owner, &owner, kDevicePane, ini);
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
    EXPECT_EQ(tree.hxw3a->portNumber, 3u);
    EXPECT_EQ(tree.hxw3a->settingsWord,
              DWORD(PSW_BAUD_4800 | PSW_DATA_SEVEN | PSW_PARITY_EVEN | PSW_STOP_TWO));
}
TEST(TransferPane, UnknownOrMissingSettingsFallBackToWhatTheDeviceSupports) {
    TestOwner owner;
    DeviceTree tree;
    testkit::TempFolder folder{"pan"};
    const std::string ini = folder.File("INSTDRV.INI");
    // None of these can be used: 9601 is no known rate, 9 no data length, "none" is in the wrong
    // case and the stop bits are empty. Each one falls back by itself to something in the
    // capabilities below.
    WriteSection(ini, "HXW3A", {{"Baud", "9601"}, {"DataBit", "9"}, {"Parity", "none"}, {"StopBit", ""}});
    // Data and stop bits leave one choice each. Both parities are offered, and the fallback takes
    // even before odd.
    tree.hxw3a->portCapabilities = PSW_BAUD_9600 | PSW_BAUD_57600 | PSW_BAUD_300 | PSW_DATA_SEVEN |
                                   PSW_PARITY_ODD | PSW_PARITY_EVEN | PSW_STOP_TWO;
    // A port the fallback has to replace, as the section has no "Port" key.
    tree.hxw3a->portNumber = 9;
    ImportExporterInsert pane(&owner, &owner, kDevicePane, ini);
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
    // 57600 comes before 9600 in the fallback order; "none" is not "NONE".
    EXPECT_EQ(tree.hxw3a->settingsWord,
              DWORD(PSW_BAUD_57600 | PSW_DATA_SEVEN | PSW_PARITY_EVEN | PSW_STOP_TWO));
    // No "Port": the lowest available COM port, 0 when there is none.
    DWORD expected = 0;
    // Port indexes start at 0 and COM numbers at 1: if index 2 is the first available, the
    // expected port is 3. The loop stops at the first hit because expected is then no longer 0.
    for (int index = 0; index < 16 && expected == 0; ++index)
        if (LlcIsPortAvailable(index)) expected = DWORD(index + 1);
    EXPECT_EQ(tree.hxw3a->portNumber, expected);
}
TEST_F(PaneWindow, ASilentDeviceCancelledPutsTheOldLevelsBack) {
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L""), S_OK);
    // Open takes a reference on the current level, so the pane has to be rooted before it.
    Open(pane);
    // HXW3A was added to the tree first; the list shows the names sorted.
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"BAD", "HXW3A"}));
    {
        testkit::BoxAnswerer cancel(testkit::BoxQuery{"BAD", "Cannot find BAD", 0}, IDCANCEL);
        // The device answers E_FAIL when connected, which brings up the box. Cancel undoes the
        // move, so both the levels and the list must be as before.
        EXPECT_EQ(pane.SelectDevice(tree.bad), E_FAIL);
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices"}));
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"BAD", "HXW3A"}));
    {
        testkit::BoxAnswerer ok(testkit::BoxQuery{"BAD", "Cannot find BAD", 0}, IDOK);
        // OK accepts the silent device: the pane moves to it but stays unconnected, and a single
        // line of text stands in for its files.
        EXPECT_EQ(pane.SelectDevice(tree.bad), S_OK);
        EXPECT_TRUE(ok.Found());
    }
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"BAD"}));
    EXPECT_FALSE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
    // The count tells a selection that was ignored from one that tried to connect again and ended
    // with the same levels.
    const int connects = tree.bad->connects;
    EXPECT_EQ(pane.SelectDevice(tree.bad), S_OK); // the same device: nothing
    EXPECT_EQ(tree.bad->connects, connects);
    EXPECT_EQ(LevelNames(pane).size(), 2u);
}
TEST_F(PaneWindow, LookInStopsAtLevelTenAndMovesThePane) {
    TreeNode* at = tree.jobs;
    std::wstring path = L"\\Devices\\HXW3A\\Jobs";
    for (int i = 0; i < 10; ++i) {
        at = at->Add(new TreeNode(L"d" + std::to_wstring(i), false));
        path += L"\\d" + std::to_wstring(i);
    }
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, path.c_str()), S_OK);
    Open(pane);
    // Devices, HXW3A and Jobs are levels 0 to 2, and d0 to d9 are 3 to 12: thirteen in all.
    ASSERT_EQ(pane.LevelCount(), 13u);
    HWND box = GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN);
    const int count = int(SendMessageA(box, CB_GETCOUNT, 0, 0));
    size_t deepest = 0;
    for (int i = 0; i < count; ++i) {
        char text[300] = "";
        SendMessageA(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        // Each level is indented by four spaces, so the leading spaces divided by four give the
        // level: 40 spaces mean level 10.
        deepest = std::max(deepest, strspn(text, " ") / 4);
    }
    EXPECT_EQ(deepest, 10u);
    // The pane shows d9 at level 12, which is deeper than the box lists, so no entry can be
    // selected.
    EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);

    // Choosing "Jobs" (level 2) moves the pane there.
    int jobs = -1;
    for (int i = 0; i < count && jobs < 0; ++i) {
        char text[300] = "";
        SendMessageA(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        if (std::string(text) == "        Jobs") jobs = i;
    }
    ASSERT_GE(jobs, 0);
    SendMessageA(box, CB_SETCURSEL, WPARAM(jobs), 0);
    // CB_SETCURSEL sends the parent no notification, so the closing of the drop-down list is
    // reported by hand, as the box would do it after a choice.
    SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_PANE_LOOKIN, CBN_CLOSEUP), LPARAM(box));
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs"}));

    // The device the connected pane shows: it stays there, disconnected.
    ASSERT_EQ(pane.SetLevels(std::vector<ISystemInfo*>({tree.root, tree.hxw3a}).data(), 2), S_OK);
    ASSERT_EQ(pane.Connect(), S_OK);
    ASSERT_TRUE(pane.IsConnected());
    const int device = int(SendMessageA(box, CB_GETCURSEL, 0, 0));
    ASSERT_GE(device, 0);
    // The selection is unchanged here: closing the list on the device already shown keeps both
    // levels but ends the connection.
    SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_PANE_LOOKIN, CBN_CLOSEUP), LPARAM(box));
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    EXPECT_FALSE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
}

} // namespace
} // namespace instdrv_test
