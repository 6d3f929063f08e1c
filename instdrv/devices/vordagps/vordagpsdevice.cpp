// The VORDAGPS receiver device; see vordagpsdevice.h.
#include "vordagpsdevice.h"

namespace {

const ClassicDeviceRow kVordaGPSDeviceRow = {4154, 4808, 4156, 0x0e38, 0x06a3f, true};
VordaGPSDevice theVordaGPSDevice;

} // namespace

VordaGPSDevice::VordaGPSDevice() : OldDevices(kVordaGPSDeviceRow) {}

VordaGPSDevice& TheVordaGPSDevice() {
    return theVordaGPSDevice;
}
