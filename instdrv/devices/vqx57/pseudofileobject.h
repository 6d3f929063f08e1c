// PseudoFileObject: the one file that a single-file device shows for the instrument's data
// (the VQX57/55 text and feature-code devices, the VORDAQMV memory, the QMV Series 300). It is
// named from a string of the library, lives under the device's path, answers capability
// 0x0002 and its icon (4822 unless told), knows no size, type, attributes or time, and leaves the receive of
// CopyTo to its class. The owning device is not counted: the device's child list holds the
// file, and the device outlives it.
//
// Also the helpers the families' devices share around a transfer: a PC file object's path as
// 8-bit text, and the accepted-kinds list of the block and packet links.
#pragma once

#include "instdrv/deviceinterfaces.h"

#include <stdint.h>

#include <string>

class OldDevices;

class PseudoFileObject : public IFileInfo {
public:
    PseudoFileObject(OldDevices* device, UINT nameId, UINT iconId = 4822);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_FAIL; }
    // Replaces the name; the path stays.
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    HRESULT STDMETHODCALLTYPE GetSize(DWORD*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME*) override { return E_FAIL; }
    virtual ~PseudoFileObject() = default;

    OldDevices* Device() const { return device_; }

protected:
    LONG references_ = 0;
    std::wstring name_;
    std::wstring path_;
    OldDevices* device_;
    UINT iconId_;
};

// Adds the device's one pseudo-file as its child when it has none.
void EnsurePseudoFile(OldDevices& device, PseudoFileObject* (*make)(OldDevices&));

// The source's path as 8-bit text (at most 260 characters): its GetPath's failure, or S_OK.
HRESULT PcPathOf(ISystemInfo* source, std::string& path);
std::string NarrowPath(LPCOLESTR path);

// The eight file kinds of the collector's packet and block links, in the order the file-list
// dialogs show them, ended by 0.
extern const uint32_t kVqxFilterIds[9];
