// The GPS receiver devices of the HXW3A, HXW4 and WRQ families: classic devices of the
// instrument library, each one singleton with its row (name, icon, file types, capability
// words). A receiver device (GpsReceiverDevice, also the base of the VORDAGPS receiver's) makes
// its own link at Connect and keeps it (ownComm, also the active link of its files) until
// Disconnect or Close; its files are listed and received through that link and deleted one by
// one, and a clear of the whole memory asks first. Nothing is ever copied into a receiver.
#pragma once

#include "olddevices.h"

class HXW3Comm;
class HXW4Comm;
class Q47Comm;

class GpsReceiverDevice : public OldDevices {
public:
    explicit GpsReceiverDevice(const ClassicDeviceRow& row) : OldDevices(row) {}

    // The common opening; no link.
    HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) override;
    // The common closing (which disconnects); a link still there is closed and goes.
    HRESULT STDMETHODCALLTYPE Close() override;
    // Makes the link when there is none, makes it the active one, clears the transfer cancel
    // flag and its session's cancel, opens the port (an open port stays) and opens the link:
    // S_OK, or E_FAIL with the reason in the link's error text (the link stays).
    HRESULT STDMETHODCALLTYPE Connect() override;
    // Closes the link and lets it go; S_OK.
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    // Deletes each named file through the link (after resetting its session's cancel token); a
    // failure makes the answer E_FAIL and the others are still tried. E_FAIL without a link.
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    // After the warning 3140 is answered Yes: Connect and the family's clear of the memory.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;

    CommBase* ownComm = nullptr; // the link this device made and owns; null while disconnected

protected:
    virtual CommBase* MakeComm() = 0;
    virtual bool ClearReceiver() = 0;
};

class HXW3ADevice : public GpsReceiverDevice {
public:
    HXW3ADevice();
    HRESULT STDMETHODCALLTYPE WriteProtect() override;
    HRESULT STDMETHODCALLTYPE WriteEnable() override;
    // Connect, then the card status window over the owner; S_OK whatever it showed.
    HRESULT STDMETHODCALLTYPE ShowStatus() override;
    HXW3Comm* Comm() const;

protected:
    CommBase* MakeComm() override;
    bool ClearReceiver() override;

private:
    HRESULT SetWriteProtect(bool protect);
};
HXW3ADevice& TheHXW3ADevice();

class HXW4Device : public GpsReceiverDevice {
public:
    HXW4Device();
    HRESULT STDMETHODCALLTYPE WriteProtect() override;
    HRESULT STDMETHODCALLTYPE WriteEnable() override;
    HRESULT STDMETHODCALLTYPE ShowStatus() override;
    HXW4Comm* Comm() const;

protected:
    CommBase* MakeComm() override;
    bool ClearReceiver() override;

private:
    HRESULT SetWriteProtect(bool protect);
};
HXW4Device& TheHXW4Device();

class WRQDevice : public GpsReceiverDevice {
public:
    WRQDevice();
    Q47Comm* Comm() const;

protected:
    CommBase* MakeComm() override;
    bool ClearReceiver() override;
};
WRQDevice& TheWRQDevice();
