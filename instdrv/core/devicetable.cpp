// The device singletons in the order the root opens and lists them: the seventeen classic
// devices, then the Zembrel receiver.
#include "instdrv/devices.h"

#include "../devices/cards/carddevices.h"
#include "../devices/gpsreceivers/gpsdevices.h"
#include "../devices/quenor/quenordevices.h"
#include "../devices/totalstations/qmvbdevice.h"
#include "../devices/totalstations/totalstationdevices.h"
#include "../devices/vordagps/vordagpsdevice.h"
#include "../devices/vqx57/vqx57devices.h"
#include "../devices/wexlon/wexlondevice.h"
#include "../devices/zembrel/zembreldevice.h"

// Maps a position to the address of a device singleton, so a caller can walk the devices by
// counting up from 0 until null comes back. Positions 0 to 17 give a device; 18, or a negative
// index, falls to the default and gives nullptr. The case numbers are themselves the order, so a
// device put in between shifts the position of those after it. The accessors return references, so
// the caller must not delete the result.
Devices* DeviceAt(int index) {
    switch (index) {
    case 0:
        return &TheHXW3ADevice();
    case 1:
        return &TheQuenorDevice();
    case 2:
        return &TheQuenorISDevice();
    case 3:
        return &TheHXW4Device();
    case 4:
        return &TheVQX57VQXDevice();
    case 5:
        return &TheVQX57ZDevice();
    case 6:
        return &TheVQX57BDevice();
    case 7:
        return &TheWexlonDevice();
    case 8:
        return &TheZKC3Device();
    case 9:
        return &TheZKC4Device();
    case 10:
        return &TheVordaGPSDevice();
    case 11:
        return &TheWRQDevice();
    case 12:
        return &TheQmvBDevice();
    case 13:
        return &TheQmv8FDevice();
    case 14:
        return &TheQmv7FDevice();
    case 15:
        return &TheVordaqmvDevice();
    case 16:
        return &TheQmv300Device();
    case 17:
        return &TheZembrelDevice();
    default:
        return nullptr;
    }
}
