// The real formatter and the formatters built on it: distance, area, volume, pressure,
// temperature, chainage, humidity and ratio.
#include "formattertests.h"

#include <gtest/gtest.h>

using fmttest::Create;
using fmttest::FormatReal;
using fmttest::Owned;
using fmttest::Property;
using fmttest::SetProperty;

namespace {

// The properties are addressed through VFPReal's class id, whatever the class of f: that id and
// the index together name a property.
void SetReal(VFmtParse* f, uint8_t precision, bool separators, char separator, uint8_t group, char decimal) {
    SetProperty(f, ClassId::VFPReal, FmtProp::RealPrecision, precision);
    SetProperty(f, ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(separators));
    SetProperty(f, ClassId::VFPReal, FmtProp::RealSeparatorChar, separator);
    SetProperty(f, ClassId::VFPReal, FmtProp::RealDigitGroupSize, group);
    SetProperty(f, ClassId::VFPReal, FmtProp::RealDecimalChar, decimal);
}

TEST(RealFormatter, DefaultsComeFromTheRegionalSettings) {
    Owned<VFPReal> real = Create<VFPReal>(ClassId::VFPReal);
    ASSERT_TRUE(real);
    EXPECT_EQ(2, (Property<uint8_t>(real.get(), ClassId::VFPReal, FmtProp::RealPrecision)));
    EXPECT_EQ('.', (Property<char>(real.get(), ClassId::VFPReal, FmtProp::RealDecimalChar)));
    EXPECT_EQ(',', (Property<char>(real.get(), ClassId::VFPReal, FmtProp::RealSeparatorChar)));
    EXPECT_EQ(3, (Property<uint8_t>(real.get(), ClassId::VFPReal, FmtProp::RealDigitGroupSize)));
    EXPECT_FALSE((Property<BOOL>(real.get(), ClassId::VFPReal, FmtProp::RealHasSeparators)));
    {
        // These values last until the end of the block, and the formatter has to be created inside
        // it to take them as its defaults. 1234.5678 is rounded to the three digits of iDigits;
        // the thousands separator appears after HasSeparators is switched on.
        fmttest::ScopedRegionalValue digits("iDigits", "3");
        fmttest::ScopedRegionalValue decimal("sDecimal", ",");
        fmttest::ScopedRegionalValue thousand("sThousand", ".");
        Owned<VFPReal> continental = Create<VFPReal>(ClassId::VFPReal);
        EXPECT_EQ("1234,568", FormatReal(continental.get(), vtReal, 1234.5678));
        SetProperty(continental.get(), ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(TRUE));
        EXPECT_EQ("1.234,568", FormatReal(continental.get(), vtReal, 1234.5678));
    }
}

struct RealCase {
    uint8_t precision;
    bool separators;
    char separator;
    uint8_t group;
    char decimal;
    double value;
    const char* text;
};

class RealFormatTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealFormatTest, WritesTheNumber) {
    const RealCase& c = GetParam();
    Owned<VFPReal> real = Create<VFPReal>(ClassId::VFPReal);
    SetReal(real.get(), c.precision, c.separators, c.separator, c.group, c.decimal);
    EXPECT_EQ(c.text, FormatReal(real.get(), vtReal, c.value));
}

const RealCase kRealCases[] = {
    {2, true, '.', 3, ',', 1234567.891, "1.234.567,89"},
    {2, true, '.', 3, ',', -1234.5, "-1.234,50"},
    {2, false, ',', 3, '.', -0.005, "-0.01"},
    {2, false, ',', 3, '.', 0.005, "0.01"},
    {0, false, ',', 3, '.', 2.5, "3"},
    {0, true, ',', 3, '.', 1000, "1,000"},
};

INSTANTIATE_TEST_SUITE_P(Values, RealFormatTest, testing::ValuesIn(kRealCases));

TEST(RealFormatter, GroupSizeZeroBecomesThree) {
    Owned<VFPReal> real = Create<VFPReal>(ClassId::VFPReal);
    SetReal(real.get(), 0, true, ',', 0, '.');
    EXPECT_EQ("1,234,567", FormatReal(real.get(), vtReal, 1234567));
    EXPECT_EQ(3, (Property<uint8_t>(real.get(), ClassId::VFPReal, FmtProp::RealDigitGroupSize)));
}

TEST(RealFormatter, ReadsNumbersWithSeparators) {
    Owned<VFPReal> real = Create<VFPReal>(ClassId::VFPReal);
    double value = 0;
    ASSERT_TRUE(real->Parse(vtReal, "1,234.5", &value));
    EXPECT_EQ(1234.5, value);
    // The places of the separators are not checked: 12,34 is read as 1234, as if the comma were
    // not there.
    ASSERT_TRUE(real->Parse(vtReal, "12,34", &value));
    EXPECT_EQ(1234, value);
    ASSERT_TRUE(real->Parse(vtScaleF, " 0.9996 ", &value));
    EXPECT_EQ(0.9996, value);
    EXPECT_FALSE(real->Parse(vtReal, "1 234", &value));
    EXPECT_FALSE(real->Parse(vtReal, "12a", &value));
    EXPECT_FALSE(real->Parse(vtDate, "12", &value));
    // Eighty ones are far below the largest double, so the text is refused for its length and not
    // its size. The check after it relies on this and the three failures before it leaving the
    // 0.9996 in place.
    EXPECT_FALSE(real->Parse(vtReal, std::string(80, '1').c_str(), &value));
    EXPECT_EQ(0.9996, value);
    SetReal(real.get(), 2, true, '.', 3, ',');
    ASSERT_TRUE(real->Parse(vtReal, "1.234.567,89", &value));
    EXPECT_EQ(1234567.89, value);
}

class DistanceFormatterTest : public testing::Test {
protected:
    Owned<VFPDistance> distance_ = Create<VFPDistance>(ClassId::VFPDistance);
};

TEST_F(DistanceFormatterTest, WritesTheChosenUnitWithItsSuffix) {
    EXPECT_EQ("100.0000", FormatReal(distance_.get(), vtHDist, 100));
    SetProperty(distance_.get(), ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duFeet));
    // Precision belongs to the base class and is set under VFPReal, whereas unit and suffix go
    // under VFPDistance, though the object is the same. 100 m / 0.3048 is 328.0840, written with
    // three decimals as 328.084.
    SetProperty(distance_.get(), ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(3));
    SetProperty(distance_.get(), ClassId::VFPDistance, FmtProp::UnitShowSuffix, BOOL(TRUE));
    EXPECT_EQ("328.084'", FormatReal(distance_.get(), vtDist, 100));
    SetProperty(distance_.get(), ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duInches));
    EXPECT_EQ("3937.008\"", FormatReal(distance_.get(), vtDist, 100));
    EXPECT_EQ("<failed>", FormatReal(distance_.get(), vtAngle, 100));
}

struct DistanceParseCase {
    const char* text;
    bool ok;
    double metres;
};

class DistanceParseTest : public DistanceFormatterTest,
                          public testing::WithParamInterface<DistanceParseCase> {};

// The unit is never set here, so a bare 5 is read in the default, metres. The suffix is taken off
// first and the rest must be a number: 10ft gives 10 * 1200 / 3937 = 3.048006 m, and 10' gives 10
// * 0.3048 = 3.048 m.
TEST_P(DistanceParseTest, ReadsTheTypedUnit) {
    const DistanceParseCase& c = GetParam();
    double value = -1;
    ASSERT_EQ(c.ok, distance_->Parse(vtDist, c.text, &value)) << c.text;
    if (c.ok) {
        // The tolerance is absolute and tight: near 3218.688 m, the result for 2 mi, neighbouring
        // doubles are about 4.5e-13 apart, so two steps are let through.
        EXPECT_NEAR(c.metres, value, 1e-12) << c.text;
    } else {
        EXPECT_EQ(-1, value);
    }
}

// Metres from the unit definitions: 1 ft = 0.3048 m, 1 U.S. survey foot = 1200/3937 m, 1 mile
// = 5280 ft; the nautical mile is the run-time library's, 1 / 0.0005399568022747156 m.
const DistanceParseCase kDistanceParseCases[] = {
    {"10ft", true, 3.048006096012192}, // U.S. survey feet whatever the current unit
    {"10'", true, 3.048},
    {"5", true, 5},
    {"5m", true, 5},
    {"2yrd", true, 1.8288},
    {"2 mi", true, 3218.688},
    {"ft", false, 0},
    // The longest suffix that ends the text names the unit, not the first in unit order.
    {"5 mm", true, 0.005},
    {"5mm", true, 0.005},
    {"5 cm", true, 0.05},
    {"5 km", true, 5000},
    {"3nm", true, 3 / 0.0005399568022747156},   // not "3n" in metres
    {"2umi", true, 2 * 5280 * 1200.0 / 3937.0}, // U.S. survey miles, not "2u" in miles
    {"4usy", true, 4 * 3 * 1200.0 / 3937.0},    // U.S. survey yards, not "4us" in yards
    {"12in", true, 12 * 1200.0 / 3937.0 / 12},  // U.S. survey inches
    {"12\"", true, 0.3048},
    {"5 M", false, 0},  // suffixes keep their letter case
    {"5mmm", false, 0}, // "5m" is left, which is no number
    {"mm", false, 0},   // a suffix alone is no number
};

INSTANTIATE_TEST_SUITE_P(Texts, DistanceParseTest, testing::ValuesIn(kDistanceParseCases));

TEST_F(DistanceFormatterTest, SuffixesAreAnnouncedAndSettable) {
    // The hook must be in place before the formatter is created, since the message looked for is
    // sent during its construction.
    fmttest::RecordingHook hook(hmPropSet);
    // The messages are copied while they are sent.
    std::vector<PropSetMessage> propSets;
    hook.action = [&propSets](uint32_t, void* data) {
        propSets.push_back(*static_cast<const PropSetMessage*>(data));
    };
    Owned<VFPDistance> fresh = Create<VFPDistance>(ClassId::VFPDistance);
    int announced = 0;
    // Messages about other objects and properties are recorded as well, so the filter checks the
    // object, class and index. One message has to cover the 13 suffixes from the first on; one
    // message for each suffix would not match.
    for (const PropSetMessage& m : propSets)
        if (m.Object == fresh.get() && m.ClassId == ClassId::VFPDistance && m.Index == FmtProp::UnitSuffix &&
            m.First == 0 && m.Count == 13)
            ++announced;
    EXPECT_EQ(1, announced);
    EXPECT_EQ(13u, SvrGetArraySize(fresh.get(), ClassId::VFPDistance, FmtProp::UnitSuffix));
    VString* suffix = nullptr;
    // The string handed out carries a reference that the caller has to release.
    ASSERT_TRUE(SvrGetPropArrayRange(fresh.get(), ClassId::VFPDistance, FmtProp::UnitSuffix, 5, 1, &suffix));
    EXPECT_STREQ("ft", suffix->GetText());
    suffix->Release();
    VString* usft = SvrCreateStringA(" usft", 0, -1);
    // Place 5 held ft, and the new text shows up once the unit is duUSFeet, because the unit
    // selects the suffix by its index. The leading blank is part of the suffix: 3.048006096012192
    // m is 10 survey feet, written as 10.0000 usft.
    ASSERT_TRUE(SvrSetPropArrayRange(fresh.get(), ClassId::VFPDistance, FmtProp::UnitSuffix, 5, 1, &usft));
    usft->Release();
    SetProperty(fresh.get(), ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duUSFeet));
    SetProperty(fresh.get(), ClassId::VFPDistance, FmtProp::UnitShowSuffix, BOOL(TRUE));
    EXPECT_EQ("10.0000 usft", FormatReal(fresh.get(), vtDist, 3.048006096012192));
}

TEST(UnitFormatters, ConvertFromAndToTheInternalUnit) {
    // The internal units follow from the rows: 25000 square metres are 2.5 hectares, 1.5 cubic
    // metres are 1500 litres, 762 mm of mercury are 30 inches, and 100 degrees Celsius are 212
    // Fahrenheit. Pressure has unit and suffix indexes of its own, hence the two index fields. The
    // literal with the degree sign is split because F is a hexadecimal digit and would be drawn
    // into the escape.
    struct Case {
        uint32_t classId;
        uint32_t typeId;
        uint16_t unitIndex;
        uint16_t showIndex;
        uint32_t unit;
        double internal;
        const char* text;
    } cases[] = {
        {ClassId::VFPArea, vtArea, FmtProp::UnitUnit, FmtProp::UnitShowSuffix, aruHectares, 25000, "2.50ha"},
        {ClassId::VFPVolume, vtVolume, FmtProp::UnitUnit, FmtProp::UnitShowSuffix, vuLiters, 1.5, "1500.00l"},
        {ClassId::VFPPressure, vtPress, FmtProp::PressureUnit, FmtProp::PressureShowSuffix, puInHg, 762,
         "30.00InHg"},
        {ClassId::VFPTemperature, vtTemp, FmtProp::UnitUnit, FmtProp::UnitShowSuffix, tuFahrenheit, 100,
         "212.00\xB0"
         "F"},
    };
    for (const Case& c : cases) {
        Owned<VFPReal> f = Create<VFPReal>(c.classId);
        ASSERT_TRUE(f) << c.classId;
        SetProperty(f.get(), c.classId, c.unitIndex, c.unit);
        SetProperty(f.get(), c.classId, c.showIndex, BOOL(TRUE));
        EXPECT_EQ(c.text, FormatReal(f.get(), c.typeId, c.internal)) << c.classId;
        double back = 0;
        ASSERT_TRUE(f->Parse(c.typeId, c.text, &back)) << c.text;
        EXPECT_NEAR(c.internal, back, 1e-9 * c.internal) << c.text;
        SetProperty(f.get(), c.classId, c.showIndex, BOOL(FALSE));
        // Without the suffix the text must end at the first character that is neither a digit nor
        // a point: 2.50ha becomes 2.50.
        EXPECT_EQ(std::string(c.text).substr(0, std::string(c.text).find_first_not_of("0123456789.")),
                  FormatReal(f.get(), c.typeId, c.internal));
    }
    // Temperatures are in Celsius unless the unit says otherwise.
    Owned<VFPReal> temperature = Create<VFPReal>(ClassId::VFPTemperature);
    EXPECT_EQ("100.00", FormatReal(temperature.get(), vtTemp, 100));
}

class ChainageFormatterTest : public testing::Test {
protected:
    Owned<VFPChainage> chainage_ = Create<VFPChainage>(ClassId::VFPChainage);
    void SetUp() override {
        SetProperty(chainage_.get(), ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(2));
    }
};

TEST_F(ChainageFormatterTest, WritesStations) {
    // A station is 100 m: 1234.5678 is 12 stations and 34.5678 m, rounded to 34.57. The metres are
    // padded to two digits before the point, so 5.3 gives 0+05.30. The sign stands in front even
    // when the station is 0, as in -0+05.30, or it would be lost.
    const struct {
        double metres;
        const char* text;
    } cases[] = {{1234.5678, "12+34.57"},  {5.3, "0+05.30"},    {-5.3, "-0+05.30"}, {0.3, "0+00.30"},
                 {123456.7, "1234+56.70"}, {12.346, "0+12.35"}, {100, "1+00.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FormatReal(chainage_.get(), vtChainage, c.metres)) << c.metres;
}

TEST_F(ChainageFormatterTest, StationsWithASuffixAndWithoutDecimals) {
    SetProperty(chainage_.get(), ClassId::VFPDistance, FmtProp::UnitShowSuffix, BOOL(TRUE));
    EXPECT_EQ("12+34.57m", FormatReal(chainage_.get(), vtChainage, 1234.5678));
    SetProperty(chainage_.get(), ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(0));
    EXPECT_EQ("12+35m", FormatReal(chainage_.get(), vtChainage, 1234.5678));
}

TEST_F(ChainageFormatterTest, ReadsStationsBack) {
    double value = 0;
    // Reading reverses this: 12 * 100 + 34.57 = 1234.57. In the second text the minus has to apply
    // to the whole value, because a station of -0 alone would turn -5.3 into 5.3.
    ASSERT_TRUE(chainage_->Parse(vtChainage, "12+34.57", &value));
    EXPECT_DOUBLE_EQ(1234.57, value);
    ASSERT_TRUE(chainage_->Parse(vtChainage, "-0+05.30", &value));
    EXPECT_DOUBLE_EQ(-5.3, value);
    // Separators inside a station are never written: the group size is the station length.
    SetProperty(chainage_.get(), ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(TRUE));
    EXPECT_EQ("12+34.57", FormatReal(chainage_.get(), vtChainage, 1234.5678));
    // The property was set to TRUE above and has to read FALSE here, so the refusal can be seen by
    // a caller and is not confined to the output.
    EXPECT_FALSE((Property<BOOL>(chainage_.get(), ClassId::VFPReal, FmtProp::RealHasSeparators)));
}

TEST(HumidityFormatter, ShowsAFractionAsAPercentage) {
    Owned<VFPHumidity> humidity = Create<VFPHumidity>(ClassId::VFPHumidity);
    SetProperty(humidity.get(), ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(1));
    EXPECT_EQ("45.6%", FormatReal(humidity.get(), vtHumidity, 0.456));
    double value = 0;
    ASSERT_TRUE(humidity->Parse(vtHumidity, "45.6%", &value));
    EXPECT_DOUBLE_EQ(0.456, value);
    // The percent sign is optional when reading: the number is divided by 100 with or without it.
    // The sign alone is refused because no number is left.
    ASSERT_TRUE(humidity->Parse(vtHumidity, "45.6", &value));
    EXPECT_DOUBLE_EQ(0.456, value);
    EXPECT_FALSE(humidity->Parse(vtHumidity, "%", &value));
}

class RatioFormatterTest : public testing::Test {
protected:
    Owned<VFPRatio> ratio_ = Create<VFPRatio>(ClassId::VFPRatio);
    void SetUp() override { SetProperty(ratio_.get(), ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(2)); }
};

TEST_F(RatioFormatterTest, RatiosAndPercentages) {
    // A ratio is written as 1 to the reciprocal, so 0.5 gives 1:2.00. Zero has no reciprocal and
    // comes out as empty text, not as a failure.
    EXPECT_EQ("1:2.00", FormatReal(ratio_.get(), vtRatio, 0.5));
    EXPECT_EQ("", FormatReal(ratio_.get(), vtSideSlope, 0));
    double value = 0;
    ASSERT_TRUE(ratio_->Parse(vtRatio, "1:4", &value));
    EXPECT_EQ(0.25, value);
    // A number alone is taken as the right-hand side, so 4 means 1:4 or 0.25. With both sides
    // given the left is divided by the right, 2 / 5 = 0.4; a zero on the right or nothing on the
    // left is refused.
    ASSERT_TRUE(ratio_->Parse(vtRatio, "4", &value));
    EXPECT_EQ(0.25, value);
    ASSERT_TRUE(ratio_->Parse(vtRatio, "2 : 5", &value));
    EXPECT_EQ(0.4, value);
    EXPECT_FALSE(ratio_->Parse(vtRatio, "2:0", &value));
    EXPECT_FALSE(ratio_->Parse(vtRatio, ":4", &value));

    SetProperty(ratio_.get(), ClassId::VFPRatio, FmtProp::RatioUnit, uint32_t(ruPercent));
    // The percent sign is written in front of the number, but it is read on either side.
    EXPECT_EQ("%5.00", FormatReal(ratio_.get(), vtGrade, 0.05));
    ASSERT_TRUE(ratio_->Parse(vtGrade, "5%", &value));
    EXPECT_DOUBLE_EQ(0.05, value);
    ASSERT_TRUE(ratio_->Parse(vtGrade, "%5", &value));
    EXPECT_DOUBLE_EQ(0.05, value);
}

TEST(UnitFormatters, StreamsKeepTheUnitAndSuffixes) {
    Owned<VFPDistance> distance = Create<VFPDistance>(ClassId::VFPDistance);
    SetProperty(distance.get(), ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duUSFeet));
    SetProperty(distance.get(), ClassId::VFPDistance, FmtProp::UnitShowSuffix, BOOL(TRUE));
    SetProperty(distance.get(), ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(TRUE));
    std::string bytes = fmttest::Persisted(distance.get());
    // Tag, class id, version counts, HasSeparators, DigitGroupSize, count, Unit, ShowSuffix.
    std::string head = std::string("\xFB", 1) + fmttest::BytesOf(uint32_t(ClassId::VFPDistance)) +
                       std::string(2, '\0') + fmttest::BytesOf(int32_t(1)) + "\x03" + std::string(1, '\0') +
                       fmttest::BytesOf(uint32_t(duUSFeet)) + fmttest::BytesOf(int32_t(1));
    EXPECT_EQ(head, bytes.substr(0, head.size()));
    // The suffixes follow the head in unit order, each behind a four-byte length; the first five
    // bytes are therefore the length 1 and the m of metres.
    EXPECT_EQ(fmttest::BytesOf(uint32_t(1)) + "m", bytes.substr(head.size(), 5));
    Owned<VPersistent> back(fmttest::ReadBack(bytes, ClassId::VFPDistance));
    ASSERT_TRUE(back);
    // The fourth decimal tells the two feet apart: 10 m are 32.8083 survey feet but 32.8084
    // international feet, so this text shows that the stored unit came back.
    EXPECT_EQ("32.8083ft", FormatReal(static_cast<VFPDistance*>(back.get()), vtDist, 10));
    // A chainage formatter is a kind of distance formatter but of another class.
    Owned<VFPChainage> chainage = Create<VFPChainage>(ClassId::VFPChainage);
    // Copy asks for the same class and not just a common base, so the chainage formatter refuses
    // the distance formatter.
    EXPECT_FALSE(chainage->Copy(distance.get()));
    Owned<VFPDistance> copy = Create<VFPDistance>(ClassId::VFPDistance);
    ASSERT_TRUE(copy->Copy(distance.get()));
    EXPECT_EQ("32.8083ft", FormatReal(copy.get(), vtDist, 10));
}

TEST(UnitFormatters, ProfileSettings) {
    fmttest::ProfileFile profile("units.ini");
    Owned<VFPTemperature> temperature = Create<VFPTemperature>(ClassId::VFPTemperature);
    SetProperty(temperature.get(), ClassId::VFPTemperature, FmtProp::UnitUnit, uint32_t(tuFahrenheit));
    SetProperty(temperature.get(), ClassId::VFPTemperature, FmtProp::UnitShowSuffix, BOOL(TRUE));
    temperature->WriteSettings(profile.Path(), "UnitSettings::Temperature");
    // The key names differ between the classes: temperature stores this flag as ShowSuf, while the
    // distance section further down uses ShowSuffix.
    EXPECT_EQ("Y", profile.Value("UnitSettings::Temperature", "ShowSuf"));
    // The unit is stored as a number that is also its place in the suffix list: Fahrenheit is 0
    // and its suffix comes first.
    EXPECT_EQ("0", profile.Value("UnitSettings::Temperature", "Unit"));
    EXPECT_EQ("\xB0"
              "F|\xB0"
              "C",
              profile.Value("UnitSettings::Temperature", "Suffix"));
    EXPECT_EQ("N", profile.Value("UnitSettings::Temperature", "HasSeparators"));
    EXPECT_EQ("3", profile.Value("UnitSettings::Temperature", "DigitGroupSize"));
    // The marker counts as a missing key, so the precision is not kept in the section.
    EXPECT_EQ("@#$", profile.Value("UnitSettings::Temperature", "Precision"));

    Owned<VFPTemperature> read = Create<VFPTemperature>(ClassId::VFPTemperature);
    read->ReadSettings(profile.Path(), "UnitSettings::Temperature");
    EXPECT_EQ("212.00\xB0"
              "F",
              FormatReal(read.get(), vtTemp, 100));

    // Out-of-range values are ignored; an empty list item keeps its entry.
    WritePrivateProfileStringA("UnitSettings::Distance", "Unit", "13", profile.Path());
    // Both numbers lie outside their ranges, which for the unit ends at 12, so metres and groups
    // of three stay in force. The flag and the suffixes of the same section are still taken over,
    // as 1.0000metres shows.
    WritePrivateProfileStringA("UnitSettings::Distance", "DigitGroupSize", "10", profile.Path());
    WritePrivateProfileStringA("UnitSettings::Distance", "ShowSuffix", "Y", profile.Path());
    WritePrivateProfileStringA("UnitSettings::Distance", "Suffix", "metres||yd", profile.Path());
    Owned<VFPDistance> distance = Create<VFPDistance>(ClassId::VFPDistance);
    distance->ReadSettings(profile.Path(), "UnitSettings::Distance");
    EXPECT_EQ(0u, (Property<uint32_t>(distance.get(), ClassId::VFPDistance, FmtProp::UnitUnit)));
    EXPECT_EQ(3, (Property<uint8_t>(distance.get(), ClassId::VFPReal, FmtProp::RealDigitGroupSize)));
    EXPECT_EQ("1.0000metres", FormatReal(distance.get(), vtDist, 1));
    SetProperty(distance.get(), ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duFeet));
    EXPECT_EQ("3.2808'", FormatReal(distance.get(), vtDist, 1));
}

} // namespace
