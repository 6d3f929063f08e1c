// The records of the instrument library's older C interface (the hlc_ family) and of the
// outside driver libraries it serves: a driver library is a file "*.CDV" beside the client
// program that exports GetDevCaps, whose record names the library's driver and lists its
// devices with their entry points. Fixed layouts, packed, little-endian, 32-bit pointers.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "instdrv/selectedfiles.h"
#include "serialio/llc.h"

#pragma pack(push, 1)

// A device entry point of a driver library: the owner window and the pick's port settings;
// non-zero for success.
typedef int(WINAPI* DeviceEntryProc)(HWND owner, LlcPortSettings* settings);

// One device of a driver library. 357 bytes; the fields not named belong to the driver.
struct DeviceRecord {
    DWORD capabilities; // port-settings capability word (deviceinterfaces.h PSW_*)
    char name[40];      // zero-ended, at most 39 characters
    uint8_t driverData[295];
    DeviceEntryProc send; // null: not offered
    DeviceEntryProc receive;
    DeviceEntryProc utilities;
    uint16_t bitmapId; // the device's bitmap among the library's resources
    uint32_t kind;     // device kind bits
};

// What GetDevCaps answers. 45 bytes.
struct DriverCaps {
    char driverName[40]; // zero-ended: the name picks and port sections use
    uint8_t deviceCount;
    DeviceRecord** devices; // deviceCount addresses
};

// The pick: the device a client chose under a name, with its port settings. 226 bytes.
struct HlcPick {
    char name[40];        // the pick's own name: its section of "VORIDIR.INI"
    char deviceName[40];  // shown to the user: the device's or a named configuration's name
    char ownerDevice[40]; // the device's name as its library lists it
    char driverName[40];  // the driver name of the device's library
    char portText[40];    // such as "COM1, 9600, N, 8, 1"
    int32_t kindMask;     // device kinds the client accepts; -1 every kind
    uint32_t deviceKind;  // the kind bits of the device the last lookup found
    int32_t subDevice;    // 1 when deviceName names a named configuration
    LlcPortSettings portSettings;
    uint32_t flags;    // the client's, kept and not read
    uint16_t reserved; // 0
};

#pragma pack(pop)

typedef DriverCaps*(WINAPI* GetDevCapsProc)(void);

static_assert(offsetof(DeviceRecord, capabilities) == 0, "capabilities at 0");
static_assert(offsetof(DeviceRecord, name) == 4, "name at 4");
static_assert(offsetof(DeviceRecord, send) == 339, "send at 339");
static_assert(offsetof(DeviceRecord, receive) == 343, "receive at 343");
static_assert(offsetof(DeviceRecord, utilities) == 347, "utilities at 347");
static_assert(offsetof(DeviceRecord, bitmapId) == 351, "bitmap id at 351");
static_assert(offsetof(DeviceRecord, kind) == 353, "kind at 353");
static_assert(sizeof(DeviceRecord) == 357, "DeviceRecord is 357 bytes");

static_assert(offsetof(DriverCaps, deviceCount) == 40, "device count at 40");
static_assert(offsetof(DriverCaps, devices) == 41, "devices at 41");
static_assert(sizeof(DriverCaps) == 45, "DriverCaps is 45 bytes");

static_assert(offsetof(HlcPick, deviceName) == 40, "device name at 40");
static_assert(offsetof(HlcPick, ownerDevice) == 80, "owner device at 80");
static_assert(offsetof(HlcPick, driverName) == 120, "driver name at 120");
static_assert(offsetof(HlcPick, portText) == 160, "port text at 160");
static_assert(offsetof(HlcPick, kindMask) == 200, "kind mask at 200");
static_assert(offsetof(HlcPick, deviceKind) == 204, "device kind at 204");
static_assert(offsetof(HlcPick, subDevice) == 208, "sub-device at 208");
static_assert(offsetof(HlcPick, portSettings) == 212, "port settings at 212");
static_assert(offsetof(HlcPick, flags) == 220, "flags at 220");
static_assert(offsetof(HlcPick, reserved) == 224, "reserved at 224");
static_assert(sizeof(HlcPick) == 226, "HlcPick is 226 bytes");
