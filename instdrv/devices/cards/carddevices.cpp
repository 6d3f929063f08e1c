// The ZKC3 and ZKC4 card reader devices; see carddevices.h.
#include "carddevices.h"

namespace {

const ClassicDeviceRow kZKC3DeviceRow = {109, 4814, 111, 0x1970, 0x03f9e, false};
ZKC3Device theZKC3Device;
const ClassicDeviceRow kZKC4DeviceRow = {112, 4815, 114, 0x1b70, 0x07f9f, true};
ZKC4Device theZKC4Device;

} // namespace

ZKC3Device::ZKC3Device() : OldDevices(kZKC3DeviceRow) {}

ZKC3Device& TheZKC3Device() {
    return theZKC3Device;
}

ZKC4Device::ZKC4Device() : OldDevices(kZKC4DeviceRow) {}

ZKC4Device& TheZKC4Device() {
    return theZKC4Device;
}
