// The ZModem engine on the line: set-up and the port's parameters, the clock, the reasons to
// stop (the user's cancel, a failing port, a dead line), the read-ahead buffer, reading with
// deadlines, escaped reading, header search and subpacket reading, and the senders of frames.
// Every byte goes out and comes in through the link session, and every wait is one of its
// bounded calls: the session owns the port, the clock's pauses and the cancel token.
// The states of a send and a receive are in zmodemsend.cpp and zmodemreceive.cpp; the counts
// and time-outs in zmodemlimits.h.
#include "instdrv/zmodem.h"

#include "instdrv/receivedfile.h"
#include "zmodemframes.h"
#include "zmodemlimits.h"

#include <windows.h>
#include <string.h>

using namespace zmodem;

namespace {

int32_t LineBaud(int32_t baud) {
    return baud > 0 ? baud : 38400;
}

bool IsFlowControl(int byte) {
    return (byte & 0x7F) == kXon || (byte & 0x7F) == kXoff;
}

int HexDigit(int character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

} // namespace

ZModem::ZModem()
    : session_(nullptr), portParams_(), havePortParams_(false), deadLineTimeout_(kDeadLineTimeout),
      file_(nullptr), fileSize_(-1), txPosition_(0), rxPosition_(0), lastSync_(0), sentSinceHeader_(0),
      sentSinceAck_(0), ackAsked_(false), ackPosition_(0), ackDueBy_(0), overdueAsks_(0), timedRequests_(),
      timedCount_(0), answerTimeout_(kAnswerTimeout), windowed_(false), cleanFrom_(0), endOfFile_(false),
      receiverBuffer_(16384), sendCrc32_(false), receiveCrc32_(false), requestType_(ZRINIT), paths_(nullptr),
      currentPath_(nullptr), passedOver_(false), gotFile_(false), errors_(0), answerErrors_(0),
      subpacketLength_(kSubpacketLength), goodRun_(0), tries_(0), heardSender_(false), attentionDue_(false),
      answerBy_(0), offerLength_(0), stop_(Stop::kNone), portError_(0), receiving_(false), answerDue_(false),
      heardAt_(0), keepAliveAt_(0), rawRead_(0), rxType_(0), aheadNext_(0), pushedBack_(-1), lastSent_(0) {
    receivePath_[0] = '\0';
    memset(rxHeader_, 0, sizeof rxHeader_);
    memset(attention_, 0, sizeof attention_);
}

ZModem::~ZModem() {
    CloseFile();
}

void ZModem::OnProgress(long, long) {}

void ZModem::Setup(LinkSession& session, const char* receivePath) {
    CloseFile();
    session_ = &session;
    __CDB* port = session.Port();
    havePortParams_ = port && LlcQueryPortParams(port, &portParams_) > 0;
    // Every wait for a byte gives the session its own time-out; only the send's bound is the
    // port's.
    SetSendTimeout(kSendTimeout);
    // Ten bits a byte on the line.
    const int32_t baud = LineBaud(havePortParams_ ? portParams_.baud : 0);
    deadLineTimeout_ = kDeadLineTimeout + uint32_t(kMostSubpacketLineBytes * 10 * 1000 / uint32_t(baud));
    strncpy(receivePath_, receivePath ? receivePath : "", sizeof receivePath_ - 1);
    receivePath_[sizeof receivePath_ - 1] = '\0';
    fileSize_ = -1;
    txPosition_ = rxPosition_ = lastSync_ = 0;
    endOfFile_ = false;
    receiverBuffer_ = 16384;
    sendCrc32_ = receiveCrc32_ = false;
    requestType_ = ZRINIT;
    readAhead_.clear();
    aheadNext_ = 0;
    pushedBack_ = -1;
    portError_ = 0;
}

// The session bounds a send by the port's send time-out and twice the line time of its bytes.
void ZModem::SetSendTimeout(uint32_t milliseconds) {
    if (!havePortParams_) return;
    LlcPortParams transfer = portParams_;
    transfer.sendTimeout = int32_t(milliseconds);
    LlcSetupPortParams(session_->Port(), &transfer);
}

void ZModem::RestorePort() {
    if (!havePortParams_) return;
    LlcPortParams found = portParams_;
    LlcSetupPortParams(session_->Port(), &found);
}

// A receive's file that was not committed goes with its partial file.
void ZModem::CloseFile() {
    if (file_) fclose(file_);
    file_ = nullptr;
    received_.reset();
}

void ZModem::BeginTransfer(bool receiving) {
    receiving_ = receiving;
    stop_ = Stop::kNone;
    portError_ = 0;
    lastSent_ = 0;
    rawRead_ = 0;
    answerDue_ = false;
    timedCount_ = 0;
    answerTimeout_ = kAnswerTimeout;
    heardAt_ = Now();
    keepAliveAt_ = heardAt_ + kKeepAliveInterval;
    ExpectAnswer();
}

// ----- The reasons to stop -----

// The user's cancel is the session's token: the one place the engine looks at it between the
// session's calls (which end on it themselves).
bool ZModem::CheckCancel() {
    if (stop_ == Stop::kNone && session_->Cancelled()) stop_ = Stop::kCancel;
    return stop_ != Stop::kNone;
}

// A session call that did not succeed ends the transfer: a cancel (the token, or the idle
// procedure answering 0), a port that failed (its code kept), a send the line did not take
// within its bound (a dead line).
bool ZModem::StopFor(LinkResult result) {
    if (result == LinkResult::kDone) return false;
    if (stop_ != Stop::kNone) return true;
    switch (result) {
    case LinkResult::kCancelled:
        stop_ = Stop::kCancel;
        break;
    case LinkResult::kPortFailed:
    case LinkResult::kNoPort:
        stop_ = Stop::kPortFailed;
        portError_ = session_->PortError() ? session_->PortError() : LLC_ERR_HANDLE_NOT_FOUND;
        break;
    default:
        stop_ = Stop::kDeadLine;
        break;
    }
    return true;
}

// A line that floods the port never makes the session wait, and only its waits dispatch the
// program's messages (the Cancel button among them): one short pause now and then, which also
// runs the port's idle procedure.
void ZModem::KeepAlive() {
    if (!Reached(keepAliveAt_)) return;
    StopFor(session_->Delay(1));
    keepAliveAt_ = Now() + kKeepAliveInterval;
    CheckCancel();
}

void ZModem::Heard() {
    heardAt_ = Now();
    answerDue_ = receiving_;
    if (receiving_) heardSender_ = true;
}

// When the line is dead if no good frame comes: a sender that waits longer for its answers has
// a dead line as much later.
uint32_t ZModem::DeadLine() const {
    return heardAt_ + deadLineTimeout_ + (answerTimeout_ - kAnswerTimeout);
}

bool ZModem::LineDead() {
    if (stop_ == Stop::kNone && answerDue_ && Reached(DeadLine())) stop_ = Stop::kDeadLine;
    return stop_ != Stop::kNone;
}

void ZModem::ExpectAnswer() {
    if (answerDue_) return;
    answerDue_ = true;
    heardAt_ = Now();
}

// ----- Sending -----

// One send-only exchange of the session: it hands the port only as much as the transmit queue
// has room for and waits (the windows running) for the rest; a line that takes nothing within
// the send's bound (kSendTimeout and twice the bytes' line time) is dead.
bool ZModem::SendLine(const std::string& bytes) {
    if (stop_ != Stop::kNone) return false;
    if (bytes.empty()) return true;
    std::string none;
    const uint32_t before = Now();
    const bool sent =
        !StopFor(session_->Exchange(LinkRequest::SendOnly().Sending(bytes.data(), bytes.size()), none));
    // A send that waited for room has let the windows run.
    if (Now() != before) keepAliveAt_ = Now() + kKeepAliveInterval;
    return sent;
}

bool ZModem::SendHexHeader(uint8_t type, uint32_t position, bool withXon) {
    uint8_t bytes[4];
    PositionBytes(position, bytes);
    lastSent_ = 0;
    std::string header = HexHeader(type, bytes);
    if (withXon) header += char(kXon);
    return SendLine(header);
}

bool ZModem::SendBinaryHeader(uint8_t type, uint32_t position) {
    uint8_t bytes[4];
    PositionBytes(position, bytes);
    return SendLine(BinaryHeader(type, bytes, sendCrc32_, lastSent_));
}

bool ZModem::SendSubpacket(const uint8_t* data, size_t count, uint8_t end) {
    return SendLine(Subpacket(data, count, end, sendCrc32_, lastSent_));
}

// Five CAN bytes, also after a cancel, as far as the line takes them within kCancelSendTimeout:
// a line that takes nothing holds the end of a cancelled transfer no longer than that.
void ZModem::SendCancel() {
    if (stop_ == Stop::kPortFailed) return;
    SetSendTimeout(kCancelSendTimeout);
    const std::string cancel(5, char(kZdle));
    std::string none;
    session_->Exchange(LinkRequest::SendOnly().Sending(cancel.data(), cancel.size()).EvenWhenCancelled(),
                       none);
}

// ----- Reading -----

void ZModem::PushBack(int byte) {
    pushedBack_ = byte;
}

// Takes what has arrived (at most kReadAhead bytes) from the session without waiting: whether
// any came. A session call that fails leaves its reason to stop.
bool ZModem::TakeArrived() {
    aheadNext_ = 0;
    return !StopFor(session_->TakeWaiting(readAhead_, kReadAhead)) && !readAhead_.empty();
}

// One byte by the deadline. What has arrived comes in one take; only an empty queue waits, in
// one bounded exchange of the session for one byte that ends at the deadline or the dead line,
// whichever is first. The deadline also ends a read while bytes keep coming, so that endless
// input cannot hold a wait; the dead line and the user's cancel end any read.
int ZModem::ReadRaw(uint32_t deadline) {
    if (pushedBack_ >= 0) {
        const int byte = pushedBack_;
        pushedBack_ = -1;
        return byte;
    }
    if (aheadNext_ < readAhead_.size()) {
        ++rawRead_;
        return uint8_t(readAhead_[aheadNext_++]);
    }
    for (;;) {
        // Every take looks at the cancel: a wait ended by a byte has run the windows too.
        if (CheckCancel()) return kStopped;
        if (LineDead()) return kStopped;
        const uint32_t deadLine = DeadLine();
        if (Reached(deadline)) return kTimeout;
        KeepAlive();
        if (stop_ != Stop::kNone) return kStopped;
        if (TakeArrived()) {
            aheadNext_ = 1;
            ++rawRead_;
            return uint8_t(readAhead_[0]);
        }
        if (stop_ != Stop::kNone) return kStopped;
        const uint32_t until = answerDue_ && int32_t(deadLine - deadline) < 0 ? deadLine : deadline;
        const uint32_t before = Now();
        const uint32_t wait = int32_t(until - before) > 0 ? until - before : 1;
        const LinkResult waited = session_->Exchange(LinkRequest::Bytes(1).Within(wait), readAhead_);
        // A wait that took time has let the windows run.
        if (Now() != before) keepAliveAt_ = Now() + kKeepAliveInterval;
        if (waited == LinkResult::kDone) {
            aheadNext_ = 1;
            ++rawRead_;
            return uint8_t(readAhead_[0]);
        }
        readAhead_.clear();
        if (waited != LinkResult::kTimedOut && StopFor(waited)) return kStopped;
    }
}

// Whether a byte can be read without waiting; a port that fails has none.
bool ZModem::InputWaiting() {
    if (pushedBack_ >= 0 || aheadNext_ < readAhead_.size()) return true;
    return TakeArrived();
}

int ZModem::ReadEscaped(uint32_t deadline) {
    int byte;
    do {
        byte = ReadRaw(deadline);
        if (byte < 0) return byte;
        if (byte == kZdle) break;
        if (!IsFlowControl(byte)) return byte;
    } while (true);
    for (int cancels = 1;;) {
        byte = ReadRaw(deadline);
        if (byte < 0) return byte;
        if (byte == kZdle) {
            if (++cancels >= 5) return kPeerCancelled;
            continue;
        }
        switch (byte) {
        case ZCRCE:
        case ZCRCG:
        case ZCRCQ:
        case ZCRCW:
            return kGotEnd | byte;
        case ZRUB0:
            return 0x7F;
        case ZRUB1:
            return 0xFF;
        default:
            break;
        }
        if (IsFlowControl(byte)) continue;
        if ((byte & 0x60) == 0x40) return byte ^ 0x40;
        return kBadFrame;
    }
}

uint32_t ZModem::HeaderPosition() const {
    return BytesPosition(rxHeader_);
}

// Bytes other than a header that a header search passes over: min(baud, 19200) + 1400.
int32_t ZModem::GarbageAllowed() const {
    const int32_t baud = LineBaud(havePortParams_ ? portParams_.baud : 0);
    return (baud < 19200 ? baud : 19200) + 1400;
}

// Pads count as other bytes too: a line of nothing but pads is garbage like any other.
int ZModem::ReadHeader(uint32_t deadline, int32_t garbageAllowed) {
    int cancels = 0;
    int byte = ReadRaw(deadline);
    for (;;) {
        if (byte < 0) return byte;
        cancels = byte == kZdle ? cancels + 1 : 0;
        if (cancels >= 5) {
            memset(rxHeader_, 0, sizeof rxHeader_);
            return ZCAN;
        }
        if (--garbageAllowed <= 0) return kBadFrame;
        if (byte == kZpad) {
            do {
                if (--garbageAllowed <= 0) return kBadFrame;
                byte = ReadRaw(deadline);
            } while (byte == kZpad);
            if (byte != kZdle) continue; // looked at again: it may start a cancel
            const int format = ReadRaw(deadline);
            if (format == kHexFormat) return ReadHexHeader(deadline);
            if (format == kBinary16Format) return ReadBinaryHeader(false, deadline);
            if (format == kBinary32Format) return ReadBinaryHeader(true, deadline);
            cancels = 1;
            byte = format;
            continue;
        }
        byte = ReadRaw(deadline);
    }
}

int ZModem::ReadHexHeader(uint32_t deadline) {
    uint8_t bytes[7];
    for (uint8_t& value : bytes) {
        int high = ReadRaw(deadline);
        if (high < 0) return high;
        int low = ReadRaw(deadline);
        if (low < 0) return low;
        high = HexDigit(high & 0x7F);
        low = HexDigit(low & 0x7F);
        if (high < 0 || low < 0) return kBadFrame;
        value = uint8_t(high << 4 | low);
    }
    // The line end: a CR is followed by its line feed.
    const int end = ReadRaw(deadline);
    if (end >= 0 && (end & 0x7F) == '\r') ReadRaw(deadline);
    if (Crc16(0, bytes, 7) != 0) return kBadFrame;
    receiveCrc32_ = false;
    rxType_ = bytes[0];
    memcpy(rxHeader_, bytes + 1, 4);
    Heard();
    return rxType_;
}

int ZModem::ReadBinaryHeader(bool crc32, uint32_t deadline) {
    uint8_t bytes[9];
    const size_t count = crc32 ? 9 : 7;
    for (size_t i = 0; i < count; ++i) {
        const int byte = ReadEscaped(deadline);
        if (byte == kPeerCancelled) return ZCAN;
        if (byte < 0) return byte;
        if (byte & kGotEnd) return kBadFrame;
        bytes[i] = uint8_t(byte);
    }
    const bool good = crc32 ? Crc32(0xFFFFFFFFu, bytes, 9) == kCrc32Residue : Crc16(0, bytes, 7) == 0;
    if (!good) return kBadFrame;
    receiveCrc32_ = crc32;
    rxType_ = bytes[0];
    memcpy(rxHeader_, bytes + 1, 4);
    Heard();
    return rxType_;
}

// Each byte of a subpacket waits up to kAnswerTimeout; a subpacket longer than most bytes, or
// than kMostSubpacketLineBytes on the line, is bad.
int ZModem::ReadSubpacket(uint8_t* buffer, size_t most, size_t* count) {
    const uint32_t first = rawRead_;
    size_t stored = 0;
    *count = 0;
    for (;;) {
        if (rawRead_ - first > kMostSubpacketLineBytes) return kBadFrame;
        int byte = ReadEscaped(Now() + kAnswerTimeout);
        if (byte == kPeerCancelled) return ZCAN;
        if (byte < 0) return byte;
        if (byte & kGotEnd) {
            const uint8_t end = uint8_t(byte);
            uint8_t check[4];
            const size_t checkCount = receiveCrc32_ ? 4 : 2;
            for (size_t i = 0; i < checkCount; ++i) {
                const int crcByte = ReadEscaped(Now() + kAnswerTimeout);
                if (crcByte == kPeerCancelled) return ZCAN;
                if (crcByte < 0) return crcByte;
                if (crcByte & kGotEnd) return kBadFrame;
                check[i] = uint8_t(crcByte);
            }
            bool good;
            if (receiveCrc32_) {
                uint32_t crc = Crc32(Crc32(0xFFFFFFFFu, buffer, stored), &end, 1);
                good = Crc32(crc, check, 4) == kCrc32Residue;
            } else {
                good = Crc16(Crc16(Crc16(0, buffer, stored), &end, 1), check, 2) == 0;
            }
            if (!good) return kBadFrame;
            Heard();
            *count = stored;
            return end;
        }
        if (stored >= most) return kBadFrame;
        buffer[stored++] = uint8_t(byte);
    }
}
