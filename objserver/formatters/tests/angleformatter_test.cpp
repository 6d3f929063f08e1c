// The angle and azimuth formatters: units, precision as an increment, latitude and
// longitude ranges, bearings and the south style, settings, streams and copies.
#include "formattertests.h"

#include <gtest/gtest.h>

#include <math.h>

using fmttest::AngleDifference;
using fmttest::Create;
using fmttest::Dms;
using fmttest::FormatReal;
using fmttest::kPi;
using fmttest::kRad;
using fmttest::Owned;

namespace {

// gtest builds a new fixture object for each test, so every test starts from a formatter in its
// default settings and no unit or precision carries over.
class AngleFormatterTest : public testing::Test {
protected:
    Owned<VFPAngle> angle_ = Create<VFPAngle>(ClassId::VFPAngle);

    // The unit must be set before the digits: the allowed digits depend on the unit in force, and
    // a later change of unit would work the digits out anew. A failing ASSERT leaves only this
    // helper, and the calling test goes on.
    void SetUnit(uint32_t unit, uint8_t digits) {
        ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
        ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
    }
    uint8_t Digits() {
        // The preset 0xEE makes a getter that reports success without writing anything show up as
        // 238 digits.
        uint8_t digits = 0xEE;
        EXPECT_TRUE(SvrGetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
        return digits;
    }
};

TEST_F(AngleFormatterTest, DefaultsWriteSignedDegreesMinutesAndSeconds) {
    ASSERT_TRUE(angle_);
    EXPECT_EQ("+ 45\xB0 30' 00.0000\"", FormatReal(angle_.get(), vtAngle, 45.5 * kRad));
    EXPECT_EQ("- 45\xB0 30' 00.0000\"", FormatReal(angle_.get(), vtAngle, -45.5 * kRad));
    EXPECT_EQ("+ 45\xB0 30' 00.0000\"", FormatReal(angle_.get(), vtHAng, 45.5 * kRad)); // a kind of ANGLE
    EXPECT_EQ(4, Digits());
}

// There is no ok member. FormatReal gives "<failed>" when the formatter refuses, so the text
// column covers both outcomes.
struct UnitFormatCase {
    uint32_t unit;
    uint8_t digits;
    double degrees;
    const char* text;
};

// The plain fixture supplies angle_ and SetUnit, and WithParamInterface adds GetParam.
// TestWithParam could not be used here, as it would bring in testing::Test a second time.
class AngleUnitFormatTest : public AngleFormatterTest, public testing::WithParamInterface<UnitFormatCase> {};

TEST_P(AngleUnitFormatTest, WritesTheUnit) {
    const UnitFormatCase& c = GetParam();
    SetUnit(c.unit, c.digits);
    EXPECT_EQ(c.text, FormatReal(angle_.get(), vtAngle, c.degrees * kRad));
}

// 10.999999 degrees is 59.9964 seconds past 10 59 and carries up to 11 at no decimals. 90 degrees
// is a quarter of 6400 mils, and -9 degrees is -10 gon. The blanks in the gon and mil texts belong
// to the expected output and must be kept when a row is edited.
const UnitFormatCase kUnitFormatCases[] = {
    {auSDMS, 0, 10.999999, "11\xB0 00' 00\""},
    {auSDMS, 0, -0.5, "-0\xB0 30' 00\""},
    {auSDM, 2, 123.5, "12330.00"},
    {auSDDMS, 4, Dms(123, 45, 30), "123.4530"},
    {auSDD, 3, 123.4567, "123.457"},
    {auSDD, 0, 123.4567, "123"},
    {auSGON, 4, -9, "-         10.0000"},
    {auSMIL, 3, 90, "        1600.000"},
    // The sign-character forms exist for the sexagesimal units only.
    {auNRAD, 4, 45, "<failed>"},
    {auNGON, 4, 45, "<failed>"},
    {auNMIL, 4, 45, "<failed>"},
    {auNSEMI, 4, 45, "<failed>"},
    {auSDMS, 0, 70000, "<failed>"},
};

INSTANTIATE_TEST_SUITE_P(Units, AngleUnitFormatTest, testing::ValuesIn(kUnitFormatCases));

struct UnitParseCase {
    uint32_t unit;
    const char* text;
    bool ok;
    double degrees;
};

class AngleUnitParseTest : public AngleFormatterTest, public testing::WithParamInterface<UnitParseCase> {};

TEST_P(AngleUnitParseTest, ReadsTheUnitsNumbers) {
    const UnitParseCase& c = GetParam();
    // Four digits is a precision that each unit in the table accepts; it is also the lowest one
    // the packed D.MMSS units take.
    SetUnit(c.unit, 4);
    // -999 is no possible result, so the check below also proves that a refused text leaves the
    // caller's value as it was.
    double value = -999;
    ASSERT_EQ(c.ok, angle_->Parse(vtAngle, c.text, &value)) << c.text;
    EXPECT_NEAR(c.ok ? c.degrees * kRad : -999, value, 1e-13) << c.text;
}

// The unit decides what a text means: "12.5" is a fraction of a degree for auSDD, but for auSDMS
// it is a packed form with one digit of minutes and is refused. Blanks around the text and between
// the sign and the number are accepted.
const UnitParseCase kUnitParseCases[] = {
    // Degrees-minutes-seconds units read packed and separated forms.
    {auSDMS, "12 30 45", true, Dms(12, 30, 45)},
    {auSDMS, "12:30:45", true, Dms(12, 30, 45)},
    {auSDMS, "12.30.45", true, Dms(12, 30, 45)},
    {auSDMS, "123.453012", true, Dms(123, 45, 30.12)},
    {auSDMS, "12.5", false, 0},
    {auSDMS,
     "  12\xB0"
     "30  ",
     true, 12.5},
    {auNDMS, "- 12 30", true, -12.5},
    // Decimal degrees.
    {auSDD, "370", true, 10},
    {auSDD, "12.5", true, 12.5},
    // Packed degrees-minutes.
    {auSDM, "12330", true, 123.5},
    {auSDM, "12365", false, 0},
    {auSGON, "100", true, 90},
    {auSRAD, "1", true, 1 / kRad},
};

INSTANTIATE_TEST_SUITE_P(Texts, AngleUnitParseTest, testing::ValuesIn(kUnitParseCases));

// A blank text and "<null>" in lower case both parse successfully to the null value, while
// formatting writes "<Null>".
TEST_F(AngleFormatterTest, NullTextsAndNullValues) {
    double value = 1;
    ASSERT_TRUE(angle_->Parse(vtAngle, "   ", &value));
    EXPECT_TRUE(TyIsNull(vtReal, &value));
    // The value is reset so that the second parse has to write the null itself and cannot pass on
    // the first one's result.
    value = 1;
    ASSERT_TRUE(angle_->Parse(vtAngle, "<null>", &value));
    EXPECT_TRUE(TyIsNull(vtReal, &value));
    double null;
    TySetNull(vtReal, &null);
    EXPECT_EQ("<Null>", FormatReal(angle_.get(), vtAngle, null));
    EXPECT_EQ("<Null>", FormatReal(angle_.get(), vtDist, null)); // the null test comes first
    EXPECT_EQ("<failed>", FormatReal(angle_.get(), vtDist, 1.0));
    value = 5;
    // The text is a good number; the value kind alone makes the call fail.
    EXPECT_FALSE(angle_->Parse(vtDist, "12", &value));
    EXPECT_FALSE(angle_->Parse(vtAngle, "12 x", &value));
    // Neither of the two failed calls may have touched the value.
    EXPECT_EQ(5, value);
}

// What is kept is the step size and not the number of digits, so a change of unit keeps the
// accuracy and picks new digits for it. 0.0001 second / 3600 is 2.78e-8 degree, which takes 8
// decimals. The last step returns to the first unit and must find 4 digits again, so that
// switching back and forth does not make the precision drift.
TEST_F(AngleFormatterTest, PrecisionIsKeptAsAnIncrementAcrossUnits) {
    SetUnit(auSDMS, 4); // 0.0001 second
    uint32_t unit = auSDD;
    ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
    EXPECT_EQ(8, Digits()); // the same increment is 2.78e-8 degree
    unit = auSDDMS;
    ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
    EXPECT_EQ(8, Digits()); // packed D.MMSS with four decimals of seconds
    unit = auSDMS;
    ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
    EXPECT_EQ(4, Digits());
}

TEST_F(AngleFormatterTest, PrecisionOutsideTheUnitsRangeIsRefused) {
    SetUnit(auSDMS, 4);
    uint8_t digits = 10;
    EXPECT_FALSE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
    EXPECT_EQ(4, Digits());
    uint32_t unit = auSDDMS;
    ASSERT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
    digits = 3;
    EXPECT_FALSE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
    digits = 13;
    EXPECT_TRUE(SvrSetPropValue(angle_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
    EXPECT_EQ(13, Digits());
}

// The value kind passed to Parse sets the range: 90 degrees for vtLat and 180 for vtLon, both ends
// included. A text beyond it is refused and not wrapped, and the value stays untouched. N, S and W
// act as sign characters at the start of the text, so "W 12 30" is -12.5 degrees.
TEST_F(AngleFormatterTest, LatitudeAndLongitudeRanges) {
    Owned<VFmtParseAll> all = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    VFmtParse* latitude = all->GetFormatter(vtLat);
    VFmtParse* longitude = all->GetFormatter(vtLon);
    double value = 7;
    EXPECT_FALSE(latitude->Parse(vtLat, "91", &value));
    EXPECT_EQ(7, value);
    ASSERT_TRUE(latitude->Parse(vtLat, "N 45\xB0", &value));
    EXPECT_NEAR(45 * kRad, value, 1e-15);
    ASSERT_TRUE(latitude->Parse(vtLat, "s 45\xB0", &value));
    EXPECT_NEAR(-45 * kRad, value, 1e-15);
    ASSERT_TRUE(latitude->Parse(vtLat, "S 90", &value));
    EXPECT_NEAR(-90 * kRad, value, 1e-15);
    ASSERT_TRUE(longitude->Parse(vtLon, "-180", &value));
    // -180 must keep its sign; folding it to +180 would move it by a whole turn.
    EXPECT_NEAR(-kPi, value, 1e-15);
    EXPECT_FALSE(longitude->Parse(vtLon, "181", &value));
    ASSERT_TRUE(longitude->Parse(vtLon, "W 12 30", &value));
    EXPECT_NEAR(-12.5 * kRad, value, 1e-15);
    // The same text is a plain angle for the kind ANGLE.
    ASSERT_TRUE(longitude->Parse(vtAngle, "181", &value));
    EXPECT_NEAR(181 * kRad, value, 1e-13);
    EXPECT_EQ("N 45\xB0 30' 00.0000\"", FormatReal(latitude, vtLat, 45.5 * kRad));
    EXPECT_EQ("W 120\xB0 00' 00.0000\"", FormatReal(longitude, vtLon, -120 * kRad));
}

// The codec unit kinds of the formatter's unit codes read what the unit writes.
TEST_F(AngleFormatterTest, FormatThenParseGivesTheSameAngleInEveryUnit) {
    const double angles[] = {0, 0.001, 12.3456789, 45.5, 89.99999, 180, 270.25, 359.99994, -33.3, 123.456789};
    // auNRAD, auNGON, auNMIL and auNSEMI are left out because formatting fails for them.
    const uint32_t units[] = {auSRAD,  auSGON,  auSMIL, auSSEMI, auNDMS, auSDMS,
                              auNDDMS, auSDDMS, auNDM,  auSDM,   auNDD,  auSDD};
    for (uint32_t unit : units) {
        // With steps of 3, the packed units run at 4, 7 and 10 digits and the others at 0, 3 and
        // 6.
        uint32_t maxDigits = (unit == auNDDMS || unit == auSDDMS) ? 11 : 7;
        uint32_t minDigits = (unit == auNDDMS || unit == auSDDMS) ? 4 : 0;
        for (uint32_t digits = minDigits; digits <= maxDigits; digits += 3) {
            SetUnit(unit, static_cast<uint8_t>(digits));
            // Half the increment, in radians.
            double increment = 0;
            {
                // digits is unsigned, so it must become a double before the minus sign. Negated as
                // uint32_t, 3 would turn into 4294967293.
                double x = pow(10.0, -static_cast<double>(digits));
                // The two sign forms of a unit are neighbouring codes, so the shift drops the form
                // and leaves the unit.
                switch (unit >> 1) {
                case 0:
                    increment = x;
                    break;
                case 1:
                    increment = x * kPi / 200;
                    break;
                case 2:
                    increment = x * kPi / 3200;
                    break;
                case 3:
                    increment = x * kPi;
                    break;
                case 4:
                    increment = x / 3600 * kRad;
                    break;
                case 5:
                    // The 1e4 takes out the four MMSS places: 4 digits give a step of one second,
                    // 7 give 0.001 second.
                    increment = x * 1e4 / 3600 * kRad;
                    break;
                case 6:
                    increment = x / 60 * kRad;
                    break;
                default:
                    increment = x * kRad;
                    break;
                }
            }
            for (double degrees : angles) {
                std::string text = FormatReal(angle_.get(), vtAngle, degrees * kRad);
                ASSERT_NE("<failed>", text) << unit;
                double back;
                // The text is passed on with its padding blanks, as Parse strips them itself.
                ASSERT_TRUE(angle_->Parse(vtAngle, text.c_str(), &back))
                    << "unit " << unit << " text " << text;
                // Taking the difference within a turn matters for 359.99994, which can round up to
                // a full turn and read back as 0.
                EXPECT_LE(fabs(AngleDifference(degrees * kRad, back)), increment / 2 + 1e-12)
                    << "unit " << unit << " digits " << digits << " text " << text;
            }
        }
    }
}

// The size counts the closing zero: 5 leaves room for the four characters "+ 45", and 3 for "<N".
// Cutting the text still counts as success.
TEST_F(AngleFormatterTest, TextIsCutToTheBuffer) {
    char out[8] = "xxxxxxx";
    double value = 45.5 * kRad;
    ASSERT_TRUE(angle_->Format(vtAngle, &value, out, 5));
    EXPECT_STREQ("+ 45", out);
    double null;
    TySetNull(vtReal, &null);
    ASSERT_TRUE(angle_->Format(vtAngle, &null, out, 3));
    EXPECT_STREQ("<N", out);
    // A null buffer and a size of 0 are accepted and write nothing, not even a closing zero, so
    // the earlier "<N" is still there afterwards.
    EXPECT_TRUE(angle_->Format(vtAngle, &null, nullptr, 10));
    EXPECT_TRUE(angle_->Format(vtAngle, &null, out, 0));
    EXPECT_STREQ("<N", out);
}

class AzimuthFormatterTest : public testing::Test {
protected:
    Owned<VFPAzimuth> azimuth_ = Create<VFPAzimuth>(ClassId::VFPAzimuth);

    void SetStyle(uint32_t style) {
        ASSERT_TRUE(SvrSetPropValue(azimuth_.get(), ClassId::VFPAzimuth, FmtProp::AzimuthStyle, &style));
    }
    // Unit and precision are addressed with the class id VFPAngle although the object is an
    // azimuth formatter; only the style goes by VFPAzimuth. The unit again comes first, since the
    // digits are checked against it.
    void SetUnit(uint32_t unit, uint8_t digits) {
        ASSERT_TRUE(SvrSetPropValue(azimuth_.get(), ClassId::VFPAngle, FmtProp::AngleUnit, &unit));
        ASSERT_TRUE(SvrSetPropValue(azimuth_.get(), ClassId::VFPAngle, FmtProp::AnglePrecision, &digits));
    }
};

struct BearingCase {
    const char* text;
    bool ok;
    double degrees;
};

class QuadrantBearingTest : public AzimuthFormatterTest, public testing::WithParamInterface<BearingCase> {};

TEST_P(QuadrantBearingTest, ReadsTheBearing) {
    const BearingCase& c = GetParam();
    // The default style is not relied on: without this call the quadrant letters might not be read
    // as a bearing.
    SetStyle(azQuadBearing);
    double value = -999;
    ASSERT_EQ(c.ok, azimuth_->Parse(vtAzimuth, c.text, &value)) << c.text;
    EXPECT_NEAR(c.ok ? c.degrees * kRad : -999, value, 1e-13) << c.text;
}

// Azimuths run clockwise from north: S 45 E is 180 - 45, S 45 W is 180 + 45 and N 45 W is 360 -
// 45. A leading N or S calls for a closing E or W and the other way round; with neither, the
// number is read as a plain angle.
const BearingCase kBearingCases[] = {
    {"N 45\xB0 30' E", true, 45.5},
    {"S 45\xB0 E", true, 135},
    {"S 45\xB0W", true, 225},
    {"N 45W", true, 315},
    {"N 95\xB0 E", false, 0},
    {"N 45", false, 0},
    {"45E", false, 0},
    {"S 45 E", false, 0},
    {"45", true, 45},
};

INSTANTIATE_TEST_SUITE_P(Texts, QuadrantBearingTest, testing::ValuesIn(kBearingCases));

// The angle is counted from the nearer end of the north-south line: 135.5 is 180 - 44.5 and
// becomes S 44.50 E. A negative azimuth counts back from north, so -45 is N 45 W.
TEST_F(AzimuthFormatterTest, WritesQuadrantBearings) {
    SetStyle(azQuadBearing);
    SetUnit(auSDMS, 0);
    EXPECT_EQ("S 45\xB0 00' 00\" W", FormatReal(azimuth_.get(), vtAzimuth, 225 * kRad));
    EXPECT_EQ("N 45\xB0 00' 00\" W", FormatReal(azimuth_.get(), vtAzimuth, -45 * kRad));
    SetUnit(auSDD, 2);
    EXPECT_EQ("S 44.50 E", FormatReal(azimuth_.get(), vtAzimuth, 135.5 * kRad));
    // An azimuth formatter serves azimuths only.
    EXPECT_EQ("<failed>", FormatReal(azimuth_.get(), vtAngle, kRad));
}

// Writing adds half a turn and drops whole turns: 10 becomes 190, and 190 becomes 370 and then 10.
// Reading applies the same shift, which undoes itself, so values in memory stay counted from
// north.
TEST_F(AzimuthFormatterTest, SouthStyleCountsFromSouth) {
    SetStyle(azSouth);
    SetUnit(auSDD, 4);
    EXPECT_EQ("190.0000", FormatReal(azimuth_.get(), vtAzimuth, 10 * kRad));
    EXPECT_EQ("10.0000", FormatReal(azimuth_.get(), vtAzimuth, 190 * kRad));
    double value;
    ASSERT_TRUE(azimuth_->Parse(vtAzimuth, "190", &value));
    EXPECT_NEAR(10 * kRad, value, 1e-13);
    ASSERT_TRUE(azimuth_->Parse(vtAzimuth, "10", &value));
    EXPECT_NEAR(190 * kRad, value, 1e-13);
}

// One formatter with style, unit and precision changed is sent through settings, a stream and a
// copy. The text "S 44.500 E" checks the three at once: the letters show the style, the missing
// marks the unit and the three decimals the precision.
TEST_F(AzimuthFormatterTest, SettingsStreamsAndCopies) {
    SetStyle(azQuadBearing);
    SetUnit(auSDD, 3);
    fmttest::ProfileFile profile("azimuth.ini");
    azimuth_->WriteSettings(profile.Path(), "UnitSettings::Azimuth");
    // Settings are written as the numbers behind the enums, so renumbering azQuadBearing or auSDD
    // would change the meaning of stored files.
    EXPECT_EQ("2", profile.Value("UnitSettings::Azimuth", "Style"));
    EXPECT_EQ("15", profile.Value("UnitSettings::Azimuth", "Unit"));
    EXPECT_EQ("3", profile.Value("UnitSettings::Azimuth", "Precision"));
    EXPECT_EQ("+", profile.Value("UnitSettings::Azimuth", "PositiveChar"));

    Owned<VFPAzimuth> read = Create<VFPAzimuth>(ClassId::VFPAzimuth);
    read->ReadSettings(profile.Path(), "UnitSettings::Azimuth");
    EXPECT_EQ("S 44.500 E", FormatReal(read.get(), vtAzimuth, 135.5 * kRad));

    // Out-of-range settings are ignored.
    WritePrivateProfileStringA("UnitSettings::Azimuth", "Style", "3", profile.Path());
    WritePrivateProfileStringA("UnitSettings::Azimuth", "Unit", "16", profile.Path());
    read->ReadSettings(profile.Path(), "UnitSettings::Azimuth");
    EXPECT_EQ("S 44.500 E", FormatReal(read.get(), vtAzimuth, 135.5 * kRad));

    std::string bytes = fmttest::Persisted(azimuth_.get());
    // Tag, class id, three version counts and the fields.
    std::string expected = std::string("\xFB", 1) + fmttest::BytesOf(uint32_t(ClassId::VFPAzimuth)) +
                           std::string(2, '\0') + "+-";
    ASSERT_EQ(1 + 4 + 2 + 2 + 8 + 4 + 1 + 4, bytes.size());
    EXPECT_EQ(expected, bytes.substr(0, expected.size()));
    // Offset 17 is 1 + 4 + 2 + 2 + 8. The eight bytes before it are not compared here; the
    // formatter read back below has to produce the right text from them. Then follow the unit, one
    // zero byte and the style, and a change to this order breaks streams already written.
    EXPECT_EQ(fmttest::BytesOf(uint32_t(auSDD)) + std::string(1, '\0') +
                  fmttest::BytesOf(uint32_t(azQuadBearing)),
              bytes.substr(17));
    Owned<VPersistent> back(fmttest::ReadBack(bytes, ClassId::VFPAzimuth));
    ASSERT_TRUE(back);
    EXPECT_EQ("S 44.500 E", FormatReal(static_cast<VFPAzimuth*>(back.get()), vtAzimuth, 135.5 * kRad));

    Owned<VFPAzimuth> copy = Create<VFPAzimuth>(ClassId::VFPAzimuth);
    ASSERT_TRUE(copy->Copy(azimuth_.get()));
    EXPECT_EQ("S 44.500 E", FormatReal(copy.get(), vtAzimuth, 135.5 * kRad));
    Owned<VFPAngle> angle = Create<VFPAngle>(ClassId::VFPAngle);
    // Copying between an angle and an azimuth formatter is refused in both directions.
    EXPECT_FALSE(copy->Copy(angle.get()));
    EXPECT_FALSE(angle->Copy(copy.get()));
}

// The record gives the positive and negative characters, the digits and the unit, so -12.5 with
// 'S' and two digits is "S 12.50". The azimuth record wraps the angle record and adds the style;
// 10 degrees counted from south is 190, written without a point at 0 digits.
TEST_F(AngleFormatterTest, CreationRecordFollowsTheDefaults) {
    VFPAngle::Ctor record = {{0}, 'N', 'S', 2, auNDD};
    Owned<VFPAngle> made = Create<VFPAngle>(ClassId::VFPAngle, &record);
    EXPECT_EQ("S 12.50", FormatReal(made.get(), vtAngle, -12.5 * kRad));
    VFPAzimuth::Ctor azimuthRecord = {{{0}, '+', '-', 0, auSDD}, azSouth};
    Owned<VFPAzimuth> azimuth = Create<VFPAzimuth>(ClassId::VFPAzimuth, &azimuthRecord);
    EXPECT_EQ("190", FormatReal(azimuth.get(), vtAzimuth, 10 * kRad));
}

} // namespace
