/*
 * Turns numbers into text and back with the caller's decimal and separator characters. WriteReal
 * rounds first, prints with the C library, then puts in the decimal character and the digit
 * groups. The readers drop the separators, insist that the whole text is a number, and set the
 * result only on success.
 */
#include "realtext.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

namespace objsvr {
namespace fmt {

namespace {

std::string WithoutChar(const std::string& text, char c) {
    if (c == 0) return text;
    std::string result;
    for (char t : text)
        if (t != c) result += t;
    return result;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

double RoundHalfAwayFromZero(double v, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10; // exact up to 10^22
    // The increment takes the sign of v, so steps is never negative and floor(steps + 0.5) moves
    // halves away from zero: -2.5 with 0 decimals gives 2.5 steps, then 3, then -3.
    double increment = 1.0 / scale;
    if (v < 0) increment = -increment;
    double steps = v / increment;
    // A value with no fraction left at this scale is already rounded.
    if (!(fabs(steps) < 4503599627370496.0)) return v;
    return floor(steps + 0.5) * increment;
}

void InsertDigitGroups(std::string& text, size_t first, size_t end, unsigned group, char separator) {
    if (group == 0 || separator == 0 || end <= first) return;
    size_t position = end;
    // Working from the right keeps the positions still to come valid. With groups of 3, "1234567"
    // is cut at 4 and then at 1, while "123456" gets no leading separator.
    while (position - first > group) {
        position -= group;
        text.insert(position, 1, separator);
    }
}

bool WriteReal(double v, const RealLayout& layout, std::string& out) {
    double rounded = RoundHalfAwayFromZero(v, layout.precision);
    int needed = snprintf(nullptr, 0, "%1.*f", layout.precision, rounded);
    if (needed < 0) return false;
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    snprintf(&text[0], text.size(), "%1.*f", layout.precision, rounded);
    text.resize(needed);
    size_t integerEnd = text.size();
    if (layout.precision > 0) {
        // The position is taken before grouping, which lengthens the text. An infinity or NaN
        // prints without a point and fails here.
        integerEnd = text.find('.');
        if (integerEnd == std::string::npos) return false;
        text[integerEnd] = layout.decimalChar;
    }
    size_t first = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (layout.hasSeparators) {
        unsigned group = layout.digitGroupSize ? layout.digitGroupSize : 3;
        InsertDigitGroups(text, first, integerEnd, group, layout.separatorChar);
    }
    out = text;
    return true;
}

bool ReadReal(const std::string& text, char separatorChar, char decimalChar, double* out) {
    // Separators go before the decimal character is mapped: with '.' as separator and ',' as
    // decimal, "1.234,5" becomes "1234,5" and then "1234.5".
    std::string number = WithoutChar(text, separatorChar);
    if (decimalChar != '.' && decimalChar != 0)
        for (char& c : number)
            if (c == decimalChar) c = '.';
    // strtod would skip leading white space: the number must start at the text's start.
    if (number.empty() || !(IsDigit(number[0]) || number[0] == '.' || number[0] == '+' || number[0] == '-'))
        return false;
    char* end = nullptr;
    double value = strtod(number.c_str(), &end);
    // Trailing characters are refused, as is an overflow, which strtod returns as infinity.
    if (end != number.c_str() + number.size() || !isfinite(value)) return false;
    *out = value;
    return true;
}

bool ReadInteger(const std::string& text, char separatorChar, int64_t* out) {
    std::string number = WithoutChar(text, separatorChar);
    size_t digits = (!number.empty() && (number[0] == '+' || number[0] == '-')) ? 1 : 0;
    if (digits >= number.size()) return false;
    for (size_t i = digits; i < number.size(); ++i)
        if (!IsDigit(number[i])) return false;
    // strtoll sets errno only on failure, so an old ERANGE must be cleared first.
    errno = 0;
    long long value = strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    *out = value;
    return true;
}

} // namespace fmt
} // namespace objsvr
