// The Quenor receiver devices; see quenordevices.h.
#include "quenordevices.h"

namespace {

const ClassicDeviceRow kQuenorDeviceRow = {4501, 4824, 4502, 0x0a38, 0x12a7f, true};
QuenorDevice theQuenorDevice;
const ClassicDeviceRow kQuenorISDeviceRow = {4521, 4825, 4522, 0x0a3a, 0x13ff0, false};
QuenorISDevice theQuenorISDevice;

} // namespace

QuenorDevice::QuenorDevice() : OldDevices(kQuenorDeviceRow) {}

QuenorDevice& TheQuenorDevice() {
    return theQuenorDevice;
}

QuenorISDevice::QuenorISDevice() : OldDevices(kQuenorISDeviceRow) {}

QuenorISDevice& TheQuenorISDevice() {
    return theQuenorISDevice;
}
