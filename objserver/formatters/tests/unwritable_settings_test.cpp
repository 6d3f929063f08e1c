// What the formatters do with numbers they cannot write whole and with settings that hold a
// character of 0: a refused number leaves the caller's text as it was, and a 0 decimal,
// separator or sign character stands for the default instead of ending or hiding the text.
#include "formattertests.h"

#include "objserver/classids.h"

#include <string.h>

namespace {

using fmttest::Create;
using fmttest::FormatReal;
using fmttest::FormatValue;
using fmttest::Owned;
using fmttest::SetProperty;

// The refusal cannot be blamed on the room in out: 1e80 has 81 digits and the buffer holds 256
// characters. The limit belongs to the unit formatters, since the plain real formatter writes the
// same number at the end.
TEST(UnwritableNumbers, AUnitFormatterRefusesANumberItCannotWriteWhole) {
    const struct {
        const char* what;
        uint32_t classId;
        uint32_t typeId;
    } cases[] = {
        {"distance", ClassId::VFPDistance, vtDist},       {"area", ClassId::VFPArea, vtArea},
        {"volume", ClassId::VFPVolume, vtVolume},         {"pressure", ClassId::VFPPressure, vtPress},
        {"temperature", ClassId::VFPTemperature, vtTemp}, {"chainage", ClassId::VFPChainage, vtDist},
    };
    for (const auto& c : cases) {
        Owned<VFmtParse> formatter = Create<VFmtParse>(c.classId);
        ASSERT_TRUE(formatter) << c.what;
        double huge = 1e80;
        char out[256] = "untouched";
        EXPECT_FALSE(formatter->Format(c.typeId, &huge, out, sizeof out)) << c.what;
        EXPECT_STREQ("untouched", out) << c.what;
        // A long number that fits is still written whole.
        double large = 1e60;
        ASSERT_TRUE(formatter->Format(c.typeId, &large, out, sizeof out)) << c.what;
        // 1e60 has 61 digits before any decimals, so a shorter text would mean that digits were
        // lost.
        EXPECT_GE(strlen(out), 61u) << c.what;
    }
    // The plain real formatter writes such a number whole.
    Owned<VFmtParse> real = Create<VFmtParse>(ClassId::VFPReal);
    EXPECT_EQ(84u, FormatReal(real.get(), vtReal, 1e80).size()); // 81 digits, "." and 2 decimals
}

TEST(ZeroCharacters, AZeroDecimalOrSeparatorCharacterStandsForTheDefault) {
    Owned<VFmtParse> real = Create<VFmtParse>(ClassId::VFPReal);
    SetProperty(real.get(), ClassId::VFPReal, FmtProp::RealDecimalChar, char(0));
    EXPECT_EQ("1234.57", FormatReal(real.get(), vtReal, 1234.5678));
    // Parse has to fall back to the same default as Format, or the formatter could not read its
    // own text.
    double back = 0;
    ASSERT_TRUE(real->Parse(vtReal, "1234.57", &back));
    EXPECT_EQ(1234.57, back);
    // Grouping is switched on together with a separator of 0, so the comma in the result can come
    // only from the default.
    SetProperty(real.get(), ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(TRUE));
    SetProperty(real.get(), ClassId::VFPReal, FmtProp::RealSeparatorChar, char(0));
    EXPECT_EQ("1,234.57", FormatReal(real.get(), vtReal, 1234.5678));

    Owned<VFmtParse> distance = Create<VFmtParse>(ClassId::VFPDistance);
    // The decimal character is a property of VFPReal, so it is set under that class id even on a
    // distance, which inherits it.
    SetProperty(distance.get(), ClassId::VFPReal, FmtProp::RealDecimalChar, char(0));
    EXPECT_EQ("12.5000", FormatReal(distance.get(), vtDist, 12.5));

    Owned<VFmtParse> integer = Create<VFmtParse>(ClassId::VFPInteger);
    SetProperty(integer.get(), ClassId::VFPInteger, FmtProp::IntegerHasSeparators, BOOL(TRUE));
    SetProperty(integer.get(), ClassId::VFPInteger, FmtProp::IntegerSeparatorChar, char(0));
    EXPECT_EQ("1,234,567", FormatValue(integer.get(), vtSInt32, int32_t(1234567)));
}

// The suffix follows the fraction in the 12-hour form, so a 0 written as the decimal character
// would end a C string there and hide both. WriteTime copies that character as given and leaves
// out a separator of 0, so it does not supply the defaults itself.
TEST(ZeroCharacters, ATwelveHourTimeKeepsItsFractionAndSuffix) {
    Owned<VFmtParse> time = Create<VFmtParse>(ClassId::VFPTime);
    SetProperty(time.get(), ClassId::VFPTime, FmtProp::TimeUnit, uint32_t(tu12Hr));
    SetProperty(time.get(), ClassId::VFPTime, FmtProp::TimePrecision, uint8_t(2));
    SetProperty(time.get(), ClassId::VFPTime, FmtProp::TimeDecimalChar, char(0));
    SetProperty(time.get(), ClassId::VFPTime, FmtProp::TimeSeparator, char(0));
    // 13:05 is 785 minutes, with 7 seconds that makes 47107 seconds, and the half second brings
    // the count to 471075000 ticks.
    const uint32_t ticks = ((13 * 60 + 5) * 60 + 7) * 10000 + 5000; // 13:05:07.5
    std::string text = FormatValue(time.get(), vtTime, ticks);
    EXPECT_EQ("1:05:07.50pm", text);
    uint32_t back = 0;
    ASSERT_TRUE(time->Parse(vtTime, text.c_str(), &back));
    // Two decimals hold the half second exactly, so the round trip must return the same tick
    // count.
    EXPECT_EQ(ticks, back);
}

TEST(ZeroCharacters, AnEmptyNegativeSignInAProfileStillShowsTheSign) {
    fmttest::ProfileFile profile("signs.ini");
    // The section must be the one given to ReadSettings below, or the formatter would not see the
    // empty entry.
    WritePrivateProfileStringA("UnitSettings::Latitude", "NegativeChar", "", profile.Path());
    Owned<VFmtParse> latitude = Create<VFmtParse>(ClassId::VFPAngle);
    latitude->ReadSettings(profile.Path(), "UnitSettings::Latitude");
    const double radians = -45.5 * fmttest::kRad;
    std::string text = FormatReal(latitude.get(), vtLat, radians);
    EXPECT_EQ("- 45\xB0 30' 00.0000\"", text);
    double back = 0;
    ASSERT_TRUE(latitude->Parse(vtLat, text.c_str(), &back));
    // One unit of the last printed decimal is about 4.8e-10 radians, so 1e-12 leaves room for
    // floating-point error but not for a slip in the text.
    EXPECT_NEAR(radians, back, 1e-12);
    // A blank sign character is no sign either.
    SetProperty(latitude.get(), ClassId::VFPAngle, FmtProp::AngleNegativeChar, ' ');
    EXPECT_EQ("- 45\xB0 30' 00.0000\"", FormatReal(latitude.get(), vtLat, radians));
}

} // namespace
