// The library-wide state of the port layer: the initialised flag, the list of open ports
// through which every handle is validated, and the table of port slots.
#pragma once

#include "portbase.h"

namespace serialio {

// Port slots for the indexes 0 to 15 (COM1 to COM16): 1 may be opened, 0 open or withheld.
const int kPortSlots = 16;
// LlcOpenPort takes the indexes below this; LlcIsPortAvailable answers up to and including it.
const int kPortLimit = 8;

bool IsInitialized();
// Sets every slot to 1 and withholds the slot of a serial mouse; nothing when initialised.
void InitializeLibrary();
// Clears the flag, then closes and destroys every open port.
void DeinitializeLibrary();

// The port of a handle, or null for a null handle, one not in the list, or while the library
// is not initialised. The handle is compared, never followed, until it is found.
PortBase* FindPort(__CDB* handle);

void LinkPort(PortBase* port);
// Unlinks and frees the port.
void DestroyPort(PortBase* port);

// The slot value, 0 for an index outside the table.
int SlotValue(int portIndex);
void SetSlot(int portIndex, int value);

} // namespace serialio
