// The null value of REAL and every type based on it, as the object server defines it.
//
// A REAL is null when its eight bytes are the quiet NaN with the sign bit set
// (0xFFF8000000000000, the value TySetNull stores) or the same NaN without the sign
// (0x7FF8000000000000, which stored values may also hold). No other NaN is null: a NaN with a
// payload or a signalling NaN is an ordinary, if meaningless, value. A text form that must
// show some other NaN as blank says so at that field.
#pragma once

#include <stdint.h>
#include <string.h>

constexpr uint64_t kNullRealBits = 0xFFF8000000000000ull;
constexpr uint64_t kNullRealBitsPositive = 0x7FF8000000000000ull;

namespace objsvr {

constexpr bool IsNullRealBits(uint64_t bits) {
    return bits == kNullRealBits || bits == kNullRealBitsPositive;
}

inline bool IsNullReal(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return IsNullRealBits(bits);
}

// The null REAL as TySetNull stores it.
inline double NullReal() {
    double value;
    memcpy(&value, &kNullRealBits, sizeof value);
    return value;
}

} // namespace objsvr
