// The formatter classes and enumerations as the object server registers them: ids, bases,
// descriptions, property tables and value labels from the object server's string table.
#include "formattertests.h"

#include <gtest/gtest.h>

namespace {

// Looks up each class by id and compares it with its row. A failed EXPECT lets the loop go on,
// while a missing class or base ends the test, because the lines after it would go through a null
// pointer.
TEST(FormatterRegistration, ClassesWithTheirBasesAndDescriptions) {
    const struct {
        uint32_t id;
        uint32_t base;
        const char* name;
        const char* description;
        // Counts only what the class itself adds: VFPChainage expects 0 although its base
        // VFPDistance has 3 and VFPReal above that has 5.
        uint16_t properties;
        bool abstract;
    } classes[] = {
        {0x0110, 0x0102, "VFmtParse", "", 0, true},
        {0x0111, 0x0110, "VFPAngle", "FPAngle", 4, false},
        {0x0112, 0x0110, "VFPReal", "FPReal", 5, false},
        {0x0113, 0x0112, "VFPDistance", "FPDistance", 3, false},
        {0x0114, 0x0111, "VFPAzimuth", "FPAzimuth", 1, false},
        {0x0115, 0x0110, "VFmtParseAll", "FmtParseAll", 1, false},
        {0x0116, 0x0112, "VFPVolume", "FPVolume", 3, false},
        {0x0117, 0x0110, "VFPDate", "FPDate", 6, false},
        {0x0118, 0x0110, "VFPTime", "FPTime", 7, false},
        {0x0119, 0x0112, "VFPTemperature", "FPTemperature", 3, false},
        {0x011A, 0x0112, "VFPPressure", "FPPressure", 3, false},
        {0x011B, 0x0112, "VFPArea", "FPArea", 3, false},
        {0x011C, 0x0113, "VFPChainage", "FPChainage", 0, false},
        {0x011D, 0x0110, "VFPInteger", "FPInt", 3, false},
        {0x011E, 0x0112, "VFPHumidity", "FPHumidity", 1, false},
        {0x011F, 0x0112, "VFPRatio", "FPRatio", 2, false},
        {0x0121, 0x0110, "VFPBool", "FPBool", 3, false},
    };
    for (const auto& c : classes) {
        VMetaClass* meta = SvrGetMetaClass(c.id);
        ASSERT_TRUE(meta) << c.name;
        EXPECT_STREQ(c.name, meta->GetName());
        EXPECT_STREQ(c.description, meta->GetDescription());
        ASSERT_TRUE(meta->GetBase());
        EXPECT_EQ(c.base, meta->GetBase()->GetId()) << c.name;
        EXPECT_EQ(c.properties, meta->GetPropCount()) << c.name;
        EXPECT_EQ(c.abstract, meta->IsAbstract()) << c.name;
    }
    // 0x0120 is a gap between VFPRatio at 0x011F and VFPBool at 0x0121, so the lookup must find
    // nothing.
    EXPECT_EQ(nullptr, SvrGetMetaClass(0x0120));
    // An abstract class is registered and can be looked up, but no object can be made from it.
    EXPECT_EQ(nullptr, SvrCreateObject(ClassId::VFmtParse, nullptr));
}

// Property indexes count from 0 within the class that declares them, so index 0 of VFPPressure is
// its own Unit and not the first property of its base VFPReal. Only the flat index at the end
// counts through the bases.
TEST(FormatterRegistration, PropertyTables) {
    VMetaClass* angle = SvrGetMetaClass(ClassId::VFPAngle);
    EXPECT_STREQ("Precision", angle->GetPropName(FmtProp::AnglePrecision));
    EXPECT_EQ(0x70, angle->GetPropFlags(FmtProp::AnglePrecision));
    EXPECT_EQ(0x4400, angle->GetPropFlags(FmtProp::AngleUnit));
    EXPECT_EQ(FmtEnumId::AngleUnits, angle->GetPropType(FmtProp::AngleUnit));
    VMetaClass* pressure = SvrGetMetaClass(ClassId::VFPPressure);
    EXPECT_STREQ("Unit", pressure->GetPropName(0));
    EXPECT_STREQ("SuffixObject", pressure->GetPropName(2));
    // The array size equals the 4 values that PressUnits has in the enumeration test below. In the
    // same way UnitSuffix of VFPDistance has 13 entries and DistUnits 13 values.
    EXPECT_EQ(4u, pressure->GetPropArraySize(2));
    VMetaClass* distance = SvrGetMetaClass(ClassId::VFPDistance);
    EXPECT_STREQ("Show suffix", distance->GetPropLabel(0));
    EXPECT_EQ(13u, distance->GetPropArraySize(FmtProp::UnitSuffix));
    VMetaClass* ratio = SvrGetMetaClass(ClassId::VFPRatio);
    EXPECT_STREQ("Ratio Separator", ratio->GetPropName(0));
    VMetaClass* date = SvrGetMetaClass(ClassId::VFPDate);
    EXPECT_EQ(0x80, date->GetPropFlags(FmtProp::DateMonthName));
    EXPECT_EQ(12u, date->GetPropArraySize(FmtProp::DateMonthName));
    VMetaClass* all = SvrGetMetaClass(ClassId::VFmtParseAll);
    EXPECT_STREQ("North first", all->GetPropLabel(FmtProp::NorthFirst));
    // Flat indexes run from VRtti down: the distance's own properties follow the five real ones.
    uint16_t flat = 0;
    // VFmtParse adds no properties and VFPReal takes flat indexes 0 to 4, so VFPDistance starts at
    // 5 and its own index 1 comes out as 6.
    ASSERT_TRUE(distance->FlatIndexOfPropI("unit", &flat));
    EXPECT_EQ(6, flat);
}

TEST(FormatterRegistration, EnumerationsWithTheirLabels) {
    const struct {
        uint32_t id;
        const char* name;
        const char* description;
        uint32_t count;
        // Picks the one value whose name and label are compared; the rest of an enumeration is
        // checked only through its count. AngleUnits, for example, must have 16 values with auSDMS
        // at index 9.
        uint32_t index;
        const char* valueName;
        const char* label;
    } enums[] = {
        {1, "AngleUnits", "Angle unit", 16, 9, "auSDMS", "SDMS"},
        {2, "DistUnits", "Distance unit", 13, 5, "duUSFeet", "U.S. Survey Feet"},
        {3, "TimeUnits", "Time unit", 2, 1, "tu24Hr", "24-Hour"},
        {4, "TempUnits", "Temperature unit", 2, 0, "tuFahrenheit", "Fahrenheit"},
        {5, "PressUnits", "Pressure unit", 4, 3, "puHPa", "hPa"},
        {6, "AreaUnits", "Area unit", 3, 1, "aruHectares", "Hectares"},
        {7, "VolumeUnits", "Volume unit", 4, 3, "vuFeet3", "Feet3"},
        {8, "AzimuthStyles", "Azimuth style", 3, 2, "azQuadBearing", "Quad-Bearing"},
        {12, "RatioUnits", "Unit", 2, 1, "Percent", "Percent"},
    };
    for (const auto& e : enums) {
        VEnumInfo* info = SvrGetEnum(e.id);
        ASSERT_TRUE(info) << e.name;
        EXPECT_STREQ(e.name, info->GetName());
        EXPECT_STREQ(e.description, info->GetDescription());
        EXPECT_EQ(e.count, info->GetValueCount()) << e.name;
        EXPECT_STREQ(e.valueName, info->GetValueName(e.index));
        EXPECT_STREQ(e.label, info->GetValueLabel(e.index));
        // The null index gives the same label whichever enumeration is asked.
        EXPECT_STREQ("<Null>", info->GetValueLabel(kEnumNullIndex));
    }
}

TEST(FormatterRegistration, TheStringTableHoldsTheDegreeSign) {
    // This is the head of the server list, which AppendServer extends at the tail, so the test
    // needs the server with the formatters' strings to be the first one appended.
    VClassServer* own = SvrFirstClassServer();
    ASSERT_TRUE(own);
    // The degree sign and F are separate literals because a hex escape takes in every hex digit
    // after it, so F would become part of the escape. Alternative spellings, as in string 88, are
    // one string joined by plus signs.
    const struct {
        uint32_t id;
        const char* text;
    } strings[] = {{252, "\xB0"},
                   {172, "\xB0"
                         "F"},
                   {162, "\""},
                   {88, "Sep+September+Sept"},
                   {241, "T+True"}};
    for (const auto& s : strings) {
        // LoadString makes a new VString at each call, so each round releases its own after the
        // comparison.
        VString* text = own->LoadString(s.id);
        ASSERT_TRUE(text);
        EXPECT_STREQ(s.text, text->GetText()) << s.id;
        text->Release();
    }
}

} // namespace
