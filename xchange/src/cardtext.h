// The text pieces of memory-card records: fields split at commas, packed degrees
// (DDD.MMSS) and degree texts (123-45'06"), and lines formatted to whatever length they take.
#pragma once

#include <stddef.h>

#include <string>
#include <utility>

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

// A data-collector line built field by field, each value in the columns its field has: a
// value wider than its field would move every later field and be read back as something
// else, so the first such value is kept as the line's overflow instead of being written.
class CardLine {
public:
    explicit CardLine(std::string start) : text_(std::move(start)) {}

    // A point number, zero-padded ("%04ld") or right-aligned ("%16ld") in width columns.
    CardLine& Point(long number, int width, bool zeroPadded);
    // "%-*.*f": left-aligned and blank-padded.
    CardLine& Number(double value, int width, int decimals);
    // "%-*s": left-aligned and blank-padded.
    CardLine& Text(const std::string& text, int width);
    CardLine& Blanks(int width);
    // The rest of the line, as it stands.
    CardLine& Rest(const std::string& text);

    bool Fits() const { return overflowWidth_ == 0; }
    // The first value that did not fit, and the width of its field.
    const std::string& Overflow() const { return overflow_; }
    int OverflowWidth() const { return overflowWidth_; }
    const std::string& Text() const { return text_; }

private:
    CardLine& Field(const std::string& value, int width);

    std::string text_;
    std::string overflow_;
    int overflowWidth_ = 0;
};

} // namespace xchange
