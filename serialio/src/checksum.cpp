// LlcCheckSumBuffer16: the block checks the instrument protocols put behind their data.
//
// The data comes as 16-bit words of which only the low byte counts. The CRC-16 is
// CRC-16/XMODEM (polynomial 0x1021, most significant bit first, no reflection, no final
// complement); the CRC-32 is the reflected ISO-HDLC register (polynomial 0xEDB88320) started
// at 0xFFFFFFFF and handed back without the final complement, so that it can be continued
// over several blocks. The augmented CRC-16 is the register form that gives the XMODEM CRC of
// a message once the message is followed by two zero bytes.
#include "serialio/llc.h"

namespace {

const uint32_t kMostWords = 65535;

struct CrcTables {
    uint32_t crc32[256];
    uint16_t crc16[256];

    CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t reflected = i;
            for (int bit = 0; bit < 8; ++bit)
                reflected = (reflected & 1) ? (reflected >> 1) ^ 0xEDB88320u : reflected >> 1;
            crc32[i] = reflected;

            uint16_t crc = 0;
            uint16_t data = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit) {
                bool feed = ((crc ^ data) & 0x8000) != 0;
                crc = static_cast<uint16_t>(crc << 1);
                data = static_cast<uint16_t>(data << 1);
                if (feed) crc ^= 0x1021;
            }
            crc16[i] = crc;
        }
    }
};

// Built at the first check that needs it and kept for the life of the library.
const CrcTables& Tables() {
    static const CrcTables tables;
    return tables;
}

uint32_t Sum8(const uint16_t* data, uint32_t count) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += data[i];
    return sum & 0xFF;
}

uint32_t Crc32(uint32_t crc, const uint16_t* data, uint32_t count) {
    const uint32_t* table = Tables().crc32;
    for (uint32_t i = 0; i < count; ++i)
        crc = table[(data[i] ^ crc) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Crc16(uint32_t start, const uint16_t* data, uint32_t count) {
    const uint16_t* table = Tables().crc16;
    uint16_t crc = static_cast<uint16_t>(start);
    for (uint32_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>(table[((data[i] & 0xFF) ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

uint32_t Crc16Augmented(uint32_t start, const uint16_t* data, uint32_t count) {
    const uint16_t* table = Tables().crc16;
    uint16_t crc = static_cast<uint16_t>(start);
    for (uint32_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>(((crc << 8) | (data[i] & 0xFF)) ^ table[crc >> 8]);
    return crc;
}

} // namespace

extern "C" int LlcCheckSumBuffer16(int kind, uint32_t* value, const uint16_t* data, uint32_t count) {
    if (!data) return 0;
    if (count == 0) return 1;
    if (!value || kind < LLC_CHECK_CRC16 || kind > LLC_CHECK_CRC16_AUGMENTED || count > kMostWords) return 0;
    switch (kind) {
    case LLC_CHECK_CRC16:
        *value = Crc16(0, data, count);
        break;
    case LLC_CHECK_SUM8:
        *value = Sum8(data, count);
        break;
    case LLC_CHECK_CRC32:
        *value = Crc32(0xFFFFFFFFu, data, count);
        break;
    case LLC_CHECK_CRC16_CONTINUE:
        *value = Crc16(*value & 0xFFFF, data, count);
        break;
    case LLC_CHECK_CRC32_CONTINUE:
        *value = Crc32(*value, data, count);
        break;
    case LLC_CHECK_CRC16_AUGMENTED:
        *value = Crc16Augmented(*value & 0xFFFF, data, count);
        break;
    }
    return 1;
}
