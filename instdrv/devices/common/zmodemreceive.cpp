// The receiving states of the ZModem engine: the requests for a file, the opening of the
// receive path, the data frames asked for with ZRPOS and the end of the session. Every wait
// for a header is one state, so that every ZRPOS and every written subpacket passes the
// transfer cancel flag.
#include "instdrv/zmodem.h"

#include "instdrv/transfercancel.h"
#include "zmodemframes.h"

#include <stdlib.h>
#include <string.h>

using namespace zmodem;

namespace {

const int kFileRequests = 16;      // ZRINITs sent before the sender counts as silent
const int kHeadersPerRequest = 20; // headers answered within one request
const int kErrorsInRow = 20;       // the 20th error in a row fails the receive
const int kFinishAnswers = 4;      // ZFINs sent while waiting for the sender's "OO"
const uint8_t kAttention = 0x10;   // sent before a new ZRPOS after a bad frame

// The receiver's ZRINIT flags: buffer length 0 (stream), capabilities in ZF0.
const uint32_t kReceiverInit = uint32_t(kReceiverCapabilities) << 24;

} // namespace

int ZModem::Receive() {
    gotFile_ = false;
    errors_ = 0;
    tries_ = 0;
    lastSent_ = 0;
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
        case ReceiveState::kNextHeader:
            state = NextHeader(ReadHeader());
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

ZModem::ReceiveState ZModem::Request() {
    while (tries_ < kFileRequests) {
        ++tries_;
        SendHexHeader(requestType_, requestType_ == ZRINIT ? kReceiverInit : 0);
        if (requestType_ == ZSKIP) requestType_ = ZRINIT; // one ZSKIP for a refused file
        for (int headers = 0; headers < kHeadersPerRequest; ++headers) {
            size_t count = 0;
            const int header = ReadHeader();
            if (header == ZSINIT) {
                const int end =
                    ReadSubpacket(reinterpret_cast<uint8_t*>(attention_), sizeof attention_, &count);
                if (end == ZCRCW)
                    SendHexHeader(ZACK, 1);
                else
                    SendHexHeader(ZNAK, 0);
                continue;
            }
            if (header == ZFILE) {
                if (ReadSubpacket(fileOffer_, sizeof fileOffer_, &count) == ZCRCW) {
                    offerLength_ = count;
                    return ReceiveState::kOpenFile;
                }
                SendHexHeader(ZNAK, 0);
                continue;
            }
            if (header == ZFIN) return ReceiveState::kFinish;
            if (header == ZCOMPL) continue;
            if (header == ZCAN) return ReceiveState::kFailed;
            break; // anything else, a time-out too: the next request
        }
    }
    return gotFile_ ? ReceiveState::kDone : ReceiveState::kNothing;
}

// The sender's ZFIN: ours back until its "OO" comes.
ZModem::ReceiveState ZModem::AnswerFinish() {
    for (int answers = 0; answers < kFinishAnswers; ++answers) {
        SendHexHeader(ZFIN, 0);
        if (ReadRaw() == 'O') {
            ReadRaw();
            break;
        }
    }
    return gotFile_ ? ReceiveState::kDone : ReceiveState::kNothing;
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
    file_ = fopen(receivePath_, "wb");
    if (!file_) {
        requestType_ = ZSKIP;
        tries_ = 0;
        return ReceiveState::kRequest;
    }
    txPosition_ = 0;
    errors_ = 0;
    return ReceiveState::kAskData;
}

bool ZModem::Cancelled() {
    if (!TransferCancelFlag) return false;
    SendCancel();
    CloseFile();
    return true;
}

ZModem::ReceiveState ZModem::AskData() {
    if (Cancelled()) return ReceiveState::kCancelled;
    SendHexHeader(ZRPOS, txPosition_);
    return NextHeader(ReadHeader());
}

ZModem::ReceiveState ZModem::CountError() {
    if (++errors_ >= kErrorsInRow) return ReceiveState::kFailed;
    return ReceiveState::kAskData;
}

ZModem::ReceiveState ZModem::NextHeader(int header) {
    size_t dropped = 0;
    switch (header) {
    case ZDATA:
        if (HeaderPosition() != txPosition_) return CountError();
        return ReceiveState::kData;
    case ZEOF:
        // An end at another position may have left before our last ZRPOS arrived.
        if (HeaderPosition() != txPosition_) return ReceiveState::kNextHeader;
        {
            FILE* received = file_;
            file_ = nullptr;
            if (fclose(received) != 0) {
                requestType_ = ZFERR;
                return ReceiveState::kFailed;
            }
        }
        gotFile_ = true;
        tries_ = 0;
        return ReceiveState::kRequest;
    case ZSKIP:
        CloseFile();
        tries_ = 0;
        return ReceiveState::kRequest;
    case ZFILE:
    case ZNAK:
    case kTimeout:
        ReadSubpacket(data_, sizeof data_, &dropped);
        return CountError();
    case ZCAN:
        return ReceiveState::kFailed;
    case kBadFrame:
        SendLine(std::string(1, char(kAttention)));
        return CountError();
    default:
        return CountError();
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
        case ZCAN:
            return ReceiveState::kFailed;
        case kTimeout:
            return CountError();
        default:
            SendLine(std::string(1, char(kAttention)));
            return CountError();
        }
        if (fwrite(data_, 1, count, file_) != count) return ReceiveState::kFailed;
        txPosition_ += uint32_t(count);
        errors_ = 0;
        OnProgress(fileSize_, long(txPosition_));
        if (Cancelled()) return ReceiveState::kCancelled;
        if (end == ZCRCQ || end == ZCRCW) SendHexHeader(ZACK, txPosition_);
        if (end == ZCRCW) SendLine(std::string(1, char(kXon)));
        if (end == ZCRCE || end == ZCRCW) return ReceiveState::kNextHeader;
    }
}
