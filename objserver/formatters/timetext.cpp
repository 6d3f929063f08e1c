/*
 * Turns a time of day into text and back under one TimeLayout. Writing rounds the ticks and
 * carries a full second upward before any field is printed, and puts the fraction and suffix last.
 * Reading starts at the other end: it cuts off the suffix, reads up to three fields and then the
 * fraction, and finally applies the suffix to the hour. The caller's time is set only when the
 * read succeeds.
 */
#include "timetext.h"

#include "texttools.h"

#include <stdio.h>

namespace objsvr {
namespace fmt {

namespace {

enum class Meridiem { None, AM, PM };

// A suffix as it is looked for: without its leading punctuation, unless it is all punctuation.
std::string SuffixToFind(const std::string& suffix) {
    size_t first = 0;
    while (first < suffix.size() && IsFieldPunctuation(suffix[first]))
        ++first;
    return first < suffix.size() ? suffix.substr(first) : suffix;
}

// Cuts a suffix off the end of the text. An empty suffix (a locale without AM/PM texts)
// never matches.
bool CutSuffix(std::string& text, const std::string& suffix) {
    std::string wanted = SuffixToFind(suffix);
    // A text that is nothing but the suffix is left whole, so ReadTime then refuses it for want of
    // a digit.
    if (wanted.empty() || text.size() <= wanted.size() || !EndsWithIgnoringCase(text, wanted)) return false;
    text.resize(text.size() - wanted.size());
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void CarryOneSecond(ClockTime& t) {
    t.ticks = 0;
    if (++t.second < 60) return;
    t.second = 0;
    if (++t.minute < 60) return;
    t.minute = 0;
    t.hour = (t.hour + 1) % 24;
    if (t.hour == 0) t = {23, 59, 59, 0}; // the day does not roll over
}

} // namespace

std::string WriteTime(ClockTime t, const TimeLayout& layout) {
    unsigned precision = layout.precision > 4 ? 4 : layout.precision;
    unsigned step = 1;
    for (unsigned i = precision; i < 4; ++i)
        step *= 10;
    // Rounds half up to a multiple of step. For two decimals step is 100, and 9996 ticks give 100
    // * (10046 / 100) = 10000, a full second that has to be carried.
    t.ticks = step * ((step / 2 + t.ticks) / step);
    if (t.ticks > 9999) CarryOneSecond(t);

    std::string fraction;
    if (precision > 0) {
        char buffer[16];
        snprintf(buffer, sizeof buffer, "%c%04u", layout.decimalChar, t.ticks);
        // Keeps the decimal character and the wanted digits: 5000 ticks at one decimal print as
        // .5000 and are cut to .5. After the rounding the dropped digits are zeros.
        fraction.assign(buffer, 1 + precision);
    }
    unsigned hour = t.hour;
    if (layout.unit == kTwelveHour) {
        // The suffix is chosen while hour still has its 24-hour value, before 0 becomes 12 and 13
        // becomes 1.
        fraction += hour < 12 ? layout.amSuffix : layout.pmSuffix;
        if (hour == 0 || hour == 24)
            hour = 12;
        else if (hour > 12)
            hour %= 12;
    }
    char buffer[64];
    snprintf(buffer, sizeof buffer, (hour < 10 && layout.zeroPadHour) ? "%02u" : "%u", hour);
    std::string out = buffer;
    snprintf(buffer, sizeof buffer, "%02u", t.minute);
    if (layout.separator) out += layout.separator;
    out += buffer;
    snprintf(buffer, sizeof buffer, "%02u", t.second);
    if (layout.separator) out += layout.separator;
    out += buffer;
    return out + fraction;
}

bool ReadTime(const std::string& source, const TimeLayout& layout, ClockTime* out) {
    std::string text = source;
    Meridiem meridiem = Meridiem::None;
    if (CutSuffix(text, layout.amSuffix))
        meridiem = Meridiem::AM;
    else if (CutSuffix(text, layout.pmSuffix))
        meridiem = Meridiem::PM;

    unsigned values[3] = {0, 0, 0};
    const unsigned limits[3] = {24, 60, 60};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        while (IsFieldPunctuation(*p))
            ++p;
        // Minutes and seconds may be missing and stay 0, but the hour is required, so an empty
        // text fails at the digit test.
        if (i > 0 && *p == 0) break;
        if (!IsDigit(*p)) return false;
        unsigned value = 0;
        for (; IsDigit(*p); ++p) {
            value = value * 10 + (*p - '0');
            // Testing after each digit refuses a long run of digits before value can overflow.
            if (value >= limits[i]) return false;
        }
        values[i] = value;
    }
    unsigned hour = values[0];
    if (meridiem != Meridiem::None && (hour == 0 || hour > 12)) return false;

    while (IsFieldPunctuation(*p))
        ++p;
    // The first decimal weighs 1000 ticks, so .5 gives 5000.
    unsigned ticks = 0, weight = 1000;
    for (int i = 0; i < 4 && IsDigit(*p); ++i, ++p, weight /= 10)
        ticks += (*p - '0') * weight;

    // A typed suffix says which half of the day is meant, in either unit.
    if (meridiem == Meridiem::AM && hour == 12) hour = 0;
    // 12 pm is noon and stays 12, while 1 pm becomes 13.
    if (meridiem == Meridiem::PM && hour != 12) hour += 12;
    *out = {hour, values[1], values[2], ticks};
    return true;
}

} // namespace fmt
} // namespace objsvr
