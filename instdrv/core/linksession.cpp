// The link session; see linksession.h.
#include "instdrv/linksession.h"

#include "librarystrings.h"
#include "../resource.h"

#include <stdio.h>

#include <algorithm>

namespace {

// The serial library's receive time-out where a port keeps 0.
const DWORD kLibraryDefaultTimeout = 3000;
// LineTime falls back to this rate without a port or when the port reports no positive baud.
const int32_t kLibraryDefaultBaud = 38400;

class SystemLinkClock : public LinkClock {
public:
    DWORD Now() override { return GetTickCount(); }
    void Pause(DWORD until) override {
        // Unsigned subtraction stays right across the wrap of the tick count. With until 1000 and
        // the count at 1005, left is 0xFFFFFFFB, which the range test below takes as already past.
        const DWORD left = until - GetTickCount();
        // Waits 1 ms at most however far off until is, and wakes early for input, so the calling
        // loops soon look at the port and the token again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left >= 1 && left < 0x80000000u ? 1 : 0, QS_ALLINPUT);
    }
};

SystemLinkClock systemClock;
LinkClock* currentClock = &systemClock;

// A full transmit queue is flow control, and an operation the port's device does not offer
// (emptying a queue it has not got) is refused without harm: neither is a failure of the port.
bool IsFailureCode(int code) {
    return code != 0 && code != LLC_ERR_TX_FULL && code != LLC_ERR_NOT_SUPPORTED;
}

// Takes one waiting message of the thread and dispatches it; a quit stays for the program.
void DispatchOneMessage() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
        PostQuitMessage(int(message.wParam));
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// Whether the limit, counted from start, has passed (right across the wrap of the tick count).
bool Passed(LinkClock& clock, DWORD start, DWORD limit) {
    // With start 0xFFFFFFF0 and the clock at 0x10, the difference is 0x20, so 32 ms have gone by.
    return clock.Now() - start >= limit;
}

} // namespace

// Null restores the system clock. The clock is only pointed to, so it must outlive its use here.
void SetLinkClock(LinkClock* clock) {
    currentClock = clock ? clock : &systemClock;
}

LinkClock& CurrentLinkClock() {
    return *currentClock;
}

LinkSession::~LinkSession() {
    Close();
}

// On failure the session is left without a port, and the code from record.error is kept for
// WithPortError.
bool LinkSession::Open(LlcPortParams& record) {
    Close();
    portError_ = 0;
    __CDB* port = LlcOpenPort(&record);
    if (!port) {
        portError_ = int(record.error);
        return false;
    }
    TakePort(port);
    return true;
}

// The session becomes the owner and will close the port; null just leaves it without one.
void LinkSession::Adopt(__CDB* port) {
    Close();
    portError_ = 0;
    if (port) TakePort(port);
}

void LinkSession::TakePort(__CDB* port) {
    port_ = port;
    owned_ = true;
    state_ = State::kReady;
    LlcPortParams params = {};
    // An error the port already carries is the baseline: PortFailedNow reacts only to a code that
    // differs from it.
    errorAtStart_ = LlcQueryPortParams(port, &params) ? int(params.error) : 0;
}

// A handle that PortFailedNow found gone is no longer owned, so it is forgotten here without a
// second close.
void LinkSession::Close() {
    if (port_ && owned_) LlcClosePort(port_);
    Forget();
}

// Lets go of the port without closing it. portError_ stays, so WithPortError can still report the
// failure afterwards.
void LinkSession::Forget() {
    port_ = nullptr;
    owned_ = false;
    state_ = State::kNoPort;
}

std::string LinkSession::WithPortError(const std::string& text) const {
    if (portError_ == 0) return text;
    char code[64];
    // The resource text serves as the format and must take exactly one int.
    snprintf(code, sizeof code, LibraryString(IDS_PORT_ERROR_CODE).c_str(), portError_);
    return text.empty() ? std::string(code) : text + " " + code;
}

DWORD LinkSession::ReceiveTimeout() const {
    LlcPortParams params = {};
    if (!port_ || !LlcQueryPortParams(port_, &params) || params.receiveTimeout <= 0)
        return kLibraryDefaultTimeout;
    return DWORD(params.receiveTimeout);
}

DWORD LinkSession::LineTime(size_t count) const {
    LlcPortParams params = {};
    if (port_) LlcQueryPortParams(port_, &params);
    const uint64_t baud = params.baud > 0 ? uint64_t(params.baud) : uint64_t(kLibraryDefaultBaud);
    const uint64_t dataBits = params.dataBits > 0 ? uint64_t(params.dataBits) : 8;
    const uint64_t parityBit = params.parity == 3 ? 0 : 1;
    const uint64_t stopBits = params.stopBits == 2 ? 2 : 1;
    const uint64_t bits = uint64_t(count) * (1 + dataBits + parityBit + stopBits);
    const uint64_t milliseconds = (bits * 1000 + baud - 1) / baud;
    // Caps the result instead of letting the conversion to DWORD drop high bits.
    return DWORD(std::min<uint64_t>(milliseconds, 0x7FFFFFFF));
}

// A failure sticks: the state stays kPortFailed, and Exchange, Delay and TakeWaiting refuse at
// once until the session is closed or given another port.
bool LinkSession::PortFailedNow() {
    LlcPortParams params = {};
    if (!LlcQueryPortParams(port_, &params)) {
        // The handle is no longer open: closed by a call made during a wait. It stays the
        // session's (so that its link recognises it) but is never closed again.
        portError_ = LLC_ERR_HANDLE_NOT_FOUND;
        owned_ = false;
    } else if (params.error != errorAtStart_ && IsFailureCode(params.error)) {
        portError_ = int(params.error);
    } else {
        return false;
    }
    state_ = State::kPortFailed;
    return true;
}

// One step of waiting: runs the port's idle procedure, or dispatches one message if it has none,
// then pauses briefly. Both can run program code that closes the port, so the port is checked
// again before going on.
LinkResult LinkSession::Idle(DWORD until, bool heedCancel) {
    LinkClock& clock = CurrentLinkClock();
    LlcPortParams params = {};
    if (port_ && LlcQueryPortParams(port_, &params) && params.idleProc) {
        const int goOn = params.idleProc(port_, params.idleUserData);
        // Checked before goOn, so a port that failed during the call is reported as failed and not
        // as cancelled.
        if (PortFailedNow()) return LinkResult::kPortFailed;
        if (goOn == 0 && heedCancel) return LinkResult::kCancelled;
    } else {
        DispatchOneMessage();
        if (port_ && PortFailedNow()) return LinkResult::kPortFailed;
    }
    if (heedCancel && token_.Cancelled()) return LinkResult::kCancelled;
    clock.Pause(until);
    return LinkResult::kDone;
}

// Feeds the transmit queue in pieces no larger than its free room. kDone means that the queue has
// taken all the bytes, not that they have left the line.
LinkResult LinkSession::Send(const uint8_t* bytes, size_t length, bool heedCancel) {
    LinkClock& clock = CurrentLinkClock();
    LlcPortParams params = {};
    LlcQueryPortParams(port_, &params);
    const DWORD sendTimeout = params.sendTimeout > 0 ? DWORD(params.sendTimeout) : kLibraryDefaultTimeout;
    // One limit for the whole send, not restarted by progress. 1000 bytes of 10 bits at 9600 baud
    // take 1042 ms, so a time-out of 500 gives 500 + 2084 = 2584 ms.
    const DWORD limit = sendTimeout + 2 * LineTime(length);
    const DWORD start = clock.Now();
    size_t sent = 0;
    while (sent < length) {
        if (heedCancel && token_.Cancelled()) return LinkResult::kCancelled;
        const int room = LlcTxPortBufferFree(port_);
        if (room > 0) {
            const size_t piece = std::min(length - sent, size_t(room));
            if (LlcSendBuffer(port_, bytes + sent, int(piece)) > 0) {
                sent += piece;
                // While bytes are being accepted, only cancellation is checked; the failure and
                // time checks wait for a full queue or a refused piece.
                continue;
            }
        }
        if (PortFailedNow()) return LinkResult::kPortFailed;
        if (Passed(clock, start, limit)) return LinkResult::kSendFailed;
        const LinkResult idle = Idle(start + limit, heedCancel);
        if (idle != LinkResult::kDone) return idle;
    }
    return LinkResult::kDone;
}

// Appends to reply, and what had arrived stays there when the wait ends in a time-out, a cancel or
// a failure.
LinkResult LinkSession::Wait(const LinkRequest& request, std::string& reply) {
    const bool byTerminator = request.count == 0;
    const size_t bound = byTerminator ? request.bound : request.count;
    LinkClock& clock = CurrentLinkClock();
    const DWORD silence = request.timeout ? request.timeout : ReceiveTimeout();
    // Two limits run together: silence since the last byte, and this total, which ends a reply
    // that trickles in without finishing. For 100 bytes of 10 bits at 9600 baud (105 ms) and a
    // silence of 3000, it is 3210 ms.
    const DWORD deadline = silence + 2 * LineTime(bound);
    const DWORD start = clock.Now();
    DWORD lastByte = start;
    for (;;) {
        if (token_.Cancelled()) return LinkResult::kCancelled;
        unsigned char byte = 0;
        bool took = false;
        while (LlcGetByte(port_, &byte) > 0) {
            took = true;
            // The terminator counts towards the bound: a bound of 5 allows four bytes and the
            // terminator. The byte that exceeds it has already left the queue and is lost.
            if (reply.size() >= bound) return LinkResult::kTooLong;
            reply += char(byte);
            if (byTerminator ? byte == request.terminator : reply.size() == request.count)
                return LinkResult::kDone;
        }
        // The queue is emptied before the time checks, so bytes that came in during a long pause
        // still count and restart the silence.
        if (took) lastByte = clock.Now();
        if (PortFailedNow()) return LinkResult::kPortFailed;
        if (Passed(clock, lastByte, silence) || Passed(clock, start, deadline)) return LinkResult::kTimedOut;
        const DWORD silenceEnds = lastByte + silence, deadlineEnds = start + deadline;
        // Compares offsets from start so that the tick wrap does no harm. With start 100, last
        // byte 600, silence 3000 and deadline 3210, 3500 is not below 3210, so the pause runs
        // towards 3310.
        const LinkResult idle = Idle(silenceEnds - start < deadline ? silenceEnds : deadlineEnds);
        if (idle != LinkResult::kDone) return idle;
    }
}

// Does not empty the receive queue first: bytes left from earlier traffic are read as the start of
// the reply unless the caller calls Discard.
LinkResult LinkSession::Exchange(const LinkRequest& request, std::string& reply) {
    reply.clear();
    if (state_ == State::kPortFailed) return LinkResult::kPortFailed;
    if (!port_) return LinkResult::kNoPort;
    // A count of 0 with a terminator outside 0 to 255, such as -1, makes the request send-only.
    const bool waits = request.count > 0 || (request.terminator >= 0 && request.terminator <= 255);
    // evenWhenCancelled counts only for send-only requests; one that waits for a reply can still
    // be cancelled.
    const bool heedCancel = waits || !request.evenWhenCancelled;
    if (heedCancel && token_.Cancelled()) return LinkResult::kCancelled;
    if (request.sendLength > 0) {
        const LinkResult sent =
            Send(static_cast<const uint8_t*>(request.send), request.sendLength, heedCancel);
        if (sent != LinkResult::kDone) return sent;
    }
    if (!waits) return LinkResult::kDone;
    // The cap keeps a large bound from allocating its full size up front.
    reply.reserve(std::min<size_t>(request.count ? request.count : request.bound, 4096));
    return Wait(request, reply);
}

// Works without a port too; Idle then just dispatches messages and pauses.
LinkResult LinkSession::Delay(DWORD milliseconds) {
    if (state_ == State::kPortFailed) return LinkResult::kPortFailed;
    if (token_.Cancelled()) return LinkResult::kCancelled;
    LinkClock& clock = CurrentLinkClock();
    const DWORD start = clock.Now();
    while (!Passed(clock, start, milliseconds)) {
        const LinkResult idle = Idle(start + milliseconds);
        if (idle != LinkResult::kDone) return idle;
    }
    // Catches a cancel that arrived during the last pause.
    return token_.Cancelled() ? LinkResult::kCancelled : LinkResult::kDone;
}

// Takes only what has already arrived and never waits. The callers make sure that there is a port.
size_t LinkSession::ReadWaiting(size_t most, std::string* into) {
    size_t taken = 0;
    unsigned char byte = 0;
    while (taken < most && LlcGetByte(port_, &byte) > 0) {
        ++taken;
        if (into) *into += char(byte);
    }
    return taken;
}

size_t LinkSession::Discard(size_t most) {
    if (state_ != State::kReady || !port_) return 0;
    const size_t dropped = ReadWaiting(most, nullptr);
    // A failure shows only in the state, and so in the next call's result; the count is returned
    // either way.
    PortFailedNow();
    return dropped;
}

LinkResult LinkSession::TakeWaiting(std::string& bytes, size_t most) {
    bytes.clear();
    if (state_ == State::kPortFailed) return LinkResult::kPortFailed;
    if (!port_) return LinkResult::kNoPort;
    if (token_.Cancelled()) return LinkResult::kCancelled;
    ReadWaiting(most, &bytes);
    if (PortFailedNow()) {
        // A failed port yields no partial data; empty bytes with kDone mean that nothing was
        // waiting.
        bytes.clear();
        return LinkResult::kPortFailed;
    }
    return LinkResult::kDone;
}
