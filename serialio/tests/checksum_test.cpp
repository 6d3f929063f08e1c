// LlcCheckSumBuffer16: the published check values, reference values of an independent
// implementation, continuation over several blocks, and the refusals.
#include "serialio/llc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks LlcCheckSumBuffer16 against tables of known values, then its continuation and its
// refusals. The function takes 16-bit words that each carry one byte, so this helper widens a
// string and can put a chosen value into the high byte: '1' with 0x12 becomes 0x1231. Check passes
// the words on, expects the call to answer 1, and hands back the value, which a later call may
// take as its start.
std::vector<uint16_t> Words(const std::string& bytes, uint16_t highByte = 0) {
    std::vector<uint16_t> words;
    for (unsigned char byte : bytes)
        words.push_back(static_cast<uint16_t>(highByte << 8 | byte));
    return words;
}

uint32_t Check(int kind, const std::string& bytes, uint32_t start = 0, uint16_t highByte = 0) {
    std::vector<uint16_t> words = Words(bytes, highByte);
    uint32_t value = start;
    EXPECT_EQ(1, LlcCheckSumBuffer16(kind, &value, words.data(), static_cast<uint32_t>(words.size())));
    return value;
}

// Built in a loop since the bytes include zero, where a string made from a literal would stop. The
// int counter reaches 256 and ends the loop, which an 8-bit one could not.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Both strings must stay above kVectors: objects in one file are initialised in the order of their
// definitions, and the table copies these.
const std::string kCheckText = "123456789";
const std::string kFox = "The quick brown fox jumps over the lazy dog";

// One table row: the text in what labels a failure, and kind and bytes are the input that must
// yield expected. For "abc" the sum is 97 + 98 + 99 = 294, or 0x126, of which 8 bits leave 0x26.
struct Vector {
    const char* what;
    int kind;
    std::string bytes;
    uint32_t expected;
};

// CRC-16/XMODEM check 0x31C3 and CRC-32 check 0xCBF43926 are the published check values of
// the CRC catalogue for "123456789". The other figures come from Python's binascii and zlib:
//   python3 -c "import binascii,zlib; s=b'...'; print(hex(binascii.crc_hqx(s,0)),
//               hex(zlib.crc32(s)^0xffffffff), hex(sum(s)&0xff))"
// (kind 2 hands back the register before the final complement: zlib.crc32 ^ 0xFFFFFFFF).
const Vector kVectors[] = {
    {"CRC-16/XMODEM check", LLC_CHECK_CRC16, kCheckText, 0x31C3},
    {"CRC-16 of A", LLC_CHECK_CRC16, "A", 0x58E5},
    {"CRC-16 of the fox", LLC_CHECK_CRC16, kFox, 0xF0C8},
    {"CRC-16 of 0..255", LLC_CHECK_CRC16, AllByteValues(), 0x7E55},
    {"sum of abc", LLC_CHECK_SUM8, "abc", 0x26},
    {"sum of the check text", LLC_CHECK_SUM8, kCheckText, 0xDD},
    {"sum of 0..255", LLC_CHECK_SUM8, AllByteValues(), 0x80},
    {"CRC-32 check, not complemented", LLC_CHECK_CRC32, kCheckText, ~0xCBF43926u},
    {"CRC-32 of A", LLC_CHECK_CRC32, "A", 0x2C266174},
    {"CRC-32 of the fox", LLC_CHECK_CRC32, kFox, 0xBEB05CC6},
    {"CRC-32 of 0..255", LLC_CHECK_CRC32, AllByteValues(), 0xD6FA738C},
    {"augmented CRC-16 with two zero bytes", LLC_CHECK_CRC16_AUGMENTED, kCheckText + std::string(2, '\0'),
     0x31C3},
    {"augmented CRC-16 of the fox", LLC_CHECK_CRC16_AUGMENTED, kFox + std::string(2, '\0'), 0xF0C8},
};

class CheckVectors : public testing::TestWithParam<Vector> {};

TEST_P(CheckVectors, MatchReference) {
    const Vector& vector = GetParam();
    SCOPED_TRACE(vector.what);
    EXPECT_EQ(vector.expected, Check(vector.kind, vector.bytes));
    // Only the low byte of a word counts.
    EXPECT_EQ(vector.expected, Check(vector.kind, vector.bytes, 0, 0x12));
}

INSTANTIATE_TEST_SUITE_P(Checksums, CheckVectors, testing::ValuesIn(kVectors));

// These three kinds start afresh, so a leftover start value must not show in the result.
TEST(Checksums, FreshKindsIgnoreTheValueGiven) {
    EXPECT_EQ(0x31C3u, Check(LLC_CHECK_CRC16, kCheckText, 0xABCD1234));
    EXPECT_EQ(0x26u, Check(LLC_CHECK_SUM8, "abc", 0x77));
    EXPECT_EQ(~0xCBF43926u, Check(LLC_CHECK_CRC32, kCheckText, 0x1234));
}

TEST(Checksums, OneCallEqualsTwoCallsOverTheSameBuffer) {
    const std::string message = kFox + AllByteValues();
    // The message has 43 + 256 = 299 bytes, so the splits fall after 1, 9, 149 and 298 bytes, and
    // neither part is ever empty.
    for (size_t split : {size_t(1), size_t(9), message.size() / 2, message.size() - 1}) {
        const std::string first = message.substr(0, split);
        const std::string rest = message.substr(split);
        SCOPED_TRACE(split);
        EXPECT_EQ(Check(LLC_CHECK_CRC16, message),
                  Check(LLC_CHECK_CRC16_CONTINUE, rest, Check(LLC_CHECK_CRC16, first)));
        EXPECT_EQ(Check(LLC_CHECK_CRC32, message),
                  Check(LLC_CHECK_CRC32_CONTINUE, rest, Check(LLC_CHECK_CRC32, first)));
        // The augmented kind has no separate continuing kind: it goes on from the value passed in,
        // and Check's default of 0 makes a fresh start.
        EXPECT_EQ(Check(LLC_CHECK_CRC16_AUGMENTED, message),
                  Check(LLC_CHECK_CRC16_AUGMENTED, rest, Check(LLC_CHECK_CRC16_AUGMENTED, first)));
    }
}

TEST(Checksums, ContinuedCrc16UsesOnlyTheLow16Bits) {
    const uint32_t first = Check(LLC_CHECK_CRC16, "1234");
    // The upper half is filled with ones on purpose; if it leaked into the register or the result,
    // the check value 0x31C3 would not come out.
    EXPECT_EQ(0x31C3u, Check(LLC_CHECK_CRC16_CONTINUE, "56789", first | 0xFFFF0000u));
}

TEST(Checksums, RefusalsLeaveTheValue) {
    std::vector<uint16_t> words = Words(kCheckText);
    uint32_t value = 0xDEADBEEF;
    // An empty buffer is no refusal: the call answers 1 and still leaves the value alone.
    EXPECT_EQ(1, LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, words.data(), 0));
    EXPECT_EQ(0xDEADBEEFu, value);
    EXPECT_EQ(0, LlcCheckSumBuffer16(6, &value, words.data(), 9));
    EXPECT_EQ(0, LlcCheckSumBuffer16(-1, &value, words.data(), 9));
    EXPECT_EQ(0, LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, nullptr, 9));
    EXPECT_EQ(0, LlcCheckSumBuffer16(LLC_CHECK_CRC16, nullptr, words.data(), 9));
    std::vector<uint16_t> tooMany(65536, 0x41);
    EXPECT_EQ(0, LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, tooMany.data(), 65536));
    EXPECT_EQ(0xDEADBEEFu, value);
    // 65535 words is the largest length accepted, one below the refused 65536 above.
    EXPECT_EQ(1, LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, tooMany.data(), 65535));
}

} // namespace
