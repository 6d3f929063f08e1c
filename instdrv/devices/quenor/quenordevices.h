// The Quenor receiver devices. QuenorDevice is a classic device over the command link QueComm:
// Connect makes a new link and finds the receiver's speed, its files are listed and received
// through that link and deleted one by one or all at once after a warning. QuenorISDevice (quenorisdevice.h)
// is the Quenor IS receiver's.
#pragma once

#include "olddevices.h"

class QueComm;

class QuenorDevice : public OldDevices {
public:
    QuenorDevice();

    HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    // A new link each time (the old one closed and gone, its cancel with it), the port and the
    // speed set-up: S_OK or E_FAIL with the reason in the link's error text.
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    // After the warning 3140 is answered Yes: Connect, the listing and a delete of every file.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;

    QueComm* ownComm = nullptr; // the link this device made and owns; null while disconnected

protected:
    // The link of a Connect; a test puts its own in.
    virtual QueComm* MakeComm();
};
QuenorDevice& TheQuenorDevice();

#include "quenorisdevice.h"
