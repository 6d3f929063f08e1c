// Number fields of the GPS and road lines: rows of plain numbers, and the numbers whose form
// differs both from the plain number kind ("%-16.4lf" cut to the width) and from the whole
// numbers of conventional/fieldforms.h (WriteDecimals): other counts of decimals cut to the
// width, and the geodetic fields that trade decimals for room.
//
//   Fit::Cut     "%-W.Dlf", then cut to W characters (the leftmost kept)
//   Fit::Room    at most D decimals, as many as W characters hold; the integer digits are
//                never cut, so only a number whose integer part is wider than W is written
//                wider (then without decimals)
//
// A null value, and any value that is no finite number (WritesAsNull), is W blanks in both
// forms.
#pragma once

#include "base/recordfields.h"
#include "conventional/fieldforms.h"

#include <initializer_list>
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
    if (fit == Fit::Room)
        while (length > width && decimals > 0)
            length = detail::FormatFixed(text, value, width, --decimals);
    if (fit == Fit::Cut && length > width) length = width;
    line.Append(text, length);
}

// One number of a row: where it is kept (or its value) and the unit kind the line gives it
// in; written with 4 decimals unless a row says otherwise.
struct NumberIn {
    double* value;
    LineQuantity quantity;
};
struct NumberOut {
    double value;
    LineQuantity quantity;
    int decimals = 4;
};

// Number fields of width columns one after the other from column (blank: null), converted to
// internal units; answers the column after them.
inline uint32_t ReadNumbers(const LineReader& line, uint32_t column, uint32_t width, const LineUnits& units,
                            std::initializer_list<NumberIn> numbers) {
    for (const NumberIn& number : numbers) {
        *number.value = FromLine(number.quantity, ReadNumber(line.Field(column, width)), units);
        column += width;
    }
    return column;
}

// The same fields in the line's units, left-aligned and cut to width (null: blanks).
inline void WriteNumbers(LineWriter& line, uint32_t width, const LineUnits& units,
                         std::initializer_list<NumberOut> numbers) {
    for (const NumberOut& number : numbers)
        WriteNumber(line, ToLine(number.quantity, number.value, units), width, number.decimals, Fit::Cut);
}

inline void WriteDistance(LineWriter& line, double metres, uint32_t width, int decimals, Fit fit,
                          const LineUnits& units) {
    WriteNumber(line, ToLine(LineQuantity::Distance, metres, units), width, decimals, fit);
}

inline void WriteAngle(LineWriter& line, double radians, uint32_t width, int decimals, Fit fit,
                       const LineUnits& units) {
    WriteNumber(line, ToLine(LineQuantity::Angle, radians, units), width, decimals, fit);
}

} // namespace RecordLine
