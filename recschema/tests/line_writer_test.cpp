// Writing record line fields, the line's units, and the bound on the caller's buffer.
#include "line/lineunits.h"
#include "line/linewriter.h"
#include "line/linereader.h"

#include <gtest/gtest.h>

#include <functional>
#include <math.h>
#include <string>
#include <string.h>

using namespace RecordLine;

namespace {

// The text one field write gives in a large buffer.
std::string Written(const std::function<void(LineWriter&)>& write, bool cutOverlong = false) {
    char out[256];
    LineWriter writer(out, sizeof out, cutOverlong);
    write(writer);
    EXPECT_TRUE(writer.Fits());
    EXPECT_EQ(writer.Length(), strlen(out));
    return out;
}

struct FieldCase {
    const char* what;
    std::function<void(LineWriter&)> write;
    const char* whole; // over-long fields written whole
    const char* cut;   // the same fields cut to their widths
};

const FieldCase kFields[] = {
    {"record type", [](LineWriter& w) { w.RecordType(13); }, "13", "13"},
    {"one-digit type", [](LineWriter& w) { w.RecordType(5); }, "05", "05"},
    {"type above 99", [](LineWriter& w) { w.RecordType(255); }, "255", "255"},
    {"no derivation code", [](LineWriter& w) { w.RightAligned(nullptr, 2); }, "  ", "  "},
    {"long derivation code", [](LineWriter& w) { w.RightAligned("abc", 2); }, "abc", "ab"},
    {"short point id", [](LineWriter& w) { w.RightAligned("12", 4); }, "  12", "  12"},
    {"long point id", [](LineWriter& w) { w.RightAligned("12", 16); }, "              12",
     "              12"},
    {"five-character id", [](LineWriter& w) { w.RightAligned("12345", 4); }, "12345", "1234"},
    {"feature code", [](LineWriter& w) { w.LeftAligned("FENCE", 16); }, "FENCE           ",
     "FENCE           "},
    {"long text", [](LineWriter& w) { w.LeftAligned("ABCDEF", 3); }, "ABCDEF", "ABC"},
    {"number", [](LineWriter& w) { w.Number(1234.56789, 10); }, "1234.5679 ", "1234.5679 "},
    {"long number", [](LineWriter& w) { w.Number(12.5, 16); }, "12.5000         ", "12.5000         "},
    {"number wider than its field, rounded to the decimals it holds",
     [](LineWriter& w) { w.Number(-1234567.8765, 10); }, "-1234567.9", "-1234567.9"},
    {"integer digits wider than the field", [](LineWriter& w) { w.Number(-12345678.1234, 8); }, "-1234567",
     "-1234567"},
    {"null number", [](LineWriter& w) { w.Number(NullReal(), 10); }, "          ", "          "},
    {"infinite number", [](LineWriter& w) { w.Number(HUGE_VAL, 10); }, "          ", "          "},
    {"not a number", [](LineWriter& w) { w.Number(-NAN, 10); }, "          ", "          "},
    {"enumeration digit", [](LineWriter& w) { w.EnumDigit(2); }, "3", "3"},
    {"null enumeration digit", [](LineWriter& w) { w.EnumDigit(0xFFFFFFFF); }, "0", "0"},
    {"zero-padded integer", [](LineWriter& w) { w.Printf("%05d", -1); }, "-0001", "-0001"},
    {"padding",
     [](LineWriter& w) {
         w.Append("13");
         w.PadTo(6);
         w.PadTo(3);
     },
     "13    ", "13    "},
};

TEST(LineWriter, FieldForms) {
    for (const FieldCase& c : kFields) {
        EXPECT_EQ(Written(c.write, false), c.whole) << c.what;
        EXPECT_EQ(Written(c.write, true), c.cut) << c.what;
    }
}

// A short-layout line with a five-character id: "05", code, id, two numbers.
void ShortLine(LineWriter& w) {
    w.RecordType(5);
    w.RightAligned("MS", 2);
    w.RightAligned("12345", 4);
    w.Number(100.5, 10);
    w.Number(200.25, 10);
}

const char kWholeLine[] = "05MS12345100.5000  200.2500  "; // 29 characters
const char kCutLine[] = "05MS1234100.5000  200.2500  ";    // 28 characters

struct BoundCase {
    uint32_t size;
    const char* line;
};

// The whole line when it fits; the over-long id cut when only that keeps the numbers; a
// buffer too short even for that gets what fits. Nothing is ever written past the buffer.
const BoundCase kBounds[] = {
    {30, kWholeLine}, {29, kCutLine}, {28, "05MS1234100.5000  200.2500 "}, {5, "05MS"}, {1, ""},
};

TEST(LineWriter, NeverWritesPastTheBuffer) {
    for (const BoundCase& c : kBounds) {
        char buffer[64];
        memset(buffer, '#', sizeof buffer);
        uint32_t length = FormatRecordLine(buffer, c.size, ShortLine);
        EXPECT_EQ(std::string(buffer), c.line) << "size " << c.size;
        for (uint32_t i = c.size; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "size " << c.size;
        EXPECT_GE(length, strlen(c.line));
    }
    EXPECT_EQ(FormatRecordLine(nullptr, 10, ShortLine), 0u);
}

struct UnitCodeCase {
    int32_t value;
    uint32_t distance, angle, pressure, temperature;
};

// Line layout values onto conversion codes; anything unknown is the internal unit
// (pressure: millibars, temperature: Celsius).
const UnitCodeCase kUnitCodes[] = {
    {0, 0, 1, 0, 1}, {1, 1, 2, 1, 0}, {2, 5, 3, 2, 1}, {3, 0, 0, 2, 1}, {-1, 0, 0, 2, 1},
};

TEST(LineUnits, LayoutValuesMapOntoConversionCodes) {
    for (const UnitCodeCase& c : kUnitCodes) {
        EXPECT_EQ(DistanceUnitCode(c.value), c.distance) << c.value;
        EXPECT_EQ(AngleUnitCode(c.value), c.angle) << c.value;
        EXPECT_EQ(PressureUnitCode(c.value), c.pressure) << c.value;
        EXPECT_EQ(TemperatureUnitCode(c.value), c.temperature) << c.value;
    }
}

// International foot 0.3048 m, US survey foot 1200/3937 m, gon pi/200, mil pi/3200,
// inch of mercury 25.4 mmHg, degrees Fahrenheit (F - 32) * 5/9.
TEST(LineUnits, ConversionsBetweenLineAndInternalUnits) {
    LineUnits feet;
    feet.distanceUnit = 1;
    EXPECT_NEAR(FromLine(LineQuantity::Distance, 12.5, feet), 3.81, 1e-12);
    char out[32];
    FormatRecordLine(out, sizeof out,
                     [&](LineWriter& w) { w.Number(ToLine(LineQuantity::Distance, 3.81, feet), 10); });
    EXPECT_STREQ(out, "12.5000   ");

    LineUnits usFeet;
    usFeet.distanceUnit = 2;
    EXPECT_NEAR(FromLine(LineQuantity::Distance, 1000.0, usFeet), 1200000.0 / 3937.0, 1e-9);
    EXPECT_NEAR(ToLine(LineQuantity::Distance, FromLine(LineQuantity::Distance, 1000.0, usFeet), usFeet),
                1000.0, 1e-9);

    LineUnits angles;
    angles.angleUnit = 0;
    EXPECT_NEAR(FromLine(LineQuantity::Angle, 90.0, angles), 1.5707963267948966, 1e-15);
    angles.angleUnit = 1;
    EXPECT_NEAR(FromLine(LineQuantity::Angle, 100.0, angles), 1.5707963267948966, 1e-15);
    angles.angleUnit = 2;
    EXPECT_NEAR(FromLine(LineQuantity::Angle, 1600.0, angles), 1.5707963267948966, 1e-15);
    angles.angleUnit = 7;
    EXPECT_DOUBLE_EQ(FromLine(LineQuantity::Angle, 1.25, angles), 1.25);

    LineUnits atmosphere;
    atmosphere.pressureUnit = 1;
    atmosphere.temperatureUnit = 1;
    EXPECT_NEAR(FromLine(LineQuantity::Pressure, 30.0, atmosphere), 762.0, 1e-9);
    EXPECT_NEAR(FromLine(LineQuantity::Temperature, 59.0, atmosphere), 15.0, 1e-12);
    EXPECT_NEAR(ToLine(LineQuantity::Temperature, 15.0, atmosphere), 59.0, 1e-12);

    EXPECT_TRUE(IsNullReal(FromLine(LineQuantity::Distance, NullReal(), usFeet)));
    EXPECT_TRUE(IsNullReal(ToLine(LineQuantity::Angle, NullReal(), angles)));
}

// A line value whose internal value a double cannot hold reads as 0 (1e308 inches of mercury
// are 2.54e309 mmHg); the other way an overflow stays infinite, for the writer to blank.
TEST(LineUnits, OverflowInTheInternalUnit) {
    LineUnits units;
    units.pressureUnit = 1;
    units.distanceUnit = 1;
    EXPECT_EQ(FromLine(LineQuantity::Pressure, 1e308, units), 0.0);
    EXPECT_NEAR(FromLine(LineQuantity::Pressure, 1e300, units), 2.54e301, 1e286);
    EXPECT_TRUE(isinf(ToLine(LineQuantity::Distance, 1e308, units)));
    EXPECT_TRUE(WritesAsNull(ToLine(LineQuantity::Distance, 1e308, units)));
}

TEST(LineUnits, LayoutWidths) {
    LineUnits units;
    EXPECT_FALSE(units.IsLong());
    EXPECT_EQ(units.PointIdWidth(), 4u);
    EXPECT_EQ(units.NumberWidth(), 10u);
    units.vqxType = 1;
    EXPECT_EQ(units.PointIdWidth(), 16u);
    EXPECT_EQ(units.NumberWidth(), 16u);
    units.vqxType = 2; // any value but 1 is the short layout
    EXPECT_FALSE(units.IsLong());
}

} // namespace
