// Reading the fields of a fixed-width record line: cutting a field at its column and width,
// and reading it as an integer, a number, a text or an enumeration digit.
//
// Columns count from 0. A field is the run of characters from its start column with at most
// its width, clamped to the line: a field that starts at or beyond the end of the line is
// empty, one that runs past the end is shorter. Reading never fails: short lines give empty
// fields, blank number fields give the REAL null (0xFFF8000000000000), text that is no number reads as its
// leading numeric part or 0.
#pragma once

#include "objserver/nullreal.h"

#include <stdint.h>

namespace RecordLine {

// The null of a number field is the object server's REAL null.
using objsvr::IsNullReal;
using objsvr::NullReal;

// A view of some characters of a line; not NUL-terminated.
struct LineField {
    const char* text;
    uint32_t length;
};

class LineReader {
public:
    // A null line reads as an empty one.
    explicit LineReader(const char* line);

    LineField Field(uint32_t column, uint32_t width) const;
    uint32_t Length() const { return length_; }

private:
    const char* line_;
    uint32_t length_;
};

// Without leading blanks and without trailing blanks, carriage returns and line feeds.
LineField Trimmed(LineField field);
// True for an empty field and for one of blanks only.
bool IsBlankField(LineField field);

// The leading integer: leading blanks skipped, an optional sign, decimal digits; reading stops
// at the first non-digit, and a field without digits gives 0. Values beyond 32 bits are held
// at the nearest limit.
int32_t ReadInteger(LineField field);
// The number of a number field in the line's own unit: the REAL null for an empty or blank
// field, otherwise the decimal number the trimmed text begins with (sign, digits, a decimal
// point, digits, an exponent), 0 when it begins with none or with one beyond the range of a
// double.
double ReadNumber(LineField field);
// A one-based digit as a zero-based enumeration value: the field's integer minus 1, so a
// blank gives -1, the enumeration null.
int32_t ReadEnumDigit(LineField field);

// Whether a field reads cleanly as its kind, so that nothing of it is dropped or read as
// something else: a number field is blank or holds one decimal number (sign, digits, a
// decimal point, digits, an exponent) within the range of a double and nothing more; an
// integer field is blank or holds a sign and digits; a digit field is blank or one digit.
bool IsNumberField(LineField field);
bool IsIntegerField(LineField field);
bool IsDigitField(LineField field);

} // namespace RecordLine
