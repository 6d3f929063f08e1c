// The system's date, time and GPS time encodings.
//
// DATE: signed day number, day 0 = 1980-01-06 (a Sunday, the start of GPS time); Gregorian
// calendar. TIME: unsigned ticks of 1/10000 s since midnight. GPSSECOND: day * 86400 +
// time / 10000. Day numbers are converted through the count of days from 1970-01-01 with the
// closed-form Gregorian algorithm, exact for every 32-bit day number.
#include "objserver/valuetypes.h"

#include "baselib/readable.h"

#include <time.h>

namespace {

// Days from 1970-01-01 to 1980-01-06.
constexpr int64_t kDay0FromUnixEpoch = 3657;
constexpr uint32_t kTicksPerSecond = 10000;
constexpr uint32_t kSecondsPerDay = 86400;

bool IsLeapYear(int64_t year) {
    return year % 100 == 0 ? (year / 100) % 4 == 0 : year % 4 == 0;
}

// The month must be 1 to 12 because it indexes the table directly, so callers check it first.
int DaysInMonth(int64_t year, int month) {
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Rounds toward minus infinity, where C++ division truncates toward zero: FloorDiv(-1, 400) is -1,
// not 0. This keeps the remainder taken from an era within the era, even for years or days before
// its origin.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days from 1970-01-01 of a Gregorian date (month 1-12).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no other month.
    year -= month <= 2;
    int64_t era = FloorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days, and 719468 moves the origin from 0000-03-01 to
    // 1970-01-01. For 1980-01-06 the year becomes 1979, era 4 and year of era 379, the day of era
    // is 138737, and the result is 3657, matching kDay0FromUnixEpoch.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, int* month, int* day) {
    days += 719468;
    int64_t era = FloorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: day 146096 gives 145999 / 365 = 399, where without it the year would come out as
    // 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month counted from March; 10 and 11 are January and February, which go back to the following
    // calendar year below.
    int64_t shifted = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    *month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    *year = yearOfEra + era * 400 + (*month <= 2);
}

} // namespace

void TyUnpackDate(int32_t day, DateParts* out) {
    if (!XebWritable(out, sizeof *out)) return;
    // Day 0 is a Sunday, so 0 means Sunday. Negative days count back from Saturday: -1 gives 6 and
    // -7 gives 0. Widening before the negation keeps the lowest 32-bit day from overflowing.
    out->weekday = static_cast<uint8_t>(day >= 0 ? day % 7 : 6 - (-(static_cast<int64_t>(day)) - 1) % 7);
    int64_t year;
    int month, dayOfMonth;
    CivilFromDays(day + kDay0FromUnixEpoch, &year, &month, &dayOfMonth);
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint8_t>(month);
    out->day = static_cast<uint8_t>(dayOfMonth);
}

// Ignores the weekday and leaves the target alone on failure. It still answers true when the
// target is not writable, so it also serves as a pure validity check. 1980-01-01 to 1980-01-05 are
// accepted and give -5 to -1.
bool TyPackDate(const DateParts* in, int32_t* day) {
    if (!XebReadable(in, sizeof *in)) return false;
    if (in->month < 1 || in->month > 12 || in->day == 0 || in->year < 1980) return false;
    if (in->day > DaysInMonth(in->year, in->month)) return false;
    int64_t number = DaysFromCivil(in->year, in->month, in->day) - kDay0FromUnixEpoch;
    if (XebWritable(day, sizeof *day)) *day = static_cast<int32_t>(number);
    return true;
}

// The divisors are ticks per hour and per minute. 452967890 splits into 12:34:56 and 7890
// ten-thousandths.
void TyUnpackTime(uint32_t time, TimeParts* out) {
    if (!XebWritable(out, sizeof *out)) return;
    out->hour = static_cast<uint8_t>(time / 36000000u);
    out->minute = static_cast<uint8_t>((time / 600000u) % 60);
    out->second = static_cast<uint8_t>((time / kTicksPerSecond) % 60);
    out->tenThousandths = static_cast<uint16_t>(time % kTicksPerSecond);
}

void TyPackTime(const TimeParts* in, uint32_t* time) {
    if (!XebReadable(in, sizeof *in) || !XebWritable(time, sizeof *time)) return;
    *time = (static_cast<uint32_t>(in->hour) * 3600u + in->minute * 60u + in->second) * kTicksPerSecond +
            in->tenThousandths;
}

// Reads date and time as local time, since mktime does, and drops the fraction of a second.
bool TyToTimeT(int32_t date, uint32_t time, int32_t* out) {
    DateParts d;
    TimeParts t;
    TyUnpackDate(date, &d);
    TyUnpackTime(time, &t);
    struct tm calendar = {};
    calendar.tm_sec = t.second;
    calendar.tm_min = t.minute;
    calendar.tm_hour = t.hour;
    calendar.tm_mday = d.day;
    calendar.tm_mon = d.month - 1;
    calendar.tm_year = d.year - 1900;
    time_t result = mktime(&calendar);
    // mktime reports failure as -1, so this test refuses both failures and moments before 1970.
    if (result < 0) return false;
    if (XebWritable(out, sizeof *out)) *out = static_cast<int32_t>(result);
    return true;
}

void TyFromTimeT(int32_t t, int32_t* date, uint32_t* time) {
    time_t value = t;
    struct tm* local = localtime(&value);
    // Without a local time neither output is touched.
    if (!local) return;
    if (XebWritable(date, sizeof *date)) {
        DateParts d = {static_cast<uint16_t>(local->tm_year + 1900), static_cast<uint8_t>(local->tm_mon + 1),
                       static_cast<uint8_t>(local->tm_mday), 0};
        TyPackDate(&d, date);
    }
    if (XebWritable(time, sizeof *time)) {
        TimeParts clock = {static_cast<uint8_t>(local->tm_hour), static_cast<uint8_t>(local->tm_min),
                           static_cast<uint8_t>(local->tm_sec), 0};
        TyPackTime(&clock, time);
    }
}

bool TyToGpsSecond(int32_t date, uint32_t time, uint32_t* out) {
    if (date < 0 || date > kLastGpsDay) return false;
    // The product is formed in 64 bits so that the range test below sees the true sum. Day 1 with
    // 15000 ticks gives 86401; the half second is dropped.
    uint64_t second = static_cast<uint64_t>(date) * kSecondsPerDay + time / kTicksPerSecond;
    // Late on the last day the sum would pass 32 bits (or reach the null value).
    if (second >= kNullGpsSecond) return false;
    if (XebWritable(out, sizeof *out)) *out = static_cast<uint32_t>(second);
    return true;
}

void TyFromGpsSecond(uint32_t second, int32_t* date, uint32_t* time) {
    if (XebWritable(date, sizeof *date)) *date = static_cast<int32_t>(second / kSecondsPerDay);
    if (XebWritable(time, sizeof *time)) *time = (second % kSecondsPerDay) * kTicksPerSecond;
}

// Both ends belong to the period; one null end is enough for it to contain nothing.
bool TyGpsPeriodContains(TyGpsPeriod period, uint32_t t) {
    if (period.start == kNullGpsSecond || period.end == kNullGpsSecond) return false;
    return period.start <= t && t <= period.end;
}

void TyGpsPeriodInclude(uint32_t* start, uint32_t* end, TyGpsPeriod period) {
    if (period.start == kNullGpsSecond || period.end == kNullGpsSecond) return;
    if (!XebWritable(start, sizeof *start) || !XebWritable(end, sizeof *end)) return;
    // Both ends null mean nothing has been gathered yet, so the first period is taken whole. Later
    // ones only widen the span, gaps included: 100-200 with 500-600 becomes 100-600.
    if (*start == kNullGpsSecond && *end == kNullGpsSecond) {
        *start = period.start;
        *end = period.end;
        return;
    }
    if (period.start < *start) *start = period.start;
    if (period.end > *end) *end = period.end;
}

int32_t TyGpsPeriodOverlap(TyGpsPeriod a, TyGpsPeriod b) {
    auto isNull = [](const TyGpsPeriod& p) { return p.start == kNullGpsSecond && p.end == kNullGpsSecond; };
    if (isNull(a) || isNull(b)) return 0;
    // Signed 64-bit values let the difference go negative for disjoint periods. Since both ends
    // count, 10-20 and 15-30 overlap by 20 - 15 + 1 = 6 seconds.
    int64_t end = a.end < b.end ? a.end : b.end;
    int64_t start = a.start > b.start ? a.start : b.start;
    int64_t overlap = end - start + 1;
    if (overlap < 0) return 0;
    return overlap > INT32_MAX ? INT32_MAX : static_cast<int32_t>(overlap);
}
