// The Wexlon device; see wexlondevice.h.
#include "wexlondevice.h"

namespace {

const ClassicDeviceRow kWexlonDeviceRow = {3123, 4809, 3121, 0x1830, 0x06a70, true};
WexlonDevice theWexlonDevice;

} // namespace

WexlonDevice::WexlonDevice() : OldDevices(kWexlonDeviceRow) {}

WexlonDevice& TheWexlonDevice() {
    return theWexlonDevice;
}
