// The file objects of the instrument devices. DeviceFileObject is a file held in an instrument:
// its name, its path under the device's path, its size and the values its link attached to it
// (type byte, device value, file id and file number), with the icon 4800 + its kind; how it is
// received is its subclass's. DevicesObject is the file of the classic devices that read file
// lists: CopyTo receives it over the owning device's active link into a PC file, with the
// "Copying" progress window over the device's owner window while it runs.
#pragma once

#include "instdrv/devicefile.h"
#include "instdrv/deviceinterfaces.h"

#include <string>

class OldDevices;
class Progress;

class DeviceFileObject : public IFileInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetSize(DWORD* bytes) override;
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME*) override { return E_FAIL; }
    virtual ~DeviceFileObject() = default;

    // Count 0; the path is parentPath + "\" + name (at most 259 characters, else E_FAIL).
    HRESULT Init(const wchar_t* name, const wchar_t* parentPath, DWORD size, uint8_t type, DWORD iconKind,
                 uint32_t deviceValue, HWND owner);

    const std::wstring& Name() const { return name_; }
    uint8_t Type() const { return type_; }
    uint32_t DeviceValue() const { return deviceValue_; }
    DWORD IconKind() const { return iconKind_; }
    uint8_t fileId = 0;      // the link's id of the file
    uint32_t fileNumber = 0; // the link's number of the file

protected:
    LONG references_ = 0;
    HWND owner_ = nullptr;
    DWORD iconKind_ = 0;
    std::wstring name_;
    std::wstring path_;
    DWORD size_ = 0;
    uint8_t type_ = 0;
    uint32_t deviceValue_ = 0;
};

class DevicesObject : public DeviceFileObject {
public:
    // E_FAIL without a record; else Init from the record's name (at most 260 characters),
    // size, type byte, kind, device value, file id and file number, under parentPath.
    HRESULT InitFromRecord(const DeviceFileRecord* record, const wchar_t* parentPath, OldDevices* device);
    // Receives the file into pcPath over the device's active link: S_OK, E_FAIL when the link
    // fails or the device has no active link (then at once, without a window), E_INVALIDARG
    // without a path. The window's Cancel cancels the link session's token; the token is reset
    // as the copy starts and again when it ends, so that a cancel reaches no later operation of
    // the link.
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
    ~DevicesObject() override;

    // The link's progress callback while a receive runs: the bar shows the percentage.
    static void WINAPI OnProgress(int percent, uint32_t file);
    Progress* CurrentProgress() const { return progress_; }

private:
    OldDevices* device_ = nullptr;
    Progress* progress_ = nullptr;
};
