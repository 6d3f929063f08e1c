// ASCII letter case: only A-Z and a-z fold; digits, punctuation and code-page letters above
// 127 keep their bytes, whatever the locale.
#include "baselib/asciicase.h"

#include <gtest/gtest.h>

namespace {

using namespace baselib;

// Walks every byte value, so the bytes next to the letter ranges are covered as well as the
// letters. The offset is 32 either way: 'a' is 97 and becomes 65, while '[' (91) must come back
// unchanged. Streaming c prints the failing byte as a number.
TEST(AsciiCase, OnlyTheTwentySixLettersFold) {
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : ch;
        char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : ch;
        EXPECT_EQ(AsciiUpper(ch), upper) << c;
        EXPECT_EQ(AsciiLower(ch), lower) << c;
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int order; // sign of the comparison
};

// The punctuation rows fix the direction of folding. '_' is 0x5F, below 'a' (0x61) but above 'A'
// (0x41), so folding to upper case would turn that -1 into 1.
const CompareCase kCompareCases[] = {
    {"Station", "STATION", 0},
    {"abc", "ABD", -1},
    {"abd", "ABC", 1},
    {"ab", "ABC", -1},
    {"", "", 0},
    {"[", "a", -1},
    {"_", "A", -1},
    {"\xC9t", "\xE9T", -1},
    {"\xE9", "\xE9", 0},
    {"Z9", "z9", 0},
    {"pt 1", "PT 1", 0},
    {"a", "", 1},
};

class AsciiCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(AsciiCompare, OrdersTextsFoldedToLowerCase) {
    const CompareCase& c = GetParam();
    int order = AsciiCompareNoCase(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since only its sign is compared.
    EXPECT_EQ((order > 0) - (order < 0), c.order);
    EXPECT_EQ(AsciiEqualNoCase(c.a, c.b), c.order == 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AsciiCompare, testing::ValuesIn(kCompareCases));

TEST(AsciiCase, FoldsWholeTextsAndSuffixes) {
    EXPECT_EQ(AsciiUppered("Pt-12b \xE9"), "PT-12B \xE9");
    EXPECT_EQ(AsciiLowered("Pt-12B \xC9"), "pt-12b \xC9");
    char text[] = "Mixed Case 42";
    AsciiMakeUpper(text);
    EXPECT_STREQ(text, "MIXED CASE 42");
    AsciiMakeLower(text);
    EXPECT_STREQ(text, "mixed case 42");
    AsciiMakeUpper(nullptr); // left alone
    EXPECT_TRUE(AsciiEndsWithNoCase("10:15 PM", "pm"));
    // A suffix longer than the text cannot match.
    EXPECT_FALSE(AsciiEndsWithNoCase("m", "pm"));
    EXPECT_TRUE(AsciiEndsWithNoCase("anything", ""));
}

} // namespace
