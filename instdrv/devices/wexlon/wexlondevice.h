// The Wexlon device: classic devices of the instrument library, each one singleton
// with its row (name, icon, file types, capability words). The family's links add their own
// operations to these classes.
#pragma once

#include "olddevices.h"

class WexlonDevice : public OldDevices {
public:
    WexlonDevice();
};
WexlonDevice& TheWexlonDevice();
