// Unit conversions against each unit's definition in metres, radians, mmHg or Celsius.
#include "baselib/unitconv.h"
#include "baselib/angles.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using baselib::kPi;

using Conversion = void (*)(double*, uint32_t);

struct UnitCase {
    const char* unit;
    uint32_t code;
    double internalPerUnit; // one unit in the internal unit, from its definition
    double tolerance;       // relative; the rounded factors of stored figures are looser
};

double Converted(Conversion convert, double value, uint32_t code) {
    convert(&value, code);
    return value;
}

// One unit converts to internalPerUnit, internalPerUnit converts back to one, and a value
// survives the round trip.
void ExpectUnits(const UnitCase* cases, size_t count, Conversion to, Conversion from) {
    for (size_t i = 0; i < count; ++i) {
        const UnitCase& c = cases[i];
        EXPECT_NEAR(Converted(to, 1.0, c.code), c.internalPerUnit, c.internalPerUnit * c.tolerance) << c.unit;
        EXPECT_NEAR(Converted(from, c.internalPerUnit, c.code), 1.0, c.tolerance) << c.unit;
        EXPECT_NEAR(Converted(from, Converted(to, 1234.5678, c.code), c.code), 1234.5678, 1234.5678 * 1e-15)
            << c.unit;
    }
}

const double kExact = 5e-16; // two units in the last place

// Metres per unit: international foot 0.3048 m (1959); US survey foot 1200/3937 m.
const UnitCase kLengths[] = {
    {"metres", 0, 1.0, 0},
    {"feet", 1, 0.3048, kExact},
    {"yards", 2, 0.9144, kExact},
    {"inches", 3, 0.0254, kExact},
    {"miles", 4, 1609.344, kExact},
    {"US survey feet", 5, 1200.0 / 3937.0, kExact},
    {"US survey yards", 6, 3600.0 / 3937.0, kExact},
    {"US survey inches", 7, 100.0 / 3937.0, kExact},
    {"US survey miles", 8, 6336000.0 / 3937.0, kExact},
    {"centimetres", 9, 0.01, kExact},
    {"millimetres", 10, 0.001, kExact},
    {"kilometres", 11, 1000.0, kExact},
    {"nautical miles", 12, 1852.0, 3e-9}, // the stored factor is 1/1852.000004
};

// Square metres per unit: hectare 10000 m2; acre 4046.8564224 m2, stored as 4046.856.
const UnitCase kAreas[] = {
    {"square metres", 0, 1.0, 0},
    {"hectares", 1, 10000.0, kExact},
    {"acres", 2, 4046.8564224, 1.1e-7},
};

// Cubic metres per unit: litre 0.001 m3; cubic yard 0.764554857984 m3 and cubic foot
// 0.028316846592 m3, stored as 0.7645549 and 0.02831685.
const UnitCase kVolumes[] = {
    {"cubic metres", 0, 1.0, 0},
    {"litres", 1, 0.001, kExact},
    {"cubic yards", 2, 0.764554857984, 6e-8},
    {"cubic feet", 3, 0.028316846592, 1.3e-7},
};

// mmHg per unit: the inch of mercury is 25.4 mmHg; one millibar or hectopascal is
// 100 Pa / 133.322387415 Pa = 0.7500615758 mmHg, stored as 0.75006.
const UnitCase kPressures[] = {
    {"mmHg", 0, 1.0, 0},
    {"inches of mercury", 1, 25.4, kExact},
    {"millibars", 2, 0.7500615758, 2.3e-6},
    {"hectopascals", 3, 0.7500615758, 2.3e-6},
};

// Radians per unit: 360 degrees, 400 gons, 6400 mils and 2 semicircles to the circle.
const UnitCase kAngles[] = {
    {"radians", 0, 1.0, 0},
    {"degrees", 1, 2 * kPi / 360, kExact},
    {"gons", 2, 2 * kPi / 400, kExact},
    {"mils", 3, 2 * kPi / 6400, kExact},
    {"semicircles", 4, kPi, kExact},
};

TEST(UnitConversion, LengthsAgainstTheirDefinitions) {
    ExpectUnits(kLengths, std::size(kLengths), XebConvToMeters, XebConvFromMeters);
    EXPECT_EQ(Converted(XebConvFromMeters, 1.0, 5), 3.2808333333333333);
}

TEST(UnitConversion, AreasVolumesAndPressuresAgainstTheirDefinitions) {
    ExpectUnits(kAreas, std::size(kAreas), XebConvToMeters2, XebConvFromMeters2);
    ExpectUnits(kVolumes, std::size(kVolumes), XebConvToMeters3, XebConvFromMeters3);
    ExpectUnits(kPressures, std::size(kPressures), XebConvToMMHg, XebConvFromMMHg);
    EXPECT_EQ(Converted(XebConvToMeters2, 1.0, 2), 4046.856);
    EXPECT_EQ(Converted(XebConvFromMMHg, 760.0, 1), 760.0 / 25.4);
}

TEST(UnitConversion, AnglesAgainstTheirDefinitions) {
    ExpectUnits(kAngles, std::size(kAngles), XebConvToRadians, XebConvFromRadians);
    EXPECT_EQ(Converted(XebConvToRadians, 180.0, 1), kPi);
    EXPECT_EQ(Converted(XebConvToRadians, 200.0, 2), kPi);
    EXPECT_EQ(Converted(XebConvToRadians, 3200.0, 3), kPi);
    EXPECT_DOUBLE_EQ(Converted(XebConvFromRadians, kPi / 2, 2), 100.0);
}

TEST(UnitConversion, Temperatures) {
    struct Case {
        double celsius, fahrenheit;
    } cases[] = {{100, 212}, {0, 32}, {-40, -40}, {37, 98.6}, {-273.15, -459.67}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Converted(XebConvFromCelsius, c.celsius, 0), c.fahrenheit, 1e-12);
        EXPECT_NEAR(Converted(XebConvToCelsius, c.fahrenheit, 0), c.celsius, 1e-12);
        EXPECT_EQ(Converted(XebConvFromCelsius, c.celsius, 1), c.celsius);
        EXPECT_EQ(Converted(XebConvToCelsius, c.fahrenheit, 1), c.fahrenheit);
    }
    EXPECT_EQ(Converted(XebConvFromCelsius, 100, 0), 212);
}

TEST(UnitConversion, UnknownCodesAndNullValuesChangeNothing) {
    Conversion all[] = {XebConvFromMeters,  XebConvToMeters,  XebConvFromMeters2, XebConvToMeters2,
                        XebConvFromMeters3, XebConvToMeters3, XebConvFromMMHg,    XebConvToMMHg,
                        XebConvFromRadians, XebConvToRadians};
    for (Conversion convert : all) {
        EXPECT_EQ(Converted(convert, 12.5, 13), 12.5);
        EXPECT_EQ(Converted(convert, 12.5, 0xFFFFFFFFu), 12.5);
        convert(nullptr, 1);
    }
    XebConvFromCelsius(nullptr, 0);
    XebConvToCelsius(nullptr, 0);
}

} // namespace
