// Times of day: 12-hour and 24-hour forms, rounding with carry, and reading with suffixes.
#include "timetext.h"

#include <gtest/gtest.h>

using objsvr::fmt::ClockTime;
using objsvr::fmt::TimeLayout;

namespace {

// The parameters come in another order than the fields of TimeLayout: unit first, then padding and
// precision. Unit 0 is the 12-hour form and 1 the 24-hour form.
TimeLayout Layout(unsigned unit, bool zeroPad, unsigned precision) {
    return TimeLayout{"am", "pm", zeroPad, ':', '.', precision, unit};
}

struct WriteCase {
    ClockTime time;
    TimeLayout layout;
    const char* text;
};

class WriteTimeTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteTimeTest, WritesTheTime) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(c.text, objsvr::fmt::WriteTime(c.time, c.layout));
}

// At two decimals 9996 ticks round to 10000 and carry into the seconds, giving 10:00:01.00, while
// 9994 at three decimals become 9990 and stay .999. The row at 23:59:59 with 9999 ticks would
// carry into the next day and is held where it is. A precision of 9 is capped at 4.
const WriteCase kWriteCases[] = {
    {{9, 5, 7, 0}, Layout(1, true, 0), "09:05:07"},
    {{9, 5, 7, 0}, Layout(1, false, 0), "9:05:07"},
    {{13, 5, 7, 0}, Layout(0, false, 0), "1:05:07pm"},
    {{0, 5, 7, 0}, Layout(0, false, 0), "12:05:07am"},
    {{12, 0, 0, 0}, Layout(0, false, 0), "12:00:00pm"},
    {{11, 59, 59, 0}, Layout(0, true, 0), "11:59:59am"},
    {{10, 0, 0, 9996}, Layout(1, true, 2), "10:00:01.00"},
    {{10, 0, 0, 9994}, Layout(1, true, 3), "10:00:00.999"},
    {{10, 59, 59, 9999}, Layout(1, true, 3), "11:00:00.000"},
    {{23, 59, 59, 9999}, Layout(1, true, 0), "23:59:59"},
    {{12, 30, 45, 5000}, Layout(1, true, 4), "12:30:45.5000"},
    {{12, 30, 45, 5000}, Layout(1, true, 9), "12:30:45.5000"},
    {{12, 30, 45, 5000}, Layout(0, true, 1), "12:30:45.5pm"},
    {{12, 30, 45, 0}, TimeLayout{"AM", "PM", true, '.', ',', 0, 1}, "12.30.45"},
};

INSTANTIATE_TEST_SUITE_P(Times, WriteTimeTest, testing::ValuesIn(kWriteCases));

struct ReadCase {
    const char* text;
    unsigned unit;
    bool ok;
    ClockTime time;
};

class ReadTimeTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTimeTest, ReadsTheTime) {
    const ReadCase& c = GetParam();
    // Out-of-range presets make a field that ReadTime leaves unset show up in the comparisons.
    ClockTime time = {99, 99, 99, 99};
    ASSERT_EQ(c.ok, objsvr::fmt::ReadTime(c.text, Layout(c.unit, true, 0), &time)) << c.text;
    if (!c.ok) return;
    EXPECT_EQ(c.time.hour, time.hour) << c.text;
    EXPECT_EQ(c.time.minute, time.minute) << c.text;
    EXPECT_EQ(c.time.second, time.second) << c.text;
    EXPECT_EQ(c.time.ticks, time.ticks) << c.text;
}

// A point separates fields just as a colon does, so 7.30 is 7 hours 30 minutes, and only digits
// after the seconds count as a fraction. The fraction keeps four digits without rounding, so
// .12345 gives 1234 ticks.
const ReadCase kReadCases[] = {
    {"1:05 pm", 0, true, {13, 5, 0, 0}},
    {"1:05PM", 0, true, {13, 5, 0, 0}},
    {"12:30 am", 0, true, {0, 30, 0, 0}},
    {"12:30 pm", 0, true, {12, 30, 0, 0}},
    {"13:05 pm", 0, false, {}},
    {"0:30 am", 0, false, {}},
    {"7.30", 0, true, {7, 30, 0, 0}},
    {"24:00", 1, false, {}},
    {"9:60", 1, false, {}},
    {"12:30:45.5", 1, true, {12, 30, 45, 5000}},
    {"12:30:45.12345", 1, true, {12, 30, 45, 1234}},
    {"23:59:59", 1, true, {23, 59, 59, 0}},
    {"7", 1, true, {7, 0, 0, 0}},
    {"1:05 pm", 1, true, {13, 5, 0, 0}}, // a typed suffix counts in the 24-hour unit too
    {"pm", 1, false, {}},
    {"9:x5", 1, false, {}},
    {"", 1, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadTimeTest, testing::ValuesIn(kReadCases));

// Every text ends with the empty string, so a match would mark 13:05 as AM and refuse it for an
// hour above 12.
TEST(TimeText, EmptySuffixesNeverMatch) {
    TimeLayout layout = {"", "", true, ':', '.', 0, 1};
    ClockTime time;
    ASSERT_TRUE(objsvr::fmt::ReadTime("13:05", layout, &time));
    EXPECT_EQ(13u, time.hour);
}

// The suffix is looked for as p.m. without its blank, so the text matches and hour 1 becomes 13.
TEST(TimeText, SuffixesAreLookedForWithoutTheirLeadingPunctuation) {
    TimeLayout layout = {" a.m.", " p.m.", true, ':', '.', 0, 0};
    ClockTime time;
    ASSERT_TRUE(objsvr::fmt::ReadTime("1:05p.m.", layout, &time));
    EXPECT_EQ(13u, time.hour);
}

} // namespace
