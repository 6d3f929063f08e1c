// The ZKC3 and ZKC4 card reader devices: classic devices of the instrument library, each one singleton
// with its row (name, icon, file types, capability words). The family's links add their own
// operations to these classes.
#pragma once

#include "olddevices.h"

class ZKC3Device : public OldDevices {
public:
    ZKC3Device();
};
ZKC3Device& TheZKC3Device();

class ZKC4Device : public OldDevices {
public:
    ZKC4Device();
};
ZKC4Device& TheZKC4Device();
