// Grade, slope and super-elevation members: a REAL value with a hidden code beside it (0 the
// value 0, 1 +100, 2 -100, 3 and 4 the number given, 5 no value), read and written by the
// line's coded fields (line/codedvalue.h).
//
// The code travels with the value through the line, Persist and Copy. A value changed through
// the object server takes the code of its new value (null 5, 0 gives 0, +100 gives 1, -100
// gives 2, any other 3), so an edited grade reaches the line; a value left as it was keeps its
// code, so an untouched record writes and stores exactly what it read. Since the object server
// writes the value straight into the record, the record remembers the value its code belongs
// to, and writes and stores the code that the value now has (CurrentCode).
#pragma once

#include "line/codedvalue.h"

#include <stdint.h>
#include <string.h>

namespace RecordClass {

// The value the code was read with (kept in memory only, never stored).
inline void KeepCodedValue(double value, double& codedFor) {
    codedFor = value;
}

// The code kept while the value is the one the code belongs to (compared bit for bit, so a
// null stays a null); otherwise the code of the value.
inline uint32_t CurrentCode(double value, uint32_t code, double codedFor) {
    return memcmp(&value, &codedFor, sizeof value) == 0 ? code : RecordLine::CodeForValue(value);
}

// Makes the kept code the current one.
inline void SettleCode(double value, uint32_t& code, double& codedFor) {
    code = CurrentCode(value, code, codedFor);
    codedFor = value;
}

// Reads a coded field into a value and its code. The field is trimmed first, trailing blanks
// included, so a code digit stands only before a blank and more text ("1 0" is +100 with code
// 1), while a lone digit with blanks after it in its columns is the plain number (code 3).
inline void ReadCoded(RecordLine::LineField field, double& value, uint32_t& code, double& codedFor) {
    RecordLine::CodedValue coded = RecordLine::ParseCodedValue(RecordLine::Trimmed(field));
    value = coded.value;
    code = coded.code;
    codedFor = coded.value;
}

} // namespace RecordClass
