// A file of the PC pane as the device tests hand it to a device's copy: a path and nothing
// else (GetPath can be made to fail); counted by nobody, it lives on the test's stack.
#pragma once

#include "instdrv/deviceinterfaces.h"

#include <string>

namespace instdrv_test {

class PcPathFile : public IFileInfo {
public:
    explicit PcPathFile(const std::string& path) : path_(path.begin(), path.end()) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override {
        if (failPath) return E_ACCESSDENIED;
        *path = SysAllocString(path_.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSize(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR) override { return E_NOTIMPL; }
    bool failPath = false;

private:
    std::wstring path_;
};

} // namespace instdrv_test
