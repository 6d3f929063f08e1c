// The text pieces of memory-card records: fields split at commas, packed degrees
// (DDD.MMSS) and degree texts (123-45'06"), and lines formatted to whatever length they take.
#pragma once

#include <stddef.h>

#include <string>

namespace xchange {

// The fields of a card line, one after another: two adjacent commas give an empty field, and
// the rest of the line after the last comma is the last field.
class CardFields {
public:
    explicit CardFields(const std::string& line) : line_(line) {}
    // False when there is no further field.
    bool Next(std::string& field);
    // The number of fields the line holds (its commas plus one).
    size_t Count() const;

private:
    std::string line_;
    size_t position_ = 0;
    bool done_ = false;
};

// Degrees written as DDD.MMSS (further digits are decimals of the seconds) as decimal
// degrees, with the sign of the input; exact to the rounding of the minutes (0.0036).
double PackedDmsToDegrees(double packed);
// Decimal degrees as text, rounded to the given decimals of a second: with "." degrees,
// ".", minutes and seconds in two digits each and the decimals; with another separator
// degrees, the separator, minutes, "'", seconds, "." and the decimals when there are any,
// and a double quote.
std::string DegreesToDmsText(double value, const char* separator, int decimals);
// printf into a text of the length the result takes.
std::string CardPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace xchange
