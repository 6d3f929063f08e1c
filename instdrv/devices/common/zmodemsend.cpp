// The sending states of the ZModem engine: the wait for the receiver's ZRINIT, the offer of
// each file, the data frames with the receiver's answers on the reverse channel, the end of
// each file and the end of the session. A lost, garbled or late answer is asked for again:
// the offer goes again, and a data frame or an end of file whose answer did not come is
// followed by a new frame from the receiver's last acknowledgement, which makes it say where
// it is.
//
// The data streams full-duplex. On a line that streams cleanly, one ZCRCQ at a time asks for
// an acknowledgement (ZACK), the next only once it has come, so that a reverse channel that
// carries little is never given more answers than it can take (a receiver whose answers back
// up stops reading the line); the stream goes no further than a wide window beyond the last
// one, so that the first error finds little under way, until answers come late: then nothing
// bounds it. Only a request for data (ZRPOS) or another header stops a frame, and so does an
// acknowledgement overdue twice. After a request for data the line is noisy: every KiB asks
// for an acknowledgement and the stream goes no further than a narrow window beyond the last
// one, so that after the next error little is under way (however much the line buffers) and
// sent again; a clean run of acknowledged data lets the stream go wide again.
#include "instdrv/zmodem.h"

#include "zmodemframes.h"
#include "zmodemlimits.h"

#include <stdio.h>
#include <string.h>

using namespace zmodem;

namespace {

// The file's name without its drive and folders.
const char* BaseName(const char* path) {
    const char* name = path;
    for (const char* at = path; *at; ++at) {
        if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
    }
    return name;
}

} // namespace

int ZModem::Send(const char* const* paths) {
    BeginTransfer(false);
    paths_ = paths;
    passedOver_ = false;
    SendState state = paths ? SendState::kAwaitReceiver : SendState::kFailed;
    while (state != SendState::kDone && state != SendState::kFailed) {
        switch (state) {
        case SendState::kAwaitReceiver:
            state = AwaitReceiver();
            break;
        case SendState::kNextFile:
            state = NextFile();
            break;
        case SendState::kOfferFile:
            state = OfferFile();
            break;
        case SendState::kData:
            state = SendData();
            break;
        case SendState::kAwaitAck:
            state = AwaitAck();
            break;
        case SendState::kEndOfFile:
            state = EndOfFile();
            break;
        case SendState::kFinish:
            state = Finish();
            break;
        default:
            state = SendState::kFailed;
            break;
        }
    }
    CloseFile();
    if (stop_ == Stop::kCancel) SendCancel();
    RestorePort();
    // A file that could not be read is no success, though the others went.
    return state == SendState::kDone && !passedOver_ ? kDone : kFailed;
}

// The transfer must end (cancelled, the port failed, the line is dead).
ZModem::SendState ZModem::Stopped() {
    CloseFile();
    return SendState::kFailed;
}

ZModem::SendState ZModem::AwaitReceiver() {
    for (int requests = 0;; ++requests) {
        if (WaitForReceiverInit()) return SendState::kNextFile;
        if (stop_ != Stop::kNone) return Stopped();
        if (requests == kInitRequests) return SendState::kFailed;
        if (!SendHexHeader(ZRQINIT, 0)) return Stopped();
    }
}

bool ZModem::WaitForReceiverInit() {
    const uint32_t answerBy = Now() + answerTimeout_;
    for (int headers = 0; headers < kHeadersPerWait; ++headers) {
        switch (ReadHeader(answerBy)) {
        case kTimeout:
        case kStopped:
            return false;
        case ZCHALLENGE:
            if (!SendHexHeader(ZACK, HeaderPosition())) return false;
            break;
        case ZCOMMAND:
            if (!SendHexHeader(ZRQINIT, 0)) return false;
            break;
        case ZRQINIT:
        case ZCAN:
            if (rxHeader_[3] != ZCOMMAND) return false;
            break;
        case ZRINIT:
            sendCrc32_ = (rxHeader_[3] & kCanCrc32) != 0;
            receiverBuffer_ = uint16_t(rxHeader_[0] | rxHeader_[1] << 8);
            return true;
        default:
            // A garbled ZRINIT among them: the receiver sends it again.
            if (!SendHexHeader(ZNAK, 0)) return false;
            break;
        }
    }
    return false;
}

ZModem::SendState ZModem::NextFile() {
    CloseFile();
    for (; *paths_; ++paths_) {
        file_ = fopen(*paths_, "rb");
        if (!file_) {
            passedOver_ = true;
            continue;
        }
        currentPath_ = *paths_++;
        fseek(file_, 0, SEEK_END);
        fileSize_ = ftell(file_);
        fseek(file_, 0, SEEK_SET);
        txPosition_ = rxPosition_ = 0;
        ackAsked_ = false;
        windowed_ = false;
        endOfFile_ = false;
        subpacketLength_ = kSubpacketLength;
        goodRun_ = 0;
        answerErrors_ = 0;
        return SendState::kOfferFile;
    }
    return SendState::kFinish;
}

// The offer: ZFILE with "name NUL size 0 0 0 0 0 NUL" as one ZCRCW subpacket. An answer that
// is lost, garbled or a ZNAK brings the offer again.
ZModem::SendState ZModem::OfferFile() {
    char offer[kSubpacketLength];
    const char* name = BaseName(currentPath_);
    int length = snprintf(offer, sizeof offer, "%s%c%ld 0 0 0 0 0", name, 0, fileSize_);
    if (length < 0 || size_t(length) >= sizeof offer) return SendState::kFailed;
    const size_t offerLength = size_t(length) + 1;
    for (int offers = 0; offers < kMostOffers; ++offers) {
        if (!SendBinaryHeader(ZFILE, 0) ||
            !SendSubpacket(reinterpret_cast<const uint8_t*>(offer), offerLength, ZCRCW))
            return Stopped();
        ExpectAnswer();
        uint32_t answerBy = Now() + answerTimeout_;
        for (bool answered = false; !answered;) {
            switch (ReadHeader(answerBy)) {
            case kStopped:
                return Stopped();
            case ZRINIT: {
                // The receiver asks again: its answer to this offer may still come, until the
                // answer is overdue.
                int byte;
                do {
                    byte = ReadRaw(answerBy);
                } while (byte >= 0 && byte != kZpad);
                if (byte == kStopped) return Stopped();
                if (byte == kZpad)
                    PushBack(byte);
                else
                    answered = true;
                break;
            }
            case ZSKIP:
                CloseFile();
                return SendState::kNextFile;
            case ZRPOS:
                if (!SeekTo(HeaderPosition())) return Stopped();
                timedCount_ = 0;
                rxPosition_ = txPosition_;
                lastSync_ = txPosition_ - 1; // the first frame of a file streams at once
                return SendState::kData;
            case ZCRC:
                if (AnswerCrcRequest() == SendState::kFailed) return Stopped();
                answerBy = Now() + answerTimeout_;
                break;
            case ZABORT:
            case ZFIN:
            case ZCAN:
                return Stopped();
            default:
                answered = true;
                break;
            }
        }
    }
    return Stopped();
}

// ZCRC: the CRC-32 of the file's first position - 1 bytes (all of it for position 0),
// complemented.
ZModem::SendState ZModem::AnswerCrcRequest() {
    uint32_t left = HeaderPosition() - 1;
    uint32_t crc = 0xFFFFFFFFu;
    fseek(file_, 0, SEEK_SET);
    while (left > 0) {
        const size_t want = left < sizeof data_ ? left : sizeof data_;
        const size_t got = fread(data_, 1, want, file_);
        if (got == 0) break;
        crc = Crc32(crc, data_, got);
        left -= uint32_t(got);
    }
    fseek(file_, long(txPosition_), SEEK_SET);
    return SendBinaryHeader(ZCRC, ~crc) ? SendState::kOfferFile : SendState::kFailed;
}

bool ZModem::SeekTo(uint32_t position) {
    if (!file_ || fseek(file_, long(position), SEEK_SET) != 0) return false;
    txPosition_ = position;
    endOfFile_ = false;
    return true;
}

// A ZCRCQ or ZCRCW has gone: its answer will give the position it ends at.
void ZModem::TimeRequest() {
    if (timedCount_ > 0 && timedRequests_[timedCount_ - 1].position == txPosition_) return;
    const int most = int(sizeof timedRequests_ / sizeof timedRequests_[0]);
    if (timedCount_ == most) {
        memmove(timedRequests_, timedRequests_ + 1, sizeof timedRequests_[0] * size_t(most - 1));
        --timedCount_;
    }
    timedRequests_[timedCount_++] = {txPosition_, Now()};
}

// An acknowledgement of a position: the request that asked there has taken this long; a late
// one makes every answer awaited kLongestAnswerTimeout, and the stream unbounded. Requests for
// earlier positions will get no answer of their own now.
void ZModem::AnswerCame(uint32_t position) {
    int answered = 0;
    while (answered < timedCount_ && int32_t(timedRequests_[answered].position - position) <= 0) {
        if (timedRequests_[answered].position == position &&
            Now() - timedRequests_[answered].askedAt > kLateAnswer) {
            answerTimeout_ = kLongestAnswerTimeout;
            streamWindow_ = 0;
        }
        ++answered;
    }
    timedCount_ -= answered;
    memmove(timedRequests_, timedRequests_ + answered, sizeof timedRequests_[0] * size_t(timedCount_));
}

ZModem::SendState ZModem::SendData() {
    if (!SendBinaryHeader(ZDATA, txPosition_)) return Stopped();
    sentSinceHeader_ = sentSinceAck_ = 0;
    ackAsked_ = false;
    overdueAsks_ = 0;
    for (;;) {
        KeepAlive();
        // A stream whose answers stay away past the dead line goes no further.
        if (CheckCancel() || LineDead()) return Stopped();
        // An acknowledgement asked for and overdue is asked for again with the next ZCRCQ, the
        // stream going on (the answer may be held back, or lost); once that is overdue too, the
        // frame ends and a new one asks with a ZCRCW where the receiver is.
        bool askAgain = false;
        if (ackAsked_ && Reached(ackDueBy_)) {
            if (++overdueAsks_ >= kOverdueAsksToEndFrame) {
                if (!SendSubpacket(nullptr, 0, ZCRCE)) return Stopped();
                return AfterInterrupt(kTimeout);
            }
            askAgain = true;
        }
        // A noisy line keeps to its window until a clean run (the ZCRCW that begins a
        // resynchronisation goes at once).
        if (windowed_ && int32_t(rxPosition_ - cleanFrom_) >= int32_t(kCleanRunToStream)) windowed_ = false;
        if (Window() && rxPosition_ != lastSync_) {
            bool goOn = true;
            const SendState waited = AwaitWindow(&goOn);
            if (!goOn) return waited;
        }
        const size_t count = fread(data_, 1, subpacketLength_, file_);
        if (ferror(file_)) return Stopped();
        endOfFile_ = count < subpacketLength_;
        sentSinceHeader_ += uint32_t(count);
        sentSinceAck_ += uint32_t(count);
        uint8_t end = ZCRCG;
        if (endOfFile_)
            end = ZCRCE;
        else if (rxPosition_ == lastSync_)
            end = ZCRCW; // the first subpacket after a resynchronisation, answered on its own
        else if (receiverBuffer_ != 0 && sentSinceHeader_ >= receiverBuffer_)
            end = ZCRCW;
        else if ((sentSinceAck_ >= kAckEvery && (windowed_ || !ackAsked_)) || askAgain)
            end = ZCRCQ;
        if (!SendSubpacket(data_, count, end)) return Stopped();
        txPosition_ += uint32_t(count);
        if (end == ZCRCQ || end == ZCRCW) TimeRequest();
        if (end == ZCRCQ) {
            // A request asked again keeps the position of the first: an answer to either does.
            sentSinceAck_ = 0;
            if (!ackAsked_) ackPosition_ = txPosition_;
            ackAsked_ = true;
            ackDueBy_ = Now() + answerTimeout_;
            ExpectAnswer();
        }
        OnProgress(fileSize_, long(txPosition_));
        if (++goodRun_ >= kGoodRunToGrow && subpacketLength_ < kSubpacketLength) {
            subpacketLength_ *= 2;
            goodRun_ = 0;
        }
        if (end == ZCRCW) return SendState::kAwaitAck;
        bool goOn = true;
        const SendState next = HandleReverseChannel(&goOn);
        if (!goOn) return next;
        if (end == ZCRCE) return SendState::kEndOfFile;
    }
}

// What the receiver sent during a streamed frame: XOFF holds the line until the next byte;
// a ZACK moves the acknowledged position on (and answers the ZCRCQ outstanding once it reaches
// it); any other header ends the frame with an empty ZCRCE and then decides.
ZModem::SendState ZModem::HandleReverseChannel(bool* goOn) {
    *goOn = true;
    for (int handled = 0; handled < kReverseChannelBytes && InputWaiting(); ++handled) {
        const int byte = ReadRaw(Now() + answerTimeout_);
        if (byte < 0) break;
        if ((byte & 0x7F) == kXoff) {
            if (ReadRaw(Now() + answerTimeout_) == kStopped) break;
            continue;
        }
        if (byte != kZdle && byte != kZpad) continue;
        PushBack(byte);
        ExpectAnswer();
        const int answer = ReadHeader(Now() + answerTimeout_);
        if (answer == kStopped) break;
        if (answer == ZACK) {
            Acknowledged(HeaderPosition());
            answerDue_ = ackAsked_; // an older acknowledgement answers no request
            continue;
        }
        *goOn = false;
        if (!SendSubpacket(nullptr, 0, ZCRCE)) return Stopped();
        return AfterInterrupt(answer);
    }
    if (stop_ == Stop::kNone) return SendState::kData;
    *goOn = false;
    return Stopped();
}

// How far a frame may go beyond the receiver's last acknowledgement: kWindow on a noisy line,
// kStreamWindow on a clean one whose answers come in time, and no bound on a line that holds
// answers back (it would hold the stream with them).
uint32_t ZModem::Window() const {
    return windowed_ ? kWindow : streamWindow_;
}

// A frame that has gone the window beyond the receiver's last acknowledgement waits: the
// receiver's ZACK opens it again; any other answer ends the frame as an answer on the reverse
// channel does, and so does none within the answer time-out on a noisy line. On a clean line
// that means the line holds answers back: the stream goes on without a bound (an overdue
// acknowledgement is asked for again as it streams).
ZModem::SendState ZModem::AwaitWindow(bool* goOn) {
    *goOn = true;
    if (txPosition_ - rxPosition_ < Window()) return SendState::kData;
    ExpectAnswer();
    const uint32_t answerBy = Now() + answerTimeout_;
    while (Window() && txPosition_ - rxPosition_ >= Window()) {
        const int answer = ReadHeader(answerBy);
        if (answer == kStopped) {
            *goOn = false;
            return Stopped();
        }
        if (answer == ZACK) {
            Acknowledged(HeaderPosition());
            continue;
        }
        if (answer == kTimeout && !windowed_) {
            streamWindow_ = 0;
            break;
        }
        *goOn = false;
        if (!SendSubpacket(nullptr, 0, ZCRCE)) return Stopped();
        return AfterInterrupt(answer);
    }
    return SendState::kData;
}

// A ZACK during a frame: the receiver has the bytes up to its position (an older one, which
// came late, moves nothing back).
void ZModem::Acknowledged(uint32_t position) {
    AnswerCame(position);
    if (int32_t(position - rxPosition_) > 0) rxPosition_ = position;
    if (ackAsked_ && int32_t(position - ackPosition_) >= 0) {
        ackAsked_ = false;
        overdueAsks_ = 0;
        answerErrors_ = 0;
    }
}

ZModem::SendState ZModem::AfterInterrupt(int answer) {
    switch (answer) {
    case ZRPOS:
        return Rewind(HeaderPosition());
    case ZRINIT:
    case ZSKIP:
        CloseFile();
        return SendState::kNextFile;
    case ZCAN:
    case ZABORT:
    case ZFIN:
    case ZFERR:
        return Stopped();
    default:
        return RetryFrame();
    }
}

// The receiver's ZRPOS: back to its position. One that asks again for the place of the last
// resynchronisation got nothing since: the subpackets get shorter, and it counts as a retry.
ZModem::SendState ZModem::Rewind(uint32_t position) {
    if (!SeekTo(position)) return Stopped();
    timedCount_ = 0; // the receiver is at the new position: what it was asked before is past
    windowed_ = true;
    cleanFrom_ = position;
    if (position == lastSync_) {
        if (subpacketLength_ > kShortestSubpacket) subpacketLength_ /= 2;
        if (++answerErrors_ > kMostAnswerErrors) return Stopped();
    } else {
        answerErrors_ = 0;
    }
    goodRun_ = 0;
    rxPosition_ = lastSync_ = txPosition_;
    return SendState::kData;
}

// The answer to a frame or to an end of file was lost, garbled or late: a new frame from the
// receiver's last acknowledged position, whose first subpacket is a ZCRCW (at the end of the
// file, the empty ZCRCE before ZEOF), makes the receiver say where it is: its answer, or ZRPOS
// at its own position, which is never behind that one. A frame further on than the receiver is
// would be kept by rz for later, and an empty one kept so makes it loop for good once it gets
// there. Requests already out stay timed: their answers may yet come, late.
ZModem::SendState ZModem::RetryFrame() {
    if (++answerErrors_ > kMostAnswerErrors) return Stopped();
    if (!SeekTo(rxPosition_)) return Stopped();
    lastSync_ = rxPosition_;
    return SendState::kData;
}

// After ZCRCW the receiver answers before the next frame.
ZModem::SendState ZModem::AwaitAck() {
    ExpectAnswer();
    const uint32_t answerBy = Now() + answerTimeout_;
    for (;;) {
        const int answer = ReadHeader(answerBy);
        switch (answer) {
        case kStopped:
            return Stopped();
        case ZACK:
            rxPosition_ = HeaderPosition();
            AnswerCame(rxPosition_);
            if (rxPosition_ != txPosition_) continue; // an older acknowledgement
            answerErrors_ = 0;
            break;
        case ZRPOS: {
            const SendState next = Rewind(HeaderPosition());
            if (next != SendState::kData) return next;
            break;
        }
        case ZRINIT:
        case ZSKIP:
            CloseFile();
            return SendState::kNextFile;
        case ZCAN:
        case ZABORT:
        case ZFIN:
        case ZFERR:
            return Stopped();
        default:
            return RetryFrame();
        }
        bool goOn = true;
        const SendState next = HandleReverseChannel(&goOn);
        return goOn ? SendState::kData : next;
    }
}

// Acknowledgements of subpackets up to the end (the answers to the last ZCRCQ or ZCRCW) are
// older answers: they say where the receiver is, and answer no ZEOF. A lost or garbled answer
// to ZEOF may have been the receiver's request for data it lost, and a receiver passes over a
// ZEOF at another position than its own (it may have gone before the request), waiting for the
// data: ZEOF alone, sent again, would get no answer. A new frame from its last acknowledged
// position makes it say where it is, with a ZRPOS or with the answer to the ZEOF that follows
// the frame.
ZModem::SendState ZModem::EndOfFile() {
    for (int acks = 0; acks < kMostEndOfFileAcks;) {
        if (!SendBinaryHeader(ZEOF, txPosition_)) return Stopped();
        ExpectAnswer();
        const uint32_t answerBy = Now() + answerTimeout_;
        int answer;
        for (;;) {
            answer = ReadHeader(answerBy);
            if (answer != ZACK || int32_t(HeaderPosition() - txPosition_) > 0) break;
            Acknowledged(HeaderPosition());
        }
        switch (answer) {
        case kStopped:
            return Stopped();
        case ZRINIT:
        case ZSKIP:
            CloseFile();
            return SendState::kNextFile;
        case ZACK:
            ++acks;
            break;
        case ZRPOS:
            return Rewind(HeaderPosition());
        case ZCAN:
        case ZABORT:
        case ZFIN:
        case ZFERR:
            return Stopped();
        default:
            return RetryFrame();
        }
    }
    return Stopped();
}

// The end of the session: ZFIN until the receiver's ZFIN, then "OO" (over and out). Every
// file has gone by now: a time-out, ZCAN or a line that ends ends this without error. A
// garbled answer brings ZFIN again at once; a ZRINIT or ZACK may be an older answer to an end
// of file sent twice, and the answer to this ZFIN may still come behind it: ZFIN goes again
// only when none has come by the answer time-out.
ZModem::SendState ZModem::Finish() {
    for (int tries = 0; tries < kFinishTries; ++tries) {
        if (!SendHexHeader(ZFIN, 0)) return SendState::kDone;
        ExpectAnswer();
        const uint32_t answerBy = Now() + answerTimeout_;
        bool olderAnswer = false;
        int answer;
        for (;;) {
            answer = ReadHeader(answerBy);
            if (answer != ZRINIT && answer != ZACK) break;
            olderAnswer = true;
        }
        if (answer == ZFIN) {
            SendLine("OO");
            return SendState::kDone;
        }
        if (answer == ZCAN || answer == kStopped || (answer == kTimeout && !olderAnswer))
            return SendState::kDone;
    }
    return SendState::kDone;
}
