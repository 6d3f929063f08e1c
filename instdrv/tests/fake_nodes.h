// Small nodes for the tests of the shared directory code and the port settings dialog: files
// that count their references and their destruction, a file with a second face (another
// pointer for ISystemInfo, the same IUnknown), a directory whose re-read takes its names from
// a list, and a device with a port-settings word and a COM number.
#pragma once

#include "directorybase.h"
#include "instdrv/portsettings.h"

#include <string>
#include <vector>

namespace instdrv_test {

// What the nodes of one test did.
struct Tally {
    int filesDestroyed = 0;
    int directoriesDestroyed = 0;
    std::vector<std::wstring> destroyedNames;
};

BSTR NewBstr(const std::wstring& text);
std::wstring NameOf(ISystemInfo* node); // L"" when it has none

class FakeFile : public IFileInfo {
public:
    FakeFile(const std::wstring& name, Tally* tally) : name_(name), tally_(tally), face_(this) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSize(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR) override { return E_NOTIMPL; }
    virtual ~FakeFile();

    // The second face: ISystemInfo at another address, IUnknown of the file.
    ISystemInfo* Face() { return &face_; }
    LONG References() const { return references_; }

private:
    struct SecondFace : public ISystemInfo {
        explicit SecondFace(FakeFile* file) : file(file) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return file->AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return file->Release(); }
        HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* c) override { return file->GetCapabilities(c); }
        HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override { return file->GetName(name); }
        HRESULT STDMETHODCALLTYPE GetPath(BSTR*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
        FakeFile* file;
    };

    LONG references_ = 0;
    std::wstring name_;
    Tally* tally_;
    SecondFace face_;
};

// A directory whose children are re-read from names at the next BeginEnum after Touch; a
// name listed before keeps its object.
class FakeDirectory : public DirectoryBase<IDirectoryInfo, FakeDirectory> {
public:
    explicit FakeDirectory(Tally* tally) : tally_(tally) {}

    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override { return AddChild(source); }
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    HRESULT STDMETHODCALLTYPE Touch() override {
        due_ = true;
        return S_OK;
    }
    virtual ~FakeDirectory();

    HRESULT ReadChildrenIfDue();
    // The names the next re-read delivers, in delivery order.
    std::vector<std::wstring> source;
    // The names handed to DeleteChildren.
    std::vector<std::wstring> deleted;

private:
    Tally* tally_;
    bool due_ = false;
};

// A device with a port-settings word, a capability word and a COM number; it counts the
// setter calls. Its other operations are not offered.
class FakeDevice : public DirectoryBase<IDeviceInfo, FakeDevice> {
public:
    FakeDevice(const std::wstring& name, DWORD capabilities, DWORD settings, DWORD port)
        : name_(name), capabilities_(capabilities), settingsWord_(settings), portNumber_(port) {}

    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* c) override {
        *c = CAP_SETTINGS;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        *name = NewBstr(name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo**, DWORD) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Touch() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetFileTypes(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPortCapabilities(DWORD* word) override {
        if (!word) return E_INVALIDARG;
        if (failCapabilities) return E_FAIL;
        *word = capabilities_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) override {
        *word = settingsWord_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) override {
        ++setSettingsCalls;
        return ApplyPortSettingsWord(word, settingsWord_, port);
    }
    HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* number) override {
        *number = portNumber_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD number) override {
        ++setPortCalls;
        portNumber_ = number;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Connect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Defragment() override { return E_NOTIMPL; }
    virtual ~FakeDevice() = default;

    DWORD Settings() const { return settingsWord_; }
    DWORD Port() const { return portNumber_; }
    LlcPortSettings port = {1, 9600, 8, 3, 1};
    int setSettingsCalls = 0;
    int setPortCalls = 0;
    bool failCapabilities = false;

private:
    std::wstring name_;
    DWORD capabilities_;
    DWORD settingsWord_;
    DWORD portNumber_;
};

} // namespace instdrv_test
