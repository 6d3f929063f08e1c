// The serial link base; see commbase.h. Its texts come from the library's string table.
#include "instdrv/commbase.h"

#include "librarystrings.h"
#include "../resource.h"

#include <stdio.h>
#include <string.h>

namespace {

// The port record of a link: time-outs and queues of the block links, every other field 0 so
// that the serial library's defaults apply.
LlcPortParams LinkPortRecord(const LlcPortSettings& settings) {
    LlcPortParams record = {};
    // COM numbers count from 1, port indexes from 0: COM3 gives 2.
    record.portIndex = int32_t(settings.comNumber) - 1;
    record.baud = int32_t(settings.baud);
    record.dataBits = settings.dataBits;
    record.parity = settings.parity;
    record.stopBits = settings.stopBits;
    record.sendTimeout = 2000;
    record.receiveTimeout = 5000;
    record.receiveQueueSize = 2048;
    // The limit belongs to the larger queue: 9600 gives 2048, 19200 gives 1024.
    record.transmitQueueSize = settings.baud <= 9600 ? 2048 : 1024;
    return record;
}

} // namespace

CommBase::CommBase(DevicePortSettings* deviceSettings)
    : lastByte(0), port(nullptr), statusProc(nullptr), statusUserData(0), progressProc(nullptr),
      progressUserData(0), tries(3), settings(deviceSettings), connected(0), errorMessageId(0),
      idleProc(nullptr), idleUserData(0) {
    errorText[0] = '\0';
}

CommBase::~CommBase() {
    if (session_ != &ownSession_) return; // the port is the borrowed session's
    ForgetForeignPort();
    // A port the own session holds is closed through that session; one put into the port field
    // from elsewhere is closed directly.
    if (port && port == ownSession_.Port())
        ownSession_.Close();
    else if (port)
        LlcClosePort(port);
}

// The port field can be set without the own session knowing. This runs before that session is used
// or closed, so that it does not act on a port the link no longer names.
void CommBase::ForgetForeignPort() {
    if (ownSession_.Port() && ownSession_.Port() != port) ownSession_.Forget();
}

LinkSession& CommBase::Session() {
    if (session_ == &ownSession_) ForgetForeignPort();
    return *session_;
}

void CommBase::UseSession(LinkSession& session) {
    session_ = &session;
    port = session.Port();
}

int CommBase::Disconnect() {
    return 1;
}

int CommBase::Connect() {
    return 1;
}

int CommBase::OpenPort() {
    if (!settings) return 0;
    LlcPortParams record = LinkPortRecord(settings->port);
    if (!LlcIsPortAvailable(record.portIndex)) {
        SetErrorString(IDS_ERROR_OPENING_PORT);
        return 0;
    }
    ForgetForeignPort();
    if (port && port == ownSession_.Port()) ownSession_.Close();
    port = nullptr;
    ownSession_.Open(record);
    port = ownSession_.Port();
    if (!port) {
        char text[128];
        snprintf(text, sizeof text, "%s %d", LibraryString(IDS_ERROR_OPENING_PORT).c_str(),
                 int(record.error));
        SetError(text);
        errorMessageId = IDS_ERROR_OPENING_PORT;
        return 0;
    }
    // SetIdleProc only stores the procedure, so one set before the port existed is handed over
    // here.
    if (idleProc) LlcSetPortIdleProc(port, idleProc, idleUserData);
    // Blocks are raw bytes: with software flow control on, data bytes 17 and 19 would be taken as
    // XON and XOFF.
    LlcEnableXONXOFF(port, 0);
    return 1;
}

void CommBase::SetError(const char* text) {
    if (!text) {
        SetErrorString(IDS_UNKNOWN_ERROR);
        return;
    }
    // strncpy writes no terminator when the text fills the space, so the last byte is set
    // separately; longer texts are cut.
    strncpy(errorText, text, sizeof errorText - 1);
    errorText[sizeof errorText - 1] = '\0';
}

void CommBase::SetErrorString(UINT id) {
    SetError(LibraryString(id).c_str());
}

// Waits for a control byte, up to tries reads; a time-out or any other byte uses up one read. Both
// EOT and ACK give 1, so a caller that must tell them apart looks at lastByte, as SendBuffer does.
int CommBase::ReceiveByte() {
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        lastByte = 0; // stays 0 when the read times out
        LlcGetByteTimed(port, &lastByte);
        switch (lastByte) {
        case kCommEot:
        case kCommAck:
            return 1;
        case kCommNak:
            SetErrorString(IDS_COMMS_DATA_ERROR);
            return 0;
        case kCommCan:
            SetErrorString(IDS_TRANSFER_ABORTED);
            return 0;
        default:
            break;
        }
    }
    SetErrorString(IDS_ERROR_GETTING_RESPONSE);
    return 0;
}

// Reads one block and answers it: 1 only when the block came whole and the ACK went out. After a
// NAK it returns 0 without reading again; a repeat is up to the caller.
int CommBase::ReceiveBlockAck(void* buffer, int count) {
    if (Session().Cancelled()) return 0;
    const bool whole = LlcGetBuffer(port, buffer, count) > 0;
    // A cancel during the wait ends the exchange without an answer to the device.
    if (Session().Cancelled()) return 0;
    if (whole) return LlcSendByte(port, kCommAck) > 0 ? 1 : 0;
    LlcSendByte(port, kCommNak);
    SetErrorString(IDS_ERROR_RECEIVING_BUFFER);
    return 0;
}

int CommBase::SendBuffer(const void* data, int count) {
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        if (Session().Cancelled()) return 0;
        // A failed send counts as an attempt and is not followed by a wait for an answer.
        if (LlcSendBuffer(port, data, count) <= 0) continue;
        if (Session().Cancelled()) return 0;
        ReceiveByte();
        if (lastByte == kCommAck) return 1;
        if (lastByte == kCommCan) return 0;
        // NAK, EOT or no answer: the block goes again.
    }
    return 0;
}

void CommBase::EnableRTSCTS() {
    LlcEnableRTSCTS(port, 1);
}

void CommBase::DisableRTSCTS() {
    LlcEnableRTSCTS(port, 0);
}

void CommBase::SetIdleProc(LlcIdleProc procedure, uint32_t userData) {
    idleProc = procedure;
    idleUserData = userData;
}

// The list ends at 0, so 0 itself can never be matched, and a null list accepts every value. An
// entry 27 accepts any value that reaches it: with 6, 27, 0 the value 65 fails against 6 and then
// passes at 27.
int CommBase::IsExpectedByte(const uint32_t* list, uint32_t value) {
    if (!list) return 1;
    for (; *list != 0; ++list) {
        if (*list == value || *list == 27) return 1;
    }
    return 0;
}
