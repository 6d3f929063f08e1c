/*
 * Writes a calendar date through a pattern of M, d and y runs, and reads one back from loosely
 * written text. Writing walks the pattern run by run and cuts the result at the caller's room.
 * Reading splits the text into three fields, gives them the roles of month, day and year from the
 * pattern or from a month name, and, unless the order is strict, moves the roles when the numbers
 * do not fit. The roles are indexes into the field array, so a correction swaps indexes and leaves
 * the fields as read.
 */
#include "datetext.h"

#include "namelist.h"
#include "texttools.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

namespace objsvr {
namespace fmt {

namespace {

// February has its common length here; the two role resolvers deal with the 29th themselves.
const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr size_t kLongestField = 79;

int MonthLength(int month) {
    return (month >= 1 && month <= 12) ? kMonthLengths[month - 1] : 0;
}

// The leap rule applied to a year as typed (00 and 2000 are leap years, 1900 is not).
bool IsLeapYearField(int year) {
    if (year % 100 == 0) year /= 100;
    return year % 4 == 0;
}

std::string Number(const char* format, int value) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The length of the run of c at p, at most 4.
int RunLength(const char* p, char c) {
    int n = 0;
    while (n < 4 && p[n] == c)
        ++n;
    return n;
}

std::string MonthPiece(const CalendarDate& date, const DateNames& names, int run) {
    if (run == 1) return Number("%d", date.month);
    if (run == 2) return Number("%02d", date.month);
    // The number forms write a month out of range as it stands; here it would index outside the
    // names, so it gives no text.
    if (date.month < 1 || date.month > 12) return std::string();
    return NameEntry(names.months[date.month - 1], run == 3 ? 0 : 1);
}

std::string DayPiece(const CalendarDate& date, const DateNames& names, int run) {
    if (run == 1) return Number("%d", date.day);
    if (run == 2) return Number("%02d", date.day);
    if (date.weekday < 0 || date.weekday > 6) return std::string();
    return NameEntry(names.days[date.weekday], run == 3 ? 0 : 1);
}

// value is the number typed, the month's number for a month name, or 0 for an unknown word, which
// fits neither a month nor a day.
struct Field {
    int value;
    bool isMonthName;
};

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int MatchAny(const std::string& text, const char* const* lists, int count) {
    for (int i = 0; i < count; ++i)
        if (MatchName(text.c_str(), lists[i]) >= 0) return i;
    return -1;
}

// The first three fields of the text; day names are skipped.
bool ReadFields(const char* text, const DateNames& names, Field fields[3], int* monthNameField) {
    *monthNameField = -1;
    int count = 0;
    const char* p = text;
    while (count < 3) {
        while (IsFieldPunctuation(*p))
            ++p;
        if (*p == 0) break;
        const char* start = p;
        while (*p && !IsFieldPunctuation(*p))
            ++p;
        std::string field(start, p);
        if (IsDigits(field)) {
            // The limit keeps atoi well inside the range of int; one longer number fails the whole
            // text.
            if (field.size() > 4) return false;
            fields[count++] = {atoi(field.c_str()), false};
            continue;
        }
        int month = field.size() <= kLongestField ? MatchAny(field, names.months, 12) : -1;
        if (month >= 0) {
            if (*monthNameField >= 0) return false; // a second month name
            *monthNameField = count;
            fields[count++] = {month + 1, true};
        } else if (field.size() > kLongestField || MatchAny(field, names.days, 7) < 0) {
            fields[count++] = {0, false}; // an unknown word still takes its place
        }
    }
    // Text after the third field is not looked at.
    return count == 3;
}

// Roles of the three fields when the numbers alone must tell the month.
bool ResolveNumericRoles(const Field* f, int& month, int& day, int& year) {
    // Example: 98/5/13 in M/d/yy. 98 is no month but 5 is, so month and day swap; 98 is then no
    // day of May, so day and year swap, giving 13 May 1998.
    if (f[month].value < 1 || f[month].value > 12) {
        if (f[day].value >= 1 && f[day].value <= 12)
            std::swap(month, day);
        else if (f[year].value >= 1 && f[year].value <= 12)
            std::swap(month, year);
        else
            return false;
    }
    int largest = MonthLength(f[month].value);
    if (f[month].value == 2 && IsLeapYearField(f[year].value)) ++largest;
    if (f[day].value < 1 || f[day].value > largest) std::swap(day, year);
    return true;
}

// Roles of day and year beside a month name.
void ResolveRolesBesideMonthName(const Field* f, int month, int& day, int& year) {
    int m = f[month].value, d = f[day].value, y = f[year].value;
    int length = m == 2 ? 28 : MonthLength(m);
    // Only 29 February beside a year field of 1 to 28 is ambiguous, as either number could be the
    // day. Feb 29 24 stays 29 February 2024, since 4 divides 24; Feb 29 27 becomes 27 February
    // 2029.
    if (m != 2 || d != 29 || y < 1 || y > 28) {
        if ((d > length || d < 1) && y <= length) std::swap(day, year);
    } else if (y % 4 != 0) {
        std::swap(day, year);
    }
}

} // namespace

std::string WriteDate(const char* pattern, const CalendarDate& date, const DateNames& names, size_t room) {
    std::string out;
    auto append = [&](const std::string& piece) {
        if (out.size() < room) out.append(piece, 0, room - out.size());
    };
    for (const char* p = pattern; p && *p;) {
        int run;
        if (*p == 'M') {
            run = RunLength(p, 'M');
            append(MonthPiece(date, names, run));
        } else if (*p == 'd') {
            run = RunLength(p, 'd');
            append(DayPiece(date, names, run));
        } else if (*p == 'y' && p[1] == 'y') {
            // A lone y is not a year and is copied like other characters.
            run = RunLength(p, 'y');
            if (run == 3) run = 2; // the third y is read again on its own
            append(run == 4 ? Number("%04d", date.year) : Number("%02d", date.year % 100));
        } else {
            run = 1;
            append(std::string(1, *p));
        }
        p += run;
    }
    return out;
}

bool ReadDate(const char* text, const char* pattern, const DateNames& names, bool strictOrder,
              CalendarDate* out) {
    if (!text || !pattern || !out) return false;
    const char* d = strchr(pattern, 'd');
    const char* m = strchr(pattern, 'M');
    const char* y = strchr(pattern, 'y');
    if (!d || !m || !y) return false;

    Field fields[3];
    int monthNameField;
    if (!ReadFields(text, names, fields, &monthNameField)) return false;

    int month;
    if (monthNameField >= 0)
        month = monthNameField;
    else if (m > d && m > y)
        month = 2;
    else if (m < d && m < y)
        month = 0;
    else
        month = 1;
    // Takes the two places the month leaves, then swaps them if the pattern has day and year the
    // other way round. For dd/MM/yy the month is 1, so day 2 and year 0 become day 0 and year 2.
    int day = (month + 1) % 3, year = (month + 2) % 3;
    if ((d < y) != (day < year)) std::swap(day, year);

    if (!strictOrder) {
        if (monthNameField >= 0)
            ResolveRolesBesideMonthName(fields, month, day, year);
        else if (!ResolveNumericRoles(fields, month, day, year))
            return false;
    }

    int fullYear = fields[year].value;
    if (fullYear < 50)
        fullYear += 2000;
    else if (fullYear < 100)
        fullYear += 1900;
    // The test follows the widening: 79 becomes 1979 and is refused, 80 becomes 1980 and passes.
    // out is untouched until here, so a refused text leaves the caller's date alone.
    if (fullYear < 1980) return false;
    out->year = fullYear;
    out->month = fields[month].value;
    out->day = fields[day].value;
    // A fixed 0, not the weekday of the date read.
    out->weekday = 0;
    return true;
}

} // namespace fmt
} // namespace objsvr
