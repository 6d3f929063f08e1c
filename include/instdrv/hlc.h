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

// ---- The older C interface (instdrv.dll, stdcall, undecorated names) ------------------------
// A client registers once per module (hlc_RegisterClient with its module's instance; null
// names the program) and unregisters as often; the first registration finds the driver
// libraries "*.CDV" in that module's folder and the settings file "VORIDIR.INI" beside them.
// Every other call needs a registration and otherwise does nothing (answering 0 or FALSE).
// A pick is filled by hlc_InitPick, chosen with hlc_PickDevice or hlc_SetPick, and used by the
// send, receive and utilities calls; each call reads and writes the settings file.
#ifdef __cplusplus
extern "C" {
#endif

void WINAPI hlc_RegisterClient(HINSTANCE module);
void WINAPI hlc_UnregisterClient(int unused);
// Clears the pick, takes name (cut to 39 characters), flags and the kind mask (0: every kind)
// and reads the pick's section and port settings.
void WINAPI hlc_InitPick(LPCSTR name, HlcPick* pick, int kindMask, DWORD flags);
// Runs the device picker over the owner; the pick and its section change only on OK.
void WINAPI hlc_PickDevice(HWND owner, HlcPick* pick);
// Sets the pick to the maker's own device of the kind with the port settings, and stores it.
void WINAPI hlc_SetPick(HlcPick* pick, int kind, int comNumber, DWORD baud, int dataBits, int parity,
                        int stopBits);
int WINAPI hlc_ConfigureDevice(HWND owner, int unused1, int unused2);
// Through the pick's device: the entry's answer, 0 when there is no device or no entry (a
// device without a receive or utilities entry says so in a box over the owner).
int WINAPI hlc_SendFile(HWND owner, HlcPick* pick);
int WINAPI hlc_ReceiveFile(HWND owner, HlcPick* pick);
BOOL WINAPI hlc_HasUtilities(int kindMask);
int WINAPI hlc_Utilities(HWND owner, HlcPick* pick);
void WINAPI hlc_SetCreateArchive(int value, LPCSTR section);
BOOL WINAPI hlc_GetCreateArchive(LPCSTR section);
void WINAPI hlc_SetArchivePath(LPCSTR path, LPCSTR section);
// An empty text when the stored path does not fit size bytes.
void WINAPI hlc_GetArchivePath(LPSTR buffer, int size, LPCSTR section);

#ifdef __cplusplus
}
#endif
