// The device root; see devicedirectory.h.
#include "devicedirectory.h"

#include "instdrv/devices.h"
#include "librarystrings.h"
#include "../resource.h"
#include "widetext.h"

HRESULT DeviceDirectoryObject::Init(HWND owner, ISystemInfo* extra) {
    owner_ = owner;
    name_ = WideText(LibraryString(IDS_DEVICES_ROOT));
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
    return CopyToBstr(name_, name);
}

HRESULT DeviceDirectoryObject::GetPath(BSTR* path) {
    return CopyToBstr(path_, path);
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
