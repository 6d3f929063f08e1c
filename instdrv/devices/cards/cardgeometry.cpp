// The DOS card layout by type code; see cardgeometry.h.
#include "cardgeometry.h"

namespace {

// In each row 1 + F + R + U + 2 equals the card's size in 256-byte blocks, and R is the root
// entries divided by 8. For 0xC3 that is 1 + 2 + 4 + 247 + 2 = 256 blocks, or 64 KB.
const CardGeometry kGeometryTable[] = {
    {0xC0, 8, 12, 32, 1, 4, 24},         {0xC1, 16, 12, 32, 1, 4, 56},
    {0xC2, 32, 12, 32, 1, 4, 120},       {0xC3, 64, 12, 32, 2, 4, 247},
    {0xC4, 128, 12, 64, 3, 8, 498},      {0xC5, 256, 12, 128, 6, 16, 999},
    {0xC6, 512, 12, 256, 12, 32, 2001},  {0xC7, 1024, 12, 256, 24, 32, 4037},
    {0xC8, 2048, 16, 256, 64, 32, 8093}, {0xC9, 4096, 16, 256, 128, 32, 16221},
};

} // namespace

uint8_t CardTypeCodeOfSize(long sizeKb) {
    if (sizeKb < 8 || sizeKb >= 8192) return 0;
    int highest = 0;
    // Counts the shifts down to 1, which gives the position of the highest one bit: 100 KB gives
    // 6, so 0xC3, the 64 KB row. The lower bound of 8 keeps the result from falling below 0xC0.
    for (long rest = sizeKb; rest > 1; rest >>= 1)
        ++highest;
    return uint8_t(0xC0 + highest - 3);
}

const CardGeometry* CardGeometryOf(uint8_t typeCode) {
    for (const CardGeometry& row : kGeometryTable)
        if (row.typeCode == typeCode) return &row;
    return nullptr;
}

uint16_t ReadLe16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadLe32(const uint8_t* bytes) {
    // The high half is widened before the shift, so a set top bit does not land in the sign of an
    // int.
    return uint32_t(ReadLe16(bytes)) | (uint32_t(ReadLe16(bytes + 2)) << 16);
}

void WriteLe16(uint8_t* bytes, uint16_t value) {
    bytes[0] = uint8_t(value & 0xFF);
    bytes[1] = uint8_t(value >> 8);
}

void WriteLe32(uint8_t* bytes, uint32_t value) {
    WriteLe16(bytes, uint16_t(value & 0xFFFF));
    WriteLe16(bytes + 2, uint16_t(value >> 16));
}
