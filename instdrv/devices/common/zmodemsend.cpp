// The sending states of the ZModem engine: the wait for the receiver's ZRINIT, the offer of
// each file, the data frames with the receiver's answers on the reverse channel, the end of
// each file and the end of the session.
#include "instdrv/zmodem.h"

#include "instdrv/transfercancel.h"
#include "zmodemframes.h"

#include <stdio.h>
#include <string.h>

using namespace zmodem;

namespace {

// Bounds of the exchanges the protocol leaves open.
const int kHeadersPerWait = 10;    // headers read while waiting for ZRINIT
const int kInitRequests = 2;       // ZRQINITs sent before the send gives up
const int kMostOffers = 20;        // ZFILE offers of one file
const int kMostAnswerErrors = 20;  // unreadable or unfitting answers to one data frame
const int kEndOfFileTries = 3;     // answers to ZEOF that are none of the expected ones
const int kMostEndOfFileAcks = 10; // ZACKs answered with ZEOF again
const int kFinishTries = 10;       // ZFINs without the receiver's ZFIN
const int kReverseChannelBytes = 100;
const int kBytesBeforeNextPad = 1400;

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
    paths_ = paths;
    passedOver_ = false;
    lastSent_ = 0;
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
    RestorePort();
    // A file that could not be read is no success, though the others went.
    return state == SendState::kDone && !passedOver_ ? kDone : kFailed;
}

ZModem::SendState ZModem::AwaitReceiver() {
    for (int requests = 0;; ++requests) {
        if (WaitForReceiverInit()) return SendState::kNextFile;
        if (requests == kInitRequests) return SendState::kFailed;
        SendHexHeader(ZRQINIT, 0);
    }
}

bool ZModem::WaitForReceiverInit() {
    for (int headers = 0; headers < kHeadersPerWait; ++headers) {
        switch (ReadHeader()) {
        case kTimeout:
            return false;
        case ZCHALLENGE:
            SendHexHeader(ZACK, HeaderPosition());
            break;
        case ZCOMMAND:
            SendHexHeader(ZRQINIT, 0);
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
            SendHexHeader(ZNAK, 0);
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
        endOfFile_ = false;
        return SendState::kOfferFile;
    }
    return SendState::kFinish;
}

// The offer: ZFILE with "name NUL size 0 0 0 0 0 NUL" as one ZCRCW subpacket.
ZModem::SendState ZModem::OfferFile() {
    char offer[kSubpacketLength];
    const char* name = BaseName(currentPath_);
    int length = snprintf(offer, sizeof offer, "%s%c%ld 0 0 0 0 0", name, 0, fileSize_);
    if (length < 0 || size_t(length) >= sizeof offer) return SendState::kFailed;
    const size_t offerLength = size_t(length) + 1;
    for (int offers = 0; offers < kMostOffers; ++offers) {
        SendBinaryHeader(ZFILE, 0);
        SendSubpacket(reinterpret_cast<const uint8_t*>(offer), offerLength, ZCRCW);
        for (bool answered = false; !answered;) {
            switch (ReadHeader()) {
            case ZRINIT: {
                // The receiver asks again: its answer to this offer may still come.
                int byte = kTimeout;
                for (int passed = 0; passed < kBytesBeforeNextPad; ++passed) {
                    byte = ReadRaw();
                    if (byte < 0 || byte == kZpad) break;
                }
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
                if (!SeekTo(HeaderPosition())) return SendState::kFailed;
                rxPosition_ = txPosition_;
                lastSync_ = txPosition_ - 1; // the first frame of a file streams at once
                return SendState::kData;
            case ZCRC:
                AnswerCrcRequest();
                break;
            case ZABORT:
            case ZFIN:
            case ZCAN:
            case kTimeout:
                return SendState::kFailed;
            default:
                answered = true;
                break;
            }
        }
    }
    return SendState::kFailed;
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
    SendBinaryHeader(ZCRC, ~crc);
    return SendState::kOfferFile;
}

bool ZModem::SeekTo(uint32_t position) {
    if (!file_ || fseek(file_, long(position), SEEK_SET) != 0) return false;
    txPosition_ = position;
    endOfFile_ = false;
    return true;
}

ZModem::SendState ZModem::SendData() {
    if (!SendBinaryHeader(ZDATA, txPosition_)) return SendState::kFailed;
    sentSinceHeader_ = 0;
    for (;;) {
        if (TransferCancelFlag) {
            SendCancel();
            return SendState::kFailed;
        }
        const size_t count = fread(data_, 1, sizeof data_, file_);
        if (ferror(file_)) return SendState::kFailed;
        endOfFile_ = count < sizeof data_;
        uint8_t end = ZCRCG;
        if (endOfFile_)
            end = ZCRCE;
        else if (rxPosition_ == lastSync_)
            end = ZCRCW;
        else if (receiverBuffer_ != 0 && sentSinceHeader_ + count >= receiverBuffer_)
            end = ZCRCW;
        sentSinceHeader_ += uint32_t(count);
        if (!SendSubpacket(data_, count, end)) return SendState::kFailed;
        txPosition_ += uint32_t(count);
        OnProgress(fileSize_, long(txPosition_));
        if (end == ZCRCW) return SendState::kAwaitAck;
        bool goOn = true;
        const SendState next = HandleReverseChannel(&goOn);
        if (!goOn) return next;
        if (end == ZCRCE) return SendState::kEndOfFile;
    }
}

// What the receiver sent during a streamed frame: XOFF holds the line until the next byte;
// a header other than ZACK ends the frame with an empty ZCRCE and then decides.
ZModem::SendState ZModem::HandleReverseChannel(bool* goOn) {
    *goOn = true;
    for (int handled = 0; handled < kReverseChannelBytes && InputWaiting(); ++handled) {
        const int byte = ReadRaw();
        if (byte < 0) break;
        if ((byte & 0x7F) == kXoff) {
            ReadRaw();
            continue;
        }
        if (byte != kZdle && byte != kZpad) continue;
        PushBack(byte);
        int answer = ReadHeader();
        for (int errors = 0; answer == kBadFrame && errors < kMostAnswerErrors; ++errors) {
            SendHexHeader(ZNAK, 0);
            answer = ReadHeader();
        }
        if (answer == ZACK) {
            rxPosition_ = HeaderPosition();
            continue;
        }
        SendSubpacket(nullptr, 0, ZCRCE);
        *goOn = false;
        return AfterInterrupt(answer);
    }
    return SendState::kData;
}

ZModem::SendState ZModem::AfterInterrupt(int answer) {
    switch (answer) {
    case ZRPOS:
        if (!SeekTo(HeaderPosition())) return SendState::kFailed;
        rxPosition_ = lastSync_ = txPosition_;
        return SendState::kData;
    case ZRINIT:
    case ZSKIP:
        CloseFile();
        return SendState::kNextFile;
    default:
        return SendState::kFailed;
    }
}

// After ZCRCW the receiver answers before the next frame.
ZModem::SendState ZModem::AwaitAck() {
    for (int errors = 0; errors < kMostAnswerErrors; ++errors) {
        const int answer = ReadHeader();
        switch (answer) {
        case ZACK:
            rxPosition_ = HeaderPosition();
            if (rxPosition_ != txPosition_) continue;
            break;
        case ZRPOS:
            if (!SeekTo(HeaderPosition())) return SendState::kFailed;
            rxPosition_ = lastSync_ = txPosition_;
            break;
        case ZRINIT:
        case ZSKIP:
            CloseFile();
            return SendState::kNextFile;
        case kBadFrame:
            SendHexHeader(ZNAK, 0);
            continue;
        default:
            CloseFile();
            return SendState::kFailed;
        }
        bool goOn = true;
        const SendState next = HandleReverseChannel(&goOn);
        return goOn ? SendState::kData : next;
    }
    CloseFile();
    return SendState::kFailed;
}

ZModem::SendState ZModem::EndOfFile() {
    int others = 0;
    for (int acks = 0; acks < kMostEndOfFileAcks && others < kEndOfFileTries;) {
        SendBinaryHeader(ZEOF, txPosition_);
        switch (ReadHeader()) {
        case ZRINIT:
        case ZSKIP:
            CloseFile();
            return SendState::kNextFile;
        case ZACK:
            ++acks;
            break;
        case ZRPOS:
            if (!SeekTo(HeaderPosition())) return SendState::kFailed;
            rxPosition_ = lastSync_ = txPosition_;
            return SendState::kData;
        default:
            ++others;
            break;
        }
    }
    CloseFile();
    return SendState::kFailed;
}

// The end of the session: ZFIN until the receiver's ZFIN, then "OO" (over and out).
ZModem::SendState ZModem::Finish() {
    for (int tries = 0; tries < kFinishTries; ++tries) {
        SendHexHeader(ZFIN, 0);
        const int answer = ReadHeader();
        if (answer == ZFIN) {
            SendLine("OO");
            return SendState::kDone;
        }
        if (answer == kTimeout || answer == ZCAN) return SendState::kDone;
    }
    return SendState::kDone;
}
