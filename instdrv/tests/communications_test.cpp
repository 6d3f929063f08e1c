// The communications object through the library's export, as the main program finds it: the
// library copied into a fresh folder, its settings file made there, the paths kept across
// objects, and the transfer window run over the desktop and the device root with an extra
// test device whose one file a left-arrow copy brings into a PC folder, with the type boxes'
// accelerators.
#include "../resource.h"
#include "boxanswerer.h"
#include "instdrv/communications.h"
#include "nestcfg/nestcfg.h"
#include "testkit.h"
#include "dialogscript.h"
#include "tree_nodes.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace instdrv_test {
namespace {

std::string EntryOf(const std::string& file, const char* key) {
    HINIFILE settings = ini_OpenFile(file.c_str());
    if (!settings) return "<no file>";
    std::string value = "<no entry>";
    if (HINISECTION section = ini_FindSection(settings, "ImportExport"))
        if (HINIENTRY entry = ini_FindEntry(section, key)) {
            char text[400] = "";
            ini_GetEntryString(entry, text, sizeof text);
            value = text;
        }
    ini_Close(settings, 0);
    return value;
}

std::wstring Take(XEBCommunications* link, HRESULT (__stdcall XEBCommunications::*getter)(BSTR*),
                  bool* isNull = nullptr) {
    BSTR text = nullptr;
    (link->*getter)(&text);
    if (isNull) *isNull = text == nullptr;
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

class Communications : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string library = folder.File("instdrv.dll");
        ASSERT_TRUE(
            CopyFileA((std::string(TESSARUN_BIN_DIR) + "\\instdrv.dll").c_str(), library.c_str(), FALSE));
        module = LoadLibraryA(library.c_str());
        ASSERT_NE(module, nullptr);
        create = reinterpret_cast<XEBCommunicationsFactory>(
            reinterpret_cast<void*>(GetProcAddress(module, kCommunicationsFactory)));
        ASSERT_NE(create, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    testkit::TempFolder folder{"com"};
    HMODULE module = nullptr;
    XEBCommunicationsFactory create = nullptr;
};

TEST_F(Communications, KeepsBothPathsBesideTheLibrary) {
    EXPECT_EQ(create(nullptr), E_INVALIDARG);
    XEBCommunications* link = nullptr;
    ASSERT_EQ(create(&link), S_OK);
    const std::string ini = folder.File("INSTDRV.INI");
    EXPECT_EQ(EntryOf(ini, "CurrentPath1"), "");
    EXPECT_EQ(EntryOf(ini, "CurrentPath2"), "");
    EXPECT_EQ(link->GetPCDirectory(nullptr), E_FAIL);
    EXPECT_EQ(link->GetDevicePath(nullptr), E_FAIL);
    bool isNull = false;
    EXPECT_EQ(Take(link, &XEBCommunications::GetPCDirectory), L"");
    EXPECT_EQ(link->SetPCDirectory(nullptr), S_OK);
    Take(link, &XEBCommunications::GetPCDirectory, &isNull);
    EXPECT_TRUE(isNull);
    BSTR pc = SysAllocString(L"C:\\Survey\\Jobs \xE9t\xE9");
    BSTR device = SysAllocString(L"\\Devices\\HXW3A");
    link->SetPCDirectory(pc);
    link->SetDevicePath(device);
    SysFreeString(pc);
    SysFreeString(device);
    EXPECT_EQ(link->AddRef(), 2u);
    EXPECT_EQ(link->Release(), 1u);
    EXPECT_EQ(link->Release(), 0u);
    EXPECT_EQ(EntryOf(ini, "CurrentPath1"), "C:\\Survey\\Jobs \xE9t\xE9");
    EXPECT_EQ(EntryOf(ini, "CurrentPath2"), "\\Devices\\HXW3A");

    // A path that cannot be written whole leaves its entry as it was.
    ASSERT_EQ(create(&link), S_OK);
    EXPECT_EQ(Take(link, &XEBCommunications::GetPCDirectory), L"C:\\Survey\\Jobs \xE9t\xE9");
    EXPECT_EQ(Take(link, &XEBCommunications::GetDevicePath), L"\\Devices\\HXW3A");
    BSTR wide = SysAllocString(L"C:\\\x0416");
    link->SetPCDirectory(wide);
    SysFreeString(wide);
    const std::wstring tooLong(400, L'x');
    BSTR longPath = SysAllocString(tooLong.c_str());
    link->SetDevicePath(longPath);
    SysFreeString(longPath);
    link->Release();
    EXPECT_EQ(EntryOf(ini, "CurrentPath1"), "C:\\Survey\\Jobs \xE9t\xE9");
    EXPECT_EQ(EntryOf(ini, "CurrentPath2"), "\\Devices\\HXW3A");
}

// The child windows of the transfer window's panes: the list view of the pane at the left
// (PC) or at the right (device).
HWND PaneList(HWND window, bool device) {
    HWND pane = GetWindow(window, GW_CHILD);
    HWND found = nullptr;
    int foundLeft = device ? -1 : 1 << 30;
    for (; pane; pane = GetWindow(pane, GW_HWNDNEXT)) {
        HWND list = FindWindowExA(pane, nullptr, WC_LISTVIEWA, nullptr);
        if (!list) continue;
        RECT area = {};
        GetWindowRect(pane, &area);
        if (device ? area.left > foundLeft : area.left < foundLeft) {
            foundLeft = area.left;
            found = list;
        }
    }
    return found;
}

// Waits, up to the time the window takes to open, until its button or box is enabled.
constexpr DWORD kWindowWait = 20000;
bool WaitEnabled(HWND window, int id) {
    return testkit::WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }, kWindowWait);
}

// Whether a type box is dropped down (1) or not (0) the moment the window has handled the box's
// accelerator command, read on the window's own thread from inside that moment; -1 when the
// window never handled it. Read by another message afterwards, a dropped box may have closed
// again: a window of another test program on the display that takes the focus closes it.
struct DropWatch {
    HWND box;
    WPARAM command;
    std::atomic<int> dropped{-1};
};
std::atomic<DropWatch*> watchedDrop{nullptr};

LRESULT CALLBACK AfterCommand(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* handled = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    DropWatch* watch = watchedDrop;
    if (code == HC_ACTION && watch && handled->message == WM_COMMAND && handled->wParam == watch->command)
        watch->dropped = SendMessageA(watch->box, CB_GETDROPPEDSTATE, 0, 0) != 0;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int DroppedByAccelerator(HWND window, int boxId) {
    DropWatch watch{GetDlgItem(window, boxId), MAKEWPARAM(boxId, 1)};
    watchedDrop = &watch;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterCommand, nullptr,
                                   GetWindowThreadProcessId(window, nullptr));
    SendMessageA(window, WM_COMMAND, watch.command, 0);
    if (hook) UnhookWindowsHookEx(hook);
    watchedDrop = nullptr;
    return watch.dropped;
}

TEST_F(Communications, TheTransferWindowCopiesADeviceFileToThePc) {
    testkit::TempFolder target{"cpc"};
    TreeNode* device = new TreeNode(L"TESTDEV", true, CAP_COPYFROM | CAP_REFRESH);
    device->AddRef();
    TreeFile* file = new TreeFile(L"JOB7.RAW", 0, 11);
    file->bytes = "job 7 bytes";
    device->AddChild(file);

    XEBCommunications* link = nullptr;
    ASSERT_EQ(create(&link), S_OK);
    BSTR pc = SysAllocString(WideText(target.Path()).c_str());
    BSTR devicePath = SysAllocString(L"\\Devices\\TESTDEV");
    link->SetPCDirectory(pc);
    link->SetDevicePath(devicePath);
    SysFreeString(pc);
    SysFreeString(devicePath);

    testkit::DialogScriptOwner parent("Send/Receive parent", 20, 20, 300, 200);
    std::atomic<bool> copied{false};
    std::atomic<bool> fileTypesEnabled{false};
    std::atomic<int> fileTypesDropped{-1}, disabledDropped{-1};
    std::string buttonsBefore;
    std::thread driver([&] {
        HWND window = testkit::WaitForTopWindow("Download / Upload", kWindowWait);
        if (!window) return;
        // Before the panes start, every button is disabled.
        for (int id : {IDOK, IDC_TRANSFER_REFRESH, IDC_TRANSFER_CONNECT, IDC_TRANSFER_TO_PC})
            buttonsBefore += IsWindowEnabled(GetDlgItem(window, id)) ? '1' : '0';
        testkit::WaitUntil(
            [&] { return PaneList(window, true) && IsWindowEnabled(GetDlgItem(window, IDOK)); }, kWindowWait);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TRANSFER_CONNECT, BN_CLICKED), 0);
        HWND deviceList = PaneList(window, true);
        WaitEnabled(window, IDC_TRANSFER_TO_PC);
        LVITEMA item = {};
        item.state = item.stateMask = LVIS_SELECTED;
        SendMessageA(deviceList, LVM_SETITEMSTATE, 0, LPARAM(&item));
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TRANSFER_TO_PC, BN_CLICKED), 0);
        copied = testkit::WaitUntil(
            [&] { return testkit::ReadFileBytes(target.File("JOB7.RAW")) == "job 7 bytes"; }, kWindowWait);
        WaitEnabled(window, IDOK);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testkit::SaveScreenshot(window, "instdrv_transfer_window");
        // Alt+F (the accelerator's command) drops the enabled file-type box down; Alt+D leaves a
        // disabled device-type box closed.
        HWND fileTypes = GetDlgItem(window, IDC_TRANSFER_FILE_TYPES);
        HWND deviceTypes = GetDlgItem(window, IDC_TRANSFER_DEVICE_TYPES);
        fileTypesEnabled = IsWindowEnabled(fileTypes);
        fileTypesDropped = DroppedByAccelerator(window, IDC_TRANSFER_FILE_TYPES);
        SendMessageA(fileTypes, CB_SHOWDROPDOWN, FALSE, 0);
        EnableWindow(deviceTypes, FALSE);
        disabledDropped = DroppedByAccelerator(window, IDC_TRANSFER_DEVICE_TYPES);
        EnableWindow(deviceTypes, TRUE);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const HRESULT result = link->RunImportExport(parent.GetHandle(), static_cast<ISystemInfo*>(device));
    driver.join();
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(buttonsBefore, "0000");
    EXPECT_TRUE(copied);
    EXPECT_TRUE(fileTypesEnabled);
    EXPECT_EQ(fileTypesDropped, 1) << "Alt+F";
    EXPECT_EQ(disabledDropped, 0) << "Alt+D over a disabled box";
    EXPECT_EQ(testkit::ReadFileBytes(target.File("JOB7.RAW")), "job 7 bytes");
    EXPECT_EQ(Take(link, &XEBCommunications::GetDevicePath), L"\\Devices\\TESTDEV");
    const std::wstring pcPath = Take(link, &XEBCommunications::GetPCDirectory);
    EXPECT_EQ(pcPath.substr(0, 1), L"\\");
    EXPECT_NE(pcPath.find(L"\\My Computer\\"), std::wstring::npos) << NarrowText(pcPath.c_str());

    // Escape ends the window with Cancel: a failure, with the library's message.
    std::thread escape([&] {
        HWND window = testkit::WaitForTopWindow("Download / Upload", kWindowWait);
        if (!window) return;
        WaitEnabled(window, IDOK);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    testkit::BoxAnswerer failure("Failure in the Communications module", IDOK);
    EXPECT_EQ(link->RunImportExport(parent.GetHandle(), static_cast<ISystemInfo*>(device)), E_FAIL);
    escape.join();
    EXPECT_TRUE(failure.Found());
    EXPECT_EQ(Take(link, &XEBCommunications::GetDevicePath), L"\\Devices\\TESTDEV");
    link->Release();
    device->Release();
}

// A device that writes through a null pointer when it is asked to connect.
class FaultingDevice : public TreeNode {
public:
    FaultingDevice() : TreeNode(L"FAULT", true, CAP_COPYFROM) {}
    HRESULT STDMETHODCALLTYPE Connect() override {
        *static_cast<volatile int*>(nowhere) = 1;
        return S_OK;
    }
    void* volatile nowhere = nullptr;
};

TEST_F(Communications, AFaultInsideTheWindowEndsItAndLeavesTheParentUsable) {
    FaultingDevice* device = new FaultingDevice;
    device->AddRef();
    XEBCommunications* link = nullptr;
    ASSERT_EQ(create(&link), S_OK);
    BSTR devicePath = SysAllocString(L"\\Devices\\FAULT");
    link->SetDevicePath(devicePath);
    SysFreeString(devicePath);
    testkit::DialogScriptOwner parent("Send/Receive parent", 20, 20, 300, 200);
    std::thread connect([&] {
        HWND window = testkit::WaitForTopWindow("Download / Upload", kWindowWait);
        if (!window) return;
        WaitEnabled(window, IDC_TRANSFER_CONNECT);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TRANSFER_CONNECT, BN_CLICKED), 0);
    });
    testkit::BoxAnswerer failure("Failure in the Communications module", IDOK);
    EXPECT_EQ(link->RunImportExport(parent.GetHandle(), static_cast<ISystemInfo*>(device)), E_FAIL);
    connect.join();
    EXPECT_TRUE(failure.Found());
    EXPECT_EQ(testkit::WaitForTopWindow("Download / Upload", 0), nullptr);
    EXPECT_TRUE(IsWindowEnabled(parent.GetHandle()));
    link->Release();
    device->Release();
}

} // namespace
} // namespace instdrv_test
