// Dates through patterns: writing every field form, and reading the fields back in the
// pattern's order with the corrections for a month above 12 or a day beyond the month.
#include "datetext.h"

#include <gtest/gtest.h>

using objsvr::fmt::CalendarDate;
using objsvr::fmt::DateNames;

namespace {

// The forms of a name are joined by "+": the short one, the long one, and for some a further
// spelling accepted in reading, such as "Sept" or "Thur". The weekdays start with Sunday.
const DateNames kNames = {{"Sun+Sunday", "Mon+Monday", "Tue+Tuesday+Tues", "Wed+Wednesday",
                           "Thu+Thursday+Thur", "Fri+Friday", "Sat+Saturday"},
                          {"Jan+January", "Feb+February", "Mar+March", "Apr+April", "May+May", "Jun+June",
                           "Jul+July", "Aug+August", "Sep+September+Sept", "Oct+October", "Nov+November",
                           "Dec+December"}};

// The last field is the weekday as an index into the names: Sunday is 0, so Thursday is 4.
const CalendarDate kThursday5March1998 = {1998, 3, 5, 4};

struct WriteCase {
    const char* pattern;
    // The most characters the text may have, without a terminator: 6 cuts "05.03.1998" to "05.03."
    // and 3 cuts "Thursday" to "Thu".
    size_t room;
    const char* text;
};

class WriteDateTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteDateTest, WritesThePattern) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(c.text, objsvr::fmt::WriteDate(c.pattern, kThursday5March1998, kNames, c.room));
}

// A run of letters is used up from the left by the longest field that fits. "yyy" is "yy" and a
// single "y", which is no field and is copied, giving "98y"; "MMMMM" is the month's name and then
// its number, giving "March3".
const WriteCase kWriteCases[] = {
    {"M/d/yy", 99, "3/5/98"},
    {"dddd, MMMM dd, yyyy", 99, "Thursday, March 05, 1998"},
    {"ddd MMM d yyyy", 99, "Thu Mar 5 1998"},
    {"MM-dd-yyyy", 99, "03-05-1998"},
    {"yyy", 99, "98y"},
    {"yyyyy", 99, "1998y"},
    {"y/M", 99, "y/3"},
    {"MMMMM", 99, "March3"},
    {"dd.MM.yyyy", 6, "05.03."},
    {"dddd", 3, "Thu"},
    {"", 99, ""},
};

INSTANTIATE_TEST_SUITE_P(Patterns, WriteDateTest, testing::ValuesIn(kWriteCases));

struct ReadCase {
    const char* text;
    const char* pattern;
    // Switches the corrections off: the numbers stay in the pattern's order even when the month
    // comes out as 13.
    bool strict;
    bool ok;
    int year, month, day;
};

class ReadDateTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDateTest, ReadsTheDate) {
    const ReadCase& c = GetParam();
    CalendarDate date = {};
    ASSERT_EQ(c.ok, objsvr::fmt::ReadDate(c.text, c.pattern, kNames, c.strict, &date)) << c.text;
    // A refused text has no date to compare; the zeros in those rows are fillers.
    if (!c.ok) return;
    EXPECT_EQ(c.year, date.year) << c.text;
    EXPECT_EQ(c.month, date.month) << c.text;
    EXPECT_EQ(c.day, date.day) << c.text;
}

// A number too large for its field is exchanged with another. In "march 98 5" the day 98 is beyond
// March, so it becomes the year and 5 the day. "Feb 29 5" would be 29 February 2005, which does
// not exist, so it turns into 5 February 2029, while 2004 is a leap year and "Feb 29 4" stays.
const ReadCase kReadCases[] = {
    {"3/5/98", "M/d/yy", false, true, 1998, 3, 5},
    {"13/5/98", "M/d/yy", false, true, 1998, 5, 13},
    {"13/5/98", "M/d/yy", true, true, 1998, 13, 5}, // refused when the date is packed
    {"3-5-2049", "M/d/yy", false, true, 2049, 3, 5},
    {"3/5/79", "M/d/yy", false, false, 0, 0, 0},
    {"3/5/1979", "M/d/yy", false, false, 0, 0, 0},
    {"3/5/50", "M/d/yy", false, false, 0, 0, 0}, // 1950
    {"5 March 1998", "M/d/yy", false, true, 1998, 3, 5},
    {"Sept 5 98", "M/d/yy", false, true, 1998, 9, 5},
    {"march 98 5", "M/d/yy", false, true, 1998, 3, 5},
    {"3/5", "M/d/yy", false, false, 0, 0, 0},
    {"3/5/12345", "M/d/yy", false, false, 0, 0, 0},
    {"Mar 5 Apr", "M/d/yy", false, false, 0, 0, 0},
    {"Thursday, March 05, 1998", "dddd, MMMM dd, yyyy", false, true, 1998, 3, 5},
    {"Thursday, March 05, 1998", "M/d/yy", false, true, 1998, 3, 5},
    {"Thur 3/5/98", "M/d/yy", false, true, 1998, 3, 5},
    {"5.3.1998", "dd.MM.yyyy", false, true, 1998, 3, 5},
    {"1998-03-05", "yyyy-MM-dd", false, true, 1998, 3, 5},
    {"98/5/3", "yy/d/M", false, true, 1998, 3, 5},
    {"13/13/98", "M/d/yy", false, false, 0, 0, 0},
    {"2/29/00", "M/d/yy", false, true, 2000, 2, 29},
    {"2/30/98", "M/d/yy", false, true, 2030, 2, 98}, // day and year exchanged: refused when packed
    {"Feb 29 5", "M/d/yy", false, true, 2029, 2, 5},
    {"Feb 29 4", "M/d/yy", false, true, 2004, 2, 29},
    {"3/5/98", "d/y", false, false, 0, 0, 0}, // a pattern without a month
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadDateTest, testing::ValuesIn(kReadCases));

} // namespace
