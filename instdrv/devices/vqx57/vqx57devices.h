// The VQX57/55 data collector devices: classic devices of the instrument library, each one
// singleton with its row (name, icon, file types, capability words).
//
// The VQX format device and the feature-code device show one pseudo-file for the collector's
// data: copying a PC file onto the device sends it (the text link after the "Prepare the VQX"
// message, or the block link), copying the pseudo-file to the PC receives. The Z-Bin device
// lists the collector's real files through the BComms it holds from Connect to Disconnect.
// Every transfer answers S_OK only when its dialog ended with 1.
#pragma once

#include "olddevices.h"
#include "pseudofileobject.h"

#include <string>

class BComms;

// Runs the message dialog 150 and, after OK, the text link's send of the PC file (through
// the selected-file list, empty afterwards): S_OK when the send ended with 1.
HRESULT SendOverTextLink(OldDevices& device, const std::string& pcPath);
// The text link's receive into pcPath (the first job's file unless useJobName): S_OK when it
// ended with 1.
HRESULT ReceiveOverTextLink(OldDevices& device, const std::string& pcPath, bool useJobName);

class VQX57VQXDevice : public OldDevices {
public:
    VQX57VQXDevice();
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Makes the one pseudo-file when there is none, then the base's enumeration.
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    // Sets the re-read flag and makes the pseudo-file, as an enumeration would (without leaving
    // one open).
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
VQX57VQXDevice& TheVQX57VQXDevice();

// "Use Job Name.VQX": received to a PC path of exactly that file name, every job goes to a
// file named after it; to any other path, the first job goes to that path.
class VQX57VQXObject : public PseudoFileObject {
public:
    explicit VQX57VQXObject(OldDevices* device);
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};

class VQX57ZDevice : public OldDevices {
public:
    VQX57ZDevice();
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Makes the link when there is none and opens it when it is not open: E_FAIL when it does
    // not open (the link stays, and the next Connect tries again).
    HRESULT STDMETHODCALLTYPE Connect() override;
    // Closes and destroys the link.
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE Close() override;
    ~VQX57ZDevice() override;

    BComms* Link() const { return bcomms_; }

private:
    BComms* bcomms_ = nullptr;
};
VQX57ZDevice& TheVQX57ZDevice();

class VQX57BDevice : public OldDevices {
public:
    VQX57BDevice();
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
};
VQX57BDevice& TheVQX57BDevice();

// "VQX57B File.FCS": received through the collector's listing and the user's pick.
class VQX57BObject : public PseudoFileObject {
public:
    explicit VQX57BObject(OldDevices* device);
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};
