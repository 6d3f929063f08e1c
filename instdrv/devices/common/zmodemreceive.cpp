// The receiving states of the ZModem engine: the requests for a file, the opening of the
// receive path, the data frames asked for with ZRPOS and the end of the session.
//
// After an error (a bad subpacket or header, a wrong header, a time-out) the receiver sends
// one ZRPOS at the bytes written and then passes over everything until the sender's answer:
// the rest of the stream that was under way is no further error. Only an answer that does
// not come (or comes garbled) costs another ZRPOS and another error. The cancel flag is
// looked at before every ZRPOS, after every written subpacket and in every wait.
#include "instdrv/zmodem.h"

#include "instdrv/receivedfile.h"

#include "zmodemframes.h"
#include "zmodemlimits.h"

#include <stdlib.h>
#include <string.h>

using namespace zmodem;

namespace {

// The receiver's ZRINIT flags: buffer length 0 (stream), capabilities in ZF0.
const uint32_t kReceiverInit = uint32_t(kReceiverCapabilities) << 24;

} // namespace

int ZModem::Receive() {
    BeginTransfer(true);
    gotFile_ = false;
    heardSender_ = false;
    attentionDue_ = false;
    attention_[0] = '\0';
    errors_ = 0;
    tries_ = 0;
    ReceiveState state = ReceiveState::kRequest;
    for (;;) {
        switch (state) {
        case ReceiveState::kRequest:
            state = Request();
            continue;
        case ReceiveState::kOpenFile:
            state = OpenReceivedFile();
            continue;
        case ReceiveState::kAskData:
            state = AskData();
            continue;
        case ReceiveState::kResync:
            state = AwaitHeader(true);
            continue;
        case ReceiveState::kNextHeader:
            state = AwaitHeader(false);
            continue;
        case ReceiveState::kData:
            state = ReceiveData();
            continue;
        case ReceiveState::kFinish:
            state = AnswerFinish();
            continue;
        default:
            break;
        }
        break;
    }
    CloseFile();
    if (state == ReceiveState::kCancelled) SendCancel();
    RestorePort();
    switch (state) {
    case ReceiveState::kDone:
        return kDone;
    case ReceiveState::kNothing:
        return kNothingReceived;
    case ReceiveState::kCancelled:
        return kCancelled;
    default:
        return kFailed;
    }
}

// The transfer must end: cancelled by the user, or failed (the port, a dead line).
ZModem::ReceiveState ZModem::StoppedReceive() {
    return stop_ == Stop::kCancel ? ReceiveState::kCancelled : ReceiveState::kFailed;
}

// A silence after the sender has been heard means its offer was lost: ZNAK asks for it again
// (a sender that got a new request instead would wait on for the answer to its offer).
ZModem::ReceiveState ZModem::Request() {
    bool silence = false;
    while (tries_ < kFileRequests) {
        ++tries_;
        bool sent;
        if (silence && heardSender_) {
            sent = SendHexHeader(ZNAK, 0);
        } else {
            sent = SendHexHeader(requestType_, requestType_ == ZRINIT ? kReceiverInit : 0);
            if (requestType_ == ZSKIP) requestType_ = ZRINIT; // one ZSKIP for a refused file
        }
        if (!sent) return StoppedReceive();
        silence = false;
        const uint32_t answerBy = Now() + kAnswerTimeout;
        for (int headers = 0; headers < kHeadersPerRequest; ++headers) {
            size_t count = 0;
            const int header = ReadHeader(answerBy);
            if (header == kStopped) return StoppedReceive();
            if (header == kTimeout) {
                silence = true;
                break;
            }
            if (header == kBadFrame) {
                // A garbled offer (or any garbled header): the sender repeats it.
                if (!SendHexHeader(ZNAK, 0)) return StoppedReceive();
                continue;
            }
            if (header == ZSINIT) {
                // The sender's attention sequence, NUL-terminated in its data.
                uint8_t attention[sizeof attention_];
                const int end = ReadSubpacket(attention, sizeof attention, &count);
                if (end == kStopped) return StoppedReceive();
                if (end == ZCRCW) {
                    memcpy(attention_, attention, count);
                    attention_[count < sizeof attention_ ? count : sizeof attention_ - 1] = '\0';
                }
                if (!SendHexHeader(end == ZCRCW ? ZACK : ZNAK, end == ZCRCW ? 1 : 0)) return StoppedReceive();
                continue;
            }
            if (header == ZFILE) {
                const int end = ReadSubpacket(fileOffer_, sizeof fileOffer_, &count);
                if (end == kStopped) return StoppedReceive();
                if (end == ZCRCW) {
                    offerLength_ = count;
                    return ReceiveState::kOpenFile;
                }
                if (!SendHexHeader(ZNAK, 0)) return StoppedReceive();
                continue;
            }
            if (header == ZFIN) return ReceiveState::kFinish;
            if (header == ZCOMPL) continue;
            if (header == ZCAN) return ReceiveState::kFailed;
            break; // anything else: the next request
        }
    }
    return gotFile_ ? ReceiveState::kDone : ReceiveState::kNothing;
}

// The sender's ZFIN: ours back until its "OO" comes. The file (if any) is complete by now:
// a cancel, a dead line or a lost "OO" only end this sooner.
ZModem::ReceiveState ZModem::AnswerFinish() {
    const ReceiveState result = gotFile_ ? ReceiveState::kDone : ReceiveState::kNothing;
    for (int answers = 0; answers < kFinishAnswers; ++answers) {
        if (!SendHexHeader(ZFIN, 0)) break;
        const uint32_t answerBy = Now() + kAnswerTimeout;
        int byte;
        do {
            byte = ReadRaw(answerBy);
        } while (byte >= 0 && byte != 'O' && byte != kZpad);
        if (byte == 'O') {
            ReadRaw(Now() + kOverAndOutWait);
            break;
        }
        if (byte == kStopped) break;
        if (byte == kZpad) {
            // The sender's ZFIN again: it did not hear ours.
            PushBack(byte);
            if (ReadHeader(answerBy) == kStopped) break;
        }
    }
    return result;
}

// The offer is "name NUL length ...": the length is the decimal number after the name's NUL,
// 0 when unknown. The sender's name is not used: the file goes to the receive path.
ZModem::ReceiveState ZModem::OpenReceivedFile() {
    char details[sizeof fileOffer_ + 1];
    const size_t nameEnd = strnlen(reinterpret_cast<const char*>(fileOffer_), offerLength_);
    const size_t detailsLength = nameEnd < offerLength_ ? offerLength_ - nameEnd - 1 : 0;
    memcpy(details, fileOffer_ + offerLength_ - detailsLength, detailsLength);
    details[detailsLength] = '\0';
    const long length = strtol(details, nullptr, 10);
    fileSize_ = length > 0 ? length : -1;
    CloseFile();
    if (!gotFile_) {
        received_.reset(
            new ReceivedFile(receivePath_, fileSize_ >= 0 ? uint64_t(fileSize_) : ReceivedFile::kUnlisted));
        if (!received_->Open()) received_.reset();
    }
    if (!received_) {
        // The receive path cannot be written, or this receive has its file already.
        requestType_ = ZSKIP;
        tries_ = 0;
        return ReceiveState::kRequest;
    }
    txPosition_ = 0;
    errors_ = 0;
    attentionDue_ = false;
    return ReceiveState::kAskData;
}

// After a bad frame the sender's attention sequence (from its ZSINIT; none when it sent none)
// goes before the ZRPOS, to interrupt a sender that needs it.
ZModem::ReceiveState ZModem::AskData() {
    if (CheckCancel()) return StoppedReceive();
    if (attentionDue_ && attention_[0] != '\0' && !SendLine(attention_)) return StoppedReceive();
    attentionDue_ = false;
    if (!SendHexHeader(ZRPOS, txPosition_)) return StoppedReceive();
    answerBy_ = Now() + kAnswerTimeout;
    return ReceiveState::kResync;
}

// One more error in a row; the next state asks again with ZRPOS.
ZModem::ReceiveState ZModem::CountError(bool badFrame) {
    if (++errors_ >= kErrorsInRow) return ReceiveState::kFailed;
    attentionDue_ = badFrame;
    return ReceiveState::kAskData;
}

// The header after a ZRPOS (resync) or after a ZCRCE or ZCRCW subpacket, by answerBy_. While
// resynchronising, everything that is no header is passed over, and so are frames that the
// sender sent before our request reached it (data or an end at another position).
ZModem::ReceiveState ZModem::AwaitHeader(bool resync) {
    const int header = ReadHeader(answerBy_, resync ? kNoGarbageLimit : GarbageAllowed());
    const ReceiveState again = resync ? ReceiveState::kResync : ReceiveState::kNextHeader;
    size_t dropped = 0;
    switch (header) {
    case kStopped:
        return StoppedReceive();
    case ZDATA:
        if (HeaderPosition() == txPosition_) return ReceiveState::kData;
        return resync ? again : CountError(false);
    case ZEOF:
        // An end at another position may have left before our last ZRPOS arrived.
        if (HeaderPosition() != txPosition_) return again;
        // Short of the offered length (or a file that cannot take the receive path's
        // place): the receive fails and nothing is claimed.
        if (!received_ || !received_->Commit()) {
            received_.reset();
            return ReceiveState::kFailed;
        }
        received_.reset();
        gotFile_ = true;
        tries_ = 0;
        return ReceiveState::kRequest;
    case ZSKIP:
        CloseFile();
        tries_ = 0;
        return ReceiveState::kRequest;
    case ZFILE:
        // The offer again: our first ZRPOS was lost.
        if (ReadSubpacket(data_, sizeof data_, &dropped) == kStopped) return StoppedReceive();
        return CountError(false);
    case ZCAN:
        return ReceiveState::kFailed;
    case kBadFrame:
        return CountError(true);
    default:
        // A time-out (a lost request or answer, a pause), a ZNAK or another header.
        return CountError(false);
    }
}

ZModem::ReceiveState ZModem::ReceiveData() {
    for (;;) {
        size_t count = 0;
        const int end = ReadSubpacket(data_, sizeof data_, &count);
        switch (end) {
        case ZCRCG:
        case ZCRCQ:
        case ZCRCE:
        case ZCRCW:
            break;
        case kStopped:
            return StoppedReceive();
        case ZCAN:
            return ReceiveState::kFailed;
        case kTimeout:
            return CountError(false);
        default:
            return CountError(true);
        }
        // Beyond the offered length, or a write that fails: the receive fails at once.
        if (!received_->Arrived(count) || !received_->Write(data_, uint32_t(count)))
            return ReceiveState::kFailed;
        txPosition_ += uint32_t(count);
        errors_ = 0;
        OnProgress(fileSize_, long(txPosition_));
        if (CheckCancel()) return StoppedReceive();
        // The XON after a ZCRCW's ZACK goes in the same write: a sender that takes a stray byte
        // from the line before a later header (lrzsz's sz) may lose that header with it.
        if ((end == ZCRCQ || end == ZCRCW) && !SendHexHeader(ZACK, txPosition_, end == ZCRCW))
            return StoppedReceive();
        if (end == ZCRCE || end == ZCRCW) {
            answerBy_ = Now() + kAnswerTimeout;
            return ReceiveState::kNextHeader;
        }
    }
}
