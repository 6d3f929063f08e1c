// The ZKC3 and ZKC4 card reader devices: classic devices of the instrument library, each one
// singleton with its row (name, icon, file types, capability words).
//
// A ZKC4 reader holds a DOS card or a classic one: every operation that touches the card first
// builds a DOSCardManager on the device's port settings and goes by its error code (0 a DOS
// card, through the manager and the DOS transfer dialogs; 3002 the port did not open; any
// other a classic card, through the reader's own dialogs). A ZKC3 reader holds a classic card,
// shown as one file that stands for the whole card. The utilities (format, status, write
// protect and enable) run in the card utility dialog. Every transfer and utility answers S_OK
// only when its dialog ended with 1.
#pragma once

#include "bcommdialogs.h"
#include "devicefileobject.h"
#include "olddevices.h"
#include "pseudofileobject.h"

#include <string>

class DOSCardManager;

// Runs the card utility of the operation code over the device's port settings.
HRESULT RunCardUtility(OldDevices& device, int operation);

class ZKC4Device : public OldDevices {
public:
    ZKC4Device();
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Reads the card's files when the re-read flag is set (a DOS card's through the manager, a
    // classic card's through the directory dialog), keeping the objects of names still there.
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    // Asks "All data will be erased.  Do you want to proceed?" first; No sends nothing.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return RunCardUtility(*this, 118); }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return RunCardUtility(*this, 119); }
    // Sets the re-read flag and reads the card.
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return RunCardUtility(*this, 116); }

private:
    HRESULT ReadCard(std::vector<DeviceFileRecord>& files);
    void Rebuild(const std::vector<DeviceFileRecord>& files);
};
ZKC4Device& TheZKC4Device();

// A file of a ZKC4 card: kind 16 for a DOS card's file, else the classic card file kind.
class ZKC4Object : public DeviceFileObject {
public:
    ZKC4Object(ZKC4Device* device, uint32_t cardKind) : device_(device), cardKind_(cardKind) {}
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
    uint32_t CardKind() const { return cardKind_; }

private:
    ZKC4Device* device_;
    uint32_t cardKind_;
};

class ZKC3Device : public OldDevices {
public:
    ZKC3Device();
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return RunCardUtility(*this, 118); }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return RunCardUtility(*this, 119); }
    // Whether the reader answers: its card organisation, the port closed on every path.
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return RunCardUtility(*this, 116); }
};
ZKC3Device& TheZKC3Device();

// "ZKC3 File.ZKC": the whole card, received as lines of its records.
class ZKC3Object : public PseudoFileObject {
public:
    explicit ZKC3Object(OldDevices* device);
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};

// The DOS card's transfer dialogs: the comms core's send and receive dialogs over a manager.
class ZKC4DOSSendingDlg : public BCommSendingDlg {
public:
    ZKC4DOSSendingDlg(TWindow* parent, CommBase* manager) : BCommSendingDlg(parent, manager) {}
    void SetupWindow() override;
};

class ZKC4DOSRecvDlg : public BCommRecvDlg {
public:
    ZKC4DOSRecvDlg(TWindow* parent, CommBase* manager, DeviceFileRecord* entries)
        : BCommRecvDlg(parent, manager, entries) {}
    void SetupWindow() override;

protected:
    // Receives the current marked entry through the manager, then goes on to the next.
    void Step() override;
};
