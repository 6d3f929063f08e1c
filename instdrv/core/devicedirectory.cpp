// The device root; see devicedirectory.h.
#include "devicedirectory.h"

#include "instdrv/devices.h"
#include "librarystrings.h"
#include "../resource.h"

namespace {

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), int(text.size()), &wide[0], int(wide.size()));
    wide.resize(size_t(length > 0 ? length : 0));
    return wide;
}

HRESULT CopyOut(const std::wstring& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT DeviceDirectoryObject::Init(HWND owner, ISystemInfo* extra) {
    owner_ = owner;
    name_ = Widen(LibraryString(IDS_DEVICES_ROOT));
    path_ = L"\\" + name_;
    for (int index = 0; index < kDeviceCount; ++index) {
        Devices* device = DeviceAt(index);
        if (!device || FAILED(device->Open(owner, path_.c_str()))) continue;
        device->AddRef();
        AddChild(device);
    }
    return extra ? AddChild(extra) : S_OK;
}

DeviceDirectoryObject::~DeviceDirectoryObject() {
    for (int index = 0; index < kDeviceCount; ++index)
        if (Devices* device = DeviceAt(index)) device->Close();
}

HRESULT DeviceDirectoryObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = CAP_RENAME;
    return S_OK;
}

HRESULT DeviceDirectoryObject::GetName(BSTR* name) {
    return CopyOut(name_, name);
}

HRESULT DeviceDirectoryObject::GetPath(BSTR* path) {
    return CopyOut(path_, path);
}

HRESULT DeviceDirectoryObject::GetIcon(HICON* icon) {
    if (icon) *icon = nullptr;
    return E_NOTIMPL;
}

HRESULT DeviceDirectoryObject::GetAttributes(DWORD* attributes) {
    if (!attributes) return E_INVALIDARG;
    *attributes = FILE_ATTRIBUTE_HIDDEN;
    return S_OK;
}

HRESULT DeviceDirectoryObject::Rename(LPCOLESTR newName) {
    if (!newName) return E_INVALIDARG;
    name_ = newName;
    return S_OK;
}

HRESULT DeviceDirectoryObject::MakeDirectory(LPCOLESTR, IDirectoryInfo** made) {
    if (made) *made = nullptr;
    return E_NOTIMPL;
}

HRESULT DeviceDirectoryObject::DeleteChildren(ISystemInfo** children, DWORD count) {
    if (!children) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        const HRESULT removed = RemoveChild(children[i]);
        if (FAILED(removed)) result = removed;
    }
    return result;
}
