// The coordinate records: position (on the point record base), reduced measurement, and the
// reduced point of a project's point list with its creation record.
#include "../records/recordkit.h"
#include "baselib/angles.h"

#include "recschema/neebase.h"
#include "recschema/recposition.h"
#include "recschema/recreducedmeas.h"
#include "recschema/redcoord.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

using namespace rstest;

namespace {

// Runs the coordinate records through three checks: a fixed-width line parsed and formatted back
// to itself, the property values a line yields, and the effect of changed properties on the
// written line. The layout context handed to parsing and formatting decides column widths,
// coordinate order and units, so each test builds it first and uses the same one for both steps.
// Property values are in metres and radians whatever units the line uses. The reduced point stands
// apart: it is filled from a creation record or by property and takes nothing from a line.
const std::string kLongPosition = "08  " + Right("P100", 16) + Left("1000.0000", 16) + Left("2000.0000", 16) +
                                  Left("50.1230", 16) + Left("IRON PIN", 16);
// The short layout narrows the id to 4 columns and each number to 10, while the feature code keeps
// 16. The MS in columns 2 and 3 has to survive a round trip, so the record must keep those two
// characters.
const std::string kShortPosition = "08MS" + Right("12", 4) + Left("100.5000", 10) + Left("200.2500", 10) +
                                   Left("-3.0000", 10) + Left("CURB", 16);
// Columns from 0: source id at 4, target id at 20, azimuth at 36, horizontal distance at 52,
// vertical distance at 68, feature code at 84. Later tests cut lines at these offsets.
const std::string kLongReduced = "11  " + Right("1", 16) + Right("2", 16) + Left("45.0000", 16) +
                                 Left("100.0000", 16) + Left("-1.2500", 16) + Left("FC", 16);
// Both ids fit in columns 4 to 11 here, so the first number starts at column 12.
const std::string kShortReduced = "11  " + Right("7", 4) + Right("12", 4) + Left("359.9999", 10) +
                                  Left("12.3456", 10) + Left("0.0000", 10) + Left("WALL", 16);

TEST(PositionRecords, LinesRoundTripInBothLayouts) {
    // The cases without values check that blank number fields come back as blanks, not as zeros.
    const LineCase kCases[] = {
        {"POS, long", ClassId::VRecPosition, 1, kLongPosition},
        {"POS, short", ClassId::VRecPosition, 0, kShortPosition},
        {"POS without values, long", ClassId::VRecPosition, 1, "08  " + Blanks(16 + 48 + 16)},
        {"POS without values, short", ClassId::VRecPosition, 0, "08  " + Blanks(4 + 30 + 16)},
        {"RED, long", ClassId::VRecReducedMeas, 1, kLongReduced},
        {"RED, short", ClassId::VRecReducedMeas, 0, kShortReduced},
        {"RED without values, long", ClassId::VRecReducedMeas, 1, "11  " + Blanks(32 + 48 + 16)},
        {"RED without values, short", ClassId::VRecReducedMeas, 0, "11  " + Blanks(8 + 30 + 16)},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
    // The sizes are sums of the field widths: 4 + 16 + 48 + 16 = 84 for a long position and 4 + 4
    // + 30 + 16 = 54 for a short one. They catch a fixture whose text outgrew its field, which
    // Left and Right would pass through uncut.
    EXPECT_EQ(kLongPosition.size(), 84u);
    EXPECT_EQ(kShortPosition.size(), 54u);
    EXPECT_EQ(kLongReduced.size(), 100u);
    EXPECT_EQ(kShortReduced.size(), 58u);
}

// The same line is read under both coordinate orders. Order 0 takes the first number as northing,
// order 1 takes it as easting, so 1000 and 2000 trade places while the id and feature code stay
// put. The single id of the line must fill both the working id and the recorded one.
TEST(PositionRecord, CoordinatesInEitherOrder) {
    const struct {
        int32_t vqxType, coordOrder;
        std::string line;
        double northing, easting;
        const char *pointId, *featureCode;
    } kCases[] = {
        {1, 0, kLongPosition, 1000.0, 2000.0, "P100", "IRON PIN"},
        {1, 1, kLongPosition, 2000.0, 1000.0, "P100", "IRON PIN"},
        {0, 0, kShortPosition, 100.5, 200.25, "12", "CURB"},
        {0, 1, kShortPosition, 200.25, 100.5, "12", "CURB"},
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, c.coordOrder);
        rstest::Owned<VRecBase> position = Parsed(ClassId::VRecPosition, c.line, layout.get());
        ExpectProps(position.get(),
                    {TextProp(ClassId::VNEEBase, NEEBaseProp::ReducedPointId, c.pointId),
                     TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, c.pointId),
                     RealProp(ClassId::VNEEBase, NEEBaseProp::Northing, c.northing),
                     RealProp(ClassId::VNEEBase, NEEBaseProp::Easting, c.easting),
                     TextProp(ClassId::VRecPosition, RecPositionProp::FeatureCode, c.featureCode),
                     IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 8)},
                    "order " + std::to_string(c.coordOrder));
    }
}

// The recorded id is written whole; the coordinates and the feature code follow it.
TEST(PositionRecord, WideIdMovesCoordinatesAndFeatureCode) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    rstest::Owned<VRecBase> position = Parsed(ClassId::VRecPosition, kShortPosition, layout.get());
    rstest::SetText(position.get(), ClassId::VNEEBase, NEEBaseProp::PointId, "CP-1207");
    // The two ids are made to differ so that the expected line shows which one is written:
    // CP-1207, the recorded id, and not the working id 1207.
    rstest::SetText(position.get(), ClassId::VNEEBase, NEEBaseProp::ReducedPointId, "1207");
    std::string line = rstest::Format(position.get(), layout.get());
    // The 7-character id overruns its 4-column field by 3. Everything from column 8 of the
    // original line follows unchanged, only shifted.
    EXPECT_EQ(line, "08MSCP-1207" + kShortPosition.substr(8));
    // The feature code normally starts at 4 + 4 + 30 = 38; the overrun of 3 moves it to 41.
    EXPECT_EQ(line.substr(41, 16), Left("CURB", 16));
}

TEST(ReducedMeasRecord, ValuesAndRecordedIds) {
    rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 1, 1); // international feet, gons
    rstest::Owned<VRecBase> red = Parsed(ClassId::VRecReducedMeas, kShortReduced, layout.get());
    // A gon is pi/200 rad, so 359.9999 comes out just under 5.655 rad, and 12.3456 ft becomes
    // about 3.7629 m. Each id on the line fills a working and a recorded property, which are still
    // equal right after parsing.
    ExpectProps(
        red.get(),
        {TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::SourceReducedId, "7"),
         TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::SourcePointId, "7"),
         TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::TargetReducedId, "12"),
         TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::TargetPointId, "12"),
         RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth, 359.9999 * baselib::kPi / 200),
         RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::HorizontalDistance, 12.3456 * kFoot),
         RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::VerticalDistance, 0.0),
         TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::FeatureCode, "WALL"),
         IntProp(ClassId::VRecReducedMeas, RecReducedMeasProp::RecordView, 0),
         IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 11)},
        "short RED");
    // Renumbering changes the working ids only: the line keeps the recorded ones.
    rstest::SetText(red.get(), ClassId::VRecReducedMeas, RecReducedMeasProp::SourceReducedId, "1007");
    rstest::SetText(red.get(), ClassId::VRecReducedMeas, RecReducedMeasProp::TargetReducedId, "1012");
    EXPECT_EQ(rstest::Format(red.get(), layout.get()), kShortReduced);
    // Repeats part of the full comparison on the id columns alone, so that a failure here points
    // straight at the ids.
    EXPECT_EQ(rstest::Format(red.get(), layout.get()).substr(4, 8), "   7  12");
}

TEST(ReducedMeasRecord, AzimuthInGonsAndShortLines) {
    rstest::Owned<VVQXInfo> layout = UnitLayout(1, 0, 0, 1);
    rstest::Owned<VRecBase> red = rstest::Create<VRecBase>(ClassId::VRecReducedMeas);
    // A right angle is pi/2 rad, which is 100 gons; a writer that used degrees would give 90.0000
    // instead.
    double azimuth = baselib::kPi / 2;
    SvrSetPropValue(red.get(), ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth, &azimuth);
    // In the long layout the azimuth follows the 4-character prefix and two 16-column ids, hence
    // column 36.
    EXPECT_EQ(rstest::Format(red.get(), layout.get()).substr(36, 16), Left("100.0000", 16));

    // This line stops at column 36, exactly where the azimuth would begin. Numbers past the end
    // read as NaN, the null value, and the feature code reads as an empty string, which is
    // distinct from the null string shown as <null>.
    red = Parsed(ClassId::VRecReducedMeas, "11  " + Right("1", 16) + Right("2", 16), layout.get());
    ExpectProps(red.get(),
                {RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth, NAN),
                 RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::HorizontalDistance, NAN),
                 RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::VerticalDistance, NAN),
                 TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::FeatureCode, "")},
                "a line that ends after the target id");
}

// Returns a string with one reference that belongs to the caller, who must release it.
VString* Text(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

// The creation record is filled by position, so the order of the initializers matters: 4711 lands
// in the field book id and 33 in the record number. The comparison runs with tolerance 0, so the
// coordinates must be stored bit for bit rather than converted.
TEST(RedCoordRecord, CreationRecordFillsAllNineProperties) {
    VString* pointId = Text("1012");
    VString* featureCode = Text("MH");
    VString* recordedId = Text("12");
    VString* name = Text("TRAVERSE A");
    VRedCoord::Ctor ctor = {{0},         pointId, {5012345.678, 432101.234, 12.5},
                            featureCode, 4711,    33,
                            recordedId,  name,    {0.7, -1.2, 55.25}};
    rstest::Owned<VRecBase> red = rstest::Create<VRecBase>(ClassId::VRedCoord, &ctor);
    ASSERT_NE(red, nullptr);
    // The record keeps references of its own: the caller's go.
    EXPECT_EQ(pointId->GetRefCount(), 2u);
    // Releasing before the properties are read makes the checks below depend on the record's own
    // references.
    for (VString* text : {pointId, featureCode, recordedId, name})
        text->Release();
    ExpectProps(red.get(),
                {TextProp(ClassId::VRedCoord, RedCoordProp::PointId, "1012"),
                 TripleProp(ClassId::VRedCoord, RedCoordProp::XYZ, 5012345.678, 432101.234, 12.5),
                 TextProp(ClassId::VRedCoord, RedCoordProp::FeatureCode, "MH"),
                 IntProp(ClassId::VRedCoord, RedCoordProp::IncludeOutput, 1),
                 IntProp(ClassId::VRedCoord, RedCoordProp::ExcludeOutput, 0),
                 TextProp(ClassId::VRedCoord, RedCoordProp::Name, "TRAVERSE A"),
                 TextProp(ClassId::VRedCoord, RedCoordProp::RecordedId, "12"),
                 IntProp(ClassId::VRedCoord, RedCoordProp::FieldBookOid, 4711),
                 TripleProp(ClassId::VRedCoord, RedCoordProp::LLH, 0.7, -1.2, 55.25),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordNumber, 33),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 0)},
                "from the creation record", 0);

    // Null strings in the record give a record without those texts.
    VRedCoord::Ctor empty = {{0}, nullptr, {1, 2, 3}, nullptr, 5, 6, nullptr, nullptr, {NAN, NAN, NAN}};
    rstest::Owned<VRecBase> bare = rstest::Create<VRecBase>(ClassId::VRedCoord, &empty);
    // A null string must stay null and not turn into an empty text, and NaN coordinates must stay
    // NaN.
    ExpectProps(bare.get(),
                {TextProp(ClassId::VRedCoord, RedCoordProp::PointId, "<null>"),
                 TextProp(ClassId::VRedCoord, RedCoordProp::Name, "<null>"),
                 TripleProp(ClassId::VRedCoord, RedCoordProp::LLH, NAN, NAN, NAN)},
                "null strings");
}

TEST(RedCoordRecord, WithoutCreationRecordAndWithoutLine) {
    rstest::Owned<VRecBase> red = rstest::Create<VRecBase>(ClassId::VRedCoord);
    ASSERT_NE(red, nullptr);
    // These are the defaults of a record created without a creation record: coordinates are NaN,
    // the field book id is INT32_MIN rather than 0, and output inclusion starts switched on.
    ExpectProps(red.get(),
                {TextProp(ClassId::VRedCoord, RedCoordProp::PointId, "<null>"),
                 TripleProp(ClassId::VRedCoord, RedCoordProp::XYZ, NAN, NAN, NAN),
                 IntProp(ClassId::VRedCoord, RedCoordProp::IncludeOutput, 1),
                 IntProp(ClassId::VRedCoord, RedCoordProp::ExcludeOutput, 0),
                 IntProp(ClassId::VRedCoord, RedCoordProp::FieldBookOid, INT32_MIN),
                 TripleProp(ClassId::VRedCoord, RedCoordProp::LLH, NAN, NAN, NAN)},
                "a new reduced point");
    // The two output flags are independent properties.
    int32_t yes = 1;
    EXPECT_TRUE(SvrSetPropValue(red.get(), ClassId::VRedCoord, RedCoordProp::ExcludeOutput, &yes));
    // Setting the exclude flag must not clear the include flag, so both can be 1 at once.
    EXPECT_EQ(rstest::GetInt(red.get(), ClassId::VRedCoord, RedCoordProp::IncludeOutput), 1);

    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    // A valid position line is offered, so a reader that did take lines would show P100 as the id
    // and 8 as the record type.
    red->ParseLine(kLongPosition.c_str(), layout.get());
    EXPECT_EQ(rstest::GetText(red.get(), ClassId::VRedCoord, RedCoordProp::PointId), "<null>");
    EXPECT_EQ(rstest::GetInt(red.get(), ClassId::VRecBase, RecBaseProp::RecordType), 0);
    char buffer[32];
    // Formatting must leave the buffer alone, without even a terminating zero. That is why a
    // filled raw buffer is compared byte by byte here: its content can't be read as a C string.
    memset(buffer, 'x', sizeof buffer);
    red->FormatLine(buffer, sizeof buffer, layout.get());
    for (char c : buffer)
        ASSERT_EQ(c, 'x');
}

} // namespace
