// The number forms of the record lines beyond the line kit's four-decimal cut number: other
// counts of decimals cut to the width, numbers written whole (WriteDecimals of
// conventional/fieldforms.h), and the geodetic fields that trade decimals for room.
//
//   Fit::Cut     "%-W.Dlf" when it fits W characters; otherwise rounded to as many decimals
//                as W holds, and only a number whose integer part is wider than W is cut to
//                W characters (the leftmost kept), so a value is off by at most half a unit
//                of the last decimal written whenever its integer digits fit
//   Fit::Room    at most D decimals, as many as W characters hold; the integer digits are
//                never cut, so only a number whose integer part is wider than W is written
//                wider (then without decimals)
//
// A null value, and any value that is no finite number (WritesAsNull), is W blanks in both
// forms.
#pragma once

#include "base/recordfields.h"
#include "conventional/fieldforms.h"

#include <stdio.h>
#include <string.h>

namespace RecordLine {

// Whole: the form of WriteDecimals (conventional/fieldforms.h), never cut.
enum class Fit { Cut, Room, Whole };

namespace detail {

// The longest "%.*f" text of a double with up to 15 decimals: 309 digits, sign, point.
const int kNumberTextSize = 340;

inline uint32_t FormatFixed(char* text, double value, uint32_t width, int decimals) {
    int n = snprintf(text, kNumberTextSize, "%-*.*f", static_cast<int>(width), decimals, value);
    return n < 0 ? 0 : static_cast<uint32_t>(strlen(text));
}

} // namespace detail

// value is in the line's unit.
inline void WriteNumber(LineWriter& line, double value, uint32_t width, int decimals, Fit fit) {
    if (fit == Fit::Whole) {
        WriteDecimals(line, value, width, decimals);
        return;
    }
    if (WritesAsNull(value)) {
        line.Blanks(width);
        return;
    }
    char text[detail::kNumberTextSize];
    uint32_t length = detail::FormatFixed(text, value, width, decimals);
    while (length > width && decimals > 0)
        length = detail::FormatFixed(text, value, width, --decimals);
    if (fit == Fit::Cut && length > width) length = width;
    line.Append(text, length);
}

} // namespace RecordLine
