// Coded grade, slope and super-elevation fields: reading, writing and the round trip.
#include "line/codedvalue.h"

#include <gtest/gtest.h>

#include <string>
#include <string.h>

using namespace RecordLine;

namespace {

const double kNull = NullReal();

struct ParseCase {
    const char* field;
    uint32_t code;
    double value; // NaN: null
};

const ParseCase kParses[] = {
    {"", 5, kNull},
    {"                ", 5, kNull},
    {"2 0", 2, -100.0}, // the code decides, the number is not read
    {"1 ", 1, 100.0},
    {"1               ", 1, 100.0},
    {"0 99", 0, 0.0},
    {"3 2.5", 3, 2.5},
    {"4 7.25", 4, 7.25},
    {"3 ", 3, kNull}, // a code with a blank number
    {"5 12", 5, kNull},
    {"  3 2.5000      \r\n", 3, 2.5},
    {"-100", 2, -100.0}, // plain numbers get the code of their value
    {"100.0000  ", 1, 100.0},
    {"0", 0, 0.0},
    {"2", 3, 2.0}, // a lone digit is a plain number
    {"12.5", 3, 12.5},
};

TEST(CodedValue, Parse) {
    for (const ParseCase& c : kParses) {
        CodedValue coded = ParseCodedValue(LineField{c.field, static_cast<uint32_t>(strlen(c.field))});
        EXPECT_EQ(coded.code, c.code) << '"' << c.field << '"';
        if (IsNullReal(c.value))
            EXPECT_TRUE(IsNullReal(coded.value)) << '"' << c.field << '"';
        else
            EXPECT_DOUBLE_EQ(coded.value, c.value) << '"' << c.field << '"';
    }
}

std::string Write(uint32_t width, double value, uint32_t code, bool longLayout) {
    char out[64];
    FormatRecordLine(out, sizeof out,
                     [&](LineWriter& w) { WriteCodedValue(w, width, value, code, longLayout); });
    return out;
}

struct WriteCase {
    uint32_t width;
    double value;
    uint32_t code;
    bool longLayout;
    const char* field;
};

// Every field is exactly its width.
const WriteCase kWrites[] = {
    {17, 2.5, 3, true, "3 2.5000         "},   {16, 7.25, 4, true, "4 7.2500        "},
    {16, 0.0, 0, true, "0 0.0000        "},    {16, 100.0, 1, true, "1 100.0000      "},
    {16, -100.0, 2, true, "2 -100.0000     "}, {16, 2.5, 5, true, "                "},
    {16, 2.5, 9, true, "                "},    {16, kNull, 3, true, "                "},
    {8, -12345.678, 3, true, "3 -12346"},      {10, 2.5, 3, false, "2.5000    "},
    {10, -100.0, 2, false, "-100.0000 "},      {10, kNull, 5, false, "          "},
};

TEST(CodedValue, WriteKeepsTheFieldWidth) {
    for (const WriteCase& c : kWrites) {
        std::string field = Write(c.width, c.value, c.code, c.longLayout);
        EXPECT_EQ(field, c.field) << c.code << " " << c.value;
        EXPECT_EQ(field.size(), c.width);
    }
}

// What a long-layout export writes, a re-import reads back with the same code and value;
// in the short layout the code follows from the value.
TEST(CodedValue, RoundTrip) {
    const CodedValue kValues[] = {
        {0.0, 0}, {100.0, 1}, {-100.0, 2}, {2.5, 3}, {-0.125, 4}, {kNull, 5},
    };
    for (const CodedValue& v : kValues) {
        for (bool longLayout : {true, false}) {
            std::string field = Write(16, v.value, v.code, longLayout);
            CodedValue back = ParseCodedValue(LineField{field.c_str(), static_cast<uint32_t>(field.size())});
            uint32_t expectedCode = longLayout ? v.code : CodeForValue(v.value);
            EXPECT_EQ(back.code, expectedCode) << field;
            if (IsNullReal(v.value))
                EXPECT_TRUE(IsNullReal(back.value)) << field;
            else
                EXPECT_DOUBLE_EQ(back.value, v.value) << field;
        }
    }
}

TEST(CodedValue, CodeForValue) {
    EXPECT_EQ(CodeForValue(kNull), 5u);
    EXPECT_EQ(CodeForValue(0.0), 0u);
    EXPECT_EQ(CodeForValue(-0.0), 0u);
    EXPECT_EQ(CodeForValue(100.0), 1u);
    EXPECT_EQ(CodeForValue(-100.0), 2u);
    EXPECT_EQ(CodeForValue(99.99), 3u);
}

} // namespace
