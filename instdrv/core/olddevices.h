// OldDevices: the common implementation of the classic devices. A classic device is one of the
// library's singletons, described by its row (name, icon and file-type strings, capability
// words, whether it reads its file list through its link); its family adds the operations it
// has of its own. The eight devices whose list comes from their link re-read it at the first
// listing after Open and after Touch only (connect, the link's file list with no filter,
// ReadDirectory); every other listing walks the files read before.
//
// A singleton is never destroyed by its count: at zero it tears down its children and
// enumerations and stays, and Open starts its count again.
#pragma once

#include "directorybase.h"
#include "instdrv/commbase.h"
#include "instdrv/devices.h"

#include <string>

struct ClassicDeviceRow {
    UINT nameId;
    UINT iconId;
    UINT fileTypesId;
    DWORD capabilities;
    DWORD portCapabilities;
    bool readsFileList; // through the active link, as DevicesObject files
};

class OldDevices : public DirectoryBase<Devices, OldDevices> {
public:
    explicit OldDevices(const ClassicDeviceRow& row);

    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) override;
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo** made) override;
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo**, DWORD) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Touch() override;
    HRESULT STDMETHODCALLTYPE GetFileTypes(BSTR* filter) override;
    HRESULT STDMETHODCALLTYPE GetPortCapabilities(DWORD* word) override;
    HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) override;
    HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) override;
    HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* comNumber) override;
    // Also the port byte of the settings; a number above 255 is refused (E_INVALIDARG).
    HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD comNumber) override;
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Connect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Disconnect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Defragment() override { return E_NOTIMPL; }
    // Init with the row's strings and icon; the device's link fields are cleared.
    HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) override;
    // No name, no path, then Disconnect.
    HRESULT STDMETHODCALLTYPE Close() override;
    ~OldDevices() override;

    // The common opening: count 0, no children, the default port settings (COM1, 9600 baud,
    // no parity, 8 data bits, 1 stop bit; word 0x6A10, no accepted kinds), the name of the
    // string and the path parentPath + "\" + name (at most 99 characters, else E_FAIL and the
    // device stays closed), the re-read flag set, no active link.
    HRESULT Init(HWND owner, LPCOLESTR parentPath, UINT nameId, UINT iconId, UINT fileTypesId);
    // The same under the name the device drivers call it by.
    HRESULT Open(HWND owner, LPCOLESTR parentPath, UINT nameId, UINT iconId, UINT fileTypesId) {
        return Init(owner, parentPath, nameId, iconId, fileTypesId);
    }
    // Makes the children from the list (consumed): a file already listed under the name (ASCII
    // case folded) keeps its object and first name; the others become new DevicesObject files.
    // The last failure (a record that could not become a file), or S_OK.
    HRESULT ReadDirectory(DeviceFileRecord* list);
    // Deletes each named child through the link's DeleteFile (names in the 8-bit character
    // set, at most 260 bytes); a child without a name is passed over, a failed delete makes the
    // answer E_FAIL and the others are still tried. E_FAIL without a link.
    static HRESULT DeleteThroughLink(CommBase* link, ISystemInfo** children, DWORD count);
    // The re-read of the list-reading devices (see above); Connect's failure, E_FAIL when the
    // link's listing failed (its records are shown and the list stays due), or S_OK.
    HRESULT ReadChildrenIfDue();

    bool IsOpen() const { return open_; }
    const std::wstring& Path() const { return path_; }
    HWND Owner() const { return owner_; }
    bool ReReadDue() const { return reReadFlag_ != 0; }

    // Fields the families and their links use.
    HWND owner_ = nullptr;
    DWORD settingsWord_ = PSW_DEFAULT;
    DWORD portNumber_ = 1;
    DevicePortSettings portSettings_ = {};
    uint32_t reserved_ = 0;
    uint8_t reReadFlag_ = 0;
    UINT iconId_ = 0;
    UINT fileTypesId_ = 0;
    CommBase* activeLink_ = nullptr; // the link through which the device's files receive

protected:
    const ClassicDeviceRow& row_;

private:
    bool open_ = false;
    std::wstring name_;
    std::wstring path_;
};
