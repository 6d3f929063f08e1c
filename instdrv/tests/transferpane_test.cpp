// The transfer pane over small node trees and a test owner: rooting at paths, levels and
// paths, selecting a device that does not answer, the device settings in the settings file,
// the file filter and the filling of the list under Xvfb.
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

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Answers whether a command is enabled.
class SeenEnabler : public TCommandEnabler {
public:
    explicit SeenEnabler(UINT id) : TCommandEnabler(id) {}
    void Enable(bool enable) override {
        TCommandEnabler::Enable(enable);
        enabled = enable;
    }
    bool enabled = false;
};

bool CommandEnabled(ImportExporterInsert& pane, UINT id) {
    SeenEnabler enabler(id);
    pane.EvCommandEnable(enabler);
    return enabler.enabled;
}

// A notification of the pane's list, sent as the list sends it; the pane's answer.
LRESULT NotifyFromList(ImportExporterInsert& pane, UINT code, NMHDR& header) {
    header.hwndFrom = pane.List().GetHandle();
    header.idFrom = IDC_PANE_LIST;
    header.code = code;
    SendMessageA(pane.GetHandle(), WM_NOTIFY, IDC_PANE_LIST, LPARAM(&header));
    return GetWindowLongPtrA(pane.GetHandle(), DWLP_MSGRESULT);
}

void ClickColumn(ImportExporterInsert& pane, int column) {
    NMLISTVIEW click = {};
    click.iSubItem = column;
    click.iItem = -1;
    NotifyFromList(pane, LVN_COLUMNCLICK, click.hdr);
}

// The window the panes sit in.
class TestOwner : public PaneOwner, public Selector {
public:
    TestOwner() : window("Transfer pane owner", 40, 40, 420, 460) {}
    TWindow* OwnerWindow() override { return &window; }
    bool IsIdle() const override { return idle; }
    void DisableAll() override {
        idle = false;
        ++disableCalls;
    }
    void UpdateButtons() override {
        idle = true;
        ++updateCalls;
    }
    void Disconnect() override { ++disconnectCalls; }
    void SelectDeviceType(ISystemInfo*) override {}
    void GetLayoutMetrics(TSize* arrow, int* gap, int* labelOffset, int* comboHeight) override {
        if (arrow) *arrow = TSize(26, 22);
        if (gap) *gap = 4;
        if (labelOffset) *labelOffset = 3;
        if (comboHeight) *comboHeight = 21;
    }
    HRESULT OnSelect(ISystemInfo* object, int kind) override {
        selected.push_back(NameOf(object));
        kinds.push_back(kind);
        return S_OK;
    }

    testkit::DialogScriptOwner window;
    bool idle = true;
    int disableCalls = 0, updateCalls = 0, disconnectCalls = 0;
    std::vector<std::wstring> selected;
    std::vector<int> kinds;
};

// Devices > HXW3A (device) > Jobs > a.raw, and a second device BAD that does not answer.
struct DeviceTree {
    DeviceTree() {
        root->AddRef();
        hxw3a = root->Add(new TreeNode(L"HXW3A", true, CAP_MAKEDIR | CAP_COPYTO | CAP_DELETE));
        bad = root->Add(new TreeNode(L"BAD", true));
        bad->connectAnswer = E_FAIL;
        jobs = hxw3a->Add(new TreeNode(L"Jobs", false));
        jobs->AddChild(new TreeFile(L"a.raw", 0x20, 10));
    }
    ~DeviceTree() { root->Release(); }
    TreeNode* root = new TreeNode(L"Devices", false);
    TreeNode* hxw3a;
    TreeNode* bad;
    TreeNode* jobs;
};

std::vector<std::wstring> LevelNames(ImportExporterInsert& pane) {
    std::vector<std::wstring> names;
    for (size_t i = 0; i < pane.LevelCount(); ++i) {
        ISystemInfo* level = nullptr;
        pane.GetLevel(&level, i);
        names.push_back(NameOf(level));
        level->Release();
    }
    return names;
}

std::vector<std::string> ListLabels(ImportExporterInsert& pane) {
    std::vector<std::string> labels;
    for (int i = 0; i < pane.List().GetItemCount(); ++i)
        labels.push_back(pane.List().GetItemText(i, 0));
    return labels;
}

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
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
    std::unique_ptr<testkit::BoxAnswerer> answer;
    if (GetParam().box) answer.reset(new testkit::BoxAnswerer(GetParam().box, IDOK));
    EXPECT_EQ(pane.SetRoot(tree.root, GetParam().path), GetParam().result);
    if (answer) {
        EXPECT_TRUE(answer->Found());
    }
    EXPECT_EQ(LevelNames(pane), GetParam().levels);
}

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
    EXPECT_EQ(pane.SetRoot(tree.root, L"HXW3A\\Jobs"), S_OK);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs"}));
    EXPECT_EQ(owner.selected.back(), L"Jobs");
    EXPECT_EQ(owner.kinds.back(), kDevicePane);
    BSTR path = nullptr;
    EXPECT_EQ(pane.GetPath(&path), S_OK);
    EXPECT_EQ(std::wstring(path), L"\\Devices\\HXW3A\\Jobs");
    SysFreeString(path);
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
    EXPECT_EQ(pane.SetRoot(desktop, L"c:\\Data"), S_OK);
    EXPECT_EQ(LevelNames(pane),
              std::vector<std::wstring>({L"Desktop", L"My Computer", L"Local Disk (C:)", L"Data"}));

    // A shell whose computer folder has another name.
    TreeNode* other = new TreeNode(L"Desktop", false);
    other->AddRef();
    other->Add(new TreeNode(L"This PC", false));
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
    for (int i = 0; i < 60; ++i) {
        at = at->Add(new TreeNode(L"f" + std::to_wstring(i), false));
        path += L"\\f" + std::to_wstring(i);
    }
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    EXPECT_EQ(pane.SetRoot(root, path.c_str()), S_OK);
    EXPECT_EQ(pane.LevelCount(), ImportExporterInsert::kMaxLevels);
    EXPECT_EQ(pane.EnterChild(at), E_FAIL);
    EXPECT_EQ(pane.LevelCount(), ImportExporterInsert::kMaxLevels);
    root->Release();
}

struct FilterCase {
    const wchar_t* filter;
    const wchar_t* name;
    bool passes;
};

class PaneFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PaneFilter, MatchesWholeNames) {
    TestOwner owner;
    ImportExporterInsert pane(&owner, &owner, kPcPane);
    pane.SetFilter(GetParam().filter);
    TreeFile* file = new TreeFile(GetParam().name, 0, 0);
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
        ImportExporterInsert pane(&owner, &owner, kDevicePane, ini);
        ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
        tree.hxw3a->SetPortNumber(3);
        ASSERT_EQ(
            tree.hxw3a->SetPortSettings(PSW_BAUD_4800 | PSW_DATA_SEVEN | PSW_PARITY_EVEN | PSW_STOP_TWO),
            S_OK);
    } // saved as the pane goes
    EXPECT_EQ(SectionLines(ini, "HXW3A"),
              std::vector<std::string>({"Port=3", "Baud=4800", "DataBit=7", "Parity=EVEN", "StopBit=2"}));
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
    WriteSection(ini, "HXW3A", {{"Baud", "9601"}, {"DataBit", "9"}, {"Parity", "none"}, {"StopBit", ""}});
    tree.hxw3a->portCapabilities = PSW_BAUD_9600 | PSW_BAUD_57600 | PSW_BAUD_300 | PSW_DATA_SEVEN |
                                   PSW_PARITY_ODD | PSW_PARITY_EVEN | PSW_STOP_TWO;
    tree.hxw3a->portNumber = 9;
    ImportExporterInsert pane(&owner, &owner, kDevicePane, ini);
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A"), S_OK);
    // 57600 comes before 9600 in the fallback order; "none" is not "NONE".
    EXPECT_EQ(tree.hxw3a->settingsWord,
              DWORD(PSW_BAUD_57600 | PSW_DATA_SEVEN | PSW_PARITY_EVEN | PSW_STOP_TWO));
    // No "Port": the lowest available COM port, 0 when there is none.
    DWORD expected = 0;
    for (int index = 0; index < 16 && expected == 0; ++index)
        if (LlcIsPortAvailable(index)) expected = DWORD(index + 1);
    EXPECT_EQ(tree.hxw3a->portNumber, expected);
}

class PaneWindow : public ::testing::Test {
protected:
    void Open(ImportExporterInsert& pane) {
        ASSERT_TRUE(pane.Create());
        MoveWindow(pane.GetHandle(), 8, 8, 380, 400, TRUE);
        ShowWindow(pane.GetHandle(), SW_SHOW);
        ISystemInfo* current = pane.CurrentLevel();
        current->AddRef();
        pane.ReplaceCurrent(current); // the window re-opens the level once the pane is shown
        current->Release();
        pane.EnableControls();
    }
    TestOwner owner;
    DeviceTree tree;
    testkit::TempFolder folder{"pan"};
};

TEST_F(PaneWindow, ASilentDeviceCancelledPutsTheOldLevelsBack) {
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L""), S_OK);
    Open(pane);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"BAD", "HXW3A"}));
    {
        testkit::BoxAnswerer cancel(testkit::BoxQuery{"BAD", "Cannot find BAD", 0}, IDCANCEL);
        EXPECT_EQ(pane.SelectDevice(tree.bad), E_FAIL);
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices"}));
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"BAD", "HXW3A"}));
    {
        testkit::BoxAnswerer ok(testkit::BoxQuery{"BAD", "Cannot find BAD", 0}, IDOK);
        EXPECT_EQ(pane.SelectDevice(tree.bad), S_OK);
        EXPECT_TRUE(ok.Found());
    }
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"BAD"}));
    EXPECT_FALSE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
    const int connects = tree.bad->connects;
    EXPECT_EQ(pane.SelectDevice(tree.bad), S_OK); // the same device: nothing
    EXPECT_EQ(tree.bad->connects, connects);
    EXPECT_EQ(LevelNames(pane).size(), 2u);
}

TEST_F(PaneWindow, ListShowsColumnsAndTheDefaultOrder) {
    TreeNode* data = tree.jobs;
    data->Add(new TreeNode(L"zeta", false));
    data->AddChild(new TreeFile(L"alpha", 0x21, 42));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    SendMessageA(pane.List().GetHandle(), LVM_SETVIEW, LV_VIEW_DETAILS, 0);
    SetWindowLongA(pane.List().GetHandle(), GWL_STYLE,
                   (GetWindowLongA(pane.List().GetHandle(), GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"zeta", "a.raw", "alpha"}));
    EXPECT_EQ(testkit::WindowText(GetDlgItem(pane.GetHandle(), IDC_PANE_PATH)), "path:Jobs");
    TListWindow& list = pane.List();
    EXPECT_EQ(list.GetItemText(0, 4), "D");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_EQ(list.GetItemText(0, 2), "");
    EXPECT_EQ(list.GetItemText(0, 3), "");
    EXPECT_EQ(list.GetItemText(2, 4), "RA");
    EXPECT_EQ(list.GetItemText(2, 1), "42");
    EXPECT_EQ(list.GetItemText(2, 2), "RAW");
    // The Look-in box: the root, its folders, the levels on the path with their folders.
    HWND lookIn = GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN);
    std::vector<std::string> entries;
    for (int i = 0; i < int(SendMessageA(lookIn, CB_GETCOUNT, 0, 0)); ++i) {
        char text[300] = "";
        SendMessageA(lookIn, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        entries.push_back(text);
    }
    EXPECT_EQ(entries, std::vector<std::string>(
                           {"Devices", "    HXW3A", "        Jobs", "            zeta", "    BAD"}));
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
        char text[100] = "";
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = toolbar;
        tool.uId = hint.id;
        tool.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, LPARAM(&tool));
        EXPECT_STREQ(text, hint.hint);
    }
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_filled");
}

TEST_F(PaneWindow, CopyFromReportsTheFirstFailureAndCopiesEveryItem) {
    TreeNode* target = tree.root->Add(new TreeNode(L"TARGET", false, CAP_COPYTO));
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
    const int disables = owner.disableCalls;
    source.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    source.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(destination.CopyFrom(source), E_FAIL);
    EXPECT_EQ(target->copies, 2);
    EXPECT_EQ(target->touches, touches + 1);
    // The operation's guard: the owner disabled and updated once.
    EXPECT_EQ(owner.disableCalls, disables + 1);
    EXPECT_EQ(owner.updateCalls, owner.disableCalls);
    // A folder without CAP_COPYTO takes nothing.
    tree.root->Add(new TreeNode(L"CLOSED", false, 0));
    ImportExporterInsert closed(&owner, &owner, kPcPane);
    ASSERT_EQ(closed.SetRoot(tree.root, L"\\Devices\\CLOSED"), S_OK);
    EXPECT_EQ(closed.CopyFrom(source), E_FAIL);
    EXPECT_EQ(target->copies, 2);
}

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
    EXPECT_TRUE(pane.Comparator().direction);
    ClickColumn(pane, 3);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "beta", "alpha", "zeta"}));
    // The column and direction stay for the next filling.
    pane.Refresh();
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "beta", "alpha", "zeta"}));
    EXPECT_EQ(pane.Comparator().column, 3);
}

TEST_F(PaneWindow, ViewCommandsAndScreenshots) {
    tree.jobs->AddChild(new TreeFile(L"alpha", 0x21, 5, 0, 16));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    HWND list = pane.List().GetHandle();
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
        SendMessageA(pane.GetHandle(), WM_COMMAND, view.command, 0);
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, view.view) << view.command;
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & kept, others);
    }
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_list");
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_VIEW_DETAILS, 0);
    testkit::DispatchPending();
    testkit::SaveScreenshot(owner.window.GetHandle(), "instdrv_pane_details");
}

TEST_F(PaneWindow, MakeFolderTakesTheNextFreeNameAndOpensItsLabel) {
    tree.jobs->Add(new TreeNode(L"New Folder", false));
    tree.jobs->Add(new TreeNode(L"New Folder (2)", false));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Jobs"), S_OK);
    Open(pane);
    const int before = pane.List().GetItemCount();
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_MAKEDIR, 0);
    ASSERT_EQ(pane.List().GetItemCount(), before + 1);
    EXPECT_EQ(pane.List().GetItemText(before, 0), "New Folder (3)"); // appended, not sorted
    EXPECT_EQ(pane.List().GetNextItem(-1, LVNI_SELECTED), before);
    HWND edit = HWND(SendMessageA(pane.List().GetHandle(), LVM_GETEDITCONTROL, 0, 0));
    EXPECT_NE(edit, nullptr);
    if (edit) SendMessageA(pane.List().GetHandle(), LVM_CANCELEDITLABEL, 0, 0);

    for (int n = 4; n <= 99; ++n)
        tree.jobs->Add(new TreeNode(L"New Folder (" + std::to_wstring(n) + L")", false));
    pane.Refresh();
    const int all = pane.List().GetItemCount();
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_MAKEDIR, 0);
    EXPECT_EQ(pane.List().GetItemCount(), all);
    EXPECT_EQ(HWND(SendMessageA(pane.List().GetHandle(), LVM_GETEDITCONTROL, 0, 0)), nullptr);
    EXPECT_EQ(testkit::FindBox(testkit::BoxQuery{}), nullptr);
}

TEST_F(PaneWindow, DeleteHandsOnAtMost256AndParentDisconnectsFirst) {
    TreeNode* many = tree.hxw3a->Add(new TreeNode(L"Many", false, CAP_DELETE));
    for (int i = 0; i < 300; ++i)
        many->AddChild(new TreeFile(L"f" + std::to_wstring(1000 + i), 0, 1));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\HXW3A\\Many"), S_OK);
    Open(pane);
    ASSERT_EQ(pane.List().GetItemCount(), 300);
    pane.List().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_DELETE, 0);
    EXPECT_EQ(many->deletedCounts, std::vector<DWORD>({256}));
    EXPECT_EQ(pane.List().GetItemCount(), 44);

    EXPECT_TRUE(CommandEnabled(pane, CM_PANE_PARENT));
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_PARENT, 0);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    // At the device level (connected by a Connect) the command disconnects before it moves.
    EXPECT_EQ(pane.Connect(), S_OK);
    const int disconnects = tree.hxw3a->disconnects;
    const int ownerDisconnects = owner.disconnectCalls;
    SendMessageA(pane.GetHandle(), WM_COMMAND, CM_PANE_PARENT, 0);
    EXPECT_GT(tree.hxw3a->disconnects, disconnects);
    EXPECT_EQ(owner.disconnectCalls, ownerDisconnects + 1);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices"}));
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
    EXPECT_EQ(NotifyFromList(pane, LVN_BEGINLABELEDITA, edit.hdr), TRUE);
    edit.item.iItem = 1;
    EXPECT_EQ(NotifyFromList(pane, LVN_BEGINLABELEDITA, edit.hdr), FALSE);
    const int touches = tree.jobs->touches;
    char empty[] = "";
    edit.item.pszText = empty;
    EXPECT_EQ(NotifyFromList(pane, LVN_ENDLABELEDITA, edit.hdr), FALSE);
    EXPECT_EQ(tree.jobs->touches, touches); // no refresh
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"a.raw", "mike"}));
    char renamed[] = "0able";
    edit.item.pszText = renamed;
    EXPECT_EQ(NotifyFromList(pane, LVN_ENDLABELEDITA, edit.hdr), FALSE);
    EXPECT_EQ(tree.jobs->touches, touches + 1);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"0able", "a.raw"})); // in sorted place

    // A double-click enters the selected folder.
    tree.jobs->Add(new TreeNode(L"Sub", false));
    pane.Refresh();
    pane.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    NMITEMACTIVATE click = {};
    NotifyFromList(pane, NM_DBLCLK, click.hdr);
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs", L"Sub"}));
}

TEST_F(PaneWindow, ResizingPlacesEveryControl) {
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L""), S_OK);
    Open(pane);
    RECT pathLabel = {}, lookInLabel = {};
    GetWindowRect(GetDlgItem(pane.GetHandle(), IDC_PANE_PATH_LABEL), &pathLabel);
    GetWindowRect(GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN_LABEL), &lookInLabel);
    const int L1W = pathLabel.right - pathLabel.left, L1H = pathLabel.bottom - pathLabel.top;
    const int L2W = lookInLabel.right - lookInLabel.left, L2H = lookInLabel.bottom - lookInLabel.top;
    SetWindowPos(pane.GetHandle(), nullptr, 0, 0, 300, 350, SWP_NOZORDER | SWP_NOMOVE);
    RECT client = {};
    GetClientRect(pane.GetHandle(), &client);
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
    ASSERT_EQ(pane.LevelCount(), 13u);
    HWND box = GetDlgItem(pane.GetHandle(), IDC_PANE_LOOKIN);
    const int count = int(SendMessageA(box, CB_GETCOUNT, 0, 0));
    size_t deepest = 0;
    for (int i = 0; i < count; ++i) {
        char text[300] = "";
        SendMessageA(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        deepest = std::max(deepest, strspn(text, " ") / 4);
    }
    EXPECT_EQ(deepest, 10u);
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
    SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_PANE_LOOKIN, CBN_CLOSEUP), LPARAM(box));
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A", L"Jobs"}));

    // The device the connected pane shows: it stays there, disconnected.
    ASSERT_EQ(pane.SetLevels(std::vector<ISystemInfo*>({tree.root, tree.hxw3a}).data(), 2), S_OK);
    ASSERT_EQ(pane.Connect(), S_OK);
    ASSERT_TRUE(pane.IsConnected());
    const int device = int(SendMessageA(box, CB_GETCURSEL, 0, 0));
    ASSERT_GE(device, 0);
    SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_PANE_LOOKIN, CBN_CLOSEUP), LPARAM(box));
    EXPECT_EQ(LevelNames(pane), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    EXPECT_FALSE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
}

// The transfer window over small trees: a PC root with two files and the device tree.
class TransferWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pcRoot->AddRef();
        pcRoot->AddChild(new TreeFile(L"x.raw", 0, 1));
        pcRoot->AddChild(new TreeFile(L"y.txt", 0, 1));
        tree.hxw3a->fileTypes = L"HXW3A Files (*.hxw)|*.hxw|All Files (*.*)|*.*|";
        window.reset(new ImportExporter(&parent, pcRoot, L"", tree.root, L"", folder.File("INSTDRV.INI")));
        ASSERT_TRUE(window->Create());
        ShowWindow(window->GetHandle(), SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        if (window->GetHandle()) window->Destroy();
        window.reset();
        pcRoot->Release();
    }
    void Start() {
        ASSERT_TRUE(testkit::PumpUntil([&] { return window->PanesStarted(); }, 10000));
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window->GetHandle(), id)) != FALSE; }
    void Notify(int id, UINT code) {
        SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(id, code),
                     LPARAM(GetDlgItem(window->GetHandle(), id)));
    }

    testkit::DialogScriptOwner parent{"Transfer window parent", 10, 10, 200, 100};
    testkit::TempFolder folder{"trw"};
    DeviceTree tree;
    TreeNode* pcRoot = new TreeNode(L"Desktop", false, CAP_COPYFROM | CAP_COPYTO);
    std::unique_ptr<ImportExporter> window;
};

TEST_F(TransferWindow, ButtonsWaitForThePanesThenFollowTheCapabilities) {
    for (int id : {IDOK, IDC_TRANSFER_REFRESH, IDC_TRANSFER_HELP, IDC_TRANSFER_CONNECT, IDC_TRANSFER_SETTINGS,
                   IDC_TRANSFER_STATUS, IDC_TRANSFER_MEMORY, IDC_TRANSFER_TO_PC, IDC_TRANSFER_TO_DEVICE})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {IDC_TRANSFER_PC_PLACE, IDC_TRANSFER_DEVICE_PLACE}) {
        EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), id)), "Loading files");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window->GetHandle(), id)));
    }
    Start();
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window->GetHandle(), IDC_TRANSFER_PC_PLACE)));
    const struct {
        DWORD device, pc;
        bool toPc, toDevice, refresh, settings, status, memory;
    } rules[] = {
        {CAP_COPYFROM, CAP_COPYTO, true, false, false, false, false, false},
        {CAP_COPYTO, CAP_COPYFROM, false, true, false, false, false, false},
        {CAP_COPYFROM, CAP_COPYFROM, false, false, false, false, false, false},
        {CAP_REFRESH, 0, false, false, true, false, false, false},
        {0, CAP_SETTINGS, false, false, false, true, false, false},
        {CAP_STATUS, 0, false, false, false, false, true, false},
        {CAP_FORMAT, 0, false, false, false, false, false, true},
        {0, CAP_WRITEPROTECT, false, false, false, false, false, true},
        {0, 0, false, false, false, false, false, false},
    };
    for (const auto& rule : rules) {
        TreeNode* device = new TreeNode(L"RULE", true, rule.device);
        TreeNode* pc = new TreeNode(L"PC", false, rule.pc);
        device->AddRef();
        pc->AddRef();
        window->SelectDeviceType(device);
        window->OnSelect(pc, kPcPane);
        EXPECT_EQ(Enabled(IDC_TRANSFER_TO_PC), rule.toPc) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_TO_DEVICE), rule.toDevice) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_REFRESH), rule.refresh) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_SETTINGS), rule.settings) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_STATUS), rule.status) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_MEMORY), rule.memory) << rule.device << " " << rule.pc;
        window->OnSelect(pcRoot, kPcPane);
        window->SelectDeviceType(tree.hxw3a);
        device->Release();
        pc->Release();
    }
}

int OldSerialLibrary() {
    return 1;
}

TEST(TransferWindowStart, AnOldSerialLibraryEndsTheWindowWithCancel) {
    testkit::DialogScriptOwner parent{"Transfer window parent", 10, 10, 200, 100};
    testkit::TempFolder folder{"trw"};
    DeviceTree tree;
    ImportExporter::QueryVersion = OldSerialLibrary;
    int answer = 0;
    {
        ImportExporter window(&parent, tree.root, L"", tree.root, L"", folder.File("INSTDRV.INI"));
        answer = window.Execute();
    }
    ImportExporter::QueryVersion = LlcQueryVersionNumber;
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(TransferWindow, KeepsItsSize) {
    Start();
    SetWindowPos(window->GetHandle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT area = {};
    GetWindowRect(window->GetHandle(), &area);
    const TransferLayoutMetrics& m = window->Metrics();
    EXPECT_EQ(area.right - area.left, std::max(640, 7 * m.buttonWidth + 6 * m.gap + 3 * m.margin));
    EXPECT_EQ(area.bottom - area.top,
              std::max(440, 2 * m.margin + 4 * m.buttonHeight + 5 * m.gap + 3 * m.comboHeight + m.insetLeft +
                                m.arrowHeight + m.insetTop));
}

TEST_F(TransferWindow, FileTypesDeviceTypesAndConnect) {
    Start();
    window->SetFileTypeList(L"Raw Files (*.raw)|*.raw|");
    EXPECT_EQ(window->Filter(), L"*.raw");
    // Choosing HXW3A in the device-type box moves the device pane there; its types replace
    // the list, and the first one's pattern becomes the filter.
    HWND devices = GetDlgItem(window->GetHandle(), IDC_TRANSFER_DEVICE_TYPES);
    const int entry = int(SendMessageA(devices, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("HXW3A")));
    ASSERT_GE(entry, 0);
    SendMessageA(devices, CB_SETCURSEL, WPARAM(entry), 0);
    Notify(IDC_TRANSFER_DEVICE_TYPES, CBN_CLOSEUP);
    EXPECT_EQ(LevelNames(window->DevicePane()), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    HWND types = GetDlgItem(window->GetHandle(), IDC_TRANSFER_FILE_TYPES);
    EXPECT_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(window->Filter(), L"*.hxw");
    EXPECT_EQ(ListLabels(window->PcPane()), std::vector<std::string>());

    // Leaving the box without typing changes nothing; a typed pattern filters both panes.
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_KILLFOCUS);
    EXPECT_EQ(window->Filter(), L"*.hxw");
    SetWindowTextA(types, "*.raw");
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_EDITCHANGE);
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_KILLFOCUS);
    EXPECT_EQ(window->Filter(), L"*.raw");
    EXPECT_EQ(ListLabels(window->PcPane()), std::vector<std::string>({"x.raw"}));

    // Connect, pressed twice.
    ASSERT_TRUE(Enabled(IDC_TRANSFER_CONNECT));
    SendMessageA(window->GetHandle(), WM_COMMAND, IDC_TRANSFER_CONNECT, 0);
    EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), IDC_TRANSFER_CONNECT)), "Disconnect");
    EXPECT_TRUE(window->DevicePane().IsConnected());
    SendMessageA(window->GetHandle(), WM_COMMAND, IDC_TRANSFER_CONNECT, 0);
    EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), IDC_TRANSFER_CONNECT)), "Connect");
    EXPECT_FALSE(window->DevicePane().IsConnected());
}

// A folder that looks, while it is touched, for the "Loading Directory" window of the refresh.
class WatchedFolder : public TreeNode {
public:
    WatchedFolder() : TreeNode(L"Watched", false) {}
    HRESULT STDMETHODCALLTYPE Touch() override {
        HWND loading = testkit::WaitForTopWindow("Loading Directory", 0);
        if (loading) {
            label = testkit::WindowText(GetDlgItem(loading, IDC_LOADING_LABEL));
            testkit::DispatchPending();
            testkit::SaveScreenshot(loading, "instdrv_loading_directory");
        }
        return TreeNode::Touch();
    }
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
    for (int column : {1, 3, 4}) {
        compare.column = column;
        EXPECT_EQ(
            compare.Compare(LPARAM(static_cast<ISystemInfo*>(a)), LPARAM(static_cast<ISystemInfo*>(b)), 0), 0)
            << column;
    }
    compare.column = 0;
    EXPECT_LT(compare.Compare(LPARAM(static_cast<ISystemInfo*>(a)), LPARAM(static_cast<ISystemInfo*>(b)), 0),
              0);
    a->Release();
    b->Release();
}

TEST_F(PaneWindow, NoListingShowsItsPlaceholderAlone) {
    TreeNode* card = tree.root->Add(new TreeNode(L"CARD", true, CAP_NOLISTING));
    card->Add(new TreeNode(L"hidden", false));
    ImportExporterInsert pane(&owner, &owner, kDevicePane, folder.File("INSTDRV.INI"));
    ASSERT_EQ(pane.SetRoot(tree.root, L"\\Devices\\CARD"), S_OK);
    Open(pane);
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"Device is not connected"}));
    EXPECT_EQ(pane.Connect(), S_OK);
    EXPECT_TRUE(pane.IsConnected());
    EXPECT_EQ(ListLabels(pane), std::vector<std::string>({"No directory available"}));
    EXPECT_EQ(pane.List().GetItemData(0), 0);
}

} // namespace
} // namespace instdrv_test
