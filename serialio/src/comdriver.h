// The COM driver: driver ports over a serial device of the operating system, opened for
// overlapped input and output with time-outs that make every read return at once.
#pragma once

#include "driverport.h"
#include "overlappedio.h"

#include <windows.h>
#include <stdint.h>

namespace serialio {

struct ComDevice {
    uint32_t receiveQueueSize;  // bytes, as handed to the system at opening
    uint32_t transmitQueueSize; // bytes, likewise
    DCB control;                // the line and flow settings the device was last given
    uint32_t errors;            // CE_* bits the system reported, OR-ed in at every query
    uint32_t savedEventMask;    // the device's event mask before it was opened
    uint32_t spare;             // shown by Report, never set
    HANDLE handle;
    COMMTIMEOUTS savedTimeouts; // the device's time-outs before it was opened
    ReceiveAhead input;
    PendingWrites output;
};

// A COM driver port for port index (0 for COM1) with the line settings; its status tells
// whether the device opened and took the settings. Null when memory runs out.
DriverPort* CreateComDriverPort(int portIndex, long baud, char parity, int dataBits, int stopBits);

// A COM driver port with the COM operations over a device handle opened elsewhere, which the
// port then owns and closes; its line settings are not touched. For the tests, which hand it
// handles that are no serial device (or no longer one) to see how the driver meets a device
// that is gone. Null when memory runs out.
DriverPort* CreateComDriverPortOnHandle(HANDLE handle);

// The library's code for a system error: -14 no such port, -3 port in use, -1 any other.
int MapSystemError(DWORD error);

// Checks the line settings and, only when all of them are good, stores them in the control
// block: 0, or -25 (baud), -26 (parity letter), -28 (stop bits). Rates up to 57600 are taken
// as they are; above that 115200, 128000 and 256000.
int ComposeLineSettings(DCB* control, long baud, char parity, int dataBits, int stopBits);

} // namespace serialio
