// The REAL null value of the object server's value types (a quiet NaN with the sign bit set)
// and its test, for the record line code that needs no object server.
#pragma once

#include <math.h>
#include <stdint.h>
#include <string.h>

namespace RecordLine {

inline double NullReal() {
    const uint64_t bits = 0xFFF8000000000000ull;
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Every NaN is a null value.
inline bool IsNullReal(double value) {
    return isnan(value);
}

} // namespace RecordLine
