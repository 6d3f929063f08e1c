// The card reader's command frames: sending with tries, reading and checking the reply, and
// the mapping of results to message ids.
#include "cardbase.h"

#include <string.h>

#include <string>

namespace {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr uint8_t kEscape = 0x0F;
constexpr int kFrameBuffer = 1024;
constexpr int kTries = 3;
// The echo of a command: its first 19 characters.
constexpr int kEchoLength = 19;
// A reply carries at most one block of data.
constexpr int kMaxReplyData = 256;
// The most bytes skipped before a reply's STX: as many as a frame may hold.
constexpr size_t kMostSkipped = kFrameBuffer;
// The most bytes of a reply from behind its STX up to its ETX: the echo, ",Y,", the status, the
// separator, a block of data with every byte escaped, and the ETX.
constexpr size_t kMostReplyBody = kEchoLength + 5 + 1 + 2 * kMaxReplyData + 1;
// Behind the ETX: two check digits, CR and LF.
constexpr size_t kReplyEnd = 4;

// The link's own failures before mapping.
constexpr int kNoReply = 33;
constexpr int kBadCheck = 37;

const char kHexDigits[] = "0123456789ABCDEF";

bool Escaped(uint8_t byte) {
    return byte == kStx || byte == kEtx || byte == kEscape;
}

// A check digit: its low four bits, plus 9 when bit 6 is set ('A'-'F' and 'a'-'f').
int DigitValue(uint8_t c) {
    return (c & 0x0F) + ((c & 0x40) ? 9 : 0);
}

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

CardBase::CardBase(LinkSession& linkSession) : session(linkSession) {
    data[0] = 0;
}

int CardBase::SendCommand(const char* command, char* replyData, int* length) {
    return SendCommandBytes(reinterpret_cast<const uint8_t*>(command), int(strlen(command)), replyData,
                            length);
}

int CardBase::SendCommandBytes(const uint8_t* command, int commandLength, char* replyData, int* length) {
    int result = kNoReply;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (session.Cancelled()) return kNoReply;
        result = Attempt(command, commandLength, replyData, length);
        if (result == 0 || result == 1) return result;
        // A dead port stays dead: no try can reach the reader.
        if (session.GetState() == LinkSession::State::kPortFailed) return result;
    }
    return result;
}

int CardBase::Attempt(const uint8_t* command, int commandLength, char* replyData, int* length) {
    if (replyData) replyData[0] = 0;
    std::string frame;
    if (!MakeFrame(command, commandLength, frame)) return kNoReply;
    const int comms = MapResult(kNoReply);

    std::string skipped;
    LinkResult result = session.Exchange(
        LinkRequest::UpTo(kStx, kMostSkipped + 1).Sending(frame.data(), frame.size()), skipped);
    switch (result) {
    case LinkResult::kDone:
        break;
    case LinkResult::kSendFailed:
    case LinkResult::kNoPort:
    case LinkResult::kCancelled:
        return kNoReply;
    default: // silence, endless bytes without a frame, a dead port
        return comms;
    }
    // The reply up to its ETX, then the check digits and CR LF; a reply cut short is read as far
    // as it came, so that each missing part gives the result of its step.
    std::string reply;
    result = session.Exchange(LinkRequest::UpTo(kEtx, kMostReplyBody), reply);
    if (result == LinkResult::kCancelled) return kNoReply;
    if (result == LinkResult::kTooLong) return comms;
    if (result == LinkResult::kDone) {
        std::string end;
        result = session.Exchange(LinkRequest::Bytes(kReplyEnd), end);
        if (result == LinkResult::kCancelled) return kNoReply;
        reply += end;
    }
    return ReadReply(command, commandLength, reply, replyData, length);
}

bool CardBase::MakeFrame(const uint8_t* command, int commandLength, std::string& frame) {
    frame.clear();
    unsigned sum = kStx + kEtx;
    frame += char(kStx);
    for (int i = 0; i < commandLength; ++i) {
        uint8_t byte = command[i];
        sum += byte;
        // Room for this byte (two when escaped) and the five bytes of the frame's end.
        if (frame.size() + (Escaped(byte) ? 2 : 1) + 5 > size_t(kFrameBuffer)) return false;
        if (Escaped(byte)) {
            frame += char(kEscape);
            frame += char(byte | 0x80);
        } else {
            frame += char(byte);
        }
    }
    uint8_t check = uint8_t(0x100 - (sum & 0xFF));
    frame += char(kEtx);
    frame += kHexDigits[check >> 4];
    frame += kHexDigits[check & 0x0F];
    frame += "\r\n";
    return true;
}

int CardBase::ReadReply(const uint8_t* command, int commandLength, const std::string& reply, char* replyData,
                        int* length) {
    size_t at = 0;
    uint8_t byte = 0;
    auto next = [&]() {
        if (at >= reply.size()) return false;
        byte = uint8_t(reply[at++]);
        return true;
    };
    const int comms = MapResult(kNoReply);

    unsigned sum = kStx;
    for (int i = 0; i < kEchoLength; ++i) {
        if (!next() || i >= commandLength || byte != command[i]) return comms;
        sum += byte;
    }
    if (!next() || byte != ',') return kNoReply;
    sum += byte;
    if (!next() || (byte != 'Y' && byte != 'N')) return comms;
    sum += byte;
    if (!next() || byte != ',') return kNoReply;
    sum += byte;
    int status = 0;
    for (int i = 0; i < 2; ++i) {
        if (!next()) return comms;
        sum += byte;
        int digit = HexValue(byte);
        // A status that is not hexadecimal is a garbled reply.
        if (digit < 0) return comms;
        status = status * 16 + digit;
    }

    if (!next()) return comms;
    sum += byte;
    int stored = 0;
    bool overLong = false;
    if (byte != kEtx) {
        for (;;) {
            if (!next()) return comms;
            if (byte == kEtx) {
                sum += byte;
                break;
            }
            if (byte == kEscape) {
                if (!next()) return comms;
                byte &= 0x7F;
            }
            sum += byte;
            if (stored >= kMaxReplyData) {
                overLong = true;
                continue;
            }
            if (replyData) replyData[stored] = char(byte);
            ++stored;
        }
    }
    if (replyData) replyData[stored] = 0;
    if (length) *length = stored;

    int check = 0;
    for (int i = 0; i < 2; ++i) {
        if (!next()) return comms;
        check = check * 16 + DigitValue(byte);
    }
    bool checkGood = (check & 0xFF) == ((0x100 - (sum & 0xFF)) & 0xFF);
    if (!checkGood) return MapResult(kBadCheck);
    if (!next() || byte != '\r' || !next() || byte != '\n') return kNoReply;
    // More data than a block: refused like a reply of the wrong length.
    if (overLong) return comms;
    if (commandLength > 18 && command[16] == ',' && replyData && status != 1) {
        int wanted = HexValue(command[17]) * 16 + HexValue(command[18]);
        if (HexValue(command[17]) < 0 || HexValue(command[18]) < 0 || wanted != (stored & 0xFF)) return comms;
    }
    return status;
}

int CardBase::MapResult(int code) {
    if (code >= 2000) return code;
    if (code >= 112) return kCardError;
    if (code <= 0) {
        lastError = code;
        return code;
    }
    switch (code) {
    case 17:
        return 2001;
    case 18:
        return 2002;
    case 19:
        return 2003;
    case 21:
    case 88:
        return 2004;
    case 33:
    case 34:
    case 35:
    case 36:
    case 38:
    case 39:
    case 42:
    case 49:
    case 50:
    case 51:
    case 65:
        return 2005;
    case 37:
        return 2006;
    case 81:
    case 82:
    case 84:
    case 85:
    case 89:
    case 90:
        return 2007;
    case 83:
    case 100:
        return 2008;
    case 86:
        return 2009;
    case 87:
        return 2010;
    default:
        return kCardError;
    }
}
