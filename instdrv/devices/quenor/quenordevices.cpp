// The Quenor receiver devices; see quenordevices.h.
#include "quenordevices.h"

#include "librarystrings.h"
#include "quecomm.h"
#include "../../resource.h"

namespace {

// Ties the device's calls to a QueComm link that Connect makes and Disconnect destroys. ownComm
// and activeLink_ point to the same link and are set and cleared together, so that neither is left
// pointing to a deleted one. DeleteAll makes a fresh link of its own, while DeleteChildren uses
// the present one.
const ClassicDeviceRow kQuenorDeviceRow = {4501, 4824, 4502, 0x0a38, 0x12a7f, true};
QuenorDevice theQuenorDevice;

} // namespace

QuenorDevice::QuenorDevice() : OldDevices(kQuenorDeviceRow) {}

QuenorDevice& TheQuenorDevice() {
    return theQuenorDevice;
}

QueComm* QuenorDevice::MakeComm() {
    return new QueComm(&portSettings_);
}

HRESULT QuenorDevice::Open(HWND owner, LPCOLESTR parentPath) {
    const HRESULT opened = OldDevices::Open(owner, parentPath);
    if (FAILED(opened)) return opened;
    ownComm = nullptr;
    activeLink_ = nullptr;
    return S_OK;
}

HRESULT QuenorDevice::Close() {
    const HRESULT closed = OldDevices::Close();
    Disconnect();
    return closed;
}

// A link that failed to open is kept, so its error text can still be read; the next Connect or
// Disconnect deletes it.
HRESULT QuenorDevice::Connect() {
    Disconnect();
    ownComm = MakeComm();
    activeLink_ = ownComm;
    if (!ownComm->OpenPort()) return E_FAIL;
    return ownComm->OpenLink() ? S_OK : E_FAIL;
}

HRESULT QuenorDevice::Disconnect() {
    if (ownComm) {
        ownComm->CloseLink();
        delete ownComm;
        ownComm = nullptr;
        activeLink_ = nullptr;
    }
    return S_OK;
}

HRESULT QuenorDevice::DeleteChildren(ISystemInfo** children, DWORD count) {
    return DeleteThroughLink(ownComm, children, count);
}

HRESULT QuenorDevice::DeleteAll() {
    const int answer = MessageBoxA(owner_, LibraryString(IDS_ALL_DATA_ERASED).c_str(),
                                   LibraryString(IDS_WARNING_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) return E_FAIL;
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    DeviceFileRecord* list = nullptr;
    // A listing that fails can still hand over records, so they are freed on this way out too.
    if (!ownComm->GetFileList(nullptr, &list)) {
        FreeDeviceFileRecords(list);
        return E_FAIL;
    }
    // A log that GetFileList left out as the one being written is not deleted.
    for (DeviceFileRecord* record = list; record; record = record->next)
        ownComm->DeleteFile(record->name);
    FreeDeviceFileRecords(list);
    return S_OK;
}
