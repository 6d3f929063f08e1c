// DeviceSlots: the slots that the devices implementing the whole device interface themselves
// (over their own links, not through the classic devices' common part) have in common: the
// name and path while open, the hidden attribute, renaming, no folders, the re-read flag that
// Touch sets, and the device's fixed look (icon, file types, capabilities and port
// capabilities). Derived is the implementing class, as for DirectoryBase.
#pragma once

#include "directorybase.h"
#include "instdrv/devices.h"
#include "widetext.h"

#include <string>

struct DeviceLook {
    UINT iconId;
    UINT fileTypesId; // the library string of the file-type filter
    DWORD capabilities;
    DWORD portCapabilities;
};

HRESULT DeviceIcon(UINT iconId, HICON* icon);
HRESULT DeviceFileTypes(UINT fileTypesId, BSTR* filter);

template <class Derived>
class DeviceSlots : public DirectoryBase<Devices, Derived> {
public:
    explicit DeviceSlots(const DeviceLook& look) : look_(look) {}

    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override {
        if (!capabilities) return E_INVALIDARG;
        *capabilities = look_.capabilities;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override { return CopyToBstr(name_, name, open_); }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override { return CopyToBstr(path_, path, open_); }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override { return DeviceIcon(look_.iconId, icon); }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) override {
        if (!attributes) return E_INVALIDARG;
        *attributes = FILE_ATTRIBUTE_HIDDEN;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override {
        if (!newName) return E_INVALIDARG;
        name_ = newName;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo** made) override {
        if (made) *made = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Touch() override {
        reReadFlag_ = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFileTypes(BSTR* filter) override {
        return DeviceFileTypes(look_.fileTypesId, filter);
    }
    HRESULT STDMETHODCALLTYPE GetPortCapabilities(DWORD* word) override {
        if (!word) return E_INVALIDARG;
        *word = look_.portCapabilities;
        return S_OK;
    }

    const std::wstring& Path() const { return path_; }
    const std::wstring& Name() const { return name_; }

    uint8_t reReadFlag_ = 1;

protected:
    std::wstring name_;
    std::wstring path_;
    bool open_ = false;

private:
    DeviceLook look_;
};
