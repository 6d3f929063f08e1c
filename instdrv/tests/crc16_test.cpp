// The table-driven CRCs against the check values of the CRC catalogue (Greg Cook's "Catalogue
// of parametrised CRC algorithms", reveng.sourceforge.io: the CRC of the nine ASCII bytes
// "123456789" from 0 without final XOR), computed in one call and split at every place.
#include "instdrv/crc16.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

const uint8_t kCheckBytes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

struct CheckCase {
    const char* name; // the catalogue's name of the algorithm
    uint32_t polynomial;
    uint16_t check;   // catalogue check value: the register before any swap
    uint16_t swapped; // after CrcSwapBytes
};

const CheckCase kChecks[] = {
    {"CRC-16/XMODEM", 0x1021, 0x31C3, 0x31C3},
    {"CRC-16/UMTS", 0x8005, 0xFEE8, 0xFEE8},
    {"CRC-16/KERMIT", 0x8408, 0x2189, 0x8921},
    {"CRC-16/ARC", 0xA001, 0xBB3D, 0x3DBB},
};

class CrcCheckValue : public testing::TestWithParam<CheckCase> {};

TEST_P(CrcCheckValue, NineDigitsInOneCallAndSplitAnywhere) {
    const CheckCase& c = GetParam();
    uint16_t table[256];
    CrcMakeTable(c.polynomial, table);
    for (uint32_t split = 0; split <= sizeof kCheckBytes; ++split) {
        uint16_t crc = 0x5555;
        CrcReset(crc);
        CrcUpdate(crc, c.polynomial, table, kCheckBytes, split);
        CrcUpdate(crc, c.polynomial, table, kCheckBytes + split, sizeof kCheckBytes - split);
        EXPECT_EQ(c.check, crc) << c.name << " split at " << split;
        CrcSwapBytes(crc, c.polynomial);
        EXPECT_EQ(c.swapped, crc) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CrcCheckValue, testing::ValuesIn(kChecks),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             std::string name = info.param.name + 7; // behind "CRC-16/"
                             return name;
                         });

TEST(CrcTable, EntryOfTheTopBitIsThePolynomial) {
    uint16_t forward[256], reflected[256];
    CrcMakeTable(0x1021, forward);
    CrcMakeTable(0xA001, reflected);
    EXPECT_EQ(0x0000, forward[0]);
    EXPECT_EQ(0x1021, forward[1]);
    EXPECT_EQ(0x0000, reflected[0]);
    EXPECT_EQ(0xA001, reflected[128]);
    // Entries are the one-byte CRCs: "A" (0x41) under XMODEM is 0x58E5.
    EXPECT_EQ(0x58E5, forward[0x41]);
    EXPECT_EQ(CrcForwardEntry(0x41, 0x1021), forward[0x41]);
    EXPECT_EQ(CrcReflectedEntry(0x80, 0xA001), reflected[0x80]);
}

TEST(CrcUpdate, CountZeroLeavesTheCrc) {
    uint16_t table[256];
    CrcMakeTable(0x1021, table);
    uint16_t crc = 0x1234;
    CrcUpdate(crc, 0x1021, table, kCheckBytes, 0);
    EXPECT_EQ(0x1234, crc);
}

TEST(CrcSwapBytes, OnlyForReflectedPolynomials) {
    struct {
        uint32_t polynomial;
        uint16_t after;
    } const cases[] = {
        {0xA001, 0x3412}, {0x8408, 0x3412}, {0x1021, 0x1234}, {0x8005, 0x1234}, {0x1234, 0x1234}};
    for (const auto& c : cases) {
        uint16_t crc = 0x1234;
        CrcSwapBytes(crc, c.polynomial);
        EXPECT_EQ(c.after, crc) << std::hex << c.polynomial;
    }
}

// Another polynomial runs forward in the update as its table was built: polynomial 0xC867
// from 0 without final XOR over the check bytes is 0xE355 (worked bit by bit, most significant
// bit first, by a separate script).
TEST(CrcUpdate, OtherPolynomialRunsForwardLikeItsTable) {
    uint16_t table[256];
    CrcMakeTable(0xC867, table);
    uint16_t crc = 0;
    CrcUpdate(crc, 0xC867, table, kCheckBytes, sizeof kCheckBytes);
    EXPECT_EQ(0xE355, crc);
}

} // namespace
