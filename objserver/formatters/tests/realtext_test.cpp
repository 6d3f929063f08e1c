// Decimal numbers: rounding half away from zero, decimal chars and digit groups, and reading
// numbers back with separators.
#include "realtext.h"

#include <gtest/gtest.h>

#include <math.h>

using objsvr::fmt::RealLayout;

namespace {

// One row: the number, the layout it is written with and the exact text WriteReal must give.
struct WriteCase {
    double value;
    RealLayout layout;
    const char* text;
};

class WriteRealTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteRealTest, WritesTheNumber) {
    const WriteCase& c = GetParam();
    std::string text;
    ASSERT_TRUE(objsvr::fmt::WriteReal(c.value, c.layout, text));
    EXPECT_EQ(c.text, text);
}

// As the expected texts show, the fields are decimals, decimal character, whether digits are
// grouped, separator and group size. With grouping off, the last two do not reach the text.
const RealLayout kPlain2 = {2, '.', false, ',', 3};
const RealLayout kGrouped0 = {0, '.', true, ',', 3};
const RealLayout kContinental = {2, ',', true, '.', 3};

// 2.5 and -2.5 are exact in binary, so they are true ties: 3 and -3 show rounding away from zero,
// where rounding to even would give 2. Groups count from the right, so a size of 2 splits 1234567
// into 1, 23, 45 and 67, and a separator of 0 leaves the digits unsplit.
const WriteCase kWriteCases[] = {
    {1234567.891, kContinental, "1.234.567,89"},
    {-1234.5, kContinental, "-1.234,50"},
    {123.456, kContinental, "123,46"},
    {-0.005, kPlain2, "-0.01"},
    {0.005, kPlain2, "0.01"},
    {1.005, kPlain2, "1.00"}, // 1.005 is below 1.005 in binary
    {2.5, {0, '.', false, ',', 3}, "3"},
    {-2.5, {0, '.', false, ',', 3}, "-3"},
    {1000, kGrouped0, "1,000"},
    {100, kGrouped0, "100"},
    {-100000, kGrouped0, "-100,000"},
    {1234567, {0, '.', true, ',', 0}, "1,234,567"}, // group 0 counts as 3
    {1234567, {1, '.', true, ' ', 2}, "1 23 45 67.0"},
    {1234567, {1, '.', true, 0, 3}, "1234567.0"},
    {1e15, {3, '.', false, ',', 3}, "1000000000000000.000"},
};

INSTANTIATE_TEST_SUITE_P(Values, WriteRealTest, testing::ValuesIn(kWriteCases));

TEST(RealText, ANumberThatIsNotFiniteIsNotWritten) {
    // The preset text shows that a refused number leaves the caller's string alone.
    std::string text = "kept";
    EXPECT_FALSE(objsvr::fmt::WriteReal(HUGE_VAL, kPlain2, text));
    EXPECT_EQ("kept", text);
}

struct ReadCase {
    const char* text;
    char separator;
    char decimal;
    bool ok;
    double value;
};

class ReadRealTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRealTest, ReadsTheNumber) {
    const ReadCase& c = GetParam();
    // A refused read must leave this preset in place; it is not among the values in the table.
    double value = -999;
    ASSERT_EQ(c.ok, objsvr::fmt::ReadReal(c.text, c.separator, c.decimal, &value)) << c.text;
    EXPECT_EQ(c.ok ? c.value : -999, value) << c.text;
}

// Separators are dropped wherever they stand, so 12,34 reads as 1234. A blank within or after the
// digits is refused, and so is 1e999, which is beyond the range of a double.
const ReadCase kReadCases[] = {
    {"1,234.5", ',', '.', true, 1234.5}, {"12,34", ',', '.', true, 1234},
    {"1 234", ',', '.', false, 0},       {"1.234.567,89", '.', ',', true, 1234567.89},
    {"-5", ',', '.', true, -5},          {"+.5", ',', '.', true, 0.5},
    {"5e3", ',', '.', true, 5000},       {"5 ", ',', '.', false, 0},
    {"abc", ',', '.', false, 0},         {"", ',', '.', false, 0},
    {",", ',', '.', false, 0},           {"inf", ',', '.', false, 0},
    {"1e999", ',', '.', false, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadRealTest, testing::ValuesIn(kReadCases));

TEST(RealText, ReadsIntegers) {
    int64_t value = 0;
    EXPECT_TRUE(objsvr::fmt::ReadInteger("1,234", ',', &value));
    EXPECT_EQ(1234, value);
    // This is -2^32, which 32 bits cannot hold, so it checks the full 64-bit result.
    EXPECT_TRUE(objsvr::fmt::ReadInteger("-4294967296", ',', &value));
    EXPECT_EQ(-4294967296LL, value);
    EXPECT_FALSE(objsvr::fmt::ReadInteger("12a", ',', &value));
    EXPECT_FALSE(objsvr::fmt::ReadInteger("-", ',', &value));
    EXPECT_FALSE(objsvr::fmt::ReadInteger(" 5", ',', &value));
    // Twenty digits exceed the int64_t maximum of 9223372036854775807, so the read must fail
    // instead of wrapping.
    EXPECT_FALSE(objsvr::fmt::ReadInteger("99999999999999999999", ',', &value));
}

} // namespace
