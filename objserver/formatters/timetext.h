// Times of day as the time formatter writes and reads them: hours, minutes and seconds
// joined by the time separator, up to four decimals of a second, and in the 12-hour form an
// AM or PM suffix. Ticks are ten-thousandths of a second.
#pragma once

#include <string>

namespace objsvr {
namespace fmt {

struct ClockTime {
    unsigned hour; // may reach 24 and more for a tick count of a whole day or more
    unsigned minute;
    unsigned second;
    unsigned ticks; // 0-9999
};

enum TimeUnit : unsigned {
    kTwelveHour = 0,
    kTwentyFourHour = 1,
};

struct TimeLayout {
    std::string amSuffix;
    std::string pmSuffix;
    bool zeroPadHour;
    char separator;
    char decimalChar;
    unsigned precision; // decimals of a second, 0-4
    unsigned unit;      // TimeUnit
};

// The time rounded half up to the layout's decimals; a second carried past 23:59:59 stays at
// 23:59:59.
std::string WriteTime(ClockTime time, const TimeLayout& layout);

// Reads h[:m[:s]][.f] with an optional AM or PM suffix (letter case ignored). An hour of 24
// or more, minutes or seconds of 60 or more, and an hour of 0 or above 12 beside a suffix are
// refused. Anything after the decimals is not read.
bool ReadTime(const std::string& text, const TimeLayout& layout, ClockTime* out);

} // namespace fmt
} // namespace objsvr
