// Devices: an instrument device of the "Devices" root. After the operations of IDeviceInfo it
// adds Open (the owner window of its messages and dialogs, and the root's path, of which the
// device's path is made) and Close (back to closed: no name, no path, disconnected), then its
// destructor. A device is closed until Open and after Close.
#pragma once

#include "instdrv/deviceinterfaces.h"

struct Devices : public IDeviceInfo {
    virtual HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) = 0; // 33
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;                                // 34
    virtual ~Devices() = default;
};

// The device objects of the library in the order the root opens and lists them (the seventeen
// classic devices, then the Zembrel receiver); they live from the library's load to its unload.
const int kDeviceCount = 18;
Devices* DeviceAt(int index);
