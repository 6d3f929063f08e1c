// The VQX57/55 data collector devices (VQX format, Z-Bin format, binary feature codes); see vqx57devices.h.
#include "vqx57devices.h"

namespace {

const ClassicDeviceRow kVQX57VQXDeviceRow = {101, 4801, 107, 0x1830, 0x03fff, false};
VQX57VQXDevice theVQX57VQXDevice;
const ClassicDeviceRow kVQX57ZDeviceRow = {103, 4895, 108, 0x1830, 0x03fff, true};
VQX57ZDevice theVQX57ZDevice;
const ClassicDeviceRow kVQX57BDeviceRow = {4172, 4822, 4174, 0x1830, 0x07fff, false};
VQX57BDevice theVQX57BDevice;

} // namespace

VQX57VQXDevice::VQX57VQXDevice() : OldDevices(kVQX57VQXDeviceRow) {}

VQX57VQXDevice& TheVQX57VQXDevice() {
    return theVQX57VQXDevice;
}

VQX57ZDevice::VQX57ZDevice() : OldDevices(kVQX57ZDeviceRow) {}

VQX57ZDevice& TheVQX57ZDevice() {
    return theVQX57ZDevice;
}

VQX57BDevice::VQX57BDevice() : OldDevices(kVQX57BDeviceRow) {}

VQX57BDevice& TheVQX57BDevice() {
    return theVQX57BDevice;
}
