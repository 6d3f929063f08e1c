// Values of transformation text files: written exactly, read with either decimal character.
#include "valuetext.h"
#include "baselib/angles.h"

#include "geoxform/kernel/xfpayload.h"

#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <string>

namespace {

// Comparing bits is stricter than ==, which takes -0.0 and 0.0 as equal and finds a NaN unequal
// even to itself.
uint64_t Bits(double v) {
    uint64_t b;
    memcpy(&b, &v, 8);
    return b;
}

std::string Format(double v) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters and
    // the closing zero, so 40 bytes are enough.
    char text[40];
    xfm::FormatReal(v, text, sizeof(text));
    return text;
}

struct Written {
    double value;
    const char* text;
};

TEST(RealText, WritesTheShortestDecimalThatReadsBack) {
    // The sum 0.1 + 0.2 needs all 17 digits, since "0.3" would read back as a different double.
    // Negative zero keeps its sign, and small values change to exponent form.
    const Written cases[] = {
        {0.9996, "0.9996"},
        {-23.098331, "-23.098331"},
        {0.9999998373, "0.9999998373"},
        {-0.000027858, "-2.7858e-05"},
        {6378137.0, "6378137"},
        {298.257223563, "298.257223563"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0, "0"},
        {-0.0, "-0"},
    };
    for (const Written& c : cases)
        EXPECT_EQ(Format(c.value), c.text);
    EXPECT_EQ(Format(objsvr::NullReal()), "<Null>");
    EXPECT_EQ(Format(1.0 / 0.0), "inf");
    EXPECT_EQ(Format(-1.0 / 0.0), "-inf");
}

TEST(RealText, EveryDoubleReadsBackBitForBit) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double v;
        memcpy(&v, &bits, 8);
        // For an infinity v - v is NaN, which is unequal to 0.0, so the second test skips it; the
        // first catches NaNs.
        if (v != v || v - v != 0.0) continue; // NaNs and infinities have their own texts
        const std::string text = Format(v);
        double back = 0.0;
        ASSERT_TRUE(xfm::ParseReal(text.c_str(), '.', &back)) << text;
        ASSERT_EQ(Bits(back), Bits(v)) << text;
    }
    // Angles in radians as a projection holds them.
    for (double degrees = -180.0; degrees <= 180.0; degrees += 0.37) {
        const double radians = degrees * baselib::kRadiansPerDegree;
        double back = 0.0;
        // The text is written with '.' but read with ',' as the decimal character, because a point
        // must be accepted under either setting.
        ASSERT_TRUE(xfm::ParseReal(Format(radians).c_str(), ',', &back));
        ASSERT_EQ(Bits(back), Bits(radians));
    }
}

// For a refused text the value field is not used; the test then expects the output to be
// unchanged.
struct Read {
    const char* text;
    char decimalChar;
    bool accepted;
    double value;
};

TEST(RealText, ReadsPlainNumbersWithEitherDecimalCharacter) {
    // With ',' set, both characters are taken, but only one per number, so "1,234.5" is refused
    // and not read as thousands. With '.' set, a comma is refused. Blanks may surround a number
    // but not divide it.
    const Read cases[] = {
        {"400000.25", '.', true, 400000.25},
        {"400000,25", ',', true, 400000.25},
        {"400000.25", ',', true, 400000.25},
        {"  -0,5  ", ',', true, -0.5},
        {"+12", '.', true, 12.0},
        {".5", '.', true, 0.5},
        {"7.", '.', true, 7.0},
        {"1.5e-3", '.', true, 0.0015},
        {"2E+2", ',', true, 200.0},
        {"-inf", '.', true, -1.0 / 0.0},
        {"400000,25", '.', false, 0},
        {"1,234.5", ',', false, 0},
        {"1 234", '.', false, 0},
        {"12abc", '.', false, 0},
        {"e5", '.', false, 0},
        {"1e", '.', false, 0},
        {"-", '.', false, 0},
        {".", '.', false, 0},
        {"nan", '.', false, 0},
        {"49\xB0 00' 00.0000\"", '.', false, 0},
    };
    for (const Read& c : cases) {
        // The starting 99.0 is no case's value, so it shows that a refusal leaves the output
        // alone.
        double value = 99.0;
        EXPECT_EQ(xfm::ParseReal(c.text, c.decimalChar, &value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : 99.0) << c.text;
    }
}

TEST(RealText, EmptyTextAndTheNullTextReadAsNull) {
    for (const char* text : {"", "   ", "<Null>", "<null>", " <NULL> "}) {
        double value = 1.0;
        EXPECT_TRUE(xfm::ParseReal(text, '.', &value)) << text;
        // Null is one exact NaN pattern, so it has to be compared by bits.
        EXPECT_EQ(Bits(value), 0xFFF8000000000000ull) << text;
    }
}

TEST(IntegerText, UnsignedNumbersWithinTheirRange) {
    uint32_t v = 7;
    EXPECT_TRUE(xfm::ParseUnsigned("33", 255, &v));
    EXPECT_EQ(v, 33u);
    // The limit itself is allowed, as are a plus sign and surrounding blanks.
    EXPECT_TRUE(xfm::ParseUnsigned(" +4294967295 ", 0xFFFFFFFFu, &v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    // The 7 must survive all the refusals below. Unlike a real, an empty text is refused here.
    v = 7;
    for (const char* bad : {"256", "-1", "", "1.0", "3 4", "99999999999"})
        EXPECT_FALSE(xfm::ParseUnsigned(bad, 255, &v)) << bad;
    EXPECT_EQ(v, 7u);
    // This reader has no way to refuse: it takes the digits at the start and gives 0 when there
    // are none.
    EXPECT_EQ(xfm::LeadingNumber("12abc"), 12);
    EXPECT_EQ(xfm::LeadingNumber("-3"), -3);
    EXPECT_EQ(xfm::LeadingNumber("abc"), 0);
    EXPECT_EQ(xfm::LeadingNumber(""), 0);
}

} // namespace
