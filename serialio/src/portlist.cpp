// The list of open ports and the port slot table.
#include "portlist.h"

namespace serialio {
namespace {

// Open ports sit in a doubly linked list with the newest at its head, and a small table beside it
// tells which port indexes may be opened. Lookups walk the list and compare pointers, and they
// answer null until initialisation has set the flag. Shutting down clears that flag first, so
// handles stop resolving while the ports are being closed.
bool initialized = false;
PortBase* openPorts = nullptr;
int slots[kPortSlots] = {};

bool InTable(int portIndex) {
    return portIndex >= 0 && portIndex < kPortSlots;
}

} // namespace

bool IsInitialized() {
    return initialized;
}

void InitializeLibrary() {
    if (initialized) return;
    for (int& slot : slots)
        slot = 1;
    int mouseCom = 0;
    int second = 0;
    LlcLocateMouse(&mouseCom, &second);
    // A COM number of 0 means no mouse; numbers outside the table are none of ours.
    if (mouseCom >= 1 && mouseCom <= kPortSlots) slots[mouseCom - 1] = 0;
    initialized = true;
}

void DeinitializeLibrary() {
    initialized = false;
    while (openPorts) {
        PortBase* port = openPorts;
        port->Close();
        // Unlinking moves openPorts on to the next port, which is what ends this loop.
        DestroyPort(port);
    }
}

PortBase* FindPort(__CDB* handle) {
    if (!initialized || !handle) return nullptr;
    for (PortBase* port = openPorts; port; port = port->next) {
        if (port->Handle() == handle) return port;
    }
    return nullptr;
}

void LinkPort(PortBase* port) {
    port->previous = nullptr;
    port->next = openPorts;
    if (openPorts) openPorts->previous = port;
    openPorts = port;
}

void DestroyPort(PortBase* port) {
    if (port->previous) {
        // A port without a predecessor that is not the head was never linked, so the head stays as
        // it is.
        port->previous->next = port->next;
    } else if (openPorts == port) {
        openPorts = port->next;
    }
    if (port->next) port->next->previous = port->previous;
    delete port;
}

int SlotValue(int portIndex) {
    return InTable(portIndex) ? slots[portIndex] : 0;
}

void SetSlot(int portIndex, int value) {
    if (InTable(portIndex)) slots[portIndex] = value;
}

} // namespace serialio
