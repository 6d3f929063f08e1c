// The registry's driver library and device nodes; see cdv.h.
#include "cdv.h"

#include <string.h>

namespace {

// Imports of a driver library come from its own folder and the system folder only.
const DWORD kLibrarySearch =
    0x00000100 /* LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR */ | 0x00000800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */;

// Accepts "C:\x", "C:/x" and paths that begin with two backslashes; refuses "C:x" and "\x", which
// depend on the current folder or drive. Each character is read only after the one before it
// proved non-zero, so short texts are not overrun.
bool IsFullPath(const char* path) {
    return path && ((path[0] && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
                    (path[0] == '\\' && path[1] == '\\'));
}

} // namespace

CDV::CDV(const char* path) {
    loaded_ = LoadDriver(path);
}

CDV::~CDV() {
    DeleteChildren(); // the devices delete their bitmaps while the path is still known
    UnloadDriver();
    delete[] path_;
}

bool CDV::TakePath(const char* path) {
    const size_t length = strlen(path);
    if (length > kMostPath || !IsFullPath(path)) return false;
    // Copied before the old path is freed, so path may point into path_ itself. A refused path
    // leaves path_ as it was; LoadDriver then drops it.
    char* copy = new char[length + 1];
    memcpy(copy, path, length + 1);
    delete[] path_;
    path_ = copy;
    return true;
}

// A null path means the remembered one: if the library is loaded nothing is done, otherwise it is
// loaded again. Another path, compared without regard to case, first unloads the current library.
// Naming the loaded path again skips the load but reads the capabilities and records afresh.
bool CDV::LoadDriver(const char* path) {
    if (!path && module_) return true;
    if (path && (!path_ || lstrcmpiA(path, path_) != 0)) {
        UnloadDriver();
        if (!TakePath(path)) {
            delete[] path_;
            path_ = nullptr;
            return false;
        }
    }
    if (!path_) return false;
    if (!module_) {
        HMODULE module = LoadLibraryExA(path_, nullptr, kLibrarySearch);
        if (reinterpret_cast<uintptr_t>(module) < 32) return false;
        module_ = module;
    }
    GetDevCapsProc getDevCaps =
        reinterpret_cast<GetDevCapsProc>(reinterpret_cast<void*>(GetProcAddress(module_, "GetDevCaps")));
    const DriverCaps* answered = getDevCaps ? getDevCaps() : nullptr;
    if (!answered) {
        UnloadDriver();
        return false;
    }
    // This copies the record but not the table behind caps.devices, which stays the driver's;
    // GetDeviceRecord therefore belongs between loading and unloading.
    memcpy(&caps, answered, sizeof caps);
    caps.driverName[sizeof caps.driverName - 1] = '\0';
    int index = 0;
    for (int i = 0; i < caps.deviceCount; ++i) {
        const DeviceRecord* source = GetDeviceRecord(i);
        if (!source) continue;
        // Existing devices are refreshed in place, not replaced. Call depends on this, as it runs
        // on one of these children while LoadDriver reloads. index moves only for records that
        // exist, so records A, null, C fill children 0 and 1.
        CDVDevice* device = static_cast<CDVDevice*>(GetChild(index++));
        if (!device) device = new CDVDevice(this);
        device->SetRecord(source);
    }
    return true;
}

// Keeps path_, caps and the device children, so that LoadDriver(nullptr) can bring the same
// library back.
void CDV::UnloadDriver() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
}

DeviceRecord* CDV::GetDeviceRecord(int index) const {
    if (!caps.devices || index < 0 || index >= caps.deviceCount) return nullptr;
    return caps.devices[index];
}

CDVDevice::CDVDevice(CDV* library) {
    // The device joins the library's children by itself, so LoadDriver only has to create it.
    if (library) library->InsertChild(this, -1);
}

CDVDevice::~CDVDevice() {
    if (bitmap) DeleteObject(bitmap);
}

void CDVDevice::SetRecord(const DeviceRecord* source) {
    memcpy(&record, source, sizeof record);
    record.name[sizeof record.name - 1] = '\0';
    if (bitmap) DeleteObject(bitmap);
    // Stays null when the record names no bitmap or the library is not loaded, so the old handle
    // is never deleted twice.
    bitmap = nullptr;
    CDV* owner = library();
    if (owner && owner->module() && record.bitmapId)
        bitmap = LoadBitmapA(owner->module(), MAKEINTRESOURCEA(record.bitmapId));
}

int CDVDevice::Call(DeviceEntryProc DeviceRecord::*entry, HWND owner, LlcPortSettings* settings) {
    CDV* owning = library();
    if (!owning) return 0;
    int result = 0;
    // The order matters: reloading refreshes record through SetRecord, and the library may land at
    // another address, so the entry is read only after LoadDriver. A failed load or a null entry
    // gives 0.
    if (owning->LoadDriver(nullptr) && record.*entry) result = (record.*entry)(owner, settings);
    // The library stays loaded only for the length of the call, so the function pointers in record
    // must not be used outside it.
    owning->UnloadDriver();
    return result;
}

int CDVDevice::SendFile(HWND owner, LlcPortSettings* settings) {
    return Call(&DeviceRecord::send, owner, settings);
}

int CDVDevice::ReceiveFile(HWND owner, LlcPortSettings* settings) {
    return Call(&DeviceRecord::receive, owner, settings);
}

int CDVDevice::Utilities(HWND owner, LlcPortSettings* settings) {
    return Call(&DeviceRecord::utilities, owner, settings);
}
