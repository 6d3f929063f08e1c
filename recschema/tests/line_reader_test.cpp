// Cutting fields from a record line and reading them by kind.
#include "line/linereader.h"

#include <gtest/gtest.h>

#include <string>
#include <string.h>

using namespace RecordLine;

namespace {

std::string Text(LineField field) {
    return std::string(field.text, field.length);
}

struct CutCase {
    const char* line;
    uint32_t column;
    uint32_t width;
    const char* field;
};

// A field is clamped to the line: beyond its end it is empty, across its end shorter.
const CutCase kCuts[] = {
    {"13ab0123456789", 0, 2, "13"},
    {"13ab0123456789", 2, 2, "ab"},
    {"13ab0123456789", 4, 4, "0123"},
    {"13ab0123456789", 10, 16, "6789"},
    {"13ab0123456789", 14, 4, ""},
    {"13ab0123456789", 40, 4, ""},
    {"13a", 2, 2, "a"},
    {"", 0, 2, ""},
};

TEST(LineReader, FieldsAreClampedToTheLine) {
    for (const CutCase& c : kCuts) {
        LineReader reader(c.line);
        EXPECT_EQ(Text(reader.Field(c.column, c.width)), c.field) << c.line << " @" << c.column;
    }
    EXPECT_EQ(LineReader(nullptr).Length(), 0u);
    EXPECT_EQ(Text(LineReader(nullptr).Field(0, 4)), "");
}

struct TextCase {
    const char* field;
    const char* trimmed;
    bool blank;
};

const TextCase kTexts[] = {
    {"  12  \r\n", "12", false},
    {" 12 ", "12", false},
    {"A B", "A B", false},
    {"    ", "", true},
    {"", "", true},
    {"\r\n", "", false}, // a line end is trimmed away but is not a blank
    {"\t1", "\t1", false},
};

TEST(LineReader, TrimmingAndBlankFields) {
    for (const TextCase& c : kTexts) {
        LineField field{c.field, static_cast<uint32_t>(strlen(c.field))};
        EXPECT_EQ(Text(Trimmed(field)), c.trimmed) << '"' << c.field << '"';
        EXPECT_EQ(IsBlankField(field), c.blank) << '"' << c.field << '"';
    }
}

struct IntegerCase {
    const char* field;
    int32_t value;
};

const IntegerCase kIntegers[] = {
    {"13", 13},
    {" 5", 5},
    {"05", 5},
    {"-7", -7},
    {"+8", 8},
    {"", 0},
    {"  ", 0},
    {"ab", 0},
    {"3x", 3},
    {"- 3", 0},
    {"99999999999", 2147483647},
    {"-99999999999", -2147483647 - 1},
};

TEST(LineReader, LeadingIntegers) {
    for (const IntegerCase& c : kIntegers) {
        LineField field{c.field, static_cast<uint32_t>(strlen(c.field))};
        EXPECT_EQ(ReadInteger(field), c.value) << '"' << c.field << '"';
    }
    EXPECT_EQ(ReadEnumDigit(LineField{" ", 1}), -1); // the enumeration null
    EXPECT_EQ(ReadEnumDigit(LineField{"3", 1}), 2);
    EXPECT_EQ(ReadEnumDigit(LineField{"x", 1}), -1);
}

struct NumberCase {
    const char* field;
    double value; // NaN: null
};

const double kNull = NullReal();

const NumberCase kNumbers[] = {
    {"  12.5    ", 12.5},
    {"100.5     ", 100.5},
    {"1234.5679 ", 1234.5679},
    {"-0.0010", -0.001},
    {"+.5", 0.5},
    {"7.", 7.0},
    {"1e3", 1000.0},
    {"2.5E-2", 0.025},
    {"12e", 12.0}, // no exponent digits: the number ends before the "e"
    {"12.5abc", 12.5},
    {"  abc  ", 0.0}, // text that is no number is 0, not null
    {"-", 0.0},
    {"inf", 0.0}, // only plain decimal text is a number
    {"nan", 0.0},
    {"0x10", 0.0},
    {"          ", kNull},
    {"", kNull},
    {" \r\n", kNull},
    {"1e309", 0.0},
    {"-1e309", 0.0},
    {"2e308", 0.0}, // beyond a double: no number
};

TEST(LineReader, NumbersAndTheirNull) {
    for (const NumberCase& c : kNumbers) {
        LineField field{c.field, static_cast<uint32_t>(strlen(c.field))};
        double value = ReadNumber(field);
        if (IsNullReal(c.value))
            EXPECT_TRUE(IsNullReal(value)) << '"' << c.field << '"';
        else
            EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.field << '"';
    }
}

// A number is read only within its field, not from the columns that follow it.
TEST(LineReader, NumberStopsAtTheFieldEnd) {
    LineReader reader("0512.5000    99");
    EXPECT_DOUBLE_EQ(ReadNumber(reader.Field(2, 4)), 12.5);
    EXPECT_DOUBLE_EQ(ReadNumber(reader.Field(2, 5)), 12.5);
    EXPECT_DOUBLE_EQ(ReadNumber(reader.Field(0, 4)), 512.0);
}

} // namespace
