// The REAL null: the two quiet-NaN patterns and nothing else, the same test that TyIsNull
// makes on stored bytes.
#include "objserver/nullreal.h"
#include "objserver/valuetypes.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

// Runs bit patterns through the tests for null on raw bits, on a double and on stored bytes, which
// must agree. The helper copies the bytes, because converting the integer would give its numeric
// value instead of the pattern.
double FromBits(uint64_t bits) {
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

struct NullCase {
    const char* what;
    uint64_t bits;
    bool null;
};

const NullCase kNullCases[] = {
    {"negative quiet NaN", 0xFFF8000000000000ull, true},
    {"positive quiet NaN", 0x7FF8000000000000ull, true},
    {"quiet NaN with a payload", 0x7FF8000000000001ull, false},
    {"negative quiet NaN with a payload", 0xFFF8000000001234ull, false},
    {"signalling NaN", 0x7FF0000000000001ull, false},
    {"plus infinity", 0x7FF0000000000000ull, false},
    {"minus infinity", 0xFFF0000000000000ull, false},
    {"zero", 0x0000000000000000ull, false},
    {"minus zero", 0x8000000000000000ull, false},
    {"one", 0x3FF0000000000000ull, false},
};

class RealNull : public testing::TestWithParam<NullCase> {};

TEST_P(RealNull, OnlyTheTwoPatternsAreNull) {
    const NullCase& c = GetParam();
    double value = FromBits(c.bits);
    EXPECT_EQ(objsvr::IsNullRealBits(c.bits), c.null) << c.what;
    EXPECT_EQ(objsvr::IsNullReal(value), c.null) << c.what;
    EXPECT_EQ(TyIsNull(vtReal, &value), c.null) << c.what;
    // A distance is stored as a double too, so the same patterns decide.
    EXPECT_EQ(TyIsNull(vtDist, &value), c.null) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Patterns, RealNull, testing::ValuesIn(kNullCases));

// This test runs in the suite RealNull, the parameterised ones in Patterns/RealNull, so their
// different fixtures do not clash.
TEST(RealNull, TheNullValueIsWhatTySetNullStores) {
    double stored = 1.0;
    TySetNull(vtReal, &stored);
    double null = objsvr::NullReal();
    // Compared as bytes because a NaN is not equal even to itself.
    EXPECT_EQ(memcmp(&stored, &null, sizeof null), 0);
    uint64_t bits;
    memcpy(&bits, &null, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000000ull);
    EXPECT_TRUE(isnan(null));
}

} // namespace
