// The VORDAGPS receiver device: a classic device that makes its frame link (TComms) at Connect
// and keeps it, lists and receives its files through it, deletes them by name and erases the
// whole memory after a warning. Nothing is copied into the receiver.
#pragma once

#include "../gpsreceivers/gpsdevices.h"

class TComms;

class VordaGPSDevice : public GpsReceiverDevice {
public:
    VordaGPSDevice();
    TComms* Comm() const;

protected:
    CommBase* MakeComm() override;
    bool ClearReceiver() override;
};
VordaGPSDevice& TheVordaGPSDevice();
