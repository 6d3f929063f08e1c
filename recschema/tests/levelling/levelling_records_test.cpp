// The levelling records: level instrument, level elevation, level station, one-wire and
// three-wire observations and the level offset.
#include "../records/recordkit.h"

#include "recschema/reclevelling.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace rstest;

namespace {

// The widths add up to the 99 columns checked below: 4 for the record type and code, four fields
// of 16, three five-digit integers and a last number of 16.
const std::string kLongLevelObs1 = "63  " + Right("TP1", 16) + Left("35.2000", 16) + Left("1.4235", 16) +
                                   Left("PEG", 16) + "00007" + "00001" + "00000" + Left("0.0100", 16);
// In the short layout the point id shrinks to 4 columns and each number to 10, but the feature
// code keeps its 16. The three integers therefore start at columns 44, 49 and 54.
const std::string kShortLevelObs1 = "63  " + Right("TP1", 4) + Left("35.2000", 10) + Left("1.4235", 10) +
                                    Left("PEG", 16) + "00007" + "00001" + "00000" + Left("0.0100", 10);
// A three-wire line is the one-wire line under type 64 with two more numbers at its end: the top
// wire at column 99 and the low wire at 115.
const std::string kLongLevelObs3 = "64" + kLongLevelObs1.substr(2) + Left("1.6000", 16) + Left("1.2470", 16);
// Here the two wires start at columns 69 and 79.
const std::string kShortLevelObs3 =
    "64" + kShortLevelObs1.substr(2) + Left("1.6000", 10) + Left("1.2470", 10);

// The third value of a case picks the layout, 1 for long and 0 for short, and has to agree with
// the widths used in its line. The cases without values show how each kind of field looks when it
// is empty: texts and numbers are blanks of full width, while integers are zeros.
TEST(LevellingRecords, LinesRoundTripInBothLayouts) {
    const LineCase kCases[] = {
        {"LINSTR, long", ClassId::VRecLevelInst, 1,
         "60  C" + Left("ZEISS NI2", 16) + "000042" + Left("100.0000", 16)},
        {"LINSTR, short", ClassId::VRecLevelInst, 0,
         "60MSA" + Left("MANUAL", 16) + "123456" + Left("0.3333", 10)},
        {"LINSTR without values", ClassId::VRecLevelInst, 1, "60  A" + Blanks(16) + "000000" + Blanks(16)},
        {"LELEV, long", ClassId::VRecLevelElev, 1,
         "61  " + Right("BM1", 16) + Left("BENCH MARK", 16) + Left("100.1234", 16)},
        {"LELEV, short", ClassId::VRecLevelElev, 0,
         "61  " + Right("BM1", 4) + Left("BM", 16) + Left("-2.5000", 10)},
        {"LELEV without values, short", ClassId::VRecLevelElev, 0, "61  " + Blanks(30)},
        {"LSTN, long", ClassId::VRecLevelStn, 1, "62  00007" + Right("BS1", 16) + "00002"},
        {"LSTN, short", ClassId::VRecLevelStn, 0, "62  00007" + Right("B1", 4) + "00002"},
        {"LSTN without id, short", ClassId::VRecLevelStn, 0, "62  00000" + Blanks(4) + "00000"},
        {"LOBS1W, long", ClassId::VRecLevelObs1, 1, kLongLevelObs1},
        {"LOBS1W, short", ClassId::VRecLevelObs1, 0, kShortLevelObs1},
        {"LOBS1W without values, long", ClassId::VRecLevelObs1, 1,
         "63  " + Blanks(16 + 32 + 16) + "000000000000000" + Blanks(16)},
        {"LOBS3W, long", ClassId::VRecLevelObs3, 1, kLongLevelObs3},
        {"LOBS3W, short", ClassId::VRecLevelObs3, 0, kShortLevelObs3},
        {"LOBS3W without wires, short", ClassId::VRecLevelObs3, 0,
         "64" + kShortLevelObs1.substr(2) + Blanks(20)},
        {"OFFSET, long", ClassId::VRecLevelOffset, 1, "65  " + Left("-0.0500", 16)},
        {"OFFSET, short", ClassId::VRecLevelOffset, 0, "65  " + Left("0.1234", 10)},
        {"OFFSET without value, short", ClassId::VRecLevelOffset, 0, "65  " + Blanks(10)},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
    // These sizes check the test lines themselves. The fixed columns used in
    // NegativeMarksAndWideIds hold only while the fields keep these widths.
    EXPECT_EQ(kLongLevelObs1.size(), 99u);
    EXPECT_EQ(kShortLevelObs1.size(), 69u);
    EXPECT_EQ(kLongLevelObs3.size(), 131u);
    EXPECT_EQ(kShortLevelObs3.size(), 89u);
}

// The letters A to E stand for the level types 0 to 4. Any other character, a lower-case letter or
// a blank included, leaves the type the record had before.
TEST(LevelInstRecord, LevelTypeLetters) {
    // The type set before parsing differs from the expected one for A to E, so those cases pass
    // only if the letter was really taken. For the other three characters the two are equal,
    // because the old type must survive.
    const struct {
        char letter;
        int32_t before, after;
    } kCases[] = {
        {'A', 3, 0}, {'B', 0, 1}, {'C', 0, 2}, {'D', 0, 3},
        {'E', 0, 4}, {'c', 3, 3}, {' ', 4, 4}, {'F', 1, 1},
    };
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    for (const auto& c : kCases) {
        rstest::Owned<VRecBase> instrument = rstest::Create<VRecBase>(ClassId::VRecLevelInst);
        SvrSetPropValue(instrument.get(), ClassId::VRecLevelInst, RecLevelInstProp::LevelType, &c.before);
        // The layout is shared by all cases, so it is reset to a value outside 0 to 4 before each
        // parse. A match afterwards proves that ParseLine stored the record's type in the layout,
        // even when the letter was not recognised: for 'c' it receives the kept 3.
        layout->SetLevelType(-5);
        instrument->ParseLine(("60  " + std::string(1, c.letter) + Left("X", 16) + "000042").c_str(),
                              layout.get());
        EXPECT_EQ(rstest::GetInt(instrument.get(), ClassId::VRecLevelInst, RecLevelInstProp::LevelType),
                  c.after)
            << c.letter;
        EXPECT_EQ(layout->GetLevelType(), c.after) << c.letter;
        // The serial number shows that an unknown letter still takes up its column and the fields
        // after it are read from their usual places.
        EXPECT_EQ(rstest::GetInt(instrument.get(), ClassId::VRecLevelInst, RecLevelInstProp::SerialNum), 42)
            << c.letter;
        // The letter is made from the stored type, not remembered from the line: 'c' read over
        // type 3 is written as 'D'. The expected type is an index into "ABCDE" and must stay
        // within 0 to 4.
        EXPECT_EQ(rstest::Format(instrument.get(), layout.get()).substr(4, 1),
                  std::string(1, "ABCDE"[c.after]))
            << c.letter;
    }
    // A line without column 4 leaves the level type; a level type without a letter is a blank.
    rstest::Owned<VRecBase> instrument = Parsed(ClassId::VRecLevelInst, "60", layout.get());
    int32_t type = 7;
    SvrSetPropValue(instrument.get(), ClassId::VRecLevelInst, RecLevelInstProp::LevelType, &type);
    // The blank letter still holds its column. With the missing values written as 16 blanks, six
    // zeros and 10 blanks, the line has 5 + 16 + 6 + 10 = 37 columns.
    EXPECT_EQ(rstest::Format(instrument.get(), layout.get()), "60   " + Blanks(16) + "000000" + Blanks(10));
}

TEST(LevelElevRecord, RecordedIdStaysInTheLine) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1, 0, 1); // international feet
    const std::string line = "61  " + Right("BM1", 16) + Left("BENCH MARK", 16) + Left("100.1234", 16);
    rstest::Owned<VRecBase> elevation = Parsed(ClassId::VRecLevelElev, line, layout.get());
    // Parsing gives both ids the text from the line without its padding. The elevation is held in
    // metres, here 100.1234 * 0.3048 = 30.51761232.
    ExpectProps(elevation.get(),
                {TextProp(ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId, "BM1"),
                 TextProp(ClassId::VRecLevelElev, RecLevelElevProp::PointId, "BM1"),
                 TextProp(ClassId::VRecLevelElev, RecLevelElevProp::FeatureCode, "BENCH MARK"),
                 RealProp(ClassId::VRecLevelElev, RecLevelElevProp::Elevation, 100.1234 * kFoot),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 61)},
                "long LELEV");
    // Only the working id changes. The unchanged line proves that Format takes its id from
    // PointId.
    rstest::SetText(elevation.get(), ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId, "9001");
    EXPECT_EQ(rstest::Format(elevation.get(), layout.get()), line);
}

TEST(LevelStnRecord, ZeroPaddedNumbers) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    rstest::Owned<VRecBase> station = rstest::Create<VRecBase>(ClassId::VRecLevelStn);
    int32_t number = 7, count = 2;
    SvrSetPropValue(station.get(), ClassId::VRecLevelStn, RecLevelStnProp::StationNumber, &number);
    SvrSetPropValue(station.get(), ClassId::VRecLevelStn, RecLevelStnProp::TurningPtCount, &count);
    rstest::SetText(station.get(), ClassId::VRecLevelStn, RecLevelStnProp::BsPointId, "BM1");
    std::string line = rstest::Format(station.get(), layout.get());
    // The id is right-aligned in columns 9 to 12, so the turning point count follows directly at
    // column 13.
    EXPECT_EQ(line, "62  00007 BM100002");
    EXPECT_EQ(line.substr(4, 5), "00007");
    EXPECT_EQ(line.substr(13, 5), "00002");
    // Wider than five digits: written whole.
    number = 1234567;
    SvrSetPropValue(station.get(), ClassId::VRecLevelStn, RecLevelStnProp::StationNumber, &number);
    // The two extra digits push the id and the count two columns to the right; nothing is cut.
    EXPECT_EQ(rstest::Format(station.get(), layout.get()), "62  1234567 BM100002");
}

TEST(LevelObsRecord, ValuesOfBothKinds) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> three = Parsed(ClassId::VRecLevelObs3, kLongLevelObs3, layout.get());
    // The values shared with the one-wire record are addressed through the VRecLevelObs1 class id,
    // even on a three-wire record. Only the top and low wire belong to VRecLevelObs3.
    ExpectProps(three.get(),
                {TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::PointId, "TP1"),
                 RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::Distance, 35.2),
                 RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::MidWire, 1.4235),
                 TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::FeatureCode, "PEG"),
                 IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::StationNumber, 7),
                 IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsABs, 1),
                 IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsATP, 0),
                 RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::VertOffset, 0.01),
                 RealProp(ClassId::VRecLevelObs3, RecLevelObs3Prop::TopWire, 1.6),
                 RealProp(ClassId::VRecLevelObs3, RecLevelObs3Prop::LowWire, 1.247),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 64)},
                "long LOBS3W");
    // The record type read from the line replaces the class's own.
    three = Parsed(ClassId::VRecLevelObs3, "63" + kLongLevelObs3.substr(2), layout.get());
    EXPECT_EQ(rstest::GetInt(three.get(), ClassId::VRecBase, RecBaseProp::RecordType), 63);
    // The changed type does not drop the wires: the record's class, not its type number, decides
    // which fields are written.
    EXPECT_EQ(rstest::Format(three.get(), layout.get()), "63" + kLongLevelObs3.substr(2));

    // Before any line is parsed, a new record already carries the type of its class.
    rstest::Owned<VRecBase> one = rstest::Create<VRecBase>(ClassId::VRecLevelObs1);
    rstest::Owned<VRecBase> fresh = rstest::Create<VRecBase>(ClassId::VRecLevelObs3);
    EXPECT_EQ(rstest::GetInt(one.get(), ClassId::VRecBase, RecBaseProp::RecordType), 63);
    EXPECT_EQ(rstest::GetInt(fresh.get(), ClassId::VRecBase, RecBaseProp::RecordType), 64);
}

// A negative mark keeps its sign inside the five columns; a wide point id moves every
// later field, the two wires included.
TEST(LevelObsRecord, NegativeMarksAndWideIds) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    rstest::Owned<VRecBase> three = Parsed(ClassId::VRecLevelObs3, kShortLevelObs3, layout.get());
    int32_t minusOne = -1;
    SvrSetPropValue(three.get(), ClassId::VRecLevelObs1, RecLevelObs1Prop::IsABs, &minusOne);
    // Column 49 is 4 + 4 + 10 + 10 + 16 + 5, just after the station number.
    EXPECT_EQ(rstest::Format(three.get(), layout.get()).substr(49, 5), "-0001");

    // Six characters in a field of four make the line two columns longer. The mark moves from
    // column 49 to 51 and the top wire from 69 to 71.
    rstest::SetText(three.get(), ClassId::VRecLevelObs1, RecLevelObs1Prop::PointId, "TP-101");
    std::string line = rstest::Format(three.get(), layout.get());
    EXPECT_EQ(line.size(), 89u + 2);
    EXPECT_EQ(line.substr(0, 10), "64  TP-101");
    EXPECT_EQ(line.substr(10, 10), Left("35.2000", 10));
    EXPECT_EQ(line.substr(51, 5), "-0001");
    EXPECT_EQ(line.substr(71, 10), Left("1.6000", 10));
}

TEST(LevelOffsetRecord, NullOffsetIsBlank) {
    // The offset is set in metres and converted only when the line is written, so -0.05 US survey
    // feet comes back as -0.0500. A null fills the whole width of its layout. With four decimals
    // the last value would need 11 columns, so it loses one decimal.
    const struct {
        int32_t vqxType, distanceUnit;
        double metres;
        std::string line;
    } kCases[] = {
        {0, 0, NAN, "65  " + Blanks(10)},
        {1, 0, NAN, "65  " + Blanks(16)},
        {0, 2, -0.05 * kUsFoot, "65  " + Left("-0.0500", 10)},
        {0, 0, 123456.78901, "65  123456.789"}, // cut to its ten columns
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, 0, c.distanceUnit);
        rstest::Owned<VRecBase> offset = rstest::Create<VRecBase>(ClassId::VRecLevelOffset);
        SvrSetPropValue(offset.get(), ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, &c.metres);
        EXPECT_EQ(rstest::Format(offset.get(), layout.get()), c.line) << c.line;
    }
}

} // namespace
