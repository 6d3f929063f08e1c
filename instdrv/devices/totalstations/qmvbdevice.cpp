// The QMVB9/QMVK total station device; see qmvbdevice.h.
#include "qmvbdevice.h"

namespace {

const ClassicDeviceRow kQmvBDeviceRow = {115, 4899, 117, 0x3230, 0x02a86, false};
QmvBDevice theQmvBDevice;

} // namespace

QmvBDevice::QmvBDevice() : QmvUploadDevice(kQmvBDeviceRow) {}

QmvBDevice& TheQmvBDevice() {
    return theQmvBDevice;
}
