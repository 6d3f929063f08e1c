// The total station and memory devices of the QMV and VORDAQMV families; see totalstationdevices.h.
#include "totalstationdevices.h"

namespace {

const ClassicDeviceRow kQmv8FDeviceRow = {4166, 4898, 117, 0x3230, 0x02a92, false};
Qmv8FDevice theQmv8FDevice;
const ClassicDeviceRow kQmv7FDeviceRow = {4167, 4897, 4169, 0x3230, 0x02a92, false};
Qmv7FDevice theQmv7FDevice;
const ClassicDeviceRow kVordaqmvDeviceRow = {3126, 4816, 3128, 0x1830, 0x03fff, false};
VordaqmvDevice theVordaqmvDevice;
const ClassicDeviceRow kQmv300DeviceRow = {4165, 4896, 3128, 0x1830, 0x03fff, false};
Qmv300Device theQmv300Device;

} // namespace

Qmv8FDevice::Qmv8FDevice() : OldDevices(kQmv8FDeviceRow) {}

Qmv8FDevice& TheQmv8FDevice() {
    return theQmv8FDevice;
}

Qmv7FDevice::Qmv7FDevice() : OldDevices(kQmv7FDeviceRow) {}

Qmv7FDevice& TheQmv7FDevice() {
    return theQmv7FDevice;
}

VordaqmvDevice::VordaqmvDevice() : OldDevices(kVordaqmvDeviceRow) {}

VordaqmvDevice& TheVordaqmvDevice() {
    return theVordaqmvDevice;
}

Qmv300Device::Qmv300Device() : OldDevices(kQmv300DeviceRow) {}

Qmv300Device& TheQmv300Device() {
    return theQmv300Device;
}
