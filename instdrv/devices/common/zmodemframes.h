// The ZMODEM byte layer of the instrument library's ZMODEM engine: the protocol constants, the
// two CRCs, the escaping of bytes on the line and the writing of headers and data subpackets.
// Pure functions over byte strings; the engine (zmodem.h) does the reading and the waiting.
//
// Frames as they go on the line:
//   hex header     '*' '*' ZDLE 'B', type, 4 header bytes and the CRC-16 (high byte first) as
//                  two lower-case hex digits each, CR, 0x8A, and XON unless the type is ZFIN or
//                  ZACK
//   binary header  '*' ZDLE 'A', type, 4 header bytes, CRC-16 high byte first; or
//                  '*' ZDLE 'C', type, 4 header bytes, CRC-32 low byte first; both escaped
//   subpacket      the escaped data bytes, ZDLE and the end byte ('h' to 'k'), then the CRC of
//                  the data and the end byte (CRC-16 or CRC-32 as its header had), escaped
// The 4 header bytes are a position (least significant byte first) or the flags ZP0 to ZP3
// (ZF3 to ZF0): the receiver's capability byte ZF0 is the fourth.
// CRC-16: polynomial 0x1021 from 0, most significant bit first (CRC-16/XMODEM, which equals
// the classic register fed with two zero bytes after the data). CRC-32: polynomial 0xEDB88320
// reflected from all ones, sent complemented; the register over data and sent CRC ends at
// 0xDEBB20E3 (CRC-32/ISO-HDLC).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace zmodem {

enum : uint8_t {
    kZpad = '*',
    kZdle = 0x18, // also CAN
    kHexFormat = 'B',
    kBinary16Format = 'A',
    kBinary32Format = 'C',
    kXon = 0x11,
    kXoff = 0x13,
};

// Frame types.
enum : uint8_t {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZNAK = 6,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
    ZFERR = 12,
    ZCRC = 13,
    ZCHALLENGE = 14,
    ZCOMPL = 15,
    ZCAN = 16,
    ZCOMMAND = 18,
};

// Subpacket ends, and the escapes of the two rubout bytes.
enum : uint8_t { ZCRCE = 'h', ZCRCG = 'i', ZCRCQ = 'j', ZCRCW = 'k', ZRUB0 = 'l', ZRUB1 = 'm' };

// The receiver's capabilities in its ZRINIT: full duplex, overlapped I/O, break, CRC-32.
const uint8_t kReceiverCapabilities = 0x27;
// The ZRINIT flag by which a receiver asks for CRC-32.
const uint8_t kCanCrc32 = 0x20;
// The longest data subpacket, in bytes before escaping.
const size_t kSubpacketLength = 1024;
// The good end of a CRC-32 register run over data and its sent CRC.
const uint32_t kCrc32Residue = 0xDEBB20E3u;

// The CRC-16 of the bytes continued from crc.
uint16_t Crc16(uint16_t crc, const uint8_t* bytes, size_t count);
// The CRC-32 register (not complemented) continued from crc; start from 0xFFFFFFFF.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count);

// Four header bytes of a position, least significant first, and back.
void PositionBytes(uint32_t position, uint8_t bytes[4]);
uint32_t BytesPosition(const uint8_t bytes[4]);

// The bytes that go on the line for one byte: ZDLE and byte ^ 0x40 for 0x10, 0x11, 0x13, 0x18
// and their high-bit forms, and for CR (0x0D, 0x8D) right after 0x40 or 0xC0; else the byte.
// lastSent is the last byte that went on the line before and is updated.
void AppendEscaped(std::string& line, uint8_t byte, uint8_t& lastSent);

std::string HexHeader(uint8_t type, const uint8_t bytes[4]);
std::string BinaryHeader(uint8_t type, const uint8_t bytes[4], bool crc32, uint8_t& lastSent);
// A subpacket of count data bytes ending with end (ZCRCE to ZCRCW).
std::string Subpacket(const uint8_t* data, size_t count, uint8_t end, bool crc32, uint8_t& lastSent);

} // namespace zmodem

namespace zmodem {

// What the engine's readers answer besides bytes, frame types (0 to 18) and subpacket ends
// ('h' to 'k').
enum : int {
    kBadFrame = -1,      // a CRC that does not match, a bad escape or digit, too much garbage
    kTimeout = -2,       // the deadline of the read passed
    kPeerCancelled = -3, // five CAN bytes in a row
    kStopped = -4        // the transfer must end: cancelled, the port failed or the line is dead
};
// An escaped read answers kGotEnd | end for ZDLE and a subpacket end.
const int kGotEnd = 0x100;

} // namespace zmodem
