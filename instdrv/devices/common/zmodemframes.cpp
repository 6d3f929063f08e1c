// The ZMODEM byte layer; see zmodemframes.h. The CRC-16 runs on the instrument library's
// table-driven CRC helpers, the CRC-32 on the serial library's block check; both tables are
// built on first use.
#include "zmodemframes.h"

#include "instdrv/crc16.h"
#include "serialio/llc.h"

namespace zmodem {
namespace {

// Builds outgoing ZMODEM headers and subpackets as byte strings and computes the checks for both
// directions. Binary headers and subpackets pass their contents and CRC through AppendEscaped,
// while framing bytes are appended raw so the receiver can recognise them. The caller's lastSent
// runs through these calls, because whether a CR needs escaping depends on the byte before it. Hex
// headers need no escaping, since their contents are plain digits.
const uint32_t kCrc16Polynomial = 0x1021;

const uint16_t* Crc16Table() {
    static uint16_t table[256];
    static bool built = false;
    if (!built) {
        CrcMakeTable(kCrc16Polynomial, table);
        built = true;
    }
    return table;
}

bool NeedsEscape(uint8_t byte, uint8_t lastSent) {
    // Masking the high bit lets one case cover both forms, such as 0x11 and 0x91.
    switch (byte & 0x7F) {
    case 0x10:
    case 0x11:
    case 0x13:
    case 0x18:
        return true;
    case 0x0D:
        return (lastSent & 0x7F) == 0x40;
    default:
        return false;
    }
}

void AppendHexByte(std::string& line, uint8_t byte) {
    static const char kDigits[] = "0123456789abcdef";
    line += kDigits[byte >> 4];
    line += kDigits[byte & 0x0F];
}

// Type and header bytes as the CRCs see them.
void HeaderBytes(uint8_t type, const uint8_t bytes[4], uint8_t out[5]) {
    out[0] = type;
    for (int i = 0; i < 4; ++i)
        out[i + 1] = bytes[i];
}

// Data and tail are checked as one run, so a subpacket's end byte is covered without copying it
// behind the data.
void AppendCrc(std::string& line, const uint8_t* data, size_t count, const uint8_t* tail, size_t tailCount,
               bool crc32, uint8_t& lastSent) {
    if (crc32) {
        uint32_t crc = Crc32(0xFFFFFFFFu, data, count);
        crc = ~Crc32(crc, tail, tailCount);
        for (int i = 0; i < 4; ++i)
            AppendEscaped(line, uint8_t(crc >> (8 * i)), lastSent);
    } else {
        uint16_t crc = Crc16(Crc16(0, data, count), tail, tailCount);
        // High byte first makes a CRC-16 run over data and check end at 0, which is what the
        // readers test.
        AppendEscaped(line, uint8_t(crc >> 8), lastSent);
        AppendEscaped(line, uint8_t(crc), lastSent);
    }
}

} // namespace

uint16_t Crc16(uint16_t crc, const uint8_t* bytes, size_t count) {
    const uint16_t* table = Crc16Table();
    for (size_t i = 0; i < count; ++i)
        CrcForwardStep(bytes[i], crc, table);
    return crc;
}

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
    // The serial library's check takes 16-bit words of which the low byte counts.
    uint16_t words[256];
    while (count > 0) {
        // The register carries over between chunks, so the split does not alter the result: 600
        // bytes go as 256, 256 and 88.
        const size_t chunk = count < 256 ? count : 256;
        for (size_t i = 0; i < chunk; ++i)
            words[i] = bytes[i];
        LlcCheckSumBuffer16(LLC_CHECK_CRC32_CONTINUE, &crc, words, uint32_t(chunk));
        bytes += chunk;
        count -= chunk;
    }
    return crc;
}

void PositionBytes(uint32_t position, uint8_t bytes[4]) {
    // Position 0x00012345 becomes 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(position >> (8 * i));
}

uint32_t BytesPosition(const uint8_t bytes[4]) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void AppendEscaped(std::string& line, uint8_t byte, uint8_t& lastSent) {
    if (NeedsEscape(byte, lastSent)) {
        line += char(kZdle);
        byte ^= 0x40;
    }
    line += char(byte);
    // This records the byte as sent, after any escape: 0x18 goes out as 0x18 0x58 and leaves 0x58
    // here.
    lastSent = byte;
}

std::string HexHeader(uint8_t type, const uint8_t bytes[4]) {
    uint8_t crcBytes[5];
    HeaderBytes(type, bytes, crcBytes);
    const uint16_t crc = Crc16(0, crcBytes, 5);
    std::string line = {char(kZpad), char(kZpad), char(kZdle), char(kHexFormat)};
    for (uint8_t byte : crcBytes)
        AppendHexByte(line, byte);
    AppendHexByte(line, uint8_t(crc >> 8));
    AppendHexByte(line, uint8_t(crc));
    line += '\r';
    line += char(0x8A);
    if (type != ZFIN && type != ZACK) line += char(kXon);
    return line;
}

std::string BinaryHeader(uint8_t type, const uint8_t bytes[4], bool crc32, uint8_t& lastSent) {
    uint8_t crcBytes[5];
    HeaderBytes(type, bytes, crcBytes);
    std::string line = {char(kZpad), char(kZdle), char(crc32 ? kBinary32Format : kBinary16Format)};
    // The prefix bypasses AppendEscaped, so the last byte sent is set by hand.
    lastSent = crc32 ? kBinary32Format : kBinary16Format;
    for (uint8_t byte : crcBytes)
        AppendEscaped(line, byte, lastSent);
    AppendCrc(line, crcBytes, 5, nullptr, 0, crc32, lastSent);
    return line;
}

std::string Subpacket(const uint8_t* data, size_t count, uint8_t end, bool crc32, uint8_t& lastSent) {
    std::string line;
    // Worst case: each data byte doubles, and the end mark and an escaped CRC-32 add 10 more.
    line.reserve(2 * count + 16);
    for (size_t i = 0; i < count; ++i)
        AppendEscaped(line, data[i], lastSent);
    // The mark must stay unescaped: ZDLE followed by the end byte is how the reader tells the end
    // from data.
    line += char(kZdle);
    line += char(end);
    lastSent = end;
    AppendCrc(line, data, count, &end, 1, crc32, lastSent);
    return line;
}

} // namespace zmodem
