// QuenorISDevice: the device of the Quenor IS receiver. It implements the whole device
// interface itself and speaks the receiver's message link over its own port: every command
// is a message answered by an acknowledgement; status, directory entries and file contents
// come as further messages after a log request. A command that goes unanswered is followed by
// one status request as a probe; a silent receiver is disconnected and connected again (two
// breaks wake it, the "Opening Device" notice shows meanwhile, and Cancel ends it). Its files
// are QuenorISObject children, listed again after every change.
//
// The device is one of the library's singletons: at a count of zero it drops its children and
// enumerations and stays.
#pragma once

#include "deviceslots.h"
#include "instdrv/commbase.h"
#include "instdrv/devices.h"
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

    // The listing when the re-read flag is set (DirectoryBase calls it before an enumeration).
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
    // Connect, log 159 and a scan for the name (case-sensitive).
    bool FindFile(const std::string& name);

    // The 8.3 form of a PC file name for the receiver.
    static std::string ShortName(const std::string& name);

    HWND owner_ = nullptr;
    bool connected_ = false, portOpen_ = false, connecting_ = false;
    DWORD portNumber_ = 1;
    DWORD settingsWord_ = 0x6A10;
    uint32_t receiverAddress_ = 0;
    __CDB* Port() const;

    // The PC file a download writes; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) { return CreatePcFile(path); }

protected:
    // Whole seconds of the wall clock for the port retries; a test puts its own clock in.
    virtual uint32_t Seconds();

private:
    HRESULT SendMessage(const std::vector<uint8_t>& bytes);
    HRESULT Exchange(const std::vector<uint8_t>& bytes, uint8_t* answer);
    HRESULT ReadDirectoryMessages();
    HRESULT SendFileBlocks(const std::string& name, HANDLE file, DWORD size);
    HRESULT DeleteNamed(const std::string& name);

    class LinkPort;
    std::unique_ptr<LinkPort> port_;
    DevicePortSettings portSettings_ = {};
};
QuenorISDevice& TheQuenorISDevice();
