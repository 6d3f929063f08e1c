// The total station and memory devices of the QMV and VORDAQMV families: classic devices of the instrument
// library, each one singleton with its row (name, icon, file types, capability words). The family's links add
// their own operations to these classes.
#pragma once

#include "olddevices.h"

class Qmv8FDevice : public OldDevices {
public:
    Qmv8FDevice();
};
Qmv8FDevice& TheQmv8FDevice();

class Qmv7FDevice : public OldDevices {
public:
    Qmv7FDevice();
};
Qmv7FDevice& TheQmv7FDevice();

class VordaqmvDevice : public OldDevices {
public:
    VordaqmvDevice();
};
VordaqmvDevice& TheVordaqmvDevice();

class Qmv300Device : public OldDevices {
public:
    Qmv300Device();
};
Qmv300Device& TheQmv300Device();
