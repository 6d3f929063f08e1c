// The GPS receiver devices of the HXW3A, HXW4 and WRQ families: classic devices of the instrument library,
// each one singleton with its row (name, icon, file types, capability words). The family's links add their
// own operations to these classes.
#pragma once

#include "olddevices.h"

class HXW3ADevice : public OldDevices {
public:
    HXW3ADevice();
};
HXW3ADevice& TheHXW3ADevice();

class HXW4Device : public OldDevices {
public:
    HXW4Device();
};
HXW4Device& TheHXW4Device();

class WRQDevice : public OldDevices {
public:
    WRQDevice();
};
WRQDevice& TheWRQDevice();
