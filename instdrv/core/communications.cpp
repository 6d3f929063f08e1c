// The communications object: the two paths kept in "INSTDRV.INI" beside the library, and the
// run of the transfer window over the desktop and the device root. The factory is exported
// under its compiler's name (see communications.h).
#include "instdrv/communications.h"

#include "../resource.h"
#include "devicedirectory.h"
#include "framework/faultguard.h"
#include "importexporter.h"
#include "librarystrings.h"
#include "nestcfg/nestcfg.h"
#include "pcobjects.h"

#include <stddef.h>
#include <stdint.h>

#include <new>

namespace {

// A path in the settings file: 8-bit, bytes 0 to 255 standing for the characters 0 to 255.
const size_t kPathBuffer = 360;

std::wstring WidenBytes(const char* text) {
    std::wstring wide;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at)
        wide.push_back(wchar_t(*at));
    return wide;
}

// False when the path does not fit the buffer or holds a character beyond 8 bits.
bool NarrowBytes(BSTR path, std::string& text) {
    text.clear();
    if (!path) return true;
    for (const wchar_t* at = path; *at; ++at) {
        if (*at > 0xFF || text.size() + 1 >= kPathBuffer) return false;
        text.push_back(char(*at));
    }
    return true;
}

} // namespace

#pragma pack(push, 1)
class ImplimentCommunications : public XEBCommunications {
public:
    ImplimentCommunications();
    ULONG __stdcall AddRef() override { return ULONG(++references_); }
    ULONG __stdcall Release() override;
    HRESULT __stdcall SetDevicePath(BSTR path) override { return Store(devicePath_, path); }
    HRESULT __stdcall SetPCDirectory(BSTR path) override { return Store(pcFolder_, path); }
    HRESULT __stdcall GetDevicePath(BSTR* path) override { return Copy(devicePath_, path); }
    HRESULT __stdcall GetPCDirectory(BSTR* path) override { return Copy(pcFolder_, path); }
    HRESULT __stdcall RunImportExport(HWND parent, void* extraDevice) override;
    ~ImplimentCommunications() override;

    static HRESULT Store(BSTR& field, BSTR path);
    static HRESULT Copy(BSTR field, BSTR* path);
    HRESULT RunWindow(HWND parent, ISystemInfo* extra);

    uint8_t oleFlag_ = 0; // this object's OLE initialisation was the thread's first
    int32_t references_ = 0;
    BSTR devicePath_ = nullptr; // "CurrentPath2"
    BSTR pcFolder_ = nullptr;   // "CurrentPath1"
};
#pragma pack(pop)
// The layout behind the virtual table is fixed; g++ places the fields of this single,
// non-virtual-base class as for a standard-layout one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ImplimentCommunications, oleFlag_) == 4, "OLE flag after the virtual table");
static_assert(offsetof(ImplimentCommunications, references_) == 5, "count packed after the flag");
static_assert(offsetof(ImplimentCommunications, devicePath_) == 9, "device path");
static_assert(offsetof(ImplimentCommunications, pcFolder_) == 13, "PC folder");
static_assert(sizeof(ImplimentCommunications) == 17, "packed layout");
#pragma GCC diagnostic pop

namespace {

HINIFILE OpenSettings() {
    return ini_OpenOrCreateFile(InstrumentSettingsPath().c_str());
}

HINIENTRY FoundOrCreated(HINISECTION section, const char* key) {
    HINIENTRY entry = ini_FindEntry(section, key);
    return entry ? entry : ini_CreateEntryString(section, key, "");
}

void WritePath(HINISECTION section, const char* key, BSTR path) {
    std::string text;
    if (!NarrowBytes(path, text)) return; // left as it was
    if (HINIENTRY entry = FoundOrCreated(section, key)) ini_SetEntryString(entry, text.c_str());
}

} // namespace

ImplimentCommunications::ImplimentCommunications() {
    oleFlag_ = OleInitialize(nullptr) == S_OK ? 1 : 0;
    HINIFILE settings = OpenSettings();
    if (!settings) return; // empty paths
    if (HINISECTION section = ini_CreateSection(settings, "ImportExport")) {
        char text[kPathBuffer];
        for (auto field :
             {std::make_pair("CurrentPath1", &pcFolder_), std::make_pair("CurrentPath2", &devicePath_)}) {
            text[0] = '\0';
            if (HINIENTRY entry = FoundOrCreated(section, field.first))
                ini_GetEntryString(entry, text, sizeof text);
            *field.second = SysAllocString(WidenBytes(text).c_str());
        }
    }
    ini_Close(settings, 1);
}

ImplimentCommunications::~ImplimentCommunications() {
    if (HINIFILE settings = OpenSettings()) {
        if (HINISECTION section = ini_CreateSection(settings, "ImportExport")) {
            WritePath(section, "CurrentPath1", pcFolder_);
            WritePath(section, "CurrentPath2", devicePath_);
        }
        ini_Close(settings, 1);
    }
    if (oleFlag_) OleUninitialize();
    SysFreeString(devicePath_);
    SysFreeString(pcFolder_);
}

ULONG ImplimentCommunications::Release() {
    if (--references_ != 0) return ULONG(references_);
    delete this;
    return 0;
}

HRESULT ImplimentCommunications::Store(BSTR& field, BSTR path) {
    SysFreeString(field);
    field = path ? SysAllocString(path) : nullptr;
    return S_OK;
}

HRESULT ImplimentCommunications::Copy(BSTR field, BSTR* path) {
    if (!path) return E_FAIL;
    *path = field ? SysAllocString(field) : nullptr;
    return S_OK;
}

HRESULT ImplimentCommunications::RunWindow(HWND parent, ISystemInfo* extra) {
    DesktopDirectoryObject* desktop = new DesktopDirectoryObject;
    desktop->AddRef();
    DeviceDirectoryObject* devices = new DeviceDirectoryObject;
    devices->AddRef();
    // Held outside the guarded run, so that a fault inside it can still take the window away.
    ImportExporter* window = nullptr;
    TWindow* owner = nullptr;
    bool ran = false;
    int answer = IDCANCEL;
    BSTR pcPath = nullptr, devicePath = nullptr;
    auto run = [&] {
        if (FAILED(desktop->Init(parent)) || FAILED(devices->Init(parent, extra))) return;
        owner = new TWindow(parent);
        window = new ImportExporter(owner, desktop, pcFolder_, devices, devicePath_);
        answer = window->Execute();
        window->GetPaths(&pcPath, &devicePath);
        delete window;
        window = nullptr;
        delete owner;
        owner = nullptr;
        ran = true;
    };
    HRESULT result = E_FAIL;
    if (!RunGuardedCall(run)) {
        // The window's object is abandoned with the stack it ran on; its window goes and the
        // parent, which the modal run disabled, is usable again.
        if (window && window->GetHandle() && IsWindow(window->GetHandle()))
            DestroyWindow(window->GetHandle());
        if (parent) EnableWindow(parent, TRUE);
    } else if (ran) {
        SysFreeString(pcFolder_);
        SysFreeString(devicePath_);
        pcFolder_ = pcPath;
        devicePath_ = devicePath;
        result = answer == IDOK ? S_OK : E_FAIL;
    }
    devices->Release();
    desktop->Release();
    return result;
}

HRESULT ImplimentCommunications::RunImportExport(HWND parent, void* extraDevice) {
    const HRESULT result = RunWindow(parent, static_cast<ISystemInfo*>(extraDevice));
    if (FAILED(result)) {
        const std::string text = LibraryString(IDS_COMMS_FAILURE).substr(0, 99);
        MessageBoxA(parent, text.c_str(), nullptr, MB_OK);
    }
    return result;
}

HRESULT __stdcall XEBCommunications::Create(XEBCommunications** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    ImplimentCommunications* made = new (std::nothrow) ImplimentCommunications;
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    *out = made;
    return S_OK;
}
