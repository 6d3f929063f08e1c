// DeviceDirectoryObject: the root "Devices" of the transfer window's device tree. Init opens
// the seventeen devices in their order with the window's owner and keeps those that open as
// its children (and an extra object after them, when given); when the root goes, its children
// are released and every one of the seventeen is closed. It offers IDirectoryInfo, not
// IDeviceInfo.
#pragma once

#include "directorybase.h"

#include <string>

class DeviceDirectoryObject : public DirectoryBase<IDirectoryInfo, DeviceDirectoryObject> {
public:
    DeviceDirectoryObject() = default;

    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) override;
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo** made) override;
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override { return AddChild(source); }
    // Takes the children off the list (the last failure, S_OK when none); deletes nothing.
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    HRESULT STDMETHODCALLTYPE Touch() override { return E_FAIL; }
    // Closes every one of the seventeen devices.
    virtual ~DeviceDirectoryObject();

    // Once, right after the root is made: S_OK, or what adding the extra object answered.
    HRESULT Init(HWND owner, ISystemInfo* extra);
    HWND Owner() const { return owner_; }

private:
    HWND owner_ = nullptr;
    std::wstring name_;
    std::wstring path_;
};
