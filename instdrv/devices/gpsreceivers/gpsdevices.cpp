// The GPS receiver devices of the HXW3A, HXW4 and WRQ families; see gpsdevices.h.
#include "gpsdevices.h"

namespace {

const ClassicDeviceRow kHXW3ADeviceRow = {2501, 4817, 2502, 0x0b78, 0x06a3f, true};
HXW3ADevice theHXW3ADevice;
const ClassicDeviceRow kHXW4DeviceRow = {4121, 4819, 4123, 0x0b78, 0x06a3f, true};
HXW4Device theHXW4Device;
const ClassicDeviceRow kWRQDeviceRow = {4131, 4820, 4133, 0x0a30, 0x06a7f, true};
WRQDevice theWRQDevice;

} // namespace

HXW3ADevice::HXW3ADevice() : OldDevices(kHXW3ADeviceRow) {}

HXW3ADevice& TheHXW3ADevice() {
    return theHXW3ADevice;
}

HXW4Device::HXW4Device() : OldDevices(kHXW4DeviceRow) {}

HXW4Device& TheHXW4Device() {
    return theHXW4Device;
}

WRQDevice::WRQDevice() : OldDevices(kWRQDeviceRow) {}

WRQDevice& TheWRQDevice() {
    return theWRQDevice;
}
