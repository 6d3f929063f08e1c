// Decimal numbers as the real and integer formatters write and read them.
//
// Rounding is half away from zero at the last written decimal (-0.005 to two decimals is
// -0.01), computed in double: a value is exact to the printed digits while it has fewer than
// about 15 significant digits.
#pragma once

#include <stdint.h>

#include <string>

namespace objsvr {
namespace fmt {

struct RealLayout {
    uint8_t precision; // decimals written
    char decimalChar;
    bool hasSeparators;
    char separatorChar;
    uint8_t digitGroupSize; // digits between separators; 0 counts as 3
};

// v rounded to the given number of decimals, half away from zero.
double RoundHalfAwayFromZero(double v, int decimals);

// Inserts separator after every group digits of text[first, end), counted from end leftwards:
// (digits - 1) / group separators when there are more digits than group. A zero separator
// inserts nothing.
void InsertDigitGroups(std::string& text, size_t first, size_t end, unsigned group, char separator);

// Writes v rounded to the layout's decimals with its decimal char and digit groups. False
// when the printed number has no decimal point (a value that is not a number).
bool WriteReal(double v, const RealLayout& layout, std::string& out);

// Reads a whole number text: every separator char removed, the decimal char read as the
// decimal point. False unless all of it is one finite number.
bool ReadReal(const std::string& text, char separatorChar, char decimalChar, double* out);

// Reads a whole decimal integer (an optional sign, then digits) with every separator char
// removed, into a 64-bit value; false unless all of it is one number that fits.
bool ReadInteger(const std::string& text, char separatorChar, int64_t* out);

} // namespace fmt
} // namespace objsvr
