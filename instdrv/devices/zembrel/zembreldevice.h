// ZembrelDevice: the device of the Zembrel GPS receiver. It implements the whole device
// interface itself over the receiver's packet link (ZembrelLink): Connect identifies the
// receiver and switches it to the configured baud under the "Opening Device" notice; the
// directory is read with the file services 7 and 2 into ZembrelObject children; a file is
// downloaded block by block (service 6) with the "Copying" window; files are deleted with
// service 1. Nothing is copied into the receiver.
//
// The notice's and the window's Cancel cancel the link's session; each operation starts with
// its token reset. A download asks for a block at most kBlockTries times and claims its PC file
// (ReceivedFile) only when the blocks brought the length the directory gave: a block short of
// what the file still needs, a block beyond the length, fewer blocks than it needs, a failed
// write or a cancel abort the receiver's transfer and leave nothing under the PC name.
#pragma once

#include "deviceslots.h"
#include "instdrv/devices.h"
#include "zembrellink.h"

#include <memory>
#include <string>

class ReceivedFile;

class ZembrelDevice : public DeviceSlots<ZembrelDevice>, public ZembrelLink {
public:
    ZembrelDevice();

    // At zero the count becomes 100 while the device deletes itself once.
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;
    HRESULT STDMETHODCALLTYPE DeleteAll() override;
    HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) override;
    HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) override;
    HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* number) override;
    HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD number) override;
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return E_NOTIMPL; }
    // Connected only when the session came up, so that a failed Connect is tried again.
    HRESULT STDMETHODCALLTYPE Connect() override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Defragment() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Open(HWND owner, LPCOLESTR parentPath) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    ~ZembrelDevice() override;

    // The directory when the re-read flag is set (before every enumeration).
    HRESULT ReadChildrenIfDue();
    HRESULT ConnectSession();

    // File services.
    HRESULT FileService(uint8_t operation, const std::string& name, bool clearFirst, uint32_t block);
    // A file transfer reply (service 6) into buffer (kZembrelPacketMax bytes).
    HRESULT ReadFileReply(uint8_t* buffer);
    HRESULT RequestDirectoryInfo();
    HRESULT ReadDirectoryInfo(int* files);
    HRESULT RequestListing(const std::string& name);
    HRESULT ReadDirectoryEntry(uint8_t* buffer);
    HRESULT DeleteReceiverFile(const std::string& name);

    // The download of one receiver file into a PC file, with the progress window.
    HRESULT Download(const std::wstring& name, uint32_t length, const wchar_t* pcPath);
    // Writes a block's bytes into the received file: true when all reached it.
    virtual bool WriteReceived(ReceivedFile& file, const uint8_t* bytes, uint32_t count);

    HWND owner_ = nullptr;
    bool connected_ = false;

private:
    HRESULT Abort(const std::string& name);
    void DeleteNamedChild(ISystemInfo* child);
};
// The library's Zembrel device, listed after the seventeen classic devices.
ZembrelDevice& TheZembrelDevice();

// A local calendar time of a GPS week and seconds of the week (both unsigned), counted from
// 1980-01-06 00:00:00 UTC.
SYSTEMTIME GpsTimeToLocal(uint32_t week, uint32_t seconds);
