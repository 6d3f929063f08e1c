// QuenorISDevice: the device of the Quenor IS receiver. It implements the whole device
// interface itself and speaks the receiver's message link over its own port: every command
// is a message answered by an acknowledgement; status, directory entries and file contents
// come as further messages after a log request. A command that goes unanswered is followed by
// one status request as a probe; a silent receiver is disconnected and connected again (two
// breaks wake it, the "Opening Device" notice shows meanwhile, and Cancel ends it). Its files
// are QuenorISObject children, listed again after every change.
//
// The link runs on the session of the device's port: every message is read in bounded
// exchanges (the sync bytes, the header, then the data and CRC of the length the header gives,
// at most kQisMessageMax bytes), every pause is a Delay, and the Cancel of the notice and of the
// "Copying" window cancels the session's token, which ends any wait within a poll round. Each
// operation a user starts resets that token. Bounds that the receiver's message tables leave
// open: a listing ends at the silence behind its last entry and holds at most kMostListed
// entries (a broken message fails it), waking a silent receiver gives up after kConnectTime, and
// a command is sent again after at most kMostReconnects reconnections. A port that fails ends the
// operation at once and is closed (its code stays in the session for the message); the next
// operation opens it anew.
//
// The device is one of the library's singletons: at a count of zero it drops its children and
// enumerations and stays.
#pragma once

#include "deviceslots.h"
#include "instdrv/commbase.h"
#include "instdrv/devices.h"
#include "instdrv/receivedfile.h"
#include "../gpsreceivers/pcfilewriter.h"
#include "quenorismessage.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

class QuenorISDevice : public DeviceSlots<QuenorISDevice> {
public:
    QuenorISDevice();

    ULONG STDMETHODCALLTYPE Release() override;
    // Copies the PC file to the receiver under its 8.3 name, after asking to overwrite one it has.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Message 53 for each named file; the list is read again next time. E_FAIL when the
    // receiver refused one (the others are still deleted).
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    // Message 53 for all files.
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) override;
    HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) override;
    HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* comNumber) override;
    HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD comNumber) override;
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return E_FAIL; }
    // Connected already: S_OK. Else the receiver is woken and set up; the device counts as
    // connected only when that succeeded.
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Defragment() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    virtual ~QuenorISDevice();

    // The listing when the re-read flag is set (DirectoryBase calls it before an enumeration);
    // a listing that fails keeps the flag set and the children it had.
    HRESULT ReadChildrenIfDue();

    // The message link.
    HRESULT OpenPort();
    void ClosePort();
    // Sends the finished message and awaits its acknowledgement, recovering a silent receiver.
    HRESULT Transact(const QuenorISMessage& message);
    // One message into buffer (kQisMessageMax bytes); its length.
    HRESULT ReceiveMessage(uint8_t* buffer, int* length);
    HRESULT RequestLog(uint32_t logId);
    HRESULT WakeUp();
    HRESULT ConnectReceiver();
    HRESULT SetReceiverPort();
    // Connect, log 159 and a scan for the name (case-sensitive): S_OK and whether it is there,
    // or the failure of the listing.
    HRESULT FindFile(const std::string& name, bool* found);
    // The data of the directory messages up to the silence that ends them.
    HRESULT ReadDirectory(std::vector<std::string>& entries);
    // A user's operation begins: the cancel of an earlier one is over.
    void BeginOperation();

    // The 8.3 form of a PC file name for the receiver.
    static std::string ShortName(const std::string& name);

    // The session of the device's port; its token is what the device's windows cancel.
    LinkSession& Session();
    __CDB* Port() const;

    static const size_t kMostListed = 65535;
    static const DWORD kConnectTime = 60000;   // ms of waking a receiver that does not answer
    static const DWORD kPortRetryTime = 10000; // ms of setting the receiver's port
    static const int kMostReconnects = 2;

    HWND owner_ = nullptr;
    bool connected_ = false, portOpen_ = false, connecting_ = false;
    DWORD portNumber_ = 1;
    DWORD settingsWord_ = 0x6A10;
    uint32_t receiverAddress_ = 0;

    // The writer of a download's bytes into its partial file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file);

private:
    // What reading a message gave: a good message, silence before its first byte, a broken
    // message (a wrong sync byte or length, a bad CRC, a message cut off), or the end of the
    // link's work (a cancel, a failed port).
    enum class MessageRead { kMessage, kSilence, kBroken, kEnded };
    enum class TransactStep { kConnect, kOpen, kSend, kProbe, kReconnect };
    enum class ConnectStep { kOpen, kNotice, kSettle, kWake, kAskStatus, kSetPort, kDone, kFailed };

    MessageRead ReadMessage(uint8_t* buffer, int* length);
    MessageRead Missing(LinkResult result, bool firstByte);
    // Connects when not connected.
    HRESULT Connected();
    // Cancelled, or the port failed.
    bool Ended();
    // The failure of an operation that the link ended: a failed port is closed and the device
    // disconnected, so that the next operation opens it anew. E_FAIL.
    HRESULT LinkEnded();
    HRESULT SendMessage(const std::vector<uint8_t>& bytes);
    HRESULT Acknowledged(const std::vector<uint8_t>& bytes, uint8_t* answer);
    bool ReceiverReady(std::vector<uint8_t>& status);
    HRESULT SendFileBlocks(const std::string& name, HANDLE file, DWORD size);
    HRESULT DeleteNamed(const std::string& name);

    class LinkPort;
    std::unique_ptr<LinkPort> port_;
    DevicePortSettings portSettings_ = {};
};
QuenorISDevice& TheQuenorISDevice();
