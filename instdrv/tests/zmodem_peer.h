// The ZMODEM side of the scripted instrument in the engine's tests: frames built byte by byte
// from the protocol's tables (hex and binary headers, data subpackets, escapes), with CRCs
// computed bit by bit, and a reader that cuts what the program sent into the frames it holds.
// It makes frames in its own way where the protocol allows a choice: it escapes every control
// byte, 0x7F and 0xFF as well, so that the program's reader meets every escape.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace instdrv_test {

enum : int {
    kZrqinit = 0,
    kZrinit = 1,
    kZsinit = 2,
    kZack = 3,
    kZfile = 4,
    kZskip = 5,
    kZnak = 6,
    kZabort = 7,
    kZfin = 8,
    kZrpos = 9,
    kZdata = 10,
    kZeof = 11,
    kZferr = 12,
    kZcrc = 13
};
const char kZcrce = 'h', kZcrcg = 'i', kZcrcq = 'j', kZcrcw = 'k';

// One frame the program sent: a header, a subpacket, or bytes outside any frame.
struct ZFrame {
    enum class Kind { kHeader, kSubpacket, kOutside } kind;
    char format = 0;       // header: 'A', 'B' or 'C'
    int type = -1;         // header: frame type
    uint8_t bytes[4] = {}; // header: ZP0..ZP3
    char end = 0;          // subpacket: 'h' to 'k'
    std::string data;      // subpacket data; the outside bytes
    bool good = true;      // the CRC held (hex headers: lower-case digits too)
    uint32_t Position() const {
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
               uint32_t(bytes[3]) << 24;
    }
};

uint16_t PeerCrc16(const std::string& bytes);
uint32_t PeerCrc32(const std::string& bytes); // complemented, as sent

std::string PeerHexHeader(int type, uint32_t position);
std::string PeerBinaryHeader(int type, uint32_t position, bool crc32);
std::string PeerSubpacket(const std::string& data, char end, bool crc32);
// A ZRINIT with the capability byte ZF0 and buffer length.
std::string PeerZrinit(uint8_t capabilities, uint16_t bufferLength);

class ZFrameReader {
public:
    // Adds heard bytes and cuts every frame that is complete.
    void Hear(const std::string& bytes);
    const std::vector<ZFrame>& Frames() const { return frames_; }
    // The frames cut since the last call.
    std::vector<ZFrame> TakeNew();
    // The headers only, and the subpackets that followed the n-th header of a type.
    std::vector<ZFrame> Headers() const;

private:
    bool CutOne();
    bool Unescape(size_t& at, int& value) const;
    void Outside(char byte);

    std::string heard_;
    size_t at_ = 0;
    bool inData_ = false;
    bool dataCrc32_ = false;
    size_t taken_ = 0;
    std::vector<ZFrame> frames_;
};

} // namespace instdrv_test
