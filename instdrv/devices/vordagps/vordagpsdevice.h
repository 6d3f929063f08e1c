// The VORDAGPS receiver device: classic devices of the instrument library, each one singleton
// with its row (name, icon, file types, capability words). The family's links add their own
// operations to these classes.
#pragma once

#include "olddevices.h"

class VordaGPSDevice : public OldDevices {
public:
    VordaGPSDevice();
};
VordaGPSDevice& TheVordaGPSDevice();
