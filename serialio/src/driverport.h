// The driver port: the device layer under every COM port object.
//
// A driver port is a plain structure with its own table of operations, so that the timed
// operations (line read, timed writes, draining) work on any kind of device through the
// table. The generic initialiser answers "not supported" (-24) for every operation; a driver
// then puts its own operations into the table. The COM driver (comdriver.h) is the one the
// library creates; tests put scripted byte sources into the table.
//
// Operations answer a byte (0..255), a count, 0 for success or a negative code, as noted.
// A failing operation also leaves its code in the status.
#pragma once

#include <windows.h>
#include <stdint.h>

namespace serialio {

struct ComDevice;
struct DriverPort;

// Receives one line of text (without a line end) from Report.
using LineOutput = void (*)(const char* line);

struct DriverOps {
    int (*getByte)(DriverPort* port);           // byte or code
    int (*peekByte)(DriverPort* port);          // byte or code; the byte stays
    int (*putByte)(DriverPort* port, int byte); // 0 or code
    int (*close)(DriverPort* port);             // 0 or code; frees the port
    int (*setLine)(DriverPort* port, long baud, char parity, int dataBits, int stopBits); // the status
    int (*xonXoffFlow)(DriverPort* port, int on);                                         // 0 or code
    int (*rtsCtsFlow)(DriverPort* port, int on);                                          // 0 or code
    int (*dtrDsrFlow)(DriverPort* port, int on);                                          // 0 or code
    int (*setDtr)(DriverPort* port, int on);                                              // 0
    int (*setRts)(DriverPort* port, int on);                                              // 0
    int (*txFree)(DriverPort* port);                                                      // bytes
    int (*txUsed)(DriverPort* port);                                                      // bytes
    int (*rxFree)(DriverPort* port);                                                      // bytes
    int (*rxUsed)(DriverPort* port);                                                      // bytes
    int (*purgeTx)(DriverPort* port);                                                     // 0 or code
    int (*writeBlock)(DriverPort* port, const void* data, int length); // 0 or code; count set
    int (*readBlock)(DriverPort* port, void* buffer, int length);      // 0 or code; count set
    int (*report)(DriverPort* port, LineOutput output);                // 0 or code
    int (*breakLine)(DriverPort* port, uint32_t milliseconds);         // 0
    int (*modemStatus)(DriverPort* port);                              // MS_* bits or code
    int (*lineErrors)(DriverPort* port);                               // CE_* bits
    int (*clearLineErrors)(DriverPort* port);                          // 0
    void (*clearStatus)(DriverPort* port);
};

// The kind of a COM driver port.
const int32_t kComDriverKind = 15;

struct DriverPort {
    ComDevice* device; // the COM device of a COM driver port; null otherwise
    DriverPort* next;  // list of all driver ports, newest first
    int32_t portIndex; // 0 for COM1
    int32_t status;    // 0, or the negative code of the last failure
    int32_t kind;
    int32_t count; // bytes moved by the last block read or write
    DriverOps ops;
};

// The generic initialiser: links the port at the head of the list (registering the unload
// routine the first time) and fills the table with the defaults.
void InitDriverPort(DriverPort* port);
// A new generically initialised driver port; null when memory runs out.
DriverPort* NewDriverPort();
// Takes the port out of the list of driver ports.
void UnlinkDriverPort(DriverPort* port);
// The newest driver port still in the list.
DriverPort* FirstDriverPort();
// True while the port is in the list; the pointer is compared, never followed, so it may be
// one that a call made during a wait has closed and freed.
bool IsDriverPortOpen(const DriverPort* port);
// Closes every driver port still in the list (the unload routine).
void CloseAllDriverPorts();

// The queue sizes the next created device gets (1050 and 1050 at first).
void SetNextQueueSizes(uint32_t receiveSize, uint32_t transmitSize);
uint32_t NextReceiveQueueSize();
uint32_t NextTransmitQueueSize();

// How port objects create their driver ports: the COM driver unless a test put its own
// creator in (null restores the COM driver). A null result means no memory.
using DriverPortCreator = DriverPort* (*)(int portIndex, long baud, char parity, int dataBits, int stopBits);
void SetDriverPortCreator(DriverPortCreator creator);
DriverPort* CreateDriverPort(int portIndex, long baud, char parity, int dataBits, int stopBits);

} // namespace serialio
