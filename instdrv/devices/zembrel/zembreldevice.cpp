// The Zembrel receiver's device; see zembreldevice.h.
#include "zembreldevice.h"

#include "instdrv/baudconversions.h"
#include "instdrv/receivedfile.h"
#include "librarystrings.h"
#include "widetext.h"
#include "opendevice.h"
#include "progress.h"
#include "zembrelobject.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

// Connects to a receiver on a serial port, lists its files as child objects, deletes them and
// downloads them to the PC. Requests are small packets with a service byte, and replies are
// checked for packet type, length and service before their fields are used. ReadChildrenIfDue
// connects when needed and fills the children while reReadFlag_ is set. Download opens a transfer,
// asks for the blocks one by one, and then closes or aborts it. The operations share the session's
// cancel token, which each of them resets first so that an earlier cancel does not stop it.
const UINT kNameId = 4523;
const UINT kFilterId = 4524;
const UINT kIconId = 4826;
const UINT kCannotCreateId = 5012;
const DWORD kCapabilities = 0x0A3A;
const DWORD kPortCapabilities = 0x2A30;
const size_t kPathMax = 99;
const int kInfoLargest = 24;
const int kEntryLargest = 74;
const int kTransferLargest = 261;
// Requests of one block before the download fails: a reply that does not come, fails its
// checks or carries another block asks for the block again.
const int kBlockTries = 3;
// The first payload byte, at offset 4 of a packet, names the service. Replies must carry the same
// value there to be accepted.
enum : uint8_t { kServiceDelete = 1, kServiceListing = 2, kServiceTransfer = 6, kServiceInfo = 7 };
// Operations within the transfer service, sent in the byte behind the service.
enum : uint8_t { kAbort = 0, kOpen = 2, kClose = 3, kReadBlock = 4 };

ZembrelDevice theZembrelDevice;

// The 8-byte name field: up to 8 characters, zero-padded.
void PutName(uint8_t* field, const std::string& name) {
    memset(field, 0, 8);
    // A name of 8 characters fills the field and leaves no closing zero; longer ones are cut.
    memcpy(field, name.data(), std::min<size_t>(8, name.size()));
}

// Reads a little-endian value byte by byte, so the address needs no alignment: 05 01 00 00 gives
// 261. The casts come before the shifts, because a byte shifted by 24 as an int could run into the
// sign bit.
uint32_t Field32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

ZembrelDevice& TheZembrelDevice() {
    return theZembrelDevice;
}

SYSTEMTIME GpsTimeToLocal(uint32_t week, uint32_t seconds) {
    // The fields are year, month, day of the week and day, so this is 6 January 1980, the start of
    // GPS time. The day of the week is ignored in the conversion.
    SYSTEMTIME epoch = {1980, 1, 0, 6, 0, 0, 0, 0};
    FILETIME start;
    SystemTimeToFileTime(&epoch, &start);
    ULARGE_INTEGER value;
    value.LowPart = start.dwLowDateTime;
    value.HighPart = start.dwHighDateTime;
    // FILETIME counts 100 ns units, 10,000,000 to the second, so week 1 with 0 seconds adds
    // 6,048,000,000,000 and gives 13 January 1980. The sum is made in the 64-bit union member so
    // that the low half carries into the high half.
    value.QuadPart += uint64_t((double(week) * 604800.0 + double(seconds)) * 10000000.0);
    FILETIME utc = {value.LowPart, value.HighPart}, local;
    FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME time = {};
    FileTimeToSystemTime(&local, &time);
    return time;
}

ZembrelDevice::ZembrelDevice() : DeviceSlots({kIconId, kFilterId, kCapabilities, kPortCapabilities}) {}

ZembrelDevice::~ZembrelDevice() {
    TearDown();
    ClosePort();
}

ULONG ZembrelDevice::Release() {
    LONG& count = ReferenceCount();
    if (--count != 0) return ULONG(count);
    // Raised during the tear-down so that a reference taken and released by it cannot bring the
    // count to 0 again and start a second tear-down.
    count = 100;
    TearDown();
    // The library's own device stays for the next Open; any other goes.
    if (this == &theZembrelDevice)
        count = 0;
    else
        delete this;
    return 0;
}

// Brings the device back to its starting state: children gone, port closed, default port settings,
// a listing due. Settings made before an Open are therefore lost and have to be set after it.
HRESULT ZembrelDevice::Open(HWND owner, LPCOLESTR parentPath) {
    ReferenceCount() = 0;
    TearDown();
    owner_ = owner;
    name_ = WideText(LibraryString(kNameId));
    path_ = std::wstring(parentPath ? parentPath : L"") + L"\\" + name_;
    // Refused before open_ is set and before the port is touched; 99 characters is the longest
    // path accepted.
    if (path_.size() > kPathMax) return E_FAIL;
    comNumber = 1;
    portSettings = 0x6A10;
    reReadFlag_ = 1;
    connected_ = false;
    ClosePort();
    pushBackCount = 0;
    open_ = true;
    return S_OK;
}

HRESULT ZembrelDevice::Close() {
    open_ = false;
    name_.clear();
    path_.clear();
    return Disconnect();
}

HRESULT ZembrelDevice::GetPortSettings(DWORD* word) {
    if (!word) return E_INVALIDARG;
    *word = portSettings;
    return S_OK;
}

HRESULT ZembrelDevice::SetPortSettings(DWORD word) {
    portSettings = word;
    return S_OK;
}

HRESULT ZembrelDevice::GetPortNumber(DWORD* number) {
    if (!number) return E_INVALIDARG;
    *number = comNumber;
    return S_OK;
}

HRESULT ZembrelDevice::SetPortNumber(DWORD number) {
    comNumber = number;
    return S_OK;
}

// Runs in a fixed order: a pause of one second, the identification, then the receiver's speed,
// each only if the one before succeeded. The notice window shares the cancel token, so its Cancel
// ends these waits, and the window goes away on success and failure alike.
HRESULT ZembrelDevice::ConnectSession() {
    // A connection is an operation of its own: a cancel before it does not stop it.
    Session().Token().Reset();
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    const std::string name = NarrowTextCut(name_.c_str(), 100);
    std::unique_ptr<COpenDevice> notice(new COpenDevice(owner.get(), name.c_str(), &Session().Token()));
    notice->Create();
    HRESULT result = Session().Delay(1000) == LinkResult::kDone ? S_OK : E_FAIL;
    if (SUCCEEDED(result)) result = Identify();
    if (SUCCEEDED(result)) result = SetReceiverBaud();
    notice.reset();
    return result;
}

// Does nothing when already connected. A failure leaves connected_ false, so the next call runs
// the whole session start again.
HRESULT ZembrelDevice::Connect() {
    if (connected_) return S_OK;
    const HRESULT result = ConnectSession();
    connected_ = SUCCEEDED(result);
    return result;
}

HRESULT ZembrelDevice::Disconnect() {
    if (connected_) {
        connected_ = false;
        ClosePort();
    }
    return S_OK;
}

// File services.

HRESULT ZembrelDevice::FileService(uint8_t operation, const std::string& name, bool clearFirst,
                                   uint32_t block) {
    uint32_t baud = 0;
    BaudBitsToValue(portSettings, baud);
    // The 28 bytes are a header of four, the service at 4, the operation at 5, the block number at
    // 6 to 9, the name at 12 to 19 and the baud rate at 20 to 23. The bytes not named stay 0.
    uint8_t packet[4 + 24] = {0x01, kZembrelFile,     uint8_t(kZembrelFile ^ 0xFF),
                              0,    kServiceTransfer, operation};
    for (int i = 0; i < 4; ++i) {
        // Low byte first, the order Field32 reads: block 261 goes out as 05 01 00 00.
        packet[6 + i] = uint8_t(block >> (8 * i));
        packet[20 + i] = uint8_t(baud >> (8 * i));
    }
    PutName(packet + 12, name);
    // The abort goes even after a cancel: it is what the receiver is owed.
    return SendPacket(packet, sizeof packet, clearFirst, operation == kAbort);
}

HRESULT ZembrelDevice::ReadFileReply(uint8_t* buffer) {
    const HRESULT read = ReadExpected(buffer, kTransferLargest, kZembrelFile);
    if (FAILED(read)) return read;
    // Only the service byte is proved to be there. Download checks the block number and the amount
    // of data itself.
    return buffer[3] >= 1 && buffer[4] == kServiceTransfer ? S_OK : E_FAIL;
}

HRESULT ZembrelDevice::RequestDirectoryInfo() {
    uint8_t packet[4 + 9] = {0x01, kZembrelFile, uint8_t(kZembrelFile ^ 0xFF), 0, kServiceInfo};
    return SendAndWaitAck(packet, sizeof packet);
}

HRESULT ZembrelDevice::ReadDirectoryInfo(int* files) {
    uint8_t buffer[kZembrelPacketMax];
    const HRESULT read = ReadExpected(buffer, kInfoLargest, kZembrelFile);
    if (FAILED(read)) return read;
    // The file count is payload byte 9, so the payload must have at least 10 bytes. Being a single
    // byte, it gives at most 255 files.
    if (buffer[3] < 10 || buffer[4] != kServiceInfo) return E_FAIL;
    *files = buffer[4 + 9];
    return S_OK;
}

HRESULT ZembrelDevice::RequestListing(const std::string& name) {
    uint8_t packet[4 + 9] = {0x01, kZembrelFile, uint8_t(kZembrelFile ^ 0xFF), 0, kServiceListing};
    PutName(packet + 5, name);
    return SendAndWaitAck(packet, sizeof packet);
}

HRESULT ZembrelDevice::ReadDirectoryEntry(uint8_t* buffer) {
    const HRESULT read = ReadExpected(buffer, kEntryLargest, kZembrelFile);
    if (FAILED(read)) return read;
    return buffer[3] >= 68 && buffer[4] == kServiceListing ? S_OK : E_FAIL;
}

HRESULT ZembrelDevice::DeleteReceiverFile(const std::string& name) {
    uint8_t packet[4 + 56] = {0x01, kZembrelFile, uint8_t(kZembrelFile ^ 0xFF), 0, kServiceDelete, 2};
    PutName(packet + 6, name);
    return SendAndWaitAck(packet, sizeof packet);
}

HRESULT ZembrelDevice::ReadChildrenIfDue() {
    // The flag is cleared only at the end of a finished listing, so a failure on the way leaves it
    // set and the next call reads again.
    if (!reReadFlag_) return S_OK;
    HRESULT result = Connect();
    if (FAILED(result)) return result;
    // Connect returns early on an open connection without resetting the token, so it is done here
    // for the listing.
    Session().Token().Reset();
    // The old children go before the first request, so a failed listing does not leave outdated
    // files on show.
    while (ISystemInfo* child = children_.First())
        RemoveChild(child);
    int files = 0;
    result = RequestDirectoryInfo();
    if (SUCCEEDED(result)) result = ReadDirectoryInfo(&files);
    if (FAILED(result)) return result;
    if (files != 0) {
        result = RequestListing(std::string());
        if (FAILED(result)) return result;
        const std::wstring parent = path_ + L"\\" + name_;
        uint8_t entry[kZembrelPacketMax];
        for (int i = 0; i < files; ++i) {
            if (FAILED(ReadDirectoryEntry(entry))) {
                // A damaged entry is passed over; silence, a cancel or a dead port ends the
                // listing, which then holds nothing.
                if (LastReadEnd() == LinkResult::kDone) continue;
                while (ISystemInfo* child = children_.First())
                    RemoveChild(child);
                return E_FAIL;
            }
            if (entry[4 + 4] == 0) continue;
            ZembrelObject* file = new ZembrelObject();
            // The object belongs to this function until AddChild takes it, so one that cannot be
            // filled from the entry is deleted here.
            if (FAILED(file->InitFromEntry(entry + 4, parent.c_str(), this)))
                delete file;
            else
                AddChild(file);
        }
    }
    reReadFlag_ = 0;
    return S_OK;
}

void ZembrelDevice::DeleteNamedChild(ISystemInfo* child) {
    BSTR name = nullptr;
    if (child && SUCCEEDED(child->GetName(&name)) && name) {
        std::string narrow = NarrowTextCut(name, 8);
        // The receiver knows files by the name without its extension: "TRACK1.DAT" is deleted as
        // "TRACK1". A name without a dot is used whole.
        narrow = narrow.substr(0, narrow.find('.'));
        DeleteReceiverFile(narrow);
    }
    SysFreeString(name);
}

HRESULT ZembrelDevice::DeleteChildren(ISystemInfo** children, DWORD count) {
    Session().Token().Reset();
    for (DWORD i = 0; i < count; ++i)
        DeleteNamedChild(children ? children[i] : nullptr);
    // Makes the next ReadChildrenIfDue ask the receiver again, so the children show what is really
    // left there.
    reReadFlag_ = 1;
    return S_OK;
}

HRESULT ZembrelDevice::DeleteAll() {
    // The children are gathered and the enumeration closed before the first delete. Each pointer
    // from Next carries a reference, which is released once its file has been dealt with.
    std::vector<ISystemInfo*> children;
    BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(Next(&child)))
        children.push_back(child);
    EndEnum();
    Session().Token().Reset();
    for (ISystemInfo* each : children) {
        DeleteNamedChild(each);
        each->Release();
    }
    return S_OK;
}

// Always returns E_FAIL, so Download can send the abort and hand on the failure in one return.
HRESULT ZembrelDevice::Abort(const std::string& name) {
    const bool cancelled = Session().Cancelled();
    // After a cancel the abort still goes (it is what the receiver is owed), but nothing more
    // is waited for.
    if (SUCCEEDED(FileService(kAbort, name, true, 0)) && !cancelled) WaitAck(kZembrelFile);
    return E_FAIL;
}

bool ZembrelDevice::WriteReceived(ReceivedFile& file, const uint8_t* bytes, uint32_t count) {
    return file.Write(bytes, count);
}

HRESULT ZembrelDevice::Download(const std::wstring& fileName, uint32_t length, const wchar_t* pcPath) {
    // A download is a transfer of its own; the window's Cancel reaches the link's waits.
    Session().Token().Reset();
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<Progress> progress(new Progress(owner.get(), &Session().Token()));
    progress->Create();
    const std::string shown = NarrowTextCut(fileName.c_str(), 260);
    progress->SetText(shown.c_str(), 100);
    // The window shows the full name, while the requests use the part before the dot.
    const std::string name = shown.substr(0, shown.find('.'));
    const std::string path = NarrowTextCut(pcPath, 260);
    uint8_t reply[kZembrelPacketMax];
    auto finish = [&](HRESULT result) {
        progress.reset();
        return result;
    };
    HRESULT result = FileService(kOpen, name, true, 1);
    if (SUCCEEDED(result)) result = WaitAck(kZembrelFile);
    if (SUCCEEDED(result)) result = ReadFileReply(reply);
    if (FAILED(result)) return finish(result);
    // The open reply gives the number of blocks in the four bytes after the service byte and the
    // next one, and then the data bytes per block in a single byte.
    const uint32_t blocks = Field32(reply + 4 + 2);
    const uint32_t perBlock = reply[4 + 6];
    // The file is claimed only when the blocks bring the length the directory gave.
    ReceivedFile file(path.c_str(), length);
    if (!file.Open()) {
        // The receiver's transfer is ended before the question is shown.
        Abort(name);
        // The progress window is closed before the message box appears. finish resets the pointer
        // again, which does nothing on an empty one.
        progress.reset();
        char text[400];
        snprintf(text, sizeof text, LibraryString(kCannotCreateId).c_str(), path.c_str());
        MessageBoxA(owner_, text, nullptr, MB_OK);
        return finish(E_FAIL);
    }
    uint32_t remaining = length;
    for (uint32_t block = 1; block <= blocks; ++block) {
        bool written = false;
        // asked counts the requests already made for this block, so the passes with 0, 1 and 2
        // send one and the pass with 3 aborts.
        for (int asked = 0; !written; ++asked) {
            if (Session().Cancelled() || asked == kBlockTries) return finish(Abort(name));
            result = FileService(kReadBlock, name, true, block);
            if (FAILED(result)) return finish(result);
            if (FAILED(WaitAck(kZembrelFile)) || FAILED(ReadFileReply(reply)) ||
                Field32(reply + 4 + 2) != block) {
                // A dead port answers no request again.
                if (Session().GetState() == LinkSession::State::kPortFailed) return finish(E_FAIL);
                continue; // the same block again
            }
            // Every block but the last carries a whole block; one that carries less than the
            // file still needs, or any block after the last one the length needs, does not
            // belong to the file listed.
            const uint32_t carried = reply[3] > 6 ? uint32_t(reply[3] - 6) : 0;
            // With 600 bytes at 250 per block the counts are 250, 250 and 100, and data beyond the
            // 100 in the last block is ignored. A fourth block, or a block size of 0, gives a
            // count of 0 and aborts.
            const uint32_t count = std::min(perBlock, remaining);
            if (count == 0 || carried < count || !file.Arrived(count)) return finish(Abort(name));
            if (!WriteReceived(file, reply + 4 + 6, count)) return finish(Abort(name));
            remaining -= count;
            written = true;
            // Shows the share of blocks before this one, so the last of four stands at 75.
            progress->SetPosition(int((block - 1) * 100 / blocks));
        }
    }
    // Fewer blocks than the length needs: bytes the receiver never sent.
    if (remaining != 0) return finish(Abort(name));
    // The data is complete by now, so the answer to the close does not change the result; only
    // Commit decides it.
    if (SUCCEEDED(FileService(kClose, name, true, 0))) WaitAck(kZembrelFile);
    return finish(file.Commit() ? S_OK : E_FAIL);
}
