// The VQX57/55 data collector devices (VQX format, Z-Bin format, binary feature codes): classic devices of
// the instrument library, each one singleton with its row (name, icon, file types, capability words). The
// family's links add their own operations to these classes.
#pragma once

#include "olddevices.h"

class VQX57VQXDevice : public OldDevices {
public:
    VQX57VQXDevice();
};
VQX57VQXDevice& TheVQX57VQXDevice();

class VQX57ZDevice : public OldDevices {
public:
    VQX57ZDevice();
};
VQX57ZDevice& TheVQX57ZDevice();

class VQX57BDevice : public OldDevices {
public:
    VQX57BDevice();
};
VQX57BDevice& TheVQX57BDevice();
