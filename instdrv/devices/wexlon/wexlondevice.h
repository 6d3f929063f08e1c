// The Wexlon data collector device: a classic device that makes its command and XMODEM link
// (PComms) at Connect and keeps it, lists and receives the collector's files through it and
// copies PC files to the collector. Files are not deleted on the collector.
#pragma once

#include "../gpsreceivers/gpsdevices.h"

class PComms;

class WexlonDevice : public GpsReceiverDevice {
public:
    WexlonDevice();
    // The receiver devices' Connect; the link's cancel token then starts afresh.
    HRESULT STDMETHODCALLTYPE Connect() override;
    // Sends the PC file the object stands for (after resetting the link's cancel token): S_OK,
    // or E_FAIL for an object that is no file, has no path, or failed to go.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // The classic devices' own: each child through DeleteChildren, which fails.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    PComms* Comm() const;

protected:
    CommBase* MakeComm() override;
    bool ClearReceiver() override { return false; }
};
WexlonDevice& TheWexlonDevice();
