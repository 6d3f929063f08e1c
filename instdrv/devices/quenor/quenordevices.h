// The Quenor receiver devices: classic devices of the instrument library, each one singleton
// with its row (name, icon, file types, capability words). The family's links add their own
// operations to these classes.
#pragma once

#include "olddevices.h"

class QuenorDevice : public OldDevices {
public:
    QuenorDevice();
};
QuenorDevice& TheQuenorDevice();

class QuenorISDevice : public OldDevices {
public:
    QuenorISDevice();
};
QuenorISDevice& TheQuenorISDevice();
