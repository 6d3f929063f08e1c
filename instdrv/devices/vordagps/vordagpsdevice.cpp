// The VORDAGPS receiver device; see vordagpsdevice.h.
#include "vordagpsdevice.h"

#include "tcomms.h"

namespace {

// Defines the one receiver object, built from a fixed row; it makes its link on its own port
// settings and hands the erase to it.
const ClassicDeviceRow kVordaGPSDeviceRow = {4154, 4808, 4156, 0x0e38, 0x06a3f, true};
VordaGPSDevice theVordaGPSDevice;

} // namespace

VordaGPSDevice::VordaGPSDevice() : GpsReceiverDevice(kVordaGPSDeviceRow) {}

VordaGPSDevice& TheVordaGPSDevice() {
    return theVordaGPSDevice;
}

CommBase* VordaGPSDevice::MakeComm() {
    return new TComms(&portSettings_);
}

// The cast relies on ownComm holding what MakeComm made.
TComms* VordaGPSDevice::Comm() const {
    return static_cast<TComms*>(ownComm);
}

bool VordaGPSDevice::ClearReceiver() {
    return Comm()->EraseAll() != 0;
}
