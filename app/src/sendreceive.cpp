// Send/Receive: the instrument library's transfer window over the main window, started on the
// PC folder and device path of the last transfer and storing them again afterwards. The
// library's factory is looked up when the command runs, so a library without it leaves the
// command doing nothing. There is one transfer window at a time: the command brings the open
// one forward, and closing the main window while it runs closes it first (as its close box
// does), then the program.
#include <string.h>

#include <string>

#include "instdrv/communications.h"
#include "mainframe.h"
#include "vantorapp.h"
#include "winlib/application.h"

namespace {

const char kJobSettings[] = "FBSettings::JobSettings";
const char kDirectoryKey[] = "SendReceiveDirectory";
const char kDeviceKey[] = "SendReceiveDevice";
const int kMostPath = 260;

// The stored path handed to the setter, when there is one.
void HandOver(const std::string& text, XEBCommunications* link,
              HRESULT (__stdcall XEBCommunications::*setter)(BSTR)) {
    if (text.empty()) return;
    wchar_t wide[kMostPath + 1] = {};
    int length =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(),
                            int(text.size()) < kMostPath ? int(text.size()) : kMostPath, wide, kMostPath);
    BSTR path = SysAllocStringLen(wide, UINT(length));
    if (!path) return;
    (link->*setter)(path);
    SysFreeString(path);
}

// The returned path, at most 260 characters; false when the getter fails.
bool TakeBack(XEBCommunications* link, HRESULT (__stdcall XEBCommunications::*getter)(BSTR*),
              std::string* text) {
    BSTR path = nullptr;
    if (FAILED((link->*getter)(&path))) return false;
    char narrow[kMostPath + 1] = {};
    int length = 0;
    if (path)
        length = WideCharToMultiByte(
            CP_ACP, 0, path, int(SysStringLen(path)) < kMostPath ? int(SysStringLen(path)) : kMostPath,
            narrow, kMostPath, nullptr, nullptr);
    SysFreeString(path);
    text->assign(narrow, size_t(length > 0 ? length : 0));
    return true;
}

// The window the user works in over the main window while the transfer window runs: the
// transfer window, or a dialog of it.
HWND TransferWindowOver(HWND main) {
    HWND popup = main ? GetLastActivePopup(main) : nullptr;
    return popup && popup != main && IsWindowVisible(popup) ? popup : nullptr;
}

struct TransferSearch {
    HWND main;
    HWND found;
};

BOOL CALLBACK FindEnabledTransferWindow(HWND window, LPARAM data) {
    TransferSearch* search = reinterpret_cast<TransferSearch*>(data);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (GetWindow(window, GW_OWNER) != search->main || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
        strcmp(name, "#32770") != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The dialog window owned by the main window that is enabled now: the transfer window when no
// dialog of its own runs over it; none otherwise.
HWND EnabledTransferWindow(HWND main) {
    TransferSearch search = {main, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindEnabledTransferWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

bool VantorApp::CanClose() {
    if (!transferRunning_) return SProjectApplication::CanClose();
    closeAfterTransfer_ = true;
    HWND main = GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr;
    // Only the transfer window itself closes on its own: a dialog of it (a transfer under way,
    // a question) is the user's to finish, and the program ends when the window closes.
    if (HWND transfer = main ? EnabledTransferWindow(main) : nullptr)
        PostMessageA(transfer, WM_SYSCOMMAND, SC_CLOSE, 0);
    return false;
}

void VantorApp::CmSendReceive() {
    if (transferRunning_) {
        if (HWND open = TransferWindowOver(GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr)) {
            SetForegroundWindow(open);
            SetActiveWindow(open);
        }
        return;
    }
    std::string library = std::string(GetProgramFolder()) + "\\" + kCommunicationsLibrary;
    HMODULE module = LoadLibraryA(library.c_str());
    if (!module) return;
    auto create = reinterpret_cast<XEBCommunicationsFactory>(
        reinterpret_cast<void*>(GetProcAddress(module, kCommunicationsFactory)));
    XEBCommunications* link = nullptr;
    if (!create || FAILED(create(&link)) || !link) {
        FreeLibrary(module);
        return;
    }
    SProfile& profile = GetProfile();
    HandOver(profile.ReadString(kJobSettings, kDirectoryKey), link, &XEBCommunications::SetPCDirectory);
    HandOver(profile.ReadString(kJobSettings, kDeviceKey), link, &XEBCommunications::SetDevicePath);
    transferRunning_ = true;
    closeAfterTransfer_ = false;
    link->RunImportExport(GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr, nullptr);
    transferRunning_ = false;
    std::string text;
    if (TakeBack(link, &XEBCommunications::GetDevicePath, &text))
        profile.WriteString(kJobSettings, kDeviceKey, text.c_str());
    if (TakeBack(link, &XEBCommunications::GetPCDirectory, &text))
        profile.WriteString(kJobSettings, kDirectoryKey, text.c_str());
    link->Release();
    FreeLibrary(module);
    if (closeAfterTransfer_ && GetMainWindow() && GetMainWindow()->GetHandle())
        PostMessageA(GetMainWindow()->GetHandle(), WM_CLOSE, 0, 0);
}
