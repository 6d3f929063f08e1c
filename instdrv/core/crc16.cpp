// The table-driven 16-bit CRCs; see crc16.h.
#include "instdrv/crc16.h"

bool CrcIsReflected(uint32_t polynomial) {
    return polynomial == 0x8408 || polynomial == 0xA001;
}

void CrcMakeTable(uint32_t polynomial, uint16_t table[256]) {
    const bool reflected = CrcIsReflected(polynomial);
    for (int i = 0; i < 256; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i);
        table[i] = reflected ? CrcReflectedEntry(byte, polynomial) : CrcForwardEntry(byte, polynomial);
    }
}

void CrcReset(uint16_t& crc) {
    crc = 0;
}

// Every polynomial that is not reflected runs forward, as its table was built.
void CrcUpdate(uint16_t& crc, uint32_t polynomial, const uint16_t table[256], const uint8_t* bytes,
               uint32_t count) {
    const bool reflected = CrcIsReflected(polynomial);
    for (uint32_t i = 0; i < count; ++i) {
        if (reflected)
            CrcReflectedStep(bytes[i], crc, table);
        else
            CrcForwardStep(bytes[i], crc, table);
    }
}

void CrcSwapBytes(uint16_t& crc, uint32_t polynomial) {
    if (CrcIsReflected(polynomial)) crc = static_cast<uint16_t>((crc << 8) | (crc >> 8));
}

uint16_t CrcForwardEntry(uint8_t byte, uint32_t polynomial) {
    uint32_t crc = 0;
    uint32_t data = uint32_t(byte) << 8;
    for (int bit = 0; bit < 8; ++bit) {
        if ((crc ^ data) & 0x8000)
            crc = (crc << 1) ^ polynomial;
        else
            crc <<= 1;
        data <<= 1;
    }
    return static_cast<uint16_t>(crc);
}

uint16_t CrcReflectedEntry(uint8_t byte, uint32_t polynomial) {
    uint32_t crc = 0;
    uint32_t data = byte;
    for (int bit = 0; bit < 8; ++bit) {
        if ((crc ^ data) & 0x0001)
            crc = (crc >> 1) ^ polynomial;
        else
            crc >>= 1;
        data >>= 1;
    }
    return static_cast<uint16_t>(crc);
}

void CrcForwardStep(uint8_t byte, uint16_t& crc, const uint16_t table[256]) {
    crc = static_cast<uint16_t>(table[((crc >> 8) ^ byte) & 0xFF] ^ (crc << 8));
}

void CrcReflectedStep(uint8_t byte, uint16_t& crc, const uint16_t table[256]) {
    crc = static_cast<uint16_t>(table[(crc ^ byte) & 0xFF] ^ (crc >> 8));
}
