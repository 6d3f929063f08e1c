// The set-up records: station (on the point record base), target, scale and user-defined.
#include "../records/recordkit.h"

#include "recschema/neebase.h"
#include "recschema/recscale.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"
#include "recschema/recuserdefined.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

using namespace rstest;

namespace {

// Checks how the station, target, scale and user-defined records read and write fixed-column
// lines, and which values a new record starts with. A case names a layout, a line and the expected
// values; the line is parsed into a record, its properties are compared, and target and scale
// records are then formatted again under the same layout. Numeric fields take 16 columns in layout
// type 1 and 10 in type 0. The two station lines are shared by the round-trip and coordinate-order
// tests, so a change to either affects both.
const std::string kLongStation = "02  " + Right("STN1", 16) + Left("5012345.6789", 16) +
                                 Left("-432.1000", 16) + Left("12.3400", 16) + Left("1.550", 16) +
                                 Left("TRAVERSE", 16);
// The short line is 4 + 4 + 30 + 10 + 16 = 64 columns, against 4 + 6 * 16 = 100 for the long one.
// The description keeps 16 columns in both.
const std::string kShortStation = "02MS" + Right("S1", 4) + Left("100.5000", 10) + Left("200.2500", 10) +
                                  Left("10.0000", 10) + Left("1.550", 10) + Left("FENCE", 16);

TEST(StationRecords, LinesRoundTripInBothLayouts) {
    // The lines are already in the form the writer gives, padded to full width, with three
    // decimals for heights and eight for the scale factor; otherwise they could not come back
    // unchanged. The blank cases show that a missing value is written as blanks, not as zero.
    const LineCase kCases[] = {
        {"station, long", ClassId::VRecStation, 1, kLongStation},
        {"station, short", ClassId::VRecStation, 0, kShortStation},
        {"station without values, long", ClassId::VRecStation, 1, "02  " + Blanks(16 + 48 + 16 + 16)},
        {"station without values, short", ClassId::VRecStation, 0, "02  " + Blanks(4 + 30 + 10 + 16)},
        {"target, long", ClassId::VRecTarget, 1, "03  " + Left("1.500", 16)},
        {"target, short", ClassId::VRecTarget, 0, "03  " + Left("-0.250", 10)},
        {"target without height, long", ClassId::VRecTarget, 1, "03  " + Blanks(16)},
        {"target without height, short", ClassId::VRecTarget, 0, "03  " + Blanks(10)},
        {"scale, long", ClassId::VRecScale, 1, "06  " + Left("0.99961234", 16)},
        {"scale, short", ClassId::VRecScale, 0, "06  " + Left("1.00000000", 10)},
        {"scale without factor, long", ClassId::VRecScale, 1, "06  " + Blanks(16)},
        {"scale without factor, short", ClassId::VRecScale, 0, "06  " + Blanks(10)},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
}

// The station's own fields stand at fixed columns after the coordinates, whatever the
// order of northing and easting.
TEST(StationRecord, ReadsTheCoordinatesInEitherOrder) {
    // Order 0 takes the first coordinate field as northing, order 1 takes it as easting. The same
    // short line therefore gives northing 100.5 under order 0 and 200.25 under order 1.
    const struct {
        int32_t vqxType, coordOrder;
        std::string line;
        double northing, easting;
    } kCases[] = {
        {1, 0, kLongStation, 5012345.6789, -432.1},
        {1, 1, kLongStation, -432.1, 5012345.6789},
        {0, 0, kShortStation, 100.5, 200.25},
        {0, 1, kShortStation, 200.25, 100.5},
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, c.coordOrder);
        rstest::Owned<VRecBase> station = Parsed(ClassId::VRecStation, c.line, layout.get());
        std::string what = "layout " + std::to_string(c.vqxType) + ", order " + std::to_string(c.coordOrder);
        // Height, description and point id are expected to be the same under both orders, so a
        // reader that shifted them along with the coordinates would fail here.
        ExpectProps(station.get(),
                    {RealProp(ClassId::VNEEBase, NEEBaseProp::Northing, c.northing),
                     RealProp(ClassId::VNEEBase, NEEBaseProp::Easting, c.easting),
                     RealProp(ClassId::VRecStation, RecStationProp::TheodoliteHeight, 1.55),
                     TextProp(ClassId::VRecStation, RecStationProp::StationDescription,
                              c.vqxType == 1 ? "TRAVERSE" : "FENCE"),
                     TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, c.vqxType == 1 ? "STN1" : "S1"),
                     IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 2)},
                    what);
    }
}

// The theodolite height is written with three decimals and never cut; a point id wider
// than its field moves the station's fields with the coordinates.
TEST(StationRecord, WideValuesMoveTheLaterColumns) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0, 0, 1); // international feet
    rstest::Owned<VRecBase> station = rstest::Create<VRecBase>(ClassId::VRecStation);
    ASSERT_TRUE(
        SetProps(station.get(),
                 {TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, "STN-12"),
                  RealProp(ClassId::VRecStation, RecStationProp::TheodoliteHeight, 123456.5 * kFoot),
                  TextProp(ClassId::VRecStation, RecStationProp::StationDescription, "NORTH BOUNDARY PEG")}));
    // The six-character id overruns its 4 columns by two, and the 18-character description
    // overruns its 16 by two, giving 68 columns instead of 64. The height, set in metres, is
    // divided back to 123456.5 feet and fills its 10 columns exactly.
    EXPECT_EQ(rstest::Format(station.get(), layout.get()),
              "02  STN-12" + Blanks(30) + "123456.500" + "NORTH BOUNDARY PEG");
    ExpectProps(station.get(),
                {IntProp(ClassId::VRecBase, RecBaseProp::LiveRecord, 1),
                 IntProp(ClassId::VRecStation, RecStationProp::Calc, 0),
                 RealProp(ClassId::VRecStation, RecStationProp::CalcNorthing, NAN)},
                "a new station");
}

TEST(TargetRecord, HeightInTheDistanceUnit) {
    // The property is in metres whatever the line's unit: 5.25 in unit 1 is held as 5.25 * kFoot
    // and written back as 5.250. A line may end before its field does, and a blank field gives
    // NAN, which is written as blanks.
    const struct {
        int32_t vqxType, distanceUnit;
        std::string line;
        double metres;
        std::string written;
    } kCases[] = {
        {0, 0, "03  1.5", 1.5, "03  1.500     "},
        {1, 0, "03  1.5", 1.5, "03  1.500" + Blanks(11)},
        {0, 1, "03    5.25    ", 5.25 * kFoot, "03  5.250     "},
        {0, 2, "03  100", 100 * kUsFoot, "03  100.000   "},
        {0, 0, "03  12345678.25", 12345678.2, "03  12345678.200"}, // read from 10 columns, written whole
        {1, 0, "03  ", NAN, "03  " + Blanks(16)},
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, 0, c.distanceUnit);
        rstest::Owned<VRecBase> target = Parsed(ClassId::VRecTarget, c.line, layout.get());
        ExpectProps(target.get(), {RealProp(ClassId::VRecTarget, RecTargetProp::TargetHeight, c.metres)},
                    c.line);
        EXPECT_EQ(rstest::Format(target.get(), layout.get()), c.written) << c.line;
    }
}

TEST(ScaleRecord, FactorWithoutUnit) {
    // The distance unit varies between cases to show that it leaves the factor alone. Eight
    // decimals are written, so 12.5 becomes the 11 characters 12.50000000 and passes its 10
    // columns. A line of only "06" is accepted and gives no factor.
    const struct {
        int32_t vqxType, distanceUnit;
        std::string line;
        double factor;
        std::string written;
    } kCases[] = {
        {1, 1, "06  0.99961234", 0.99961234, "06  0.99961234      "},
        {0, 2, "06  0.99961234", 0.99961234, "06  0.99961234"},
        {1, 0, "06  1.0000500012345", 1.0000500012345, "06  1.00005000      "},
        {0, 0, "06  12.5", 12.5, "06  12.50000000"}, // written whole
        {1, 0, "06", NAN, "06  " + Blanks(16)},
        {0, 0, "06", NAN, "06  " + Blanks(10)},
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, 0, c.distanceUnit);
        rstest::Owned<VRecBase> scale = Parsed(ClassId::VRecScale, c.line, layout.get());
        // The tight tolerance shows that parsing keeps all 13 decimals of 1.0000500012345,
        // although the line written next has only eight.
        ExpectProps(scale.get(), {RealProp(ClassId::VRecScale, RecScaleProp::ScaleFactor, c.factor)}, c.line,
                    1e-15);
        EXPECT_EQ(rstest::Format(scale.get(), layout.get()), c.written) << c.line;
    }
}

TEST(UserDefinedRecord, HasNoLine) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    // The type stays 254 rather than the 09 in the line, and MS is not taken as the derivation
    // code.
    rstest::Owned<VRecBase> record = Parsed(ClassId::VRecUserDefined, "09MS   1   2 123.4567", layout.get());
    ExpectProps(record.get(),
                {IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 254),
                 TextProp(ClassId::VRecBase, RecBaseProp::DerivationCode, "<null>"),
                 IntProp(ClassId::VRecBase, RecBaseProp::LiveRecord, 0)},
                "after ParseLine");
    // The buffer is filled beforehand so that even a lone terminator written by FormatLine would
    // show. A caller has to initialise its buffer, since this record leaves it as it was.
    char buffer[64];
    strcpy(buffer, "the caller's own text");
    record->FormatLine(buffer, sizeof buffer, layout.get());
    EXPECT_STREQ(buffer, "the caller's own text");
}

TEST(StationRecords, LiveRecordOfNewRecords) {
    const struct {
        uint32_t classId;
        int32_t live;
    } kCases[] = {{ClassId::VRecStation, 1},
                  {ClassId::VRecTarget, 1},
                  {ClassId::VRecScale, 0},
                  {ClassId::VRecUserDefined, 0}};
    // Nothing is set or parsed first, so these are the values that creation alone gives.
    for (const auto& c : kCases) {
        rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(c.classId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(rstest::GetInt(record.get(), ClassId::VRecBase, RecBaseProp::LiveRecord), c.live)
            << std::hex << c.classId;
    }
}

} // namespace
