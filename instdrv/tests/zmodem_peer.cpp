// The ZMODEM side of the scripted instrument; see zmodem_peer.h.
#include "zmodem_peer.h"

namespace instdrv_test {
namespace {

// The escape byte falls in the range Escape quotes, so a 0x18 in the data goes out as 0x18 0x58
// and a bare one starts an escape or a subpacket end.
const char kZdle = 0x18;

std::string Hex2(uint8_t byte) {
    const char* digits = "0123456789abcdef";
    return std::string{digits[byte >> 4], digits[byte & 15]};
}

// Quotes 0x00-0x1F and 0x80-0x9F by flipping bit 6 (0x11 becomes ZDLE 0x51). The flipped codes lie
// in 0x40-0x5F and 0xC0-0xDF, clear of the letters 'h' to 'm' that have their own meaning after a
// ZDLE.
std::string Escape(const std::string& bytes) {
    std::string line;
    for (char c : bytes) {
        const uint8_t byte = uint8_t(c);
        if (byte == 0x7F) {
            line += kZdle;
            line += 'l';
        } else if (byte == 0xFF) {
            line += kZdle;
            line += 'm';
        } else if ((byte & 0x60) == 0) {
            line += kZdle;
            line += char(byte ^ 0x40);
        } else {
            line += c;
        }
    }
    return line;
}

// The position goes low byte first: 2048 (0x800) gives 00 08 00 00 after the type.
std::string Header5(int type, uint32_t position) {
    return std::string{char(type), char(position), char(position >> 8), char(position >> 16),
                       char(position >> 24)};
}

// High byte first, so that PeerCrc16 over the bytes with their CRC appended comes to 0; CutOne
// checks 16-bit headers that way.
std::string Crc16Bytes(const std::string& bytes) {
    const uint16_t crc = PeerCrc16(bytes);
    return std::string{char(crc >> 8), char(crc)};
}

std::string Crc32Bytes(const std::string& bytes) {
    const uint32_t crc = PeerCrc32(bytes);
    return std::string{char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
}

// Upper-case digits give -1 too, which makes CutOne mark the header bad.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

uint16_t PeerCrc16(const std::string& bytes) {
    uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= uint16_t(uint8_t(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

uint32_t PeerCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::string PeerHexHeader(int type, uint32_t position) {
    const std::string header = Header5(type, position);
    // The literal is split because "\x18B" would be read as one longer hex escape.
    std::string line = "**\x18"
                       "B";
    for (char c : header + Crc16Bytes(header))
        line += Hex2(uint8_t(c));
    line += "\r\x8a";
    // An XON follows except after ZFIN and ZACK.
    if (type != kZfin && type != kZack) line += '\x11';
    return line;
}

std::string PeerBinaryHeader(int type, uint32_t position, bool crc32) {
    // The CRC is taken over the five plain bytes and then escaped along with them; the format
    // letter is not covered.
    const std::string header = Header5(type, position);
    return std::string("*\x18") + (crc32 ? 'C' : 'A') +
           Escape(header + (crc32 ? Crc32Bytes(header) : Crc16Bytes(header)));
}

// The CRC covers the data and the end letter but not the ZDLE between them, which goes out bare to
// mark the end.
std::string PeerSubpacket(const std::string& data, char end, bool crc32) {
    const std::string checked = data + end;
    return Escape(data) + kZdle + end + Escape(crc32 ? Crc32Bytes(checked) : Crc16Bytes(checked));
}

std::string PeerZrinit(uint8_t capabilities, uint16_t bufferLength) {
    // The capabilities are the last of the four position bytes, the buffer length the first two:
    // 0x23 and 2048 give 00 08 00 23.
    return PeerHexHeader(kZrinit, uint32_t(bufferLength) | uint32_t(capabilities) << 24);
}

// A frame still incomplete stops the loop with at_ at its start, so the next call cuts it again
// from there with more bytes.
void ZFrameReader::Hear(const std::string& bytes) {
    heard_ += bytes;
    while (at_ < heard_.size() && CutOne()) {
    }
}

// Frames are counted, not bytes: what Outside later adds to a frame already taken shows only in
// Frames().
std::vector<ZFrame> ZFrameReader::TakeNew() {
    std::vector<ZFrame> fresh(frames_.begin() + long(taken_), frames_.end());
    taken_ = frames_.size();
    return fresh;
}

std::vector<ZFrame> ZFrameReader::Headers() const {
    std::vector<ZFrame> headers;
    for (const ZFrame& frame : frames_)
        if (frame.kind == ZFrame::Kind::kHeader) headers.push_back(frame);
    return headers;
}

void ZFrameReader::Outside(char byte) {
    // Neighbouring stray bytes gather in one frame until a header or subpacket comes between.
    if (frames_.empty() || frames_.back().kind != ZFrame::Kind::kOutside) {
        ZFrame frame;
        frame.kind = ZFrame::Kind::kOutside;
        frames_.push_back(frame);
    }
    frames_.back().data += byte;
}

// One escaped byte at at: its value, or 0x100 | end for a subpacket end. False: not all here.
bool ZFrameReader::Unescape(size_t& at, int& value) const {
    // Bare XONs, with or without the high bit, are flow control and not data; a sender must escape
    // its own.
    while (at < heard_.size() && (heard_[at] & 0x7F) == 0x11)
        ++at;
    if (at >= heard_.size()) return false;
    if (heard_[at] != kZdle) {
        value = uint8_t(heard_[at++]);
        return true;
    }
    // The escape's second byte has yet to come; the caller drops its advanced at.
    if (at + 1 >= heard_.size()) return false;
    const char next = heard_[at + 1];
    at += 2;
    // Bit 8 tells an end from data: ZDLE 'i' gives 0x169, a plain 'i' 0x69.
    if (next >= 'h' && next <= 'k')
        value = 0x100 | next;
    else if (next == 'l')
        value = 0x7F;
    else if (next == 'm')
        value = 0xFF;
    else
        value = uint8_t(next) ^ 0x40;
    return true;
}

// Cuts one frame or one stray byte. It works on a copy of at_ and changes the reader's state only
// once the frame is complete, so false means "wait for more" and the attempt can be repeated.
bool ZFrameReader::CutOne() {
    size_t at = at_;
    ZFrame frame;
    // Within a data frame, bytes that look like a header are still read as subpacket data.
    if (inData_) {
        frame.kind = ZFrame::Kind::kSubpacket;
        std::string data;
        for (;;) {
            int value;
            if (!Unescape(at, value)) return false;
            if (value & 0x100) {
                frame.end = char(value & 0xFF);
                break;
            }
            data += char(value);
        }
        std::string crc;
        for (int i = 0; i < (dataCrc32_ ? 4 : 2); ++i) {
            int value;
            if (!Unescape(at, value)) return false;
            crc += char(value);
        }
        const std::string checked = data + frame.end;
        frame.good = crc == (dataCrc32_ ? Crc32Bytes(checked) : Crc16Bytes(checked));
        frame.data = data;
        // ZCRCG and ZCRCQ promise another subpacket; after ZCRCE or ZCRCW a header is looked for
        // again. This holds for a bad CRC too.
        inData_ = frame.end == kZcrcg || frame.end == kZcrcq;
    } else if (heard_.compare(at, 4,
                              "**\x18"
                              "B") == 0 ||
               heard_.size() - at < 4) {
        // Too short to tell a header: a '*' may begin one and waits, while anything else, such as
        // the closing "OO", is stray at once.
        if (heard_.size() - at < 4) {
            if (heard_[at] != '*') {
                Outside(heard_[at_++]);
                return true;
            }
            return false;
        }
        at += 4;
        // Fourteen digits: type, four position bytes and two CRC bytes.
        if (heard_.size() < at + 14) return false;
        frame.kind = ZFrame::Kind::kHeader;
        frame.format = 'B';
        std::string header;
        for (int i = 0; i < 7; ++i) {
            const int high = HexValue(heard_[at + 2 * i]), low = HexValue(heard_[at + 2 * i + 1]);
            if (high < 0 || low < 0) frame.good = false;
            header += char(high << 4 | low);
        }
        at += 14;
        // CR, 0x8A and the XON belong to the header.
        while (at < heard_.size() && (heard_[at] == '\r' || heard_[at] == '\x8a' || heard_[at] == '\x11'))
            ++at;
        frame.type = uint8_t(header[0]);
        for (int i = 0; i < 4; ++i)
            frame.bytes[i] = uint8_t(header[1 + i]);
        // A bad digit found above keeps the frame bad whatever the CRC says.
        frame.good = frame.good && PeerCrc16(header) == 0;
    } else if (heard_.compare(at, 3,
                              "*\x18"
                              "A") == 0 ||
               heard_.compare(at, 3,
                              "*\x18"
                              "C") == 0) {
        frame.kind = ZFrame::Kind::kHeader;
        frame.format = heard_[at + 2];
        at += 3;
        const bool crc32 = frame.format == 'C';
        std::string header;
        for (int i = 0; i < (crc32 ? 9 : 7); ++i) {
            int value;
            if (!Unescape(at, value)) return false;
            header += char(value);
        }
        frame.type = uint8_t(header[0]);
        for (int i = 0; i < 4; ++i)
            frame.bytes[i] = uint8_t(header[1 + i]);
        // The complemented CRC-32 leaves no zero remainder, so it is computed anew over the first
        // five bytes and compared.
        frame.good = crc32 ? Crc32Bytes(header.substr(0, 5)) == header.substr(5) : PeerCrc16(header) == 0;
        // Only these three types are followed by subpackets, whose CRC has the width of this
        // header's.
        inData_ = frame.type == kZfile || frame.type == kZdata || frame.type == kZsinit;
        dataCrc32_ = crc32;
    } else {
        // Moving on by a single byte finds a header right behind noise: of "**" before ZDLE 'A',
        // the first '*' is stray and the second opens the header.
        Outside(heard_[at_++]);
        return true;
    }
    at_ = at;
    frames_.push_back(frame);
    return true;
}

} // namespace instdrv_test
