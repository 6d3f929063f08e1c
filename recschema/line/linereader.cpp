// Cutting and reading the fields of a fixed-width record line.
#include "line/linereader.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace RecordLine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest number text handed to strtod; longer digit runs only arise from damaged lines.
const uint32_t kMaxNumberText = 127;

} // namespace

LineReader::LineReader(const char* line)
    : line_(line ? line : ""), length_(static_cast<uint32_t>(strlen(line_))) {}

LineField LineReader::Field(uint32_t column, uint32_t width) const {
    if (column >= length_) return LineField{line_ + length_, 0};
    uint32_t available = length_ - column;
    return LineField{line_ + column, width < available ? width : available};
}

LineField Trimmed(LineField field) {
    const char* begin = field.text;
    const char* end = field.text + field.length;
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\r' || end[-1] == '\n'))
        --end;
    return LineField{begin, static_cast<uint32_t>(end - begin)};
}

bool IsBlankField(LineField field) {
    for (uint32_t i = 0; i < field.length; ++i)
        if (field.text[i] != ' ') return false;
    return true;
}

int32_t ReadInteger(LineField field) {
    uint32_t i = 0;
    while (i < field.length && field.text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.length && (field.text[i] == '+' || field.text[i] == '-')) negative = field.text[i++] == '-';
    int64_t value = 0;
    for (; i < field.length && IsDigit(field.text[i]); ++i) {
        value = value * 10 + (field.text[i] - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int32_t>(value);
}

double ReadNumber(LineField field) {
    LineField trimmed = Trimmed(field);
    if (trimmed.length == 0) return NullReal();
    const char* text = trimmed.text;
    uint32_t length = trimmed.length;
    uint32_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    uint32_t start = i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    uint32_t digits = 0;
    for (; i < length && IsDigit(text[i]); ++i)
        ++digits;
    if (i < length && text[i] == '.')
        for (++i; i < length && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it ("12e" reads as 12).
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        uint32_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < length && IsDigit(text[j])) {
            for (i = j; i < length && IsDigit(text[i]); ++i) {
            }
        }
    }
    // The field is a view into the line: copy the number so strtod stops at the field's end,
    // and only ever sees plain decimal text (no "inf", "nan" or hexadecimal forms).
    char number[kMaxNumberText + 1];
    uint32_t n = i - start < kMaxNumberText ? i - start : kMaxNumberText;
    memcpy(number, text + start, n);
    number[n] = '\0';
    // A number beyond the range of a double ("1e309") is no number a record can hold: it
    // reads as text that is no number does, so it is never kept as an infinity.
    double value = strtod(number, nullptr);
    return isfinite(value) ? value : 0.0;
}

int32_t ReadEnumDigit(LineField field) {
    return ReadInteger(field) - 1;
}

namespace {

// The end of the digits that start at i.
uint32_t SkipDigits(const char* text, uint32_t length, uint32_t i) {
    while (i < length && IsDigit(text[i]))
        ++i;
    return i;
}

uint32_t SkipSign(const char* text, uint32_t length, uint32_t i) {
    return i < length && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

} // namespace

bool IsNumberField(LineField field) {
    LineField trimmed = Trimmed(field);
    const char* text = trimmed.text;
    uint32_t length = trimmed.length;
    if (length == 0) return true;
    uint32_t i = SkipSign(text, length, 0);
    uint32_t integerEnd = SkipDigits(text, length, i);
    uint32_t digits = integerEnd - i;
    i = integerEnd;
    if (i < length && text[i] == '.') {
        uint32_t fractionEnd = SkipDigits(text, length, i + 1);
        digits += fractionEnd - i - 1;
        i = fractionEnd;
    }
    if (digits == 0) return false;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        uint32_t exponent = SkipSign(text, length, i + 1);
        uint32_t exponentEnd = SkipDigits(text, length, exponent);
        if (exponentEnd == exponent) return false;
        i = exponentEnd;
    }
    if (i != length || length > kMaxNumberText) return false;
    char number[kMaxNumberText + 1];
    memcpy(number, text, length);
    number[length] = '\0';
    return isfinite(strtod(number, nullptr));
}

bool IsIntegerField(LineField field) {
    LineField trimmed = Trimmed(field);
    if (trimmed.length == 0) return true;
    uint32_t i = SkipSign(trimmed.text, trimmed.length, 0);
    uint32_t end = SkipDigits(trimmed.text, trimmed.length, i);
    return end > i && end == trimmed.length;
}

bool IsDigitField(LineField field) {
    return field.length == 0 || field.text[0] == ' ' || IsDigit(field.text[0]);
}

} // namespace RecordLine
