// Values of transformation text files: how a property value is written on a line and read back.
//
// Real values (every unit kind of REAL: distances, angles, scale factors, flattenings) are kept
// exactly: written in their internal units (metres, radians, plain factors) with '.' as the
// decimal character, no grouping and the fewest significant digits that read back as the same
// double. Reading takes a plain decimal number with '.' or with the regional decimal character
// of the machine, so files written with either read alike; an empty text or "<Null>" (any case)
// is the null value, as written for a null value. Integers are plain decimal numbers.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace xfm {

// The text written for a null value, and accepted for one when reading.
extern const char kNullText[];

// Writes value into out (size bytes, at least 32): kNullText for the REAL null, "inf" or "-inf"
// for infinities, otherwise the shortest round-trip decimal form.
void FormatReal(double value, char* out, size_t size);

// Reads text (blanks around it ignored) as a real value; false, with *value untouched, unless
// the whole text is one number (optional sign, digits with at most one decimal character that is
// '.' or decimalChar, optional exponent; "inf" with an optional sign), empty, or kNullText.
bool ParseReal(const char* text, char decimalChar, double* value);

// Reads text (blanks around it ignored) as a whole unsigned decimal number not above max.
bool ParseUnsigned(const char* text, uint32_t max, uint32_t* value);

// The leading decimal digits of text with an optional sign ("12abc" gives 12, "-3" gives −3);
// text without digits gives 0.
int32_t LeadingNumber(const char* text);

// The first character of the machine's regional decimal separator ('.' when it cannot be read).
char RegionalDecimalChar();

} // namespace xfm
