// Dates as the date formatter writes and reads them, through a pattern such as "M/d/yy" or
// "dddd, MMMM dd, yyyy": M and MM the month number, MMM and MMMM its short and long name, d
// and dd the day of the month, ddd and dddd the short and long day name, yy and yyyy the
// year; any other character is copied.
//
// Reading takes the first three fields of the text (fields are separated by punctuation:
// !@#$%^&*-_=+\|`~'/,. {}[]:; and the blank), skipping day names. A field of digits is a
// number, a word is a month name. The pattern gives the order of day, month and year; unless
// the order is strict, a month above 12 or a day beyond the month's length moves the
// numbers to the roles that make a date (13/5/98 in M/d/yy is 13 May 1998). Two-digit years
// below 50 are 20xx, the others 19xx; years before 1980 are refused.
#pragma once

#include <stddef.h>

#include <string>

namespace objsvr {
namespace fmt {

struct CalendarDate {
    int year;
    int month;   // 1-12
    int day;     // day of the month
    int weekday; // 0 = Sunday
};

// The names as name lists ("Sun+Sunday", "Jan+January").
struct DateNames {
    const char* days[7]; // Sunday first
    const char* months[12];
};

// The date written through the pattern, at most room characters.
std::string WriteDate(const char* pattern, const CalendarDate& date, const DateNames& names, size_t room);

// Year, month and day read from the text (not yet checked to be a real date: the caller packs
// them into a day number, which refuses impossible dates). The weekday is not set.
bool ReadDate(const char* text, const char* pattern, const DateNames& names, bool strictOrder,
              CalendarDate* out);

} // namespace fmt
} // namespace objsvr
