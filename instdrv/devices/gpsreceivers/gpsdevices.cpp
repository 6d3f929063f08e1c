// The GPS receiver devices of the HXW3A, HXW4 and WRQ families; see gpsdevices.h.
#include "gpsdevices.h"

#include "hxw3comm.h"
#include "hxw4comm.h"
#include "librarystrings.h"
#include "q47comm.h"
#include "receiverstatusdlg.h"
#include "../../resource.h"

#include <memory>

namespace {

// Each row stands above the device built from it: objects in one source file are initialised from
// top to bottom, and the device's constructor takes its row by reference.
const ClassicDeviceRow kHXW3ADeviceRow = {2501, 4817, 2502, 0x0b78, 0x06a3f, true};
HXW3ADevice theHXW3ADevice;
const ClassicDeviceRow kHXW4DeviceRow = {4121, 4819, 4123, 0x0b78, 0x06a3f, true};
HXW4Device theHXW4Device;
const ClassicDeviceRow kWRQDeviceRow = {4131, 4820, 4133, 0x0a30, 0x06a7f, true};
WRQDevice theWRQDevice;

// The owner of a device's windows as a window object (an alias when it has none of its own).
std::unique_ptr<TWindow> OwnerAlias(HWND owner) {
    // A null owner gives an empty pointer, so the dialogs then receive a null parent.
    return std::unique_ptr<TWindow>(owner ? new TWindow(owner) : nullptr);
}

} // namespace

HRESULT GpsReceiverDevice::Open(HWND owner, LPCOLESTR parentPath) {
    const HRESULT opened = OldDevices::Open(owner, parentPath);
    if (FAILED(opened)) return opened;
    ownComm = nullptr;
    activeLink_ = nullptr;
    return S_OK;
}

HRESULT GpsReceiverDevice::Close() {
    const HRESULT closed = OldDevices::Close();
    // The common closing may have come through Disconnect already, which nulls ownComm; this test
    // keeps the link from being deleted twice.
    if (ownComm) {
        ownComm->Disconnect();
        delete ownComm;
        ownComm = nullptr;
        activeLink_ = nullptr;
    }
    // The link is released even when the common closing failed, and that failure is still what the
    // caller gets.
    return closed;
}

HRESULT GpsReceiverDevice::Connect() {
    // A link that is already there is used again, so a second Connect makes no second one.
    if (!ownComm) ownComm = MakeComm();
    activeLink_ = ownComm;
    // A new operation: what a closed window cancelled is over.
    ownComm->Session().Token().Reset();
    // A connected device's port is open already; the failure this records changes nothing.
    if (!ownComm->port) ownComm->OpenPort();
    return ownComm->Connect() ? S_OK : E_FAIL;
}

HRESULT GpsReceiverDevice::Disconnect() {
    if (ownComm) {
        ownComm->Disconnect();
        delete ownComm;
        ownComm = nullptr;
        // activeLink_ points to the same object as ownComm, so both are cleared together or it
        // would dangle.
        activeLink_ = nullptr;
    }
    return S_OK;
}

HRESULT GpsReceiverDevice::DeleteChildren(ISystemInfo** children, DWORD count) {
    if (!ownComm) return E_FAIL;
    // A closed transfer window leaves the transfer cancelled; a delete is a new operation.
    ownComm->Session().Token().Reset();
    return DeleteThroughLink(ownComm, children, count);
}

HRESULT GpsReceiverDevice::DeleteAll() {
    const int answer = MessageBoxA(owner_, LibraryString(IDS_ALL_DATA_ERASED).c_str(),
                                   LibraryString(IDS_WARNING_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    // A refusal returns E_FAIL before the port is touched, so callers cannot tell it from a failed
    // clear.
    if (answer != IDYES) return E_FAIL;
    // Connect also guarantees that ownComm is set, which ClearReceiver needs because it uses
    // Comm() without a null test.
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    return ClearReceiver() ? S_OK : E_FAIL;
}

HXW3ADevice::HXW3ADevice() : GpsReceiverDevice(kHXW3ADeviceRow) {}

HXW3ADevice& TheHXW3ADevice() {
    return theHXW3ADevice;
}

// Connect stores the new link in ownComm, and from then on Disconnect or Close deletes it.
CommBase* HXW3ADevice::MakeComm() {
    return new HXW3Comm(&portSettings_);
}

HXW3Comm* HXW3ADevice::Comm() const {
    // The cast holds because Connect fills ownComm from this class's own MakeComm. The result is
    // null while disconnected, so callers connect first.
    return static_cast<HXW3Comm*>(ownComm);
}

bool HXW3ADevice::ClearReceiver() {
    // InitCard sends its command inside command mode and is true only when the receiver's status
    // byte is 0.
    return Comm()->InitCard();
}

// Connects by itself, so no earlier Connect is needed, and leaves the link in place afterwards.
HRESULT HXW3ADevice::SetWriteProtect(bool protect) {
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    return Comm()->SetWriteProtect(protect) ? S_OK : E_FAIL;
}

HRESULT HXW3ADevice::WriteProtect() {
    return SetWriteProtect(true);
}

HRESULT HXW3ADevice::WriteEnable() {
    return SetWriteProtect(false);
}

HRESULT HXW3ADevice::ShowStatus() {
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    // Declared before the dialog so that it is destroyed after it; the dialog holds only the raw
    // pointer.
    std::unique_ptr<TWindow> owner = OwnerAlias(owner_);
    HXW3UtilDlg dialog(owner.get(), kCardStatusOperation, Comm());
    dialog.Execute();
    return S_OK;
}

HXW4Device::HXW4Device() : GpsReceiverDevice(kHXW4DeviceRow) {}

HXW4Device& TheHXW4Device() {
    return theHXW4Device;
}

CommBase* HXW4Device::MakeComm() {
    return new HXW4Comm(&portSettings_);
}

HXW4Comm* HXW4Device::Comm() const {
    return static_cast<HXW4Comm*>(ownComm);
}

bool HXW4Device::ClearReceiver() {
    return Comm()->ClearCard();
}

HRESULT HXW4Device::SetWriteProtect(bool protect) {
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    return Comm()->SetWriteProtect(protect) ? S_OK : E_FAIL;
}

HRESULT HXW4Device::WriteProtect() {
    return SetWriteProtect(true);
}

HRESULT HXW4Device::WriteEnable() {
    return SetWriteProtect(false);
}

HRESULT HXW4Device::ShowStatus() {
    const HRESULT connected = Connect();
    if (FAILED(connected)) return connected;
    std::unique_ptr<TWindow> owner = OwnerAlias(owner_);
    HXW4UtilDlg dialog(owner.get(), kCardStatusOperation, Comm());
    dialog.Execute();
    return S_OK;
}

// This family overrides neither write protection nor the status window, so those calls keep the
// base behaviour.
WRQDevice::WRQDevice() : GpsReceiverDevice(kWRQDeviceRow) {}

WRQDevice& TheWRQDevice() {
    return theWRQDevice;
}

CommBase* WRQDevice::MakeComm() {
    return new Q47Comm(&portSettings_);
}

Q47Comm* WRQDevice::Comm() const {
    return static_cast<Q47Comm*>(ownComm);
}

bool WRQDevice::ClearReceiver() {
    // ClearMemory answers with a number; anything but 0 counts as success.
    return Comm()->ClearMemory() != 0;
}
