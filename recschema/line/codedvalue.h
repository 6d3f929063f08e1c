// Coded fields of the record line: a grade, slope or super-elevation value kept together
// with a 32-bit code that says how the value was given.
//
//   code 0  the value 0            code 3, 4  the number given
//   code 1  the value +100         code 5     no value (the REAL null)
//   code 2  the value -100
//
// A field holds either a plain number or a code digit, one blank and a number ("2 0", "3
// 2.5", "1" followed by blanks). Both layouts are read the same way. The short layout writes
// the number alone; the long layout writes the code digit, a blank and the number in the
// field's width less two, so the field keeps exactly its width and a code 0, 1 or 2 (whose
// value the digit alone gives back) survives a write and a read.
#pragma once

#include "line/linereader.h"
#include "line/linewriter.h"

#include <stdint.h>

namespace RecordLine {

enum CodedValueCode : uint32_t {
    cvZero = 0,
    cvPlus100 = 1,
    cvMinus100 = 2,
    cvNumber = 3,
    cvNumber4 = 4,
    cvNoValue = 5,
};

struct CodedValue {
    double value;
    uint32_t code;
};

// The code a plain value is given: 5 for null and for any value that is no finite number
// (the line writes it as blanks), 0, 1 and 2 for 0, +100 and -100, else 3.
uint32_t CodeForValue(double value);

// Reads a field as cut from the line (its trailing blanks matter: "1" and a blank is code 1,
// a lone "1" the plain number 1). Leading blanks and a trailing line end are passed over.
CodedValue ParseCodedValue(LineField field);

// Writes exactly width characters: blanks for a null value or one that is no finite number
// (WritesAsNull); in the short layout the number;
// in the long layout, for codes 0 to 4, the code digit, a blank and the number cut to
// width - 2, and blanks for code 5 and codes outside 0 to 5.
void WriteCodedValue(LineWriter& writer, uint32_t width, double value, uint32_t code, bool longLayout);

} // namespace RecordLine
