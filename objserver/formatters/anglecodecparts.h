// The parts of the angle text codec (AngleText, anglecodec.h) that its source files share:
// the scanner's tokens, the exact counts of the sexagesimal forms and their split. The codec
// is written in five files by what each part does: the scanner (anglescanner.cpp), the state
// machine that reads a text (anglereader.cpp), the value builders that turn what was read into
// a value (anglebuilders.cpp), the unit layouts that write one (anglewriter.cpp) and the
// conversions between kinds and the split record (angleconversions.cpp).
#pragma once

#include "anglecodec.h"
#include "baselib/asciicase.h"

#include <stdint.h>

namespace objsvr {
namespace fmt {
namespace angle {

// Tokens of the scanner. A character class uses the same numbers; Digit (5) stands for the
// token that the state machine expects where the digit stands.
enum Token : int {
    tFail = 0,
    tEnd = 1,
    tDecimal = 2,
    tPlus = 3,
    tMinus = 4,
    tInteger = 5,
    tFraction = 6,
    tSubunit = 7,
    tDegree = 8,
    tMinute = 9,
    tSecond = 10,
    tOther = 11,
};
constexpr uint8_t kDigitClass = 5;

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Counts of the sexagesimal splits.
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
constexpr uint64_t kNanosecondsPerMinute = 60 * kNanosecondsPerSecond;
constexpr uint64_t kNanosecondsPerDegree = 60 * kNanosecondsPerMinute;
constexpr uint64_t kMinuteCountsPerMinute = 100000000000ull; // 10^-11 minute
constexpr uint64_t kMinuteCountsPerDegree = 60 * kMinuteCountsPerMinute;
constexpr uint64_t kDegreeCountsPerDegree = 1000000000000ull; // 10^-12 degree
constexpr double kLargestSplitDegrees = 65535;
constexpr uint64_t kLargestPackedDegrees = 99999;

// The character class index of a letter in either case.
inline unsigned char Upper(char c) {
    return static_cast<unsigned char>(baselib::AsciiUpper(c));
}

// Sexagesimal split of a magnitude in nanoseconds of arc.
struct Split {
    uint64_t degrees, minutes, seconds, nanoseconds;
};
inline Split SplitNanoseconds(uint64_t n) {
    Split s;
    s.degrees = n / kNanosecondsPerDegree;
    n %= kNanosecondsPerDegree;
    s.minutes = n / kNanosecondsPerMinute;
    n %= kNanosecondsPerMinute;
    s.seconds = n / kNanosecondsPerSecond;
    s.nanoseconds = n % kNanosecondsPerSecond;
    return s;
}

} // namespace angle
} // namespace fmt
} // namespace objsvr
