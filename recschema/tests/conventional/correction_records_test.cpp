// The records of instrument corrections and of a local datum station: collimation, back
// bearing, atmosphere (pressure and temperature in the file's units) and the local datum
// station (latitude and longitude always in decimal degrees).
#include "../records/recordkit.h"
#include "baselib/angles.h"

#include "recschema/recatmosphere.h"
#include "recschema/recbackbearing.h"
#include "recschema/reccollimation.h"
#include "recschema/recllhstation.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace rstest;

namespace {

// The tests here parse fixed-column lines into records through a layout object, compare the
// properties and format the record again with the same layout. The layout carries both the column
// widths and the units, so reading and writing must share it: ids and numbers take 16 columns in
// the long layout (1), while the short one (0) gives ids 4 and numbers 10, except latitude and
// longitude, which keep 16. Properties hold radians, metres, mmHg and Celsius whatever the units
// of the line. Reading a station line also stores its quality and method in the layout, so that
// state carries over between lines read with one layout.
const std::string kLongBackBearing =
    "07  " + Right("1001", 16) + Right("BS", 16) + Left("123.4500", 16) + Left("0.0000", 16);
// Four columns of codes and six fields of 16 put the two closing digits at columns 100 and 101.
// They are quality and method, each written one higher than the property: "36" reads as quality 2
// and method 5.
const std::string kLongLLHStation = "96  " + Right("GPS1", 16) + Left("-33.8567", 16) + Left("151.2153", 16) +
                                    Left("58.2100", 16) + Left("1.8000", 16) + Left("ROOF MARK", 16) + "36";
// The short widths add up to 4 + 4 + 16 + 16 + 10 + 10 + 16 = 76, so the two digits stand at
// columns 76 and 77. "MS" fills the derivation columns and has to survive the round trip as well.
const std::string kShortLLHStation = "96MS" + Right("G1", 4) + Left("22.3193", 16) + Left("114.1694", 16) +
                                     Left("12.5000", 10) + Left("2.0000", 10) + Left("HILL", 16) + "58";

// The numbers in these lines already have the decimals the writer uses, as in "0.0025" or
// "760.00", since a shorter spelling would come back as different text. The cases without values
// check that an absent number is written as blanks and not as zero, while absent quality and
// method digits are written as "00".
TEST(CorrectionRecords, LinesRoundTripInBothLayouts) {
    const LineCase kCases[] = {
        {"COL, long", ClassId::VRecCollimation, 1, "04  " + Left("0.0025", 16) + Left("-0.0010", 16)},
        {"COL, short", ClassId::VRecCollimation, 0, "04MS" + Left("0.0025", 10) + Left("-0.0010", 10)},
        {"COL without values, short", ClassId::VRecCollimation, 0, "04  " + Blanks(20)},
        {"BKB, long", ClassId::VRecBackBearing, 1, kLongBackBearing},
        {"BKB, short", ClassId::VRecBackBearing, 0,
         "07  " + Right("1", 4) + Right("2", 4) + Left("90.0000", 10) + Left("359.5000", 10)},
        {"BKB without values, long", ClassId::VRecBackBearing, 1, "07  " + Blanks(64)},
        {"ATMOS, long", ClassId::VRecAtmosphere, 1, "05  " + Left("760.00", 16) + Left("15.00", 16)},
        {"ATMOS, short", ClassId::VRecAtmosphere, 0, "05  " + Left("755.25", 10) + Left("-12.50", 10)},
        {"ATMOS without values, short", ClassId::VRecAtmosphere, 0, "05  " + Blanks(20)},
        {"LLHStn, long", ClassId::VRecLLHStation, 1, kLongLLHStation},
        {"LLHStn, short", ClassId::VRecLLHStation, 0, kShortLLHStation},
        {"LLHStn without values, long", ClassId::VRecLLHStation, 1, "96  " + Blanks(96) + "00"},
        {"LLHStn without values, short", ClassId::VRecLLHStation, 0, "96  " + Blanks(72) + "00"},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
}

TEST(CollimationRecord, AnglesInTheAngleUnit) {
    // One line is read under four units, so the properties differ while the text stays the same:
    // 0.0025 is 0.0025 * pi / 180 radians in degrees, but 0.0025 * pi / 200 in gons.
    const struct {
        int32_t angleUnit;
        double vertical, horizontal; // radians
    } kCases[] = {
        {0, 0.0025 * kDegree, -0.001 * kDegree},
        {1, 0.0025 * baselib::kPi / 200, -0.001 * baselib::kPi / 200},
        {2, 0.0025 * baselib::kPi / 3200, -0.001 * baselib::kPi / 3200},
        {7, 0.0025, -0.001}, // any other unit: radians
    };
    const std::string line = "04  " + Left("0.0025", 10) + Left("-0.0010", 10);
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 0, c.angleUnit);
        rstest::Owned<VRecBase> collimation = Parsed(ClassId::VRecCollimation, line, layout.get());
        ExpectProps(collimation.get(),
                    {RealProp(ClassId::VRecCollimation, RecCollimationProp::Vertical, c.vertical),
                     RealProp(ClassId::VRecCollimation, RecCollimationProp::Horizontal, c.horizontal),
                     IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 4),
                     IntProp(ClassId::VRecBase, RecBaseProp::LiveRecord, 0)},
                    "angle unit " + std::to_string(c.angleUnit));
        // Writing divides by the same unit factor that reading applied, so the text must come back
        // unchanged under each of the units.
        EXPECT_EQ(rstest::Format(collimation.get(), layout.get()), line);
    }
}

TEST(BackBearingRecord, RecordedIdsStayInTheLine) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> bearing = Parsed(ClassId::VRecBackBearing, kLongBackBearing, layout.get());
    // Each id in the line fills two properties, the reduced id and the point id. The line has no
    // columns for the calculated azimuth, so it stays NAN, which stands for no value.
    ExpectProps(bearing.get(),
                {TextProp(ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, "1001"),
                 TextProp(ClassId::VRecBackBearing, RecBackBearingProp::SourcePointId, "1001"),
                 TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, "BS"),
                 TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetPointId, "BS"),
                 RealProp(ClassId::VRecBackBearing, RecBackBearingProp::Azimuth, 123.45 * kDegree),
                 RealProp(ClassId::VRecBackBearing, RecBackBearingProp::Horizontal, 0.0),
                 IntProp(ClassId::VRecBackBearing, RecBackBearingProp::Calc, 0),
                 RealProp(ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth, NAN),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 7),
                 IntProp(ClassId::VRecBase, RecBaseProp::LiveRecord, 1)},
                "long BKB");
    // The change has to succeed before the next check means anything: if no property were set, the
    // unchanged line would prove nothing.
    ASSERT_TRUE(SetProps(bearing.get(),
                         {TextProp(ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, "2001"),
                          TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, "2002"),
                          IntProp(ClassId::VRecBackBearing, RecBackBearingProp::Calc, 1),
                          RealProp(ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth, 1.0)}));
    // The line is written from the point ids, which still hold "1001" and "BS". The new reduced
    // ids, the calc flag and the calculated azimuth leave no trace in it.
    EXPECT_EQ(rstest::Format(bearing.get(), layout.get()), kLongBackBearing);
}

// 1013.25 hPa is the standard atmosphere, 760 mmHg; 59 degrees Fahrenheit are 15 degrees
// Celsius; 29.92 inches of mercury are 759.968 mmHg (25.4 mm to the inch). The millibar is
// converted with the factor 0.75006 that stored figures were made with (the exact factor is
// 0.750062), so 1013.25 mbar come to 760.005 mmHg: within 0.01 mmHg (1.3 Pa) of 760.
TEST(AtmosphereRecord, PressureAndTemperatureUnits) {
    // The written texts are listed apart from the input because the writer gives two decimals:
    // "760" comes back as "760.00". Worked conversions: -4 Fahrenheit is (-4 - 32) * 5 / 9 = -20
    // Celsius, and 1000 millibars are 1000 * 0.75006 = 750.06 mmHg.
    const struct {
        int32_t pressureUnit, temperatureUnit;
        const char *pressure, *temperature;
        double mmHg, celsius;
        const char *writtenPressure, *writtenTemperature;
    } kCases[] = {
        {2, 1, "1013.25", "59", 760.0, 15.0, "1013.25", "59.00"},
        {0, 0, "760", "15", 760.0, 15.0, "760.00", "15.00"},
        {1, 1, "29.92", "-4", 759.968, -20.0, "29.92", "-4.00"},
        {3, 3, "1000", "212", 750.06, 212.0, "1000.00", "212.00"}, // other units: millibars, Celsius
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 0, 0, c.pressureUnit, c.temperatureUnit);
        std::string line = "05  " + Left(c.pressure, 10) + Left(c.temperature, 10);
        rstest::Owned<VRecBase> atmosphere = Parsed(ClassId::VRecAtmosphere, line, layout.get());
        std::string what = std::string(c.pressure) + ", " + c.temperature;
        // The pressure gets a wide tolerance because the millibar factor is rounded and the
        // expected figures are rounded too; the temperature conversion is exact enough for 1e-9.
        EXPECT_NEAR(rstest::GetReal(atmosphere.get(), ClassId::VRecAtmosphere, RecAtmosphereProp::Pressure),
                    c.mmHg, 0.01)
            << what;
        EXPECT_NEAR(
            rstest::GetReal(atmosphere.get(), ClassId::VRecAtmosphere, RecAtmosphereProp::Temperature),
            c.celsius, 1e-9)
            << what;
        // The value is converted back into the unit it was read in, so the rounding of the
        // pressure factor cancels out and "1013.25" returns unchanged.
        EXPECT_EQ(rstest::Format(atmosphere.get(), layout.get()),
                  "05  " + Left(c.writtenPressure, 10) + Left(c.writtenTemperature, 10))
            << what;
    }
}

// Two decimals, never cut: a wide pressure moves the temperature to the right.
TEST(AtmosphereRecord, WidePressureIsWrittenWhole) {
    rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 0, 0, 0, 0);
    // The record is built from properties and not parsed, because a pressure of 12 characters
    // would not fit the 10 columns a short line has for it.
    rstest::Owned<VRecBase> atmosphere = rstest::Create<VRecBase>(ClassId::VRecAtmosphere);
    ASSERT_TRUE(SetProps(atmosphere.get(),
                         {RealProp(ClassId::VRecAtmosphere, RecAtmosphereProp::Pressure, 123456789.5),
                          RealProp(ClassId::VRecAtmosphere, RecAtmosphereProp::Temperature, 20.126)}));
    // "123456789.50" takes columns 4 to 15, so the temperature starts at column 16 instead of 14.
    // It is rounded, not cut: 20.126 gives "20.13".
    EXPECT_EQ(rstest::Format(atmosphere.get(), layout.get()), "05  123456789.50" + Left("20.13", 10));
}

TEST(LLHStationRecord, DegreesWhateverTheAngleUnit) {
    // Unit 5 stands for a value outside the known units, which would mean radians for an ordinary
    // angle field.
    for (int32_t angleUnit : {0, 1, 2, 5}) {
        rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 1, angleUnit); // international feet
        rstest::Owned<VRecBase> station = Parsed(ClassId::VRecLLHStation, kShortLLHStation, layout.get());
        std::string what = "angle unit " + std::to_string(angleUnit);
        // Unlike the two positions, the heights do follow the layout's distance unit: 12.5 feet
        // are 3.81 metres. The digits "58" give quality 4 and method 7.
        ExpectProps(station.get(),
                    {TextProp(ClassId::VRecLLHStation, RecLLHStationProp::PointId, "G1"),
                     TextProp(ClassId::VRecLLHStation, RecLLHStationProp::OriginalPointId, "G1"),
                     RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Latitude, 22.3193 * kDegree),
                     RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Longitude, 114.1694 * kDegree),
                     RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Height, 12.5 * kFoot),
                     RealProp(ClassId::VRecLLHStation, RecLLHStationProp::CollectionHeight, 2.0 * kFoot),
                     TextProp(ClassId::VRecLLHStation, RecLLHStationProp::Description, "HILL"),
                     IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Quality, 4),
                     IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Method, 7),
                     IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 96)},
                    what);
        // The layout receives the same quality and method as the record, so a later reader of the
        // layout sees the values of the last station line.
        EXPECT_EQ(layout->GetQuality(), 4) << what;
        EXPECT_EQ(layout->GetMethod(), 7) << what;
        EXPECT_EQ(rstest::Format(station.get(), layout.get()), kShortLLHStation) << what;
    }
}

TEST(LLHStationRecord, QualityAndMethodDigits) {
    // A digit d reads as d - 1. A zero, a blank, another character or a line that ends too early
    // reads as -1, meaning no value, and -1 is written as "0". So "3 " reads as 2 and -1 and comes
    // back as "30".
    const struct {
        std::string digits;
        int32_t quality, method;
        std::string written;
    } kCases[] = {
        {"36", 2, 5, "36"},   {"3 ", 2, -1, "30"}, {"  ", -1, -1, "00"},
        {"0x", -1, -1, "00"}, {"", -1, -1, "00"},
    };
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    for (const auto& c : kCases) {
        // One layout serves all the cases, so a value that no line can produce is put in first.
        // Without it, a parse that left the layout alone would go unnoticed when two cases in a
        // row expect -1.
        layout->SetQuality(77);
        // The first 100 columns hold everything before the digits; with no digits appended, the
        // line simply ends there.
        std::string line = kLongLLHStation.substr(0, 100) + c.digits;
        rstest::Owned<VRecBase> station = Parsed(ClassId::VRecLLHStation, line, layout.get());
        ExpectProps(station.get(),
                    {IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Quality, c.quality),
                     IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Method, c.method)},
                    "digits '" + c.digits + "'");
        EXPECT_EQ(layout->GetQuality(), c.quality) << c.digits;
        EXPECT_EQ(rstest::Format(station.get(), layout.get()).substr(100), c.written) << c.digits;
    }
}

} // namespace
