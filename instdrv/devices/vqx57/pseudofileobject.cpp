// The single-file devices' pseudo-file; see pseudofileobject.h.
#include "pseudofileobject.h"

#include "librarystrings.h"
#include "olddevices.h"
#include "widetext.h"

// Gives a device a single COM file object to show, and turns COM paths into the 8-bit ones the
// transfers take. EnsurePseudoFile makes the object through the device's own factory function and
// passes it to the child list, whose reference keeps it alive until the last Release deletes it.
const uint32_t kVqxFilterIds[9] = {4, 1, 2, 6, 5, 3, 7, 8, 0};

PseudoFileObject::PseudoFileObject(OldDevices* device, UINT nameId, UINT iconId)
    : device_(device), iconId_(iconId) {
    name_ = WideText(LibraryString(nameId));
    path_ = (device ? device->Path() : std::wstring()) + L"\\" + name_;
}

HRESULT PseudoFileObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISystemInfo) || IsEqualIID(iid, IID_IFileInfo)) {
        *object = static_cast<IFileInfo*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG PseudoFileObject::Release() {
    if (--references_ != 0) return ULONG(references_);
    delete this;
    return 0;
}

HRESULT PseudoFileObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = 0x0002;
    return S_OK;
}

HRESULT PseudoFileObject::GetName(BSTR* name) {
    return CopyToBstr(name_, name);
}

HRESULT PseudoFileObject::GetPath(BSTR* path) {
    return CopyToBstr(path_, path);
}

HRESULT PseudoFileObject::GetIcon(HICON* icon) {
    if (!icon) return E_INVALIDARG;
    *icon = LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(iconId_));
    return *icon ? S_OK : E_FAIL;
}

HRESULT PseudoFileObject::Rename(LPCOLESTR newName) {
    if (!newName) return E_INVALIDARG;
    name_ = newName;
    return S_OK;
}

void EnsurePseudoFile(OldDevices& device, PseudoFileObject* (*make)(OldDevices&)) {
    if (device.Children().Count() != 0) return;
    PseudoFileObject* file = make(device);
    // A new object starts with a count of 0, so this reference keeps it alive until the list has
    // taken its own.
    file->AddRef();
    device.AddChild(file);
    file->Release(); // the list holds it
}

std::string NarrowPath(LPCOLESTR path) {
    char narrow[261] = {};
    // The last byte is held back and stays 0, so the text is terminated even when the conversion
    // runs out of room. A null path gives an empty string.
    if (path) WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

HRESULT PcPathOf(ISystemInfo* source, std::string& path) {
    path.clear();
    if (!source) return E_INVALIDARG;
    BSTR wide = nullptr;
    const HRESULT got = source->GetPath(&wide);
    if (FAILED(got)) {
        // SysFreeString accepts null, so this holds whether or not the failing call set the
        // string.
        SysFreeString(wide);
        return got;
    }
    path = NarrowPath(wide);
    SysFreeString(wide);
    return S_OK;
}
