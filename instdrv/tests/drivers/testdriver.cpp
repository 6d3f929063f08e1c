// An outside driver library for the registry's tests, built in several forms
// (TESTDRIVER_FORM): "Alpha" with two devices and a null record address between them; "Beta",
// also named "Alpha", with a device of Alpha's name and one whose name fills its field; one
// whose GetDevCaps answers null; one that needs a helper library. Every entry point records
// its call, which the tests read through TestDriverCalls while they hold the library loaded.
#include "instdrv/deviceinterfaces.h"
#include "instdrv/hlc.h"
#include "testdriver.h"

#include <string.h>

#ifdef TESTDRIVER_HELPER
extern "C" __declspec(dllimport) int CdvHelperValue(void);
#endif

namespace {

TestDriverCalls calls;

int Record(int entry, HWND owner, LlcPortSettings* settings, int result) {
    ++calls.count;
    calls.lastEntry = entry;
    calls.owner = owner;
    if (settings) calls.settings = *settings;
    return result;
}

int WINAPI Send(HWND owner, LlcPortSettings* settings) {
    return Record(1, owner, settings, 1);
}
int WINAPI Receive(HWND owner, LlcPortSettings* settings) {
    return Record(2, owner, settings, 1);
}
int WINAPI UtilitiesOne(HWND owner, LlcPortSettings* settings) {
    return Record(3, owner, settings, 1);
}
int WINAPI UtilitiesZero(HWND owner, LlcPortSettings* settings) {
    return Record(3, owner, settings, 0);
}

const DWORD kFirstCapabilities = PSW_BAUD_1200 | PSW_BAUD_9600 | PSW_BAUD_19200 | PSW_PARITY_EVEN |
                                 PSW_PARITY_NONE | PSW_DATA_SEVEN | PSW_DATA_EIGHT | PSW_STOP_ONE;

DeviceRecord Device(const char* name, DWORD capabilities, uint32_t kind, DeviceEntryProc send,
                    DeviceEntryProc receive, DeviceEntryProc utilities) {
    DeviceRecord record;
    memset(&record, 0, sizeof record);
    record.capabilities = capabilities;
    strncpy(record.name, name, sizeof record.name);
    record.send = send;
    record.receive = receive;
    record.utilities = utilities;
    record.bitmapId = 100;
    record.kind = kind;
    return record;
}

DeviceRecord first, second;
DeviceRecord* devices[3];
DriverCaps caps;

} // namespace

#if defined(TESTDRIVER_NULL)
const bool kAnswersNull = true;
#else
const bool kAnswersNull = false;
#endif
#if defined(TESTDRIVER_BETA)
const bool kBeta = true;
#else
const bool kBeta = false;
#endif

const char* DriverName() {
#ifdef TESTDRIVER_HELPER
    return CdvHelperValue() ? "Helped" : "Unhelped";
#else
    return "Alpha";
#endif
}

extern "C" DriverCaps* WINAPI GetDevCaps(void) {
    ++calls.capsAsked;
    memset(&caps, 0, sizeof caps);
    if (kAnswersNull) return nullptr;
    strcpy(caps.driverName, DriverName());
    if (kBeta) {
        first = Device("Alpha One", PSW_BAUD_4800 | PSW_PARITY_ODD | PSW_DATA_EIGHT | PSW_STOP_TWO, 2, Send,
                       Receive, nullptr);
        second = Device("", PSW_BAUD_9600 | PSW_PARITY_NONE | PSW_DATA_EIGHT | PSW_STOP_ONE, 1, Send, nullptr,
                        nullptr);
        memset(second.name, 'B', sizeof second.name); // no terminator in the field
        devices[0] = &first;
        devices[1] = &second;
        caps.deviceCount = 2;
    } else {
        first = Device("Alpha One", kFirstCapabilities, 1, Send, Receive, UtilitiesOne);
        second = Device("Alpha Two", PSW_BAUD_38400 | PSW_PARITY_EVEN | PSW_DATA_SEVEN | PSW_STOP_TWO, 4,
                        Send, nullptr, UtilitiesZero);
        devices[0] = &first;
        devices[1] = nullptr; // passed over
        devices[2] = &second;
        caps.deviceCount = 3;
    }
    caps.devices = devices;
    return &caps;
}

extern "C" TestDriverCalls* WINAPI TestDriverRecorded(void) {
    return &calls;
}
