// The angle text codec: reading every form of angle text, the unit layouts with their
// rounding, bearings, and format-then-parse round trips in every unit that can be written.
#include "anglecodec.h"
#include "formattertests.h"
#include "texttools.h"

#include <gtest/gtest.h>

#include <math.h>

using fmttest::AngleDifference;
using fmttest::Dms;
using fmttest::kPi;
using fmttest::kRad;
using objsvr::fmt::AngleText;
using objsvr::fmt::AngleUnitKind;
using objsvr::fmt::SexagesimalRecord;
using objsvr::fmt::ukDecimalDegrees;
using objsvr::fmt::ukDegMinSec;
using objsvr::fmt::ukDegreesMinutes;
using objsvr::fmt::ukGon;
using objsvr::fmt::ukMils;
using objsvr::fmt::ukRadians;
using objsvr::fmt::ukSemicircles;

namespace {

// The degree sign as a single byte, its code in Latin-1 and Windows-1252. Literals that follow it
// with a digit are split in two, because a hex escape takes in every hex digit after it: "\xB030"
// would be one oversized escape.
const char kDegree = '\xB0';

// The codec returned holds no value until something is parsed or set. Tests take a new one where
// an earlier result must not leak into the next check.
AngleText Codec() {
    AngleText codec;
    codec.Init('.', kDegree);
    return codec;
}

// The parts are not range checked and carry no sign of their own, so negative angles are written
// as -Dms(...). Fractional minutes work: Dms(12, 30.5, 0) is 12.508333.
double Dms(double d, double m, double s) {
    return d + m / 60 + s / 3600;
}

// The difference of two angles brought into [-pi, pi).
double AngleDifference(double a, double b) {
    // fmod keeps the sign of a - b and stays within one turn of zero, so a single correction in
    // either direction is enough. Angles of 350 and -10 degrees differ by a whole turn and give 0;
    // 350 and 10 give 340, which becomes -20.
    double d = fmod(a - b, 2 * kPi);
    if (d >= kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return d;
}

// Rows with ok false put 0 in degrees as a filler; the test does not look at it.
struct ParseCase {
    const char* text;
    AngleUnitKind unitKind;
    bool ok;
    double degrees; // expected value, when ok
};

class ParseAngleTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAngleTest, ReadsTheAngle) {
    const ParseCase& c = GetParam();
    AngleText codec = Codec();
    // A limit of 0 means no range check, so "370" is accepted and brought back to 10 degrees.
    bool ok = codec.ParseAngle(c.text, c.unitKind, '+', '-', 0);
    // The text is added to the message because gtest prints a plain struct parameter as raw bytes,
    // which would not show which row failed.
    ASSERT_EQ(c.ok, ok) << c.text;
    if (ok) {
        // The comparison does not fold whole turns, so the table also fixes the turn of the
        // result: -100 gon must give 270, while -12.5 degrees must stay negative. The tolerance of
        // 1e-13 radian is about 2e-8 arc second.
        EXPECT_NEAR(c.degrees * kRad, codec.Radians(), 1e-13) << c.text;
    } else {
        // A refused text must leave the codec without a value, so that a caller cannot go on with
        // half an angle.
        EXPECT_EQ(objsvr::fmt::akNoValue, codec.Kind()) << c.text;
    }
}

// For ukDegMinSec a lone decimal point means packed D.MMSS: "12.30" is 12 degrees 30 minutes, or
// 12.5. One or three decimals cannot be split into minutes and seconds and are refused, but a
// degree mark makes "12.5" decimal again. For ukDegreesMinutes the last two whole digits are
// minutes, so "12330" is 123.5 and "12365" fails on 65 minutes. A turn is 400 gon, 6400 mils or 2
// semicircles: 450 gon is 405 degrees, read as 45.
const ParseCase kParseCases[] = {
    // Degrees, minutes and seconds (unit kind 2): separators, marks and the packed form.
    {"12 30 45", ukDegMinSec, true, Dms(12, 30, 45)},
    {"12:30:45", ukDegMinSec, true, Dms(12, 30, 45)},
    {"12\xB0"
     "30'45\"",
     ukDegMinSec, true, Dms(12, 30, 45)},
    {"12\xB0 30' 45\"", ukDegMinSec, true, Dms(12, 30, 45)},
    {"12.30.45", ukDegMinSec, true, Dms(12, 30, 45)},
    {"123.453012", ukDegMinSec, true, Dms(123, 45, 30.12)},
    {"12.30", ukDegMinSec, true, 12.5},
    {"12.", ukDegMinSec, true, 12},
    {"12.5", ukDegMinSec, false, 0},
    {"12.3", ukDegMinSec, false, 0},
    {"12.304", ukDegMinSec, false, 0},
    {"12.3060", ukDegMinSec, false, 0}, // 60 seconds
    {"12.6000", ukDegMinSec, false, 0}, // 60 minutes
    {"12", ukDegMinSec, true, 12},
    {"-12 30 45", ukDegMinSec, true, -Dms(12, 30, 45)},
    {"+12 30 45", ukDegMinSec, true, Dms(12, 30, 45)},
    {"12 30 45.25", ukDegMinSec, true, Dms(12, 30, 45.25)},
    {"12\xB0"
     "30'45.25\"",
     ukDegMinSec, true, Dms(12, 30, 45.25)},
    // Degrees and minutes with nothing after them read like the minute-marked form.
    {"12\xB0"
     "30",
     ukDegMinSec, true, 12.5},
    {"12 30", ukDegMinSec, true, 12.5},
    {"12\xB0"
     "30'",
     ukDegMinSec, true, 12.5},
    {"12 30.5", ukDegMinSec, true, Dms(12, 30.5, 0)},
    {"12\xB0"
     "30.5'",
     ukDegMinSec, true, Dms(12, 30.5, 0)},
    {"12\xB0", ukDegMinSec, true, 12},
    {"12.5\xB0", ukDegMinSec, true, 12.5},
    {"12\xB0.5", ukDegMinSec, true, 12.0 + 0.5 / 60},
    {"12\xB0"
     "30\"",
     ukDegMinSec, true, Dms(12, 0, 30)}, // a number with a seconds mark is seconds
    {"12\xB0"
     "30'.5\"",
     ukDegMinSec, true, Dms(12, 30, 0.5)},
    {"45\"", ukDegMinSec, true, Dms(0, 0, 45)},
    {"30'15\"", ukDegMinSec, true, Dms(0, 30, 15)},
    {"30'", ukDegMinSec, true, 0.5},
    {".5", ukDecimalDegrees, true, 0.5},
    {"12 60", ukDegMinSec, false, 0},
    {"12 30 60", ukDegMinSec, false, 0},
    {"12 -5", ukDegMinSec, false, 0},
    {"12\xB0"
     "30'45\" 7",
     ukDegMinSec, false, 0}, // digits after the last mark
    {"12.5\xB0 3", ukDecimalDegrees, false, 0},
    {"", ukDegMinSec, false, 0},
    {"abc", ukDegMinSec, false, 0},
    // Decimal degrees (unit kind 0).
    {"12.5", ukDecimalDegrees, true, 12.5},
    {"370", ukDecimalDegrees, true, 10},
    {"-12.5", ukDecimalDegrees, true, -12.5},
    {"360", ukDecimalDegrees, true, 0},
    {"12 -5", ukDecimalDegrees, false, 0},
    // Degrees and minutes packed as DDDMM.mmm (unit kind 1).
    {"12330", ukDegreesMinutes, true, 123.5},
    {"12365", ukDegreesMinutes, false, 0},
    {"12330.5", ukDegreesMinutes, true, Dms(123, 30.5, 0)},
    {"030", ukDegreesMinutes, true, 0.5},
    // Radians, gon, mils and semicircles.
    {"1.5", ukRadians, true, 1.5 / kRad},
    {"100", ukGon, true, 90},
    {"-100", ukGon, true, 270},
    {"450", ukGon, true, 45},
    {"1600", ukMils, true, 90},
    {"0.5", ukSemicircles, true, 90},
    {"-0.5", ukSemicircles, true, -90},
};

// Default test names end in the row index, as in Texts/ParseAngleTest.ReadsTheAngle/0, so a row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Texts, ParseAngleTest, testing::ValuesIn(kParseCases));

// Counts per degree differ by kind: 3.6e12 for degrees-minutes-seconds (10^-9 second each), 1e12
// for decimal degrees and 6e12 for degrees-minutes (10^-11 minute each). The counts here are whole
// numbers below 2^53, which a double holds exactly, so EXPECT_EQ is right and a tolerance would
// hide a lost count.
TEST(AngleCodec, KeepsExactCountsBesideTheRadians) {
    AngleText codec = Codec();
    ASSERT_TRUE(codec.ParseAngle("12 30 45.123456789", ukDegMinSec, 0, 0, 0));
    EXPECT_EQ(objsvr::fmt::akDegMinSec, codec.Kind());
    EXPECT_EQ(12 * 3.6e12 + 30 * 6e10 + 45123456789.0, codec.Scaled());
    ASSERT_TRUE(codec.ParseAngle("12.5", ukDecimalDegrees, 0, 0, 0));
    EXPECT_EQ(objsvr::fmt::akDecimalDegrees, codec.Kind());
    EXPECT_EQ(12.5e12, codec.Scaled());
    ASSERT_TRUE(codec.ParseAngle("12330.5", ukDegreesMinutes, 0, 0, 0));
    EXPECT_EQ(objsvr::fmt::akDegreesMinutes, codec.Kind());
    EXPECT_EQ(123 * 6e12 + 30.5e11, codec.Scaled());
    // More decimals than the resolution round half up at the last count.
    ASSERT_TRUE(codec.ParseAngle("0 0 0.0000000015", ukDegMinSec, 0, 0, 0));
    // 0.0000000015 second is 1.5 counts.
    EXPECT_EQ(2, codec.Scaled());
    // With 0 given for both sign characters a leading '-' still makes the angle negative, and the
    // sign covers the whole count.
    ASSERT_TRUE(codec.ParseAngle("-1 0 0", ukDegMinSec, 0, 0, 0));
    EXPECT_EQ(-3.6e12, codec.Scaled());
}

// The limit is inclusive and in degrees: 90 passes and 90.5 fails. Without a limit 400 is accepted
// and reduced by a turn to 40, which is why a range check on the result afterwards could not catch
// it.
TEST(AngleCodec, LimitRefusesLargerAnglesInsteadOfWrapping) {
    AngleText codec = Codec();
    EXPECT_TRUE(codec.ParseAngle("90", ukDecimalDegrees, 0, 0, 90));
    EXPECT_FALSE(codec.ParseAngle("90.5", ukDecimalDegrees, 0, 0, 90));
    EXPECT_FALSE(codec.ParseAngle("91", ukDegMinSec, 0, 0, 90));
    EXPECT_TRUE(codec.ParseAngle("400", ukDegMinSec, 0, 0, 0));
    EXPECT_NEAR(40 * kRad, codec.Radians(), 1e-13);
}

// Sign letters match in either case and may be followed by a blank. The second one given makes the
// angle negative.
TEST(AngleCodec, SignCharactersAreTakenAtTheStartOnly) {
    AngleText codec = Codec();
    ASSERT_TRUE(codec.ParseAngle("N 45\xB0", ukDegMinSec, 'N', 'S', 0));
    EXPECT_NEAR(45 * kRad, codec.Radians(), 1e-13);
    ASSERT_TRUE(codec.ParseAngle("s 45\xB0", ukDegMinSec, 'N', 'S', 0));
    EXPECT_NEAR(-45 * kRad, codec.Radians(), 1e-13);
    EXPECT_FALSE(codec.ParseAngle("45 S", ukDegMinSec, 'N', 'S', 0));
    // With letters for signs, '-' between numbers is a separator.
    ASSERT_TRUE(codec.ParseAngle("12-30-45", ukDegMinSec, 'N', 'S', 0));
    EXPECT_NEAR(Dms(12, 30, 45) * kRad, codec.Radians(), 1e-13);
    // Here '-' is itself the negative sign, and a sign after the first number is refused.
    EXPECT_FALSE(codec.ParseAngle("12-30-45", ukDegMinSec, '+', '-', 0));
}

// The degrees are an azimuth counted clockwise from north, not the angle inside the quadrant.
struct BearingCase {
    const char* text;
    bool ok;
    double degrees;
};

class ParseBearingTest : public testing::TestWithParam<BearingCase> {};

TEST_P(ParseBearingTest, ReadsTheQuadrantBearing) {
    const BearingCase& c = GetParam();
    AngleText codec = Codec();
    bool ok = codec.ParseBearing(c.text, ukDegMinSec);
    ASSERT_EQ(c.ok, ok) << c.text;
    if (ok) {
        EXPECT_NEAR(c.degrees * kRad, codec.Radians(), 1e-13) << c.text;
    }
}

// The quadrant decides how the angle a becomes an azimuth: N a E is a, S a E is 180 - a, S a W is
// 180 + a and N a W is 360 - a. So 45 gives 45, 135, 225 and 315. A closing letter may follow the
// number directly or come after a mark and a blank, but "S 45 E", with a blank and no mark, is
// refused.
const BearingCase kBearingCases[] = {
    {"N 45\xB0 30' E", true, 45.5},
    {"S 45\xB0 E", true, 135},
    {"S 45\xB0W", true, 225},
    {"N 45W", true, 315},
    {"n 45w", true, 315},
    {"N 45\xB0 30' 00.0000\" E", true, 45.5},
    {"S 0\xB0 E", true, 180},
    {"N 90\xB0 E", true, 90},
    {"N 95\xB0 E", false, 0}, // more than 90 degrees
    {"N 45", false, 0},       // no east or west letter
    {"45E", false, 0},        // an east or west letter needs a leading N or S
    {"S 45 E", false, 0},     // after the blank only minutes or a decimal may follow
    {"N 45 E W", false, 0},
    {"N 45 E 3", false, 0},
    {"45", true, 45}, // no N or S: a plain angle
    {"-45", true, -45},
};

INSTANTIATE_TEST_SUITE_P(Texts, ParseBearingTest, testing::ValuesIn(kBearingCases));

// 50 gon is 45 degrees, and S with W adds it to 180. Reading the S as a minus sign would give -45
// instead.
TEST(AngleCodec, BearingLettersInGonAreNotSigns) {
    AngleText codec = Codec();
    ASSERT_TRUE(codec.ParseBearing("S 50W", ukGon));
    EXPECT_NEAR(225 * kRad, codec.Radians(), 1e-13);
}

// unitCode holds two things: code >> 1 is the unit, and the low bit the sign form. Even codes
// write the sign character and a blank ("+ 45"), odd codes write a bare '-' for negative angles
// only.
struct FormatCase {
    double degrees;
    int unitCode;
    int digits;
    bool ok;
    const char* text;
};

class FormatAngleTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatAngleTest, WritesTheUnitLayout) {
    const FormatCase& c = GetParam();
    AngleText codec = Codec();
    codec.SetRadians(c.degrees * kRad);
    // The preset text shows that a failed call empties the string: failing rows expect "" and not
    // "unchanged".
    std::string text = "unchanged";
    bool ok = codec.FormatAngle(text, c.unitCode, '+', '-', c.digits);
    ASSERT_EQ(c.ok, ok) << c.degrees << " code " << c.unitCode;
    EXPECT_EQ(c.text, text) << c.degrees << " code " << c.unitCode;
}

// 10.999999 degrees is 10 59 59.9964, which rounds to 60 seconds and must carry up to 11 00 00.
// Digits outside the range are clamped: -1 acts as 0 and 12 as 9 for seconds. Codes 10 and 11
// count the four MMSS places among the digits, so 0 still writes "123.4530" and 6 leaves two
// decimals of seconds. In the gon rows -9 degrees is -10 gon, and 450 degrees is 500 gon, written
// as 100 after a turn is taken off.
const FormatCase kFormatCases[] = {
    // Rounding carries seconds into minutes and degrees.
    {10.999999, 9, 0, true, "11\xB0 00' 00\""},
    {-0.5, 9, 0, true, "-0\xB0 30' 00\""},
    {45.5, 8, 4, true, "+ 45\xB0 30' 00.0000\""},
    {-45.5, 8, 4, true, "- 45\xB0 30' 00.0000\""},
    {Dms(12, 30, 45.123456789), 9, 9, true, "12\xB0 30' 45.123456789\""},
    {Dms(12, 30, 45.6), 9, 0, true, "12\xB0 30' 46\""},
    {Dms(12, 30, 45.25), 9, 1, true, "12\xB0 30' 45.3\""},
    {Dms(12, 30, 45.25), 9, -1, true, "12\xB0 30' 45\""},
    {Dms(12, 30, 45.25), 9, 12, true, "12\xB0 30' 45.250000000\""},
    {70000, 9, 0, false, ""},
    // Packed degrees.minutes-seconds, degrees-minutes and decimal degrees.
    {Dms(123, 45, 30), 11, 4, true, "123.4530"},
    {Dms(123, 45, 30.6), 11, 4, true, "123.4531"},
    {Dms(123, 45, 30.6), 11, 6, true, "123.453060"},
    {Dms(123, 45, 30), 11, 0, true, "123.4530"},
    {123.5, 13, 2, true, "12330.00"},
    {123.5, 13, 0, true, "12330"},
    {0.5, 13, 2, true, "030.00"},
    {-123.5, 12, 2, true, "- 12330.00"},
    {100000, 13, 2, false, ""},
    {123.4567, 15, 3, true, "123.457"},
    {123.4567, 15, 0, true, "123"},
    {-123.4567, 14, 1, true, "- 123.5"},
    {100000, 15, 2, false, ""},
    // Radians, gon, mils and semicircles keep the blanks of their fixed widths.
    {90, 1, 4, true, "               1.5708"},
    {-90, 1, 4, true, "-               1.5708"},
    {90, 3, 4, true, "        100.0000"},
    {-9, 3, 4, true, "-         10.0000"},
    {-9, 5, 3, true, "-         160.000"},
    {450, 3, 2, true, "          100.00"},
    {90, 7, 6, true, "            0.500000"},
    {600000, 1, 2, false, ""},
    {180000, 7, 2, false, ""},
    // The sign-character forms exist for the sexagesimal units only.
    {45, 0, 4, false, ""},
    {45, 2, 4, false, ""},
    {45, 4, 4, false, ""},
    {45, 6, 4, false, ""},
    {45, 16, 4, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Values, FormatAngleTest, testing::ValuesIn(kFormatCases));

TEST(AngleCodec, NoValueFormatsNothing) {
    AngleText codec = Codec();
    std::string text;
    EXPECT_FALSE(codec.FormatAngle(text, 9, '+', '-', 4));
    EXPECT_FALSE(codec.FormatBearing(text, 9, 4));
}

// Nine decimals of a second are exactly one count, so the text must come back digit for digit.
TEST(AngleCodec, HeldCountsAreWrittenWithoutLoss) {
    AngleText codec = Codec();
    ASSERT_TRUE(codec.ParseAngle("12 30 45.123456789", ukDegMinSec, 0, 0, 0));
    std::string text;
    ASSERT_TRUE(codec.FormatAngle(text, 9, '+', '-', 9));
    EXPECT_EQ("12\xB0 30' 45.123456789\"", text);
}

// There is no ok member: each row must format, and the test asserts it.
struct BearingFormatCase {
    double degrees;
    int unitCode;
    int digits;
    const char* text;
};

class FormatBearingTest : public testing::TestWithParam<BearingFormatCase> {};

TEST_P(FormatBearingTest, WritesTheQuadrant) {
    const BearingFormatCase& c = GetParam();
    AngleText codec = Codec();
    codec.SetRadians(c.degrees * kRad);
    std::string text;
    ASSERT_TRUE(codec.FormatBearing(text, c.unitCode, c.digits));
    EXPECT_EQ(c.text, text);
    // And back.
    AngleText back = Codec();
    // The unit kind is picked for the codes the table uses: 14 and up are decimal degrees, the
    // rest degrees-minutes-seconds. A row with code 12 or 13 would need ukDegreesMinutes here.
    ASSERT_TRUE(back.ParseBearing(objsvr::fmt::TrimBlanks(text.c_str()).c_str(),
                                  c.unitCode >= 14 ? ukDecimalDegrees : ukDegMinSec));
    // The difference is folded because -45 reads back as 315 and 405 as 45. The tolerance leaves
    // no room for rounding in the text, so a new row needs an angle that its digits write exactly.
    EXPECT_NEAR(0, AngleDifference(c.degrees * kRad, back.Radians()), 1e-9);
}

// 225 lies 45 past south towards west, and 135 lies 45 short of south on the east side. 405 loses
// a turn first and becomes N 45 E.
const BearingFormatCase kBearingFormatCases[] = {
    {225, 9, 0, "S 45\xB0 00' 00\" W"}, {45.5, 9, 4, "N 45\xB0 30' 00.0000\" E"},
    {135, 8, 0, "S 45\xB0 00' 00\" E"}, {315, 9, 0, "N 45\xB0 00' 00\" W"},
    {-45, 9, 0, "N 45\xB0 00' 00\" W"}, // a negative azimuth counts back from north
    {405, 15, 2, "N 45.00 E"},
};

INSTANTIATE_TEST_SUITE_P(Values, FormatBearingTest, testing::ValuesIn(kBearingFormatCases));

// The codec unit kind that reads the text of a unit code.
AngleUnitKind UnitKindOf(int code) {
    // Codes 8 to 11 share one kind because the same reader takes both the marked and the packed
    // D.MMSS text.
    static const AngleUnitKind kinds[8] = {ukRadians,   ukGon,       ukMils,           ukSemicircles,
                                           ukDegMinSec, ukDegMinSec, ukDegreesMinutes, ukDecimalDegrees};
    // The code must be 0 to 15; 16 would index past the eight entries.
    return kinds[code >> 1];
}

// Half the last written digit of a unit code, in radians.
double HalfStep(int code, int digits) {
    // One unit of the last decimal, still in the written unit; the cases below turn half of it
    // into radians.
    double step = pow(10.0, -digits);
    switch (code >> 1) {
    case 0:
        return step / 2;
    case 1:
        return step / 2 * kPi / 200;
    case 2:
        return step / 2 * kPi / 3200;
    case 3:
        return step / 2 * kPi;
    case 4:
        return step / 2 / 3600 * kRad;
    case 5:
        // The first four decimals are MMSS, so only digits - 4 of them are decimals of a second.
        // With 4 digits the step is one second and with 8 it is 0.0001 second.
        return pow(10.0, 4 - digits) / 2 / 3600 * kRad;
    case 6:
        return step / 2 / 60 * kRad;
    default:
        return step / 2 * kRad;
    }
}

// Rounding may move an angle by at most half a step, and this bound is checked for each unit,
// precision and angle. Codes 0, 2, 4 and 6 are left out because they cannot be written.
TEST(AngleCodec, FormatThenParseGivesTheSameAngle) {
    const double angles[] = {0,      1e-3,      12.3456789, 45.5,  89.99999,  180,
                             270.25, 359.99994, -33.3,      -0.25, 123.456789};
    struct UnitDigits {
        int code;
        int digits[3];
    };
    const UnitDigits units[] = {{1, {0, 5, 10}}, {3, {0, 4, 9}},  {5, {0, 3, 8}},   {7, {0, 6, 12}},
                                {8, {0, 4, 8}},  {9, {0, 4, 8}},  {10, {4, 8, 12}}, {11, {4, 8, 12}},
                                {12, {0, 2, 9}}, {13, {0, 2, 9}}, {14, {0, 4, 10}}, {15, {0, 4, 10}}};
    for (const UnitDigits& unit : units) {
        for (int digits : unit.digits) {
            for (double degrees : angles) {
                AngleText codec = Codec();
                double radians = degrees * kRad;
                codec.SetRadians(radians);
                std::string text;
                ASSERT_TRUE(codec.FormatAngle(text, unit.code, '+', '-', digits)) << unit.code;
                AngleText back = Codec();
                // Codes 1 to 7 pad their numbers to a fixed width, so the leading blanks are
                // removed before reading.
                std::string trimmed = objsvr::fmt::TrimBlanks(text.c_str());
                ASSERT_TRUE(back.ParseAngle(trimmed.c_str(), UnitKindOf(unit.code), '+', '-', 0))
                    << "code " << unit.code << " text " << text;
                // The difference is taken within a turn: 359.99994 written in whole seconds rounds
                // up to a full turn and reads back as 0. The 1e-12 covers the double arithmetic on
                // top of the rounding.
                EXPECT_LE(fabs(AngleDifference(radians, back.Radians())), HalfStep(unit.code, digits) + 1e-12)
                    << "code " << unit.code << " digits " << digits << " text " << text;
            }
        }
    }
}

TEST(AngleCodec, ConvertsBetweenKindsExactly) {
    AngleText codec = Codec();
    ASSERT_TRUE(codec.ParseAngle("12 30", ukDegMinSec, 0, 0, 0));
    EXPECT_EQ(objsvr::fmt::akDegMinSec, codec.Kind());
    // ConvertKind works in place, so a copy is converted and codec keeps its own count for the
    // comparison.
    AngleText minutes = codec;
    ASSERT_TRUE(minutes.ConvertKind(objsvr::fmt::akDegreesMinutes, 6e12));
    EXPECT_EQ(12.5 * 6e12, minutes.Scaled());
    EXPECT_TRUE(minutes.IsConsistent());
    EXPECT_TRUE(codec.Equals(minutes));
    AngleText other = Codec();
    // One nanosecond is 1/60 x 10^-9 minute, or 1.67 counts of 10^-11 minute.
    ASSERT_TRUE(other.ParseAngle("12 30 00.000000001", ukDegMinSec, 0, 0, 0));
    EXPECT_FALSE(other.Equals(minutes)); // one nanosecond is not a whole count of 10^-11 minute
    AngleText radiansOnly = Codec();
    radiansOnly.SetRadians(codec.Radians());
    // A codec set from radians alone has no exact text count to match, yet it must equal one that
    // was parsed to the same angle.
    EXPECT_TRUE(radiansOnly.Equals(codec));
    AngleText none = Codec();
    EXPECT_FALSE(none.ConvertKind(objsvr::fmt::akDegMinSec, 3.6e12));
    EXPECT_FALSE(none.Equals(codec));
}

// The record fields are negative, degrees, minutes, seconds and nanoseconds. The sign is a field
// of its own, so an angle between 0 and -1 degree can keep it.
TEST(AngleCodec, SexagesimalRecords) {
    SexagesimalRecord record = {1, 12, 30, 45, 500000000};
    AngleText codec = Codec();
    ASSERT_TRUE(codec.SetFromRecord(record));
    EXPECT_EQ(objsvr::fmt::akDegMinSec, codec.Kind());
    EXPECT_EQ(-(12 * 3.6e12 + 30 * 6e10 + 45.5e9), codec.Scaled());
    EXPECT_NEAR(-Dms(12, 30, 45.5) * kRad, codec.Radians(), 1e-15);
    EXPECT_TRUE(codec.IsConsistent());
    EXPECT_DOUBLE_EQ(-Dms(12, 30, 45.5), AngleText::RecordToDegrees(record));

    SexagesimalRecord bad = {0, 12, 60, 0, 0};
    // The codec still holds the angle from the record above, so this also shows that a refused
    // record clears the old value.
    EXPECT_FALSE(codec.SetFromRecord(bad));
    EXPECT_EQ(objsvr::fmt::akNoValue, codec.Kind());

    SexagesimalRecord split;
    // 59.9999999996 seconds is 0.4 nanosecond short of a minute. Rounding to whole nanoseconds
    // carries through seconds and minutes into 11 degrees, where cutting each field separately
    // would leave 60 seconds or 10 59 59.
    ASSERT_TRUE(AngleText::DegreesToRecord(-Dms(10, 59, 59.9999999996), &split));
    EXPECT_EQ(1, split.negative);
    EXPECT_EQ(11u, split.degrees);
    EXPECT_EQ(0u, split.minutes);
    EXPECT_EQ(0u, split.seconds);
    EXPECT_EQ(0u, split.nanoseconds);
    // Whole degrees go up to 65535, with a fraction allowed on top; 65536 and a value that is not
    // a number are refused.
    EXPECT_TRUE(AngleText::DegreesToRecord(65535.5, &split));
    EXPECT_FALSE(AngleText::DegreesToRecord(65536, &split));
    EXPECT_FALSE(AngleText::DegreesToRecord(NAN, &split));
}

} // namespace
