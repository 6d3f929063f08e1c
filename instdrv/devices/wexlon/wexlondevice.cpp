// The Wexlon data collector device; see wexlondevice.h.
#include "wexlondevice.h"

#include "pcomms.h"

#include <string.h>

namespace {

const ClassicDeviceRow kWexlonDeviceRow = {3123, 4809, 3121, 0x1830, 0x06a70, true};
WexlonDevice theWexlonDevice;

} // namespace

WexlonDevice::WexlonDevice() : GpsReceiverDevice(kWexlonDeviceRow) {}

WexlonDevice& TheWexlonDevice() {
    return theWexlonDevice;
}

CommBase* WexlonDevice::MakeComm() {
    return new PComms(&portSettings_);
}

PComms* WexlonDevice::Comm() const {
    return static_cast<PComms*>(ownComm);
}

HRESULT WexlonDevice::Connect() {
    const HRESULT connected = GpsReceiverDevice::Connect();
    // Whatever the device does next (list, receive, send) is a new operation: a transfer
    // cancelled before it must not stop it.
    if (ownComm) ownComm->Session().Token().Reset();
    return connected;
}

HRESULT WexlonDevice::DeleteAll() {
    return DirectoryBase<Devices, OldDevices>::DeleteAll();
}

HRESULT WexlonDevice::CopyHere(ISystemInfo* source) {
    if (!source) return E_FAIL;
    IFileInfo* file = nullptr;
    if (FAILED(source->QueryInterface(IID_IFileInfo, reinterpret_cast<void**>(&file))) || !file)
        return E_FAIL;
    file->Release();
    BSTR path = nullptr;
    if (FAILED(source->GetPath(&path)) || !path) return E_FAIL;
    SendFileNode node = {};
    WideCharToMultiByte(CP_ACP, 0, path, -1, node.path, sizeof node.path - 1, nullptr, nullptr);
    SysFreeString(path);
    if (!ownComm) return E_FAIL;
    // A copy is a new transfer: a cancelled one before it must not stop it.
    ownComm->Session().Token().Reset();
    return ownComm->SendFiles(&node) ? S_OK : E_FAIL;
}
