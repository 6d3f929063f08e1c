// Send/Receive: the instrument library's transfer window over the main window, started on the
// PC folder and device path of the last transfer and storing them again afterwards. The
// library's factory is looked up when the command runs, so a library without it leaves the
// command doing nothing.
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

} // namespace

void VantorApp::CmSendReceive() {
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
    link->RunImportExport(GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr, nullptr);
    std::string text;
    if (TakeBack(link, &XEBCommunications::GetDevicePath, &text))
        profile.WriteString(kJobSettings, kDeviceKey, text.c_str());
    if (TakeBack(link, &XEBCommunications::GetPCDirectory, &text))
        profile.WriteString(kJobSettings, kDirectoryKey, text.c_str());
    link->Release();
    FreeLibrary(module);
}
