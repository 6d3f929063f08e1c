// The generic driver port: the list of driver ports, the default operation table, the queue
// sizes for the next device and the unload routine.
#include "driverport.h"

#include "comdriver.h"
#include "serialio/llc.h"

#include <stdlib.h>
#include <new>

namespace serialio {
namespace {

// Keeps the initialised driver ports in one linked list and gives each a table of operations that
// fail until a driver replaces them. InitDriverPort links a port and fills its table; a driver
// then overwrites the entries it supports, and work on the port goes through port->ops. Closing
// goes through the table too, so a driver's own close has to unlink and free the port as the
// default one does. Ports still linked when the program exits are closed by the routine registered
// with the first port.
DriverPort* driverPorts = nullptr;
bool unloadRegistered = false;
uint32_t nextReceiveQueueSize = 1050;
uint32_t nextTransmitQueueSize = 1050;
DriverPortCreator creator = nullptr;

// The code goes into both the status and the result, so a caller that reads only one of them still
// sees the failure.
int NotSupported(DriverPort* port) {
    port->status = LLC_ERR_NOT_SUPPORTED;
    return LLC_ERR_NOT_SUPPORTED;
}

int DefaultGetByte(DriverPort* port) {
    return NotSupported(port);
}
int DefaultPeekByte(DriverPort* port) {
    return NotSupported(port);
}
int DefaultPutByte(DriverPort* port, int) {
    return NotSupported(port);
}
int DefaultSetLine(DriverPort* port, long, char, int, int) {
    return NotSupported(port);
}
int DefaultSwitch(DriverPort* port, int) {
    return NotSupported(port);
}
int DefaultQuery(DriverPort* port) {
    return NotSupported(port);
}
int DefaultWriteBlock(DriverPort* port, const void*, int) {
    return NotSupported(port);
}
int DefaultReadBlock(DriverPort* port, void*, int) {
    return NotSupported(port);
}
int DefaultBreak(DriverPort* port, uint32_t) {
    return NotSupported(port);
}

// Unlinking comes first because it walks the list and writes port->next, which must not happen
// after the delete. Only the structure is freed, so the port must come from new, and a driver with
// a device needs its own close to release it.
int DefaultClose(DriverPort* port) {
    UnlinkDriverPort(port);
    delete port;
    return 0;
}

// A null output only skips the text; the result is the same code either way.
int DefaultReport(DriverPort* port, LineOutput output) {
    if (output) {
        output("Port dump not supported for this driver");
        output("");
    }
    return NotSupported(port);
}

void DefaultClearStatus(DriverPort* port) {
    port->status = 0;
}

// The local table starts uninitialised, so an operation added to DriverOps must be set here too,
// or calling it would jump through an indeterminate pointer.
DriverOps DefaultOps() {
    DriverOps ops;
    ops.getByte = DefaultGetByte;
    ops.peekByte = DefaultPeekByte;
    ops.putByte = DefaultPutByte;
    ops.close = DefaultClose;
    ops.setLine = DefaultSetLine;
    ops.xonXoffFlow = DefaultSwitch;
    ops.rtsCtsFlow = DefaultSwitch;
    ops.dtrDsrFlow = DefaultSwitch;
    ops.setDtr = DefaultSwitch;
    ops.setRts = DefaultSwitch;
    ops.txFree = DefaultQuery;
    ops.txUsed = DefaultQuery;
    ops.rxFree = DefaultQuery;
    ops.rxUsed = DefaultQuery;
    ops.purgeTx = DefaultQuery;
    ops.writeBlock = DefaultWriteBlock;
    ops.readBlock = DefaultReadBlock;
    ops.report = DefaultReport;
    ops.breakLine = DefaultBreak;
    ops.modemStatus = DefaultQuery;
    ops.lineErrors = DefaultQuery;
    ops.clearLineErrors = DefaultQuery;
    ops.clearStatus = DefaultClearStatus;
    return ops;
}

void UnloadRoutine() {
    CloseAllDriverPorts();
}

} // namespace

// Call this once per port: linking the port that is already the head would make its next point to
// itself, and walks of the list would not end.
void InitDriverPort(DriverPort* port) {
    if (!unloadRegistered) {
        unloadRegistered = true;
        atexit(UnloadRoutine);
    }
    port->device = nullptr;
    port->portIndex = 0;
    port->status = 0;
    port->kind = 0;
    port->count = 0;
    port->ops = DefaultOps();
    port->next = driverPorts;
    driverPorts = port;
}

DriverPort* NewDriverPort() {
    DriverPort* port = new (std::nothrow) DriverPort;
    if (port) InitDriverPort(port);
    return port;
}

void UnlinkDriverPort(DriverPort* port) {
    // Walking the links rather than the ports lets the head be removed like any other entry: with
    // C, B, A in the list, removing B stores A in C's next. A port that is not listed changes
    // nothing.
    for (DriverPort** link = &driverPorts; *link; link = &(*link)->next) {
        if (*link == port) {
            *link = port->next;
            port->next = nullptr;
            return;
        }
    }
}

DriverPort* FirstDriverPort() {
    return driverPorts;
}

bool IsDriverPortOpen(const DriverPort* port) {
    for (const DriverPort* open = driverPorts; open; open = open->next) {
        if (open == port) return true;
    }
    return false;
}

void CloseAllDriverPorts() {
    // Each pass starts again from the head, since the close frees the port and its next can no
    // longer be read.
    while (driverPorts) {
        DriverPort* port = driverPorts;
        port->ops.close(port);
        // A close that left the port in the list must not stop the others from closing.
        if (driverPorts == port) UnlinkDriverPort(port);
    }
}

void SetNextQueueSizes(uint32_t receiveSize, uint32_t transmitSize) {
    nextReceiveQueueSize = receiveSize;
    nextTransmitQueueSize = transmitSize;
}

uint32_t NextReceiveQueueSize() {
    return nextReceiveQueueSize;
}
uint32_t NextTransmitQueueSize() {
    return nextTransmitQueueSize;
}

void SetDriverPortCreator(DriverPortCreator newCreator) {
    creator = newCreator;
}

DriverPort* CreateDriverPort(int portIndex, long baud, char parity, int dataBits, int stopBits) {
    // A null from the installed creator is passed on as it is, with no second try through the COM
    // driver.
    if (creator) return creator(portIndex, baud, parity, dataBits, stopBits);
    return CreateComDriverPort(portIndex, baud, parity, dataBits, stopBits);
}

} // namespace serialio
