// The Quenor IS receiver's device and its message link; see quenorisdevice.h.
#include "quenorisdevice.h"

#include "instdrv/portsettings.h"
#include "librarystrings.h"
#include "widetext.h"
#include "opendevice.h"
#include "progress.h"
#include "quenorisobject.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

// Talks to the receiver in binary messages: SendMessage writes one, ReadMessage takes one in and
// checks it, and Transact pairs a command with its acknowledgement and reconnects when the
// receiver no longer answers. Listing, deleting and copying are built on Transact; after a log
// request the caller reads the messages that follow. Operations clear an old cancel once at their
// start through BeginOperation, and inner steps use Connected instead of Connect so that a cancel
// made meanwhile is kept. The steps share connected_, connecting_ and portOpen_, and settingsWord_
// is replaced for a while during a connect.
const UINT kNameId = 4521;
const UINT kFilterId = 4522;
const UINT kIconId = 4825;
const UINT kOverwriteId = IDS_OVERWRITE_FOLDER;
const UINT kConfirmReplaceId = IDS_CONFIRM_REPLACE;
const DWORD kCapabilities = 0x0A3A;
const DWORD kPortCapabilities = 0x13FF0;
const DWORD kConnectSettings = 0x2A10; // 9600 baud, 8 data bits, no parity, one stop bit
const size_t kPathMax = 99;
// Counted from the start of the message, so the header's length is added to the field's place in
// the data.
const int kStatusReadyOffset = kQisHeaderBytes + 40;
// The wake-up: two breaks of 250 ms, 1500 ms apart, and 250 ms after the second.
const uint32_t kBreak = 250;
const DWORD kBetweenBreaks = 1500;
const DWORD kAfterBreaks = 250;
// The notice shows this long before the first wake-up.
const DWORD kNoticeSettle = 1000;

QuenorISDevice theQuenorISDevice;

} // namespace

// The serial port of the device: the link base's port opening over the device's settings.
class QuenorISDevice::LinkPort : public CommBase {
public:
    using CommBase::CommBase;
    // The file calls of the base are stubs that report failure, because this device moves files by
    // messages and uses the base only for its port and session. GetFileList still clears the
    // caller's list.
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord*) override { return 0; }
    int DeleteFile(const char*) override { return 0; }
    int GetFileList(const uint32_t*, DeviceFileRecord** list) override {
        if (list) *list = nullptr;
        return 0;
    }
};

QuenorISDevice& TheQuenorISDevice() {
    return theQuenorISDevice;
}

// The port keeps the address of portSettings_, so what OpenPort writes there later is what the
// port is opened with.
QuenorISDevice::QuenorISDevice()
    : DeviceSlots({kIconId, kFilterId, kCapabilities, kPortCapabilities}),
      port_(new LinkPort(&portSettings_)) {}

// Defined here, where LinkPort is a complete type, because destroying port_ needs its definition.
QuenorISDevice::~QuenorISDevice() = default;

__CDB* QuenorISDevice::Port() const {
    return port_->port;
}

LinkSession& QuenorISDevice::Session() {
    return port_->Session();
}

// A cancel stays in the token until this call. It belongs at the start of an operation only;
// called further in, it would wipe out a cancel the user has just made.
void QuenorISDevice::BeginOperation() {
    Session().Token().Reset();
}

std::unique_ptr<PcFileWriter> QuenorISDevice::ReceiveWriter(ReceivedFile& file) {
    return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
}

ULONG QuenorISDevice::Release() {
    LONG& count = ReferenceCount();
    if (--count != 0) return ULONG(count);
    // The count is held high while TearDown runs, so that a reference taken and released meanwhile
    // does not reach zero and start a second one. The object is static and is not deleted.
    count = 100;
    TearDown();
    count = 0;
    return 0;
}

// Starts from a clean state whatever went before, which includes the reference count, the port
// number and the settings word. When the path is too long, name_, path_ and open_ are not set.
HRESULT QuenorISDevice::Open(HWND owner, LPCOLESTR parentPath) {
    ReferenceCount() = 0;
    TearDown();
    owner_ = owner;
    connected_ = portOpen_ = connecting_ = false;
    portNumber_ = 1;
    settingsWord_ = PSW_DEFAULT;
    receiverAddress_ = 0;
    const std::wstring name = WideText(LibraryString(kNameId));
    const std::wstring path = std::wstring(parentPath ? parentPath : L"") + L"\\" + name;
    if (path.size() > kPathMax) return E_FAIL;
    name_ = name;
    path_ = path;
    open_ = true;
    // The first request for the children must ask the receiver.
    reReadFlag_ = 1;
    return S_OK;
}

HRESULT QuenorISDevice::Close() {
    open_ = false;
    name_.clear();
    path_.clear();
    return Disconnect();
}

HRESULT QuenorISDevice::GetPortSettings(DWORD* word) {
    if (!word) return E_INVALIDARG;
    *word = settingsWord_;
    return S_OK;
}

HRESULT QuenorISDevice::SetPortSettings(DWORD word) {
    settingsWord_ = word;
    return S_OK;
}

HRESULT QuenorISDevice::GetPortNumber(DWORD* comNumber) {
    if (!comNumber) return E_INVALIDARG;
    *comNumber = portNumber_;
    return S_OK;
}

HRESULT QuenorISDevice::SetPortNumber(DWORD comNumber) {
    portNumber_ = comNumber;
    return S_OK;
}

// The message link.

HRESULT QuenorISDevice::OpenPort() {
    // An open port is left as it is, even if settingsWord_ has changed since; new settings take
    // effect only after ClosePort. The connect relies on this.
    if (portOpen_) return S_OK;
    LlcPortSettings line = {};
    if (!DecodePortSettingsWord(settingsWord_, line)) return E_FAIL;
    line.comNumber = uint8_t(portNumber_);
    portSettings_.port = line;
    if (!port_->OpenPort()) return E_FAIL;
    portOpen_ = true;
    return S_OK;
}

void QuenorISDevice::ClosePort() {
    if (!portOpen_) return;
    portOpen_ = false;
    // The session closes the port and keeps the code of a port that failed.
    Session().Close();
    // With the handle cleared, Port() gives null and SendMessage does not touch a closed port.
    port_->port = nullptr;
}

bool QuenorISDevice::Ended() {
    return Session().Cancelled() || Session().GetState() == LinkSession::State::kPortFailed;
}

// Only a failed port is closed and marked as not connected, so that the next operation connects
// again. After a cancel the connection is left standing. The result is E_FAIL in both cases.
HRESULT QuenorISDevice::LinkEnded() {
    if (Session().GetState() == LinkSession::State::kPortFailed) {
        ClosePort();
        connected_ = false;
    }
    return E_FAIL;
}

// Old bytes are cleared first, since ReadMessage does not search for a message start and would
// fail on a leftover.
HRESULT QuenorISDevice::SendMessage(const std::vector<uint8_t>& bytes) {
    if (Port()) LlcClearPortRxBuffer(Port());
    std::string none;
    return Session().Exchange(LinkRequest::SendOnly().Sending(bytes.data(), bytes.size()), none) ==
                   LinkResult::kDone
               ? S_OK
               : E_FAIL;
}

// Silence is reported only when not even the first byte came, because ReadDirectory takes it for
// the end of the listing. A time-out further into a message means that it broke off.
QuenorISDevice::MessageRead QuenorISDevice::Missing(LinkResult result, bool firstByte) {
    if (Ended()) return MessageRead::kEnded;
    return firstByte && result == LinkResult::kTimedOut ? MessageRead::kSilence : MessageRead::kBroken;
}

// The buffer must hold kQisMessageMax bytes. The length is set only for a whole, checked message
// and is 0 otherwise.
QuenorISDevice::MessageRead QuenorISDevice::ReadMessage(uint8_t* buffer, int* length) {
    if (length) *length = 0;
    static const uint8_t kSync[] = {0xAA, 0x44, 0x12};
    std::string bytes;
    // The sync bytes one by one, so that a wrong one fails at once (no search for the sync).
    for (int i = 0; i < 3; ++i) {
        const LinkResult result = Session().Exchange(LinkRequest::Bytes(1), bytes);
        if (result != LinkResult::kDone) return Missing(result, i == 0);
        if (uint8_t(bytes[0]) != kSync[i]) return MessageRead::kBroken;
        buffer[i] = kSync[i];
    }
    LinkResult result = Session().Exchange(LinkRequest::Bytes(1), bytes);
    if (result != LinkResult::kDone) return Missing(result, false);
    const int headerLength = uint8_t(bytes[0]);
    buffer[3] = uint8_t(headerLength);
    // The data length and sequence lie in the first twelve bytes; a header too short for them
    // or a message too long for the buffer is refused before its body is read.
    if (headerLength < 12) return MessageRead::kBroken;
    result = Session().Exchange(LinkRequest::Bytes(size_t(headerLength) - 4), bytes);
    if (result != LinkResult::kDone) return Missing(result, false);
    memcpy(buffer + 4, bytes.data(), bytes.size());
    // The 4 stands for the check value behind the data: a header of 28 and 112 bytes of data make
    // 144, of which 116 are still to be read after the header.
    const int total = headerLength + QisDataLength(buffer) + 4;
    if (total > kQisMessageMax) return MessageRead::kBroken;
    result = Session().Exchange(LinkRequest::Bytes(size_t(total - headerLength)), bytes);
    if (result != LinkResult::kDone) return Missing(result, false);
    memcpy(buffer + headerLength, bytes.data(), bytes.size());
    // The CRC is run over the message together with its own check value, which gives 0 when
    // nothing was altered.
    if (QuenorISCrc(buffer, size_t(total)) != 0) return MessageRead::kBroken;
    if (length) *length = total;
    return MessageRead::kMessage;
}

HRESULT QuenorISDevice::ReceiveMessage(uint8_t* buffer, int* length) {
    return ReadMessage(buffer, length) == MessageRead::kMessage ? S_OK : E_FAIL;
}

// One send and its answer: S_OK when acknowledged.
HRESULT QuenorISDevice::Acknowledged(const std::vector<uint8_t>& bytes, uint8_t* answer) {
    int length = 0;
    if (FAILED(SendMessage(bytes)) || FAILED(ReceiveMessage(answer, &length))) return E_FAIL;
    // The address is taken before the answer is judged, so an answer that is no acknowledgement
    // can update it too. LogRequest puts it into later requests.
    if (answer[6] == 0x80) receiverAddress_ = answer[7];
    return QisIsAcknowledgement(bytes.data(), answer, length) ? S_OK : E_FAIL;
}

namespace {

// The fields are appended in the order of the calls, so their order is the message's layout, and
// Finish must come after the last of them.
QuenorISMessage LogRequest(uint32_t address, uint32_t logId) {
    QuenorISMessage message(kQisLogRequest);
    message.Int32(address);
    message.Int32(logId);
    message.Int32(4);
    message.Zero8();
    message.Zero8();
    message.Int32(0);
    message.Finish();
    return message;
}

} // namespace

// S_OK means the acknowledgement came; data that a command brings is still waiting to be read by
// the caller. When the acknowledgement is missing, a probe tells a refusal from a dead link, and
// only the latter leads to a reconnect and another send.
HRESULT QuenorISDevice::Transact(const QuenorISMessage& message) {
    std::vector<uint8_t> answer(kQisMessageMax);
    int reconnects = 0;
    TransactStep step = TransactStep::kConnect;
    for (;;) {
        switch (step) {
        case TransactStep::kConnect:
            if (!connected_ && !connecting_) {
                const HRESULT connected = Connected();
                if (FAILED(connected)) return connected;
            }
            step = TransactStep::kOpen;
            break;
        case TransactStep::kOpen: {
            const HRESULT opened = OpenPort();
            if (FAILED(opened)) return opened;
            step = TransactStep::kSend;
            break;
        }
        case TransactStep::kSend:
            if (SUCCEEDED(Acknowledged(message.Bytes(), answer.data()))) return S_OK;
            // Within a connect there is no recovery, as a reconnect from here would start the
            // connect inside itself. ConnectReceiver and SetReceiverPort do their own retries.
            if (connecting_) return E_FAIL;
            if (Ended()) return LinkEnded();
            step = TransactStep::kProbe;
            break;
        case TransactStep::kProbe: {
            // A probe outside this recovery: a receiver that answers it refused the command.
            int length = 0;
            const QuenorISMessage probe = LogRequest(receiverAddress_, kQisStatusLog);
            if (SUCCEEDED(SendMessage(probe.Bytes())) && SUCCEEDED(ReceiveMessage(answer.data(), &length)))
                return E_FAIL;
            if (Ended()) return LinkEnded();
            step = TransactStep::kReconnect;
            break;
        }
        case TransactStep::kReconnect:
            // The count is tested before it grows, so a command is sent at most kMostReconnects +
            // 1 times.
            if (reconnects++ == kMostReconnects) return E_FAIL;
            Disconnect();
            step = TransactStep::kConnect;
            break;
        }
    }
}

HRESULT QuenorISDevice::RequestLog(uint32_t logId) {
    return Transact(LogRequest(receiverAddress_, logId));
}

// The port is closed again after the breaks whether they succeeded or not; the next Transact opens
// it anew. The chain stops at the first break or pause that fails, so a cancel does not wait for
// the rest.
HRESULT QuenorISDevice::WakeUp() {
    const HRESULT opened = OpenPort();
    if (FAILED(opened)) return opened;
    const bool woken = LlcSendBreak(Port(), kBreak) && Session().Delay(kBetweenBreaks) == LinkResult::kDone &&
                       LlcSendBreak(Port(), kBreak) && Session().Delay(kAfterBreaks) == LinkResult::kDone;
    ClosePort();
    return woken ? S_OK : E_FAIL;
}

HRESULT QuenorISDevice::SetReceiverPort() {
    LlcPortSettings line = {};
    if (!DecodePortSettingsWord(settingsWord_, line)) return E_FAIL;
    QuenorISMessage message(kQisSetPort);
    message.Int32(6);
    message.Int32(line.baud);
    // Parity 3 is sent as 0; other values go out unchanged.
    message.Int32(line.parity == 3 ? 0 : line.parity);
    message.Int32(line.dataBits);
    message.Int32(line.stopBits);
    message.Int32(0);
    message.Int32(0);
    message.Int32(1);
    message.Finish();
    LinkClock& clock = CurrentLinkClock();
    const DWORD start = clock.Now();
    // The first send uses the port as the connect left it, still open with the connect settings.
    // Each retry closes and reopens it, which brings in the user's settings from settingsWord_.
    // The time is looked at after a failed send, so at least one is made.
    while (FAILED(Transact(message))) {
        if (Ended()) return LinkEnded();
        ClosePort();
        if (clock.Now() - start > kPortRetryTime) return E_FAIL;
        const HRESULT opened = OpenPort();
        if (FAILED(opened)) return opened;
    }
    std::string none;
    const char kCarriageReturn = 13;
    return Session().Exchange(LinkRequest::SendOnly().Sending(&kCarriageReturn, 1), none) == LinkResult::kDone
               ? S_OK
               : E_FAIL;
}

// Whether log 93 came and reports the receiver ready (the field at data offset 40).
bool QuenorISDevice::ReceiverReady(std::vector<uint8_t>& status) {
    // Two messages are expected: RequestLog takes the acknowledgement, and the next one is the log
    // itself. The length is tested before the field is read, so a short log counts as not ready.
    int length = 0;
    return SUCCEEDED(RequestLog(kQisStatusLog)) && SUCCEEDED(ReceiveMessage(status.data(), &length)) &&
           length >= kStatusReadyOffset + 4 && QisField32(status.data() + kStatusReadyOffset) != 0;
}

// Opens the port, shows the notice, then wakes the receiver and asks for its status in turn until
// it is ready, and at last gives it the user's port settings. While connecting_ is set, Transact
// neither connects nor recovers by itself.
HRESULT QuenorISDevice::ConnectReceiver() {
    connecting_ = true;
    const DWORD kept = settingsWord_;
    settingsWord_ = kConnectSettings;
    // The notice keeps a pointer to this window, so owner is declared first and outlives it.
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<COpenDevice> notice;
    std::vector<uint8_t> status(kQisMessageMax);
    LinkClock& clock = CurrentLinkClock();
    DWORD wakingSince = 0;
    HRESULT result = E_FAIL;
    ConnectStep step = ConnectStep::kOpen;
    while (step != ConnectStep::kDone && step != ConnectStep::kFailed) {
        switch (step) {
        case ConnectStep::kOpen:
            result = OpenPort();
            step = SUCCEEDED(result) ? ConnectStep::kNotice : ConnectStep::kFailed;
            break;
        case ConnectStep::kNotice: {
            const std::string name = NarrowTextCut(name_.c_str(), 260);
            // The notice gets the session's own token, so cancelling there ends the exchange or
            // pause in progress.
            notice.reset(new COpenDevice(owner.get(), name.c_str(), &Session().Token()));
            notice->Create();
            notice->Show(SW_SHOW);
            step = ConnectStep::kSettle;
            break;
        }
        case ConnectStep::kSettle:
            result = Session().Delay(kNoticeSettle) == LinkResult::kDone ? S_OK : E_FAIL;
            step = SUCCEEDED(result) ? ConnectStep::kWake : ConnectStep::kFailed;
            // The waking time starts after the pause, so the pause does not use any of it up.
            wakingSince = clock.Now();
            break;
        case ConnectStep::kWake:
            // Woken again and again until it answers, the user cancels, or the time is up.
            if (clock.Now() - wakingSince >= kConnectTime) {
                result = E_FAIL;
                step = ConnectStep::kFailed;
                break;
            }
            result = WakeUp();
            // A cancel can fall just behind the last pause of WakeUp; it is caught here before
            // another request is sent.
            if (SUCCEEDED(result) && Session().Cancelled()) result = E_FAIL;
            step = SUCCEEDED(result) ? ConnectStep::kAskStatus : ConnectStep::kFailed;
            break;
        case ConnectStep::kAskStatus:
            if (ReceiverReady(status)) {
                step = ConnectStep::kSetPort;
                break;
            }
            result = E_FAIL;
            step = Ended() ? ConnectStep::kFailed : ConnectStep::kWake;
            break;
        case ConnectStep::kSetPort:
            // The user's settings must be back before SetReceiverPort, which decodes them for its
            // message and for reopening the port.
            settingsWord_ = kept;
            result = SetReceiverPort();
            step = SUCCEEDED(result) ? ConnectStep::kDone : ConnectStep::kFailed;
            break;
        default:
            break;
        }
    }
    // Every way out puts the settings back, ends the connecting state and removes the notice.
    settingsWord_ = kept;
    connecting_ = false;
    notice.reset();
    // A port that failed is closed here, so that the next attempt opens it anew and does not find
    // portOpen_ still set.
    if (step == ConnectStep::kFailed && Session().GetState() == LinkSession::State::kPortFailed) ClosePort();
    return result;
}

HRESULT QuenorISDevice::Connected() {
    if (connected_) return S_OK;
    const HRESULT result = ConnectReceiver();
    // Connected only once the receiver answered: a failed connect is tried again next time.
    connected_ = SUCCEEDED(result);
    return result;
}

HRESULT QuenorISDevice::Connect() {
    BeginOperation();
    return Connected();
}

// Does nothing unless connected_ is set, so a repeated call does no harm.
HRESULT QuenorISDevice::Disconnect() {
    if (connected_) {
        connected_ = false;
        ClosePort();
    }
    return S_OK;
}

// Listing, copies and deletes.

HRESULT QuenorISDevice::ReadDirectory(std::vector<std::string>& entries) {
    entries.clear();
    std::vector<uint8_t> message(kQisMessageMax);
    for (;;) {
        int length = 0;
        switch (ReadMessage(message.data(), &length)) {
        case MessageRead::kMessage:
            break;
        case MessageRead::kSilence:
            return S_OK; // the silence behind the last entry ends the listing
        case MessageRead::kEnded:
            return LinkEnded();
        default:
            return E_FAIL; // a listing with a broken message would be taken for a whole one
        }
        // No receiver holds that many files: what came is no listing of one.
        if (entries.size() == kMostListed) return E_FAIL;
        // The data is stored with its length, as an entry may contain zero bytes.
        entries.emplace_back(reinterpret_cast<const char*>(message.data() + kQisHeaderBytes),
                             QisDataLength(message.data()));
    }
}

HRESULT QuenorISDevice::ReadChildrenIfDue() {
    if (!reReadFlag_) return S_OK;
    BeginOperation();
    HRESULT result = Connected();
    if (SUCCEEDED(result)) result = RequestLog(kQisDirectoryLog);
    std::vector<std::string> entries;
    if (SUCCEEDED(result)) result = ReadDirectory(entries);
    if (FAILED(result)) return result;
    // The old children go only once the whole new listing has arrived. After a failure they stay,
    // and so does the flag, so the next request tries again.
    while (ISystemInfo* child = children_.First())
        RemoveChild(child);
    const std::wstring parent = path_ + L"\\" + name_;
    for (const std::string& entry : entries) {
        QuenorISObject* file = new QuenorISObject();
        // An entry that the object cannot take in is dropped, and the rest of the listing still
        // counts.
        if (FAILED(file->InitFromEntry(reinterpret_cast<const uint8_t*>(entry.data()), int(entry.size()),
                                       parent.c_str(), this)))
            delete file;
        else
            AddChild(file);
    }
    reReadFlag_ = 0;
    return S_OK;
}

// Asks the receiver afresh and does not look at children_, which may be out of date. The
// comparison is exact, upper and lower case included.
HRESULT QuenorISDevice::FindFile(const std::string& name, bool* found) {
    *found = false;
    HRESULT result = Connected();
    if (SUCCEEDED(result)) result = RequestLog(kQisDirectoryLog);
    std::vector<std::string> entries;
    if (SUCCEEDED(result)) result = ReadDirectory(entries);
    if (FAILED(result)) return result;
    for (const std::string& entry : entries) {
        // The name lies at the start of the entry and ends at a zero or after kQisNameBytes; a
        // shorter entry is read only to its own end.
        const size_t field = std::min<size_t>(entry.size(), kQisNameBytes);
        if (name == std::string(entry.data(), strnlen(entry.data(), field))) *found = true;
    }
    return S_OK;
}

// The first field is 1 for a single file and 0 when the name is empty. DeleteAll passes an empty
// name to mean all files, so an empty name must not be used for anything else.
HRESULT QuenorISDevice::DeleteNamed(const std::string& name) {
    QuenorISMessage message(kQisDelete);
    message.Int32(name.empty() ? 0 : 1);
    message.Text(name, kQisNameBytes);
    message.Finish();
    return Transact(message);
}

HRESULT QuenorISDevice::DeleteChildren(ISystemInfo** children, DWORD count) {
    BeginOperation();
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (children && children[i] && SUCCEEDED(children[i]->GetName(&name)) && name) {
            // A refusal is reported, and the other files are still deleted.
            if (FAILED(DeleteNamed(NarrowTextCut(name, kQisNameBytes)))) result = E_FAIL;
        }
        // Runs whether or not a name was delivered; SysFreeString accepts null.
        SysFreeString(name);
    }
    // Set even after a refusal, because some of the files may be gone.
    reReadFlag_ = 1;
    return result;
}

HRESULT QuenorISDevice::DeleteAll() {
    BeginOperation();
    reReadFlag_ = 1;
    return DeleteNamed(std::string());
}

// Cuts to eight characters, a dot and three more, parting at the first dot: "survey2024.data.txt"
// becomes "survey20.dat". A name without a dot keeps one at its end, so "basestation" becomes
// "basestat.".
std::string QuenorISDevice::ShortName(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return name.substr(0, 8) + ".";
    return name.substr(0, std::min<size_t>(dot, 8)) + "." + name.substr(dot + 1, 3);
}

// Sends the file as blocks that each carry the name and their byte count, and waits for an
// acknowledgement before reading the next. The size serves the progress display only; the end is
// found by reading.
HRESULT QuenorISDevice::SendFileBlocks(const std::string& name, HANDLE file, DWORD size) {
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<Progress> progress(new Progress(owner.get(), &Session().Token()));
    progress->Create();
    progress->Show(SW_SHOW);
    std::vector<uint8_t> block(kQisBlockMax);
    DWORD sent = 0;
    for (;;) {
        if (Session().Cancelled()) return E_FAIL;
        DWORD read = 0;
        if (!ReadFile(file, block.data(), kQisBlockMax, &read, nullptr)) return E_FAIL;
        sent += read;
        // An empty file is all sent at once.
        progress->SetPosition(size ? int(uint64_t(sent) * 100 / size) : 100);
        QuenorISMessage message(kQisWriteBlock);
        message.Text(name, kQisNameBytes);
        message.Int32(read);
        message.Raw(block.data(), read);
        message.Finish();
        if (FAILED(Transact(message))) return E_FAIL;
        // A block that is not full is the last. A file of exactly two full blocks is therefore
        // followed by a third with 0 bytes, and an empty file sends one such block.
        if (read < kQisBlockMax) return S_OK;
    }
}

HRESULT QuenorISDevice::CopyHere(ISystemInfo* source) {
    if (!source) return E_INVALIDARG;
    BeginOperation();
    BSTR wideName = nullptr, widePath = nullptr;
    HRESULT result = source->GetName(&wideName);
    if (SUCCEEDED(result)) result = source->GetPath(&widePath);
    const std::string name = NarrowTextCut(wideName, 260), path = NarrowTextCut(widePath, 260);
    // Both strings are freed before the result is tested, so no way out leaves one behind.
    SysFreeString(wideName);
    SysFreeString(widePath);
    if (FAILED(result)) return result;
    const std::string shortName = ShortName(name);
    bool held = false;
    // The search uses the shortened name, since that is the one the file will have on the
    // receiver. Two long names can shorten to the same one, which then leads to the question
    // below.
    result = FindFile(shortName, &held);
    if (FAILED(result)) return result;
    if (held) {
        char text[400];
        snprintf(text, sizeof text, LibraryString(kOverwriteId).c_str(), shortName.c_str());
        if (MessageBoxA(owner_, text, LibraryString(kConfirmReplaceId).c_str(), MB_OKCANCEL) != IDOK)
            return E_FAIL;
        if (FAILED(DeleteNamed(shortName))) return E_FAIL;
    }
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return E_FAIL;
    const DWORD size = GetFileSize(file, nullptr);
    result = SendFileBlocks(shortName, file, size);
    CloseHandle(file);
    // Set after a failed transfer too, as blocks that were acknowledged before it may have left a
    // file on the receiver.
    reReadFlag_ = 1;
    return result;
}
