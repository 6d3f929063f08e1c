// The Quenor IS receiver's device and its message link; see quenorisdevice.h.
#include "quenorisdevice.h"

#include "instdrv/portsettings.h"
#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "widetext.h"
#include "opendevice.h"
#include "progress.h"
#include "quenorisobject.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace {

const UINT kNameId = 4521;
const UINT kFilterId = 4522;
const UINT kIconId = 4825;
const UINT kOverwriteId = IDS_OVERWRITE_FOLDER;
const UINT kConfirmReplaceId = IDS_CONFIRM_REPLACE;
const DWORD kCapabilities = 0x0A3A;
const DWORD kPortCapabilities = 0x13FF0;
const DWORD kConnectSettings = 0x2A10; // 9600 baud, 8 data bits, no parity, one stop bit
const size_t kPathMax = 99;
const uint32_t kPortRetrySeconds = 10;
const int kStatusReadyOffset = kQisHeaderBytes + 40;

QuenorISDevice theQuenorISDevice;

// Lets the "Opening Device" notice's Cancel reach the transfer cancel flag while the device
// waits for its receiver.
void PumpMessages(HWND notice) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (notice && IsDialogMessageA(notice, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

// The serial port of the device: the link base's port opening over the device's settings.
class QuenorISDevice::LinkPort : public CommBase {
public:
    using CommBase::CommBase;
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

QuenorISDevice::QuenorISDevice()
    : DeviceSlots({kIconId, kFilterId, kCapabilities, kPortCapabilities}),
      port_(new LinkPort(&portSettings_)) {}

QuenorISDevice::~QuenorISDevice() = default;

__CDB* QuenorISDevice::Port() const {
    return port_->port;
}

uint32_t QuenorISDevice::Seconds() {
    return GetTickCount() / 1000;
}

ULONG QuenorISDevice::Release() {
    LONG& count = ReferenceCount();
    if (--count != 0) return ULONG(count);
    count = 100;
    TearDown();
    count = 0;
    return 0;
}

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
    LlcClosePort(port_->port);
    port_->port = nullptr;
}

HRESULT QuenorISDevice::SendMessage(const std::vector<uint8_t>& bytes) {
    LlcClearPortRxBuffer(Port());
    return LlcSendBuffer(Port(), bytes.data(), int(bytes.size())) == 1 ? S_OK : E_FAIL;
}

HRESULT QuenorISDevice::ReceiveMessage(uint8_t* buffer, int* length) {
    if (length) *length = 0;
    static const uint8_t kSync[] = {0xAA, 0x44, 0x12};
    for (int i = 0; i < 3; ++i)
        if (!LlcGetByteTimed(Port(), &buffer[i]) || buffer[i] != kSync[i]) return E_FAIL;
    if (!LlcGetByteTimed(Port(), &buffer[3])) return E_FAIL;
    const int headerLength = buffer[3];
    // The data length and sequence lie in the first twelve bytes; a header too short for them
    // or a message too long for the buffer is refused before its body is read.
    if (headerLength < 12) return E_FAIL;
    for (int i = 4; i < headerLength; ++i)
        if (!LlcGetByteTimed(Port(), &buffer[i])) return E_FAIL;
    const int total = headerLength + QisDataLength(buffer) + 4;
    if (total > kQisMessageMax) return E_FAIL;
    for (int i = headerLength; i < total; ++i)
        if (!LlcGetByteTimed(Port(), &buffer[i])) return E_FAIL;
    if (QuenorISCrc(buffer, size_t(total)) != 0) return E_FAIL;
    if (length) *length = total;
    return S_OK;
}

// One send and its answer: S_OK when acknowledged.
HRESULT QuenorISDevice::Exchange(const std::vector<uint8_t>& bytes, uint8_t* answer) {
    int length = 0;
    if (FAILED(SendMessage(bytes)) || FAILED(ReceiveMessage(answer, &length))) return E_FAIL;
    if (answer[6] == 0x80) receiverAddress_ = answer[7];
    return QisIsAcknowledgement(bytes.data(), answer, length) ? S_OK : E_FAIL;
}

namespace {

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

HRESULT QuenorISDevice::Transact(const QuenorISMessage& message) {
    std::vector<uint8_t> answer(kQisMessageMax);
    for (;;) {
        if (!connected_ && !connecting_) {
            const HRESULT connected = Connect();
            if (FAILED(connected)) return connected;
        }
        const HRESULT opened = OpenPort();
        if (FAILED(opened)) return opened;
        if (SUCCEEDED(Exchange(message.Bytes(), answer.data()))) return S_OK;
        if (connecting_) return E_FAIL;
        // A probe outside this recovery: a receiver that answers it refused the command.
        int length = 0;
        const QuenorISMessage probe = LogRequest(receiverAddress_, kQisStatusLog);
        if (SUCCEEDED(SendMessage(probe.Bytes())) && SUCCEEDED(ReceiveMessage(answer.data(), &length)))
            return E_FAIL;
        Disconnect();
    }
}

HRESULT QuenorISDevice::RequestLog(uint32_t logId) {
    return Transact(LogRequest(receiverAddress_, logId));
}

HRESULT QuenorISDevice::WakeUp() {
    const HRESULT opened = OpenPort();
    if (FAILED(opened)) return opened;
    LlcSendBreak(Port(), 250);
    LlcDelayPort(Port(), 1500);
    LlcSendBreak(Port(), 250);
    LlcDelayPort(Port(), 250);
    ClosePort();
    return S_OK;
}

HRESULT QuenorISDevice::SetReceiverPort() {
    LlcPortSettings line = {};
    if (!DecodePortSettingsWord(settingsWord_, line)) return E_FAIL;
    QuenorISMessage message(kQisSetPort);
    message.Int32(6);
    message.Int32(line.baud);
    message.Int32(line.parity == 3 ? 0 : line.parity);
    message.Int32(line.dataBits);
    message.Int32(line.stopBits);
    message.Int32(0);
    message.Int32(0);
    message.Int32(1);
    message.Finish();
    const uint32_t start = Seconds();
    while (FAILED(Transact(message))) {
        ClosePort();
        if (Seconds() - start > kPortRetrySeconds || TransferCancelFlag) return E_FAIL;
        const HRESULT opened = OpenPort();
        if (FAILED(opened)) return opened;
    }
    return LlcSendByteTimed(Port(), 13) ? S_OK : E_FAIL;
}

HRESULT QuenorISDevice::ConnectReceiver() {
    connecting_ = true;
    const DWORD kept = settingsWord_;
    settingsWord_ = kConnectSettings;
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<COpenDevice> notice;
    // Every way out puts the settings back, ends the connecting state and removes the notice.
    auto finish = [&](HRESULT result) {
        settingsWord_ = kept;
        connecting_ = false;
        notice.reset();
        return result;
    };
    HRESULT result = OpenPort();
    if (FAILED(result)) return finish(result);
    const std::string name = NarrowTextCut(name_.c_str(), 260);
    notice.reset(new COpenDevice(owner.get(), name.c_str()));
    notice->Create();
    LlcDelayPort(Port(), 1000);
    std::vector<uint8_t> status(kQisMessageMax);
    for (;;) {
        PumpMessages(notice->GetHandle());
        result = WakeUp();
        if (FAILED(result)) return finish(result);
        PumpMessages(notice->GetHandle());
        if (TransferCancelFlag) return finish(E_FAIL);
        int length = 0;
        if (SUCCEEDED(RequestLog(kQisStatusLog)) && SUCCEEDED(ReceiveMessage(status.data(), &length)) &&
            length >= kStatusReadyOffset + 4 && QisField32(status.data() + kStatusReadyOffset) != 0)
            break;
    }
    settingsWord_ = kept;
    result = SetReceiverPort();
    return finish(result);
}

HRESULT QuenorISDevice::Connect() {
    if (connected_) return S_OK;
    const HRESULT result = ConnectReceiver();
    // Connected only once the receiver answered: a failed connect is tried again next time.
    connected_ = SUCCEEDED(result);
    return result;
}

HRESULT QuenorISDevice::Disconnect() {
    if (connected_) {
        connected_ = false;
        ClosePort();
    }
    return S_OK;
}

// Listing, copies and deletes.

HRESULT QuenorISDevice::ReadDirectoryMessages() {
    const std::wstring parent = path_ + L"\\" + name_;
    std::vector<uint8_t> message(kQisMessageMax);
    int length = 0;
    while (SUCCEEDED(ReceiveMessage(message.data(), &length))) {
        QuenorISObject* file = new QuenorISObject();
        if (FAILED(file->InitFromEntry(message.data() + kQisHeaderBytes, QisDataLength(message.data()),
                                       parent.c_str(), this)))
            delete file;
        else
            AddChild(file);
    }
    return S_OK;
}

HRESULT QuenorISDevice::ReadChildrenIfDue() {
    if (!reReadFlag_) return S_OK;
    HRESULT result = Connect();
    if (SUCCEEDED(result)) result = RequestLog(kQisDirectoryLog);
    if (FAILED(result)) return result;
    while (ISystemInfo* child = children_.First())
        RemoveChild(child);
    ReadDirectoryMessages();
    reReadFlag_ = 0;
    return S_OK;
}

bool QuenorISDevice::FindFile(const std::string& name) {
    if (FAILED(Connect()) || FAILED(RequestLog(kQisDirectoryLog))) return false;
    std::vector<uint8_t> message(kQisMessageMax);
    int length = 0;
    bool found = false;
    while (SUCCEEDED(ReceiveMessage(message.data(), &length))) {
        char entry[kQisNameBytes + 1] = {};
        memcpy(entry, message.data() + kQisHeaderBytes, kQisNameBytes);
        if (name == entry) found = true;
    }
    return found;
}

HRESULT QuenorISDevice::DeleteNamed(const std::string& name) {
    QuenorISMessage message(kQisDelete);
    message.Int32(name.empty() ? 0 : 1);
    message.Text(name, kQisNameBytes);
    message.Finish();
    return Transact(message);
}

HRESULT QuenorISDevice::DeleteChildren(ISystemInfo** children, DWORD count) {
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (children && children[i] && SUCCEEDED(children[i]->GetName(&name)) && name) {
            // A refusal is reported, and the other files are still deleted.
            if (FAILED(DeleteNamed(NarrowTextCut(name, kQisNameBytes)))) result = E_FAIL;
        }
        SysFreeString(name);
    }
    reReadFlag_ = 1;
    return result;
}

HRESULT QuenorISDevice::DeleteAll() {
    reReadFlag_ = 1;
    return DeleteNamed(std::string());
}

std::string QuenorISDevice::ShortName(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return name.substr(0, 8) + ".";
    return name.substr(0, std::min<size_t>(dot, 8)) + "." + name.substr(dot + 1, 3);
}

HRESULT QuenorISDevice::SendFileBlocks(const std::string& name, HANDLE file, DWORD size) {
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<Progress> progress(new Progress(owner.get()));
    progress->Create();
    std::vector<uint8_t> block(kQisBlockMax);
    DWORD sent = 0;
    for (;;) {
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
        if (read < kQisBlockMax) return S_OK;
    }
}

HRESULT QuenorISDevice::CopyHere(ISystemInfo* source) {
    if (!source) return E_INVALIDARG;
    BSTR wideName = nullptr, widePath = nullptr;
    HRESULT result = source->GetName(&wideName);
    if (SUCCEEDED(result)) result = source->GetPath(&widePath);
    const std::string name = NarrowTextCut(wideName, 260), path = NarrowTextCut(widePath, 260);
    SysFreeString(wideName);
    SysFreeString(widePath);
    if (FAILED(result)) return result;
    const std::string shortName = ShortName(name);
    if (FindFile(shortName)) {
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
    reReadFlag_ = 1;
    return result;
}
