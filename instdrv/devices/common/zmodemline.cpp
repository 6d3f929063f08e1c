// The ZModem engine on the line: set-up and the port's parameters, the read-ahead buffer,
// escaped reading, header search and subpacket reading, and the senders of frames. The
// states of a send and a receive are in zmodemsend.cpp and zmodemreceive.cpp.
#include "instdrv/zmodem.h"

#include "zmodemframes.h"

#include <string.h>

using namespace zmodem;

namespace {

// Both time-outs of a transfer, in ms.
const int32_t kTransferTimeout = 4000;
// Bytes other than a header that a header search passes over: min(baud, 19200) + 1400.
int32_t GarbageAllowed(int32_t baud) {
    if (baud <= 0) baud = 38400;
    return (baud < 19200 ? baud : 19200) + 1400;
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
    : port_(nullptr), portParams_(), havePortParams_(false), file_(nullptr), fileSize_(-1), txPosition_(0),
      rxPosition_(0), lastSync_(0), sentSinceHeader_(0), endOfFile_(false), receiverBuffer_(16384),
      sendCrc32_(false), receiveCrc32_(false), requestType_(ZRINIT), paths_(nullptr), currentPath_(nullptr),
      passedOver_(false), gotFile_(false), errors_(0), tries_(0), offerLength_(0), rxType_(0), aheadCount_(0),
      aheadNext_(0), pushedBack_(-1), lastSent_(0) {
    receivePath_[0] = '\0';
    memset(rxHeader_, 0, sizeof rxHeader_);
    memset(attention_, 0, sizeof attention_);
}

ZModem::~ZModem() {
    CloseFile();
}

void ZModem::OnProgress(long, long) {}

void ZModem::Setup(__CDB* port, const char* receivePath) {
    CloseFile();
    port_ = port;
    havePortParams_ = port && LlcQueryPortParams(port, &portParams_) > 0;
    if (havePortParams_) {
        LlcPortParams transfer = portParams_;
        transfer.sendTimeout = kTransferTimeout;
        transfer.receiveTimeout = kTransferTimeout;
        LlcSetupPortParams(port, &transfer);
    }
    strncpy(receivePath_, receivePath ? receivePath : "", sizeof receivePath_ - 1);
    receivePath_[sizeof receivePath_ - 1] = '\0';
    fileSize_ = -1;
    txPosition_ = rxPosition_ = lastSync_ = 0;
    endOfFile_ = false;
    receiverBuffer_ = 16384;
    sendCrc32_ = receiveCrc32_ = false;
    requestType_ = ZRINIT;
    aheadCount_ = aheadNext_ = 0;
    pushedBack_ = -1;
}

void ZModem::RestorePort() {
    if (!havePortParams_) return;
    LlcPortParams found = portParams_;
    LlcSetupPortParams(port_, &found);
}

void ZModem::CloseFile() {
    if (file_) fclose(file_);
    file_ = nullptr;
}

bool ZModem::SendLine(const std::string& bytes) {
    return LlcSendBuffer(port_, bytes.data(), int(bytes.size())) > 0;
}

bool ZModem::SendHexHeader(uint8_t type, uint32_t position) {
    uint8_t bytes[4];
    PositionBytes(position, bytes);
    lastSent_ = 0;
    return SendLine(HexHeader(type, bytes));
}

bool ZModem::SendBinaryHeader(uint8_t type, uint32_t position) {
    uint8_t bytes[4];
    PositionBytes(position, bytes);
    return SendLine(BinaryHeader(type, bytes, sendCrc32_, lastSent_));
}

bool ZModem::SendSubpacket(const uint8_t* data, size_t count, uint8_t end) {
    return SendLine(Subpacket(data, count, end, sendCrc32_, lastSent_));
}

void ZModem::SendCancel() {
    const std::string cancel(5, char(kZdle));
    SendLine(cancel);
}

void ZModem::PushBack(int byte) {
    pushedBack_ = byte;
}

int ZModem::ReadRaw() {
    if (pushedBack_ >= 0) {
        const int byte = pushedBack_;
        pushedBack_ = -1;
        return byte;
    }
    if (aheadNext_ < aheadCount_) return readAhead_[aheadNext_++];
    aheadNext_ = aheadCount_ = 0;
    // What has arrived comes in one read; only an empty queue waits, byte by byte.
    const int waiting = LlcRxPortBufferWait(port_);
    if (waiting > 0) {
        const int count = waiting < int(sizeof readAhead_) ? waiting : int(sizeof readAhead_);
        if (LlcGetBuffer(port_, readAhead_, count) > 0) {
            aheadCount_ = count;
            aheadNext_ = 1;
            return readAhead_[0];
        }
    }
    unsigned char byte = 0;
    return LlcGetByteTimed(port_, &byte) > 0 ? int(byte) : int(kTimeout);
}

bool ZModem::InputWaiting() {
    return pushedBack_ >= 0 || aheadNext_ < aheadCount_ || LlcRxPortBufferWait(port_) > 0;
}

int ZModem::ReadEscaped() {
    int byte;
    do {
        byte = ReadRaw();
        if (byte < 0) return byte;
        if (byte == kZdle) break;
        if (!IsFlowControl(byte)) return byte;
    } while (true);
    for (int cancels = 1;;) {
        byte = ReadRaw();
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

int ZModem::ReadHeader() {
    int32_t garbage = GarbageAllowed(havePortParams_ ? portParams_.baud : 0);
    int cancels = 0;
    int byte = ReadRaw();
    for (;;) {
        if (byte < 0) return byte;
        cancels = byte == kZdle ? cancels + 1 : 0;
        if (cancels >= 5) {
            memset(rxHeader_, 0, sizeof rxHeader_);
            return ZCAN;
        }
        if (byte == kZpad) {
            do {
                byte = ReadRaw();
            } while (byte == kZpad);
            if (byte != kZdle) continue; // looked at again: it may start a cancel
            const int format = ReadRaw();
            if (format == kHexFormat) return ReadHexHeader();
            if (format == kBinary16Format) return ReadBinaryHeader(false);
            if (format == kBinary32Format) return ReadBinaryHeader(true);
            cancels = 1;
            byte = format;
            continue;
        }
        if (--garbage <= 0) return kBadFrame;
        byte = ReadRaw();
    }
}

int ZModem::ReadHexHeader() {
    uint8_t bytes[7];
    for (uint8_t& value : bytes) {
        int high = ReadRaw();
        if (high < 0) return high;
        int low = ReadRaw();
        if (low < 0) return low;
        high = HexDigit(high & 0x7F);
        low = HexDigit(low & 0x7F);
        if (high < 0 || low < 0) return kBadFrame;
        value = uint8_t(high << 4 | low);
    }
    // The line end: a CR is followed by its line feed.
    const int end = ReadRaw();
    if ((end & 0x7F) == '\r') ReadRaw();
    if (Crc16(0, bytes, 7) != 0) return kBadFrame;
    receiveCrc32_ = false;
    rxType_ = bytes[0];
    memcpy(rxHeader_, bytes + 1, 4);
    return rxType_;
}

int ZModem::ReadBinaryHeader(bool crc32) {
    uint8_t bytes[9];
    const size_t count = crc32 ? 9 : 7;
    for (size_t i = 0; i < count; ++i) {
        const int byte = ReadEscaped();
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
    return rxType_;
}

int ZModem::ReadSubpacket(uint8_t* buffer, size_t most, size_t* count) {
    size_t stored = 0;
    *count = 0;
    for (;;) {
        int byte = ReadEscaped();
        if (byte == kPeerCancelled) return ZCAN;
        if (byte < 0) return byte;
        if (byte & kGotEnd) {
            const uint8_t end = uint8_t(byte);
            uint8_t check[4];
            const size_t checkCount = receiveCrc32_ ? 4 : 2;
            for (size_t i = 0; i < checkCount; ++i) {
                const int crcByte = ReadEscaped();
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
            *count = stored;
            return end;
        }
        if (stored >= most) return kBadFrame;
        buffer[stored++] = uint8_t(byte);
    }
}
