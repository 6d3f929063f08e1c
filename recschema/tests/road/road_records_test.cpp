// The road design records: every class's line read and written again in both layouts, stored
// and read back, copied; the coded grade and slope fields with their hidden codes; the flag
// digits; what the lines leave in the line layout context.
#include "../records/recordkit.h"
#include "baselib/angles.h"

#include "recschema/neebase.h"
#include "recschema/rechorizalign.h"
#include "recschema/recroad.h"
#include "recschema/recsuperelev.h"
#include "recschema/rectemplate.h"
#include "recschema/recvertalign.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string>

using namespace rstest;

namespace {

using baselib::kPi;

// Lines as the records write them, so reading and writing again gives each back unchanged.
const LineCase kLines[] = {
    {"HORZ ALIGN long", ClassId::VRecHorizAlign, kLong,
     "29  " + Left("1000.0000", 16) + Left("45.0000", 16) + Left("5000.0000", 16) + Left("2000.0000", 16)},
    {"HORZ ALIGN short, gons",
     ClassId::VRecHorizAlign,
     {0, 0, 0, 1},
     "29  " + Left("1000.0000", 10) + Left("50.0000", 10) + Left("5000.0000", 10) + Left("2000.0000", 10)},
    {"HORZ POINT long, east-north order",
     ClassId::VRecHorizPoint,
     {1, 1, 0, 0},
     "30  " + Left("5000.0000", 16) + Left("2000.0000", 16)},
    {"HORZ STRAIGHT short", ClassId::VRecHorizStrt, kShort,
     "31MS" + Left("90.0000", 10) + Left("250.5000", 10)},
    {"Horizontal Curve short", ClassId::VRecHorizCurve, kShort,
     "00  " + Left("100.0000", 10) + Left("250.0000", 10)},
    {"HORZ ARC short", ClassId::VRecHorizArc, kShort, "32ab" + Left("100.0000", 10) + Left("250.0000", 10)},
    {"HORZ SPIRAL long", ClassId::VRecHorizSpiral, kLong,
     "33  " + Left("80.0000", 16) + Left("-300.0000", 16)},
    {"HORZ POINT short", ClassId::VRecHorizPoint, kShort, "30  " + Left("5000.0000", 10) + "-2000.0000"},
    {"HORZ STRAIGHT long, mils",
     ClassId::VRecHorizStrt,
     {1, 0, 0, 2},
     "31  " + Left("1600.0000", 16) + Left("250.5000", 16)},
    {"Horizontal Curve long", ClassId::VRecHorizCurve, kLong,
     "00  " + Left("100.0000", 16) + Left("250.0000", 16)},
    {"HORZ ARC long", ClassId::VRecHorizArc, kLong, "32  " + Left("100.0000", 16) + Left("250.0000", 16)},
    {"HORZ SPIRAL short", ClassId::VRecHorizSpiral, kShort,
     "33  " + Left("80.0000", 10) + Left("-300.0000", 10)},
    {"Vertical Curve long", ClassId::VRecVertCurve, kLong,
     "00  " + Left("1200.0000", 16) + Left("45.5000", 16)},
    {"Vertical Curve short", ClassId::VRecVertCurve, kShort,
     "00  " + Left("1200.0000", 10) + Left("45.5000", 10)},
    {"VERT ALIGN long", ClassId::VRecVertAlign, kLong, "34  " + Left("1200.0000", 16) + Left("45.5000", 16)},
    {"VERT ALIGN short", ClassId::VRecVertAlign, kShort, "34  " + Left("1200.0000", 10) + Blanks(10)},
    {"CIRCULAR VC long", ClassId::VRecCircVC, kLong,
     "35  " + Left("1200.0000", 16) + Left("45.5000", 16) + Left("500.0000", 16)},
    {"PARABOLIC VC short, international feet",
     ClassId::VRecParabVC,
     {0, 0, 1, 0},
     "36  " + Left("1300.0000", 10) + Left("47.2500", 10) + Left("120.0000", 10)},
    {"VERT POINT long", ClassId::VRecVertPoint, kLong,
     "37  " + Left("123456.7891", 16) + Left("-2.5000", 16)},
    {"CIRCULAR VC short", ClassId::VRecCircVC, kShort,
     "35  " + Left("1200.0000", 10) + Left("45.5000", 10) + Left("500.0000", 10)},
    {"PARABOLIC VC long", ClassId::VRecParabVC, kLong,
     "36  " + Left("1300.0000", 16) + Left("47.2500", 16) + Left("120.0000", 16)},
    {"VERT POINT short", ClassId::VRecVertPoint, kShort,
     "37  " + Left("12345.6789", 10) + Left("-2.5000", 10)},
    {"DEFINE SUPER short", ClassId::VRecDefSuperElev, kShort,
     "45  " + Left("100.0000", 16) + Left("250.0000", 16)},
    {"DEFINE SUPER long", ClassId::VRecDefSuperElev, kLong,
     "45  " + Left("100.0000", 16) + Left("250.0000", 16)},
    {"APPLY SUPER long, codes 3 and 4", ClassId::VRecAppSuperElev, kLong,
     "44  " + Left("150.0000", 16) + "3 " + Left("2.5000", 15) + "4 " + Left("-3.0000", 15) +
         Left("0.5000", 16) + Left("0.2500", 16) + "2"},
    {"APPLY SUPER long, codes 0, 1 and 2", ClassId::VRecAppSuperElev, kLong,
     "44  " + Left("150.0000", 16) + "1 " + Left("100.0000", 15) + "2 " + Left("-100.0000", 15) + Blanks(32) +
         "0"},
    {"APPLY SUPER short", ClassId::VRecAppSuperElev, kShort,
     "44  " + Left("150.0000", 16) + Left("2.5000", 17) + Left("-100.0000", 17) + Blanks(16) +
         Left("0.2500", 16) + "3"},
    {"TEMP long", ClassId::VRecTemplate, kLong, "39  " + Left("TPL1", 16) + "0"},
    {"TEMP short", ClassId::VRecTemplate, kShort, "39  " + Left("TPL1", 16)},
    {"TEMP-OFS short", ClassId::VRecTemplOffset, kShort, "40  " + Left("-3.5000", 10) + Left("0.2500", 10)},
    {"TEMP-OFS long", ClassId::VRecTemplOffset, kLong, "40  " + Left("-3.5000", 16) + Left("0.2500", 16)},
    {"TEMP-GRADE long", ClassId::VRecTemplGrade, kLong, "41  3 " + Left("-4.2500", 14) + Left("3.5000", 16)},
    {"TEMP-GRADE short", ClassId::VRecTemplGrade, kShort, "41  " + Left("2.5000", 10) + Left("3.5000", 10)},
    {"TEMP-SIDESLOPE(grade) long", ClassId::VRecTemplSlope, kLong,
     "42  3 " + Left("50.0000", 14) + "1 " + Left("100.0000", 14)},
    {"TEMP-SIDESLOPE(grade) short", ClassId::VRecTemplSlope, kShort,
     "42  " + Left("50.0000", 10) + Left("0.0000", 10)},
    {"TEMP-SIDESLOPE(batter) long", ClassId::VRecTemplSSlope, kLong,
     "47  3 " + Left("1.5000", 15) + "4 " + Left("2.0000", 15)},
    {"TEMP-SIDESLOPE(batter) short", ClassId::VRecTemplSSlope, kShort,
     "47  " + Left("1.5000", 17) + Left("2.0000", 17)},
    {"TEMP-ELEMENT long", ClassId::VRecTemplElement, kLong,
     "46  3 " + Left("2.0000", 15) + Left("3.5000", 16) + Left("0.0700", 16) + Left("3.5000", 16) +
         Left("0.0700", 16) + "21" + Left("EDGE", 16)},
    {"TEMP-ELEMENT short, US feet",
     ClassId::VRecTemplElement,
     {0, 0, 2, 0},
     "46  " + Left("-2.0000", 17) + Left("11.4829", 16) + Blanks(16) + Left("11.4829", 16) +
         Left("0.2297", 16) + "00" + Left("", 16)},
    {"ROAD long", ClassId::VRecRoadName, kLong, "28  " + Left("R1", 16) + "1"},
    {"ROAD short", ClassId::VRecRoadName, kShort, "28  " + Left("MAIN ROAD", 16)},
    {"RCHK long", ClassId::VRecRoadCheck, kLong,
     "27  " + Right("12", 16) + Left("1000.0000", 16) + Left("-3.5000", 16) + Left("45.2500", 16) +
         Left("0.0100", 16) + Left("-0.0200", 16) + Left("0.0500", 16) + Left("FC", 16)},
    {"RCHK short", ClassId::VRecRoadCheck, kShort,
     "27  " + Right("12", 4) + Left("1000.0000", 10) + Left("-3.5000", 10) + Left("45.2500", 10) +
         Blanks(10) + Left("-0.0200", 10) + Left("0.0500", 10) + Left("FC", 16)},
    {"RSTN long", ClassId::VRecRoadStation, kLong,
     "25  " + Right("S1", 16) + Left("1000.0000", 16) + Left("2000.0000", 16) + Left("50.0000", 16) +
         Left("1.500", 16) + Left("DESC", 16) + Left("1000.0000", 16) + Left("-3.5000", 16) + Left("R1", 16)},
    {"RSTN short, US feet",
     ClassId::VRecRoadStation,
     {0, 0, 2, 0},
     "25  " + Right("S1", 4) + Left("1000.0000", 10) + Left("2000.0000", 10) + Blanks(10) +
         Left("1.500", 10) + Left("DESC", 16) + Blanks(10) + Left("3.5000", 10) + Left("MAIN", 16)},
    {"RPOS long, east first",
     ClassId::VRecRoadPosition,
     {1, 1, 0, 0},
     "26  " + Right("P1", 16) + Left("2000.0000", 16) + Left("1000.0000", 16) + Left("50.0000", 16) +
         Left("FC", 16) + Left("1250.0000", 16) + Left("-2.5000", 16)},
    {"RPOS short", ClassId::VRecRoadPosition, kShort,
     "26  " + Right("P1", 4) + Left("1000.0000", 10) + Left("2000.0000", 10) + Left("50.0000", 10) +
         Left("FC", 16) + Blanks(10) + Left("-2.5000", 10)},
    {"XSEC short", ClassId::VRecCrossSect, kShort,
     "38  " + Left("100.0000", 10) + Left("L", 16) + Left("R", 16)},
    {"XSEC long", ClassId::VRecCrossSect, kLong,
     "38  " + Left("100.0000", 16) + Left("TPL1", 16) + Left("TPL2", 16)},
};

// A row's settings are, in order, the layout (1 is long), the coordinate order (1 is east first),
// the distance unit (0 internal, 1 international feet, 2 US survey feet) and the angle unit (0
// degrees, 1 gons, 2 mils). A row has to be in the exact written form: "45" alone would come back
// as "45.0000" padded to the field width, so the comparison would fail on a line that was read
// correctly.
INSTANTIATE_TEST_SUITE_P(Road, FamilyLines, testing::ValuesIn(kLines));

// Each row pairs a class with the record type a new object of it carries, which is the two digit
// number that opens its line. The horizontal and vertical curve classes, which hold the fields
// shared by arcs, spirals and vertical curves, have no number of their own: their type is 0 and
// their lines open with "00".
const NewRecordCase kNewRecords[] = {
    {ClassId::VRecRoadStation, 25, 0},  {ClassId::VRecRoadPosition, 26, 0},
    {ClassId::VRecRoadCheck, 27, 0},    {ClassId::VRecRoadName, 28, 0},
    {ClassId::VRecHorizAlign, 29, 0},   {ClassId::VRecHorizPoint, 30, 0},
    {ClassId::VRecHorizStrt, 31, 0},    {ClassId::VRecHorizCurve, 0, 0},
    {ClassId::VRecHorizArc, 32, 0},     {ClassId::VRecHorizSpiral, 33, 0},
    {ClassId::VRecVertCurve, 0, 0},     {ClassId::VRecVertAlign, 34, 0},
    {ClassId::VRecCircVC, 35, 0},       {ClassId::VRecParabVC, 36, 0},
    {ClassId::VRecVertPoint, 37, 0},    {ClassId::VRecCrossSect, 38, 0},
    {ClassId::VRecTemplate, 39, 0},     {ClassId::VRecTemplOffset, 40, 0},
    {ClassId::VRecTemplGrade, 41, 0},   {ClassId::VRecTemplSlope, 42, 0},
    {ClassId::VRecAppSuperElev, 44, 0}, {ClassId::VRecDefSuperElev, 45, 0},
    {ClassId::VRecTemplElement, 46, 0}, {ClassId::VRecTemplSSlope, 47, 0},
};

// A class added to the road records needs a row in both tables: this one covers a freshly created
// object, while the line table covers an object filled from text.
INSTANTIATE_TEST_SUITE_P(Road, FamilyDefaults, testing::ValuesIn(kNewRecords));

// A grade field read from a TEMP-GRADE line, then written in the long layout: the code goes
// with the value, and the same code comes back when the long line is read.
TEST(RoadCodedFields, ReadTheSameInBothLayouts) {
    // One row serves both layouts, so its field text must fit the narrower width of ten characters
    // as well as sixteen.
    struct Case {
        std::string field;   // columns 4 on, in a field of the layout's width
        uint32_t code;       // as the long layout writes it back
        double grade;        // NaN: null
        std::string written; // by the long layout
    };
    const double null = NullReal();
    // Codes 0, 1 and 2 stand for fixed values, 0, 100 and -100, and the number after them is not
    // used: "2 0" reads as -100. Codes 3 and 4 take the number that follows, and 5 gives null. A
    // lone number is a value and not a code, so "2" is a grade of 2.0 and gets code 3, while a
    // lone "-100" gets code 2. An unlisted code such as 7 keeps its number in the record, but the
    // long layout writes blanks for it.
    const Case cases[] = {
        {"", 5, null, Blanks(16)},
        {"2 0", 2, -100.0, "2 " + Left("-100.0000", 14)},
        {"-100", 2, -100.0, "2 " + Left("-100.0000", 14)},
        {"2", 3, 2.0, "3 " + Left("2.0000", 14)},
        {"1 0", 1, 100.0, "1 " + Left("100.0000", 14)},
        {"0.0", 0, 0.0, "0 " + Left("0.0000", 14)},
        {"3 2.5", 3, 2.5, "3 " + Left("2.5000", 14)},
        {"4 2.5", 4, 2.5, "4 " + Left("2.5000", 14)},
        {"5 2.5", 5, null, Blanks(16)},
        {"3 -4.25", 3, -4.25, "3 " + Left("-4.2500", 14)},
        {"7 2.5", 7, 2.5, Blanks(16)},
    };
    for (const LineSettings& settings : {kShort, kLong}) {
        for (const Case& c : cases) {
            // The grade field is sixteen characters wide in the long layout and ten in the short
            // one. The same width pads the second field, so the 3.5 starts in the right column in
            // both passes.
            uint32_t width = settings.vqxType == 1 ? 16 : 10;
            std::string line = "41  " + Left(c.field, width) + Left("3.5", width);
            Owned<VRecBase> grade = Parsed(ClassId::VRecTemplGrade, line, settings);
            double value = GetReal(grade.get(), ClassId::VRecTemplGrade, RecTemplGradeProp::Grade);
            // Null is a NaN, which compares unequal even to itself, so an equality check would
            // fail on a correctly read null. It has to be tested with isnan.
            if (isnan(c.grade)) {
                EXPECT_TRUE(isnan(value)) << c.field;
            } else {
                EXPECT_DOUBLE_EQ(value, c.grade) << c.field;
            }
            // The line is written long even when it was read short, because the short layout
            // writes the bare value and would hide the code. Columns 4 to 19 hold the code, a
            // blank and the value in fourteen characters.
            std::string written = Format(grade.get(), kLong);
            EXPECT_EQ(written.substr(4, 16), c.written) << c.field;
            // Reading the written line and writing it again has to change nothing. This holds for
            // code 7 as well: its field went out blank, so it is read as null and written blank
            // once more.
            Owned<VRecBase> back = Parsed(ClassId::VRecTemplGrade, written, kLong);
            EXPECT_EQ(Format(back.get(), kLong), written) << c.field;
        }
    }
}

// Codes 0, 1 and 2 read from a short line survive a long export and its import.
TEST(RoadCodedFields, CodesZeroToTwoSurviveALongExport) {
    // Neither number has a code in front, so the codes come from the values: 0 gives code 0 and
    // -100 gives code 2.
    std::string shortLine = "42  " + Left("0", 10) + Left("-100", 10);
    Owned<VRecBase> slope = Parsed(ClassId::VRecTemplSlope, shortLine, kShort);
    std::string longLine = Format(slope.get(), kLong);
    EXPECT_EQ(longLine, "42  0 " + Left("0.0000", 14) + "2 " + Left("-100.0000", 14));
    Owned<VRecBase> imported = Parsed(ClassId::VRecTemplSlope, longLine, kLong);
    // The long field reads "2 -100.0000". The value must come out as -100 and the leading 2 must
    // not be taken for the grade.
    EXPECT_DOUBLE_EQ(GetReal(imported.get(), ClassId::VRecTemplSlope, RecTemplSlopeProp::FillGrade), -100.0);
    EXPECT_EQ(Format(imported.get(), kLong), longLine);
    // Going back to the short layout drops the codes and leaves the plain values. Nothing is lost
    // for codes 0 to 2, since reading those values gives the same codes again.
    EXPECT_EQ(Format(imported.get(), kShort), "42  " + Left("0.0000", 10) + Left("-100.0000", 10));
}

// A value set through the object server takes the code of its new value; a value left as it
// was keeps the code it was read with.
TEST(RoadCodedFields, AnEditedGradeReachesTheLine) {
    struct Case {
        std::string read; // the grade field of the long line read first
        double set;       // NaN: set to null; 99: not set at all
        std::string written;
    };
    const double null = NullReal();
    // Setting 2.5 over "4 2.5" changes nothing and keeps code 4, while a real change picks the
    // code from the new value: 5.5 gives 3, 0 gives 0, 100 gives 1, -100 gives 2 and null gives a
    // blank field. Code 4 is the telling start value, because a code worked out from 2.5 alone
    // would be 3.
    const Case cases[] = {
        {"4 2.5", 99, "4 " + Left("2.5000", 14)},      {"4 2.5", 2.5, "4 " + Left("2.5000", 14)},
        {"1 0", 5.5, "3 " + Left("5.5000", 14)},       {"", 2.5, "3 " + Left("2.5000", 14)},
        {"4 2.5", 0.0, "0 " + Left("0.0000", 14)},     {"4 2.5", 100.0, "1 " + Left("100.0000", 14)},
        {"3 1", -100.0, "2 " + Left("-100.0000", 14)}, {"4 2.5", null, Blanks(16)},
        {"1 0", 100.0, "1 " + Left("100.0000", 14)},
    };
    for (const Case& c : cases) {
        Owned<VRecBase> grade =
            Parsed(ClassId::VRecTemplGrade, "41  " + Left(c.read, 16) + Left("3.5", 16), kLong);
        // The value 99 marks a row that makes no edit, so no row can use it as a real grade. NaN
        // could not serve as the marker because it already means an edit to null, and it passes
        // this test since it differs from 99.
        if (c.set != 99) {
            ASSERT_TRUE(SetReal(grade.get(), ClassId::VRecTemplGrade, RecTemplGradeProp::Grade, c.set));
        }
        EXPECT_EQ(Format(grade.get(), kLong).substr(4, 16), c.written) << c.read << " set " << c.set;
        // The code has to be stored beside the value. In the first row the record still writes "4
        // 2.5000" after storage, which could not be recovered from 2.5, as that value by itself
        // gives code 3.
        Owned<VRecBase> back = StoredAndReadBack(grade.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Format(back.get(), kLong).substr(4, 16), c.written) << c.read << " stored";
    }
}

// Every coded value of every class follows its edits.
TEST(RoadCodedFields, EveryCodedValueFollowsItsEdits) {
    // The column and width locate the coded field in the long line. They differ by class: grades
    // and side slopes use sixteen characters, while superelevations, batters and the template
    // element grade use seventeen.
    struct Case {
        uint32_t classId;
        uint16_t index;
        std::string line; // long, with code 4 at the field
        uint32_t column;
        uint32_t width;
    };
    // The blanks in front of a second field must add up to its column. For the right
    // superelevation that is 4 for the record type and note, 16 for the station and 17 for the
    // left value, which gives column 37.
    const Case cases[] = {
        {ClassId::VRecAppSuperElev, RecAppSuperElevProp::LeftSuper,
         "44  " + Blanks(16) + "4 " + Left("1", 15), 20, 17},
        {ClassId::VRecAppSuperElev, RecAppSuperElevProp::RightSuper,
         "44  " + Blanks(33) + "4 " + Left("1", 15), 37, 17},
        {ClassId::VRecTemplSlope, RecTemplSlopeProp::CutGrade, "42  4 " + Left("1", 14), 4, 16},
        {ClassId::VRecTemplSlope, RecTemplSlopeProp::FillGrade, "42  " + Blanks(16) + "4 " + Left("1", 14),
         20, 16},
        {ClassId::VRecTemplSSlope, RecTemplSSlopeProp::CutBatter, "47  4 " + Left("1", 15), 4, 17},
        {ClassId::VRecTemplSSlope, RecTemplSSlopeProp::FillBatter, "47  " + Blanks(17) + "4 " + Left("1", 15),
         21, 17},
        {ClassId::VRecTemplElement, RecTemplElementProp::Grade, "46  4 " + Left("1", 15), 4, 17},
    };
    for (const Case& c : cases) {
        Owned<VRecBase> record = Parsed(c.classId, c.line, kLong);
        // Code 4 is checked before the edit to show that the field was read from the right place.
        // The code and its blank take two characters, so the value is padded to the width less
        // two.
        EXPECT_EQ(Format(record.get(), kLong).substr(c.column, c.width), "4 " + Left("1.0000", c.width - 2));
        // An edit to -100 shows up in the code as well as in the number. The field must now open
        // with 2, which neither a leftover 4 nor the ordinary code 3 could produce.
        SetReal(record.get(), c.classId, c.index, -100.0);
        EXPECT_EQ(Format(record.get(), kLong).substr(c.column, c.width),
                  "2 " + Left("-100.0000", c.width - 2));
    }
}

// The order and types of the stored values are a file format, so a reordering breaks records
// already stored even if reading and writing still agree with each other. The exact bytes are
// compared for that reason. The order is not uniform: a template grade stores both numbers and
// then its code, while batters, superelevations and the element grade store each code straight
// after its value.
TEST(RoadCodedFields, StoredFormOrder) {
    Owned<VRecBase> grade =
        Parsed(ClassId::VRecTemplGrade, "41  " + Left("4 2.5", 16) + Left("3.5", 16), kLong);
    SetText(grade.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr);
    EXPECT_EQ(OwnStoredBytes(grade.get()), StoredForm().Real(2.5).Real(3.5).U32(4).bytes);

    // A new batter record holds two nulls, and both are stored with code 3 although there is no
    // value yet.
    Owned<VRecBase> fresh = Create<VRecBase>(ClassId::VRecTemplSSlope);
    double null = NullReal();
    EXPECT_EQ(OwnStoredBytes(fresh.get()), StoredForm().Real(null).U32(3).Real(null).U32(3).bytes);

    // The short line may carry codes too: "2 0" is stored as -100 with code 2, and the bare 2.5 as
    // code 3. The last digit is one more than the pivot position, so the "3" at the end is stored
    // as 2.
    Owned<VRecBase> super = Parsed(ClassId::VRecAppSuperElev,
                                   "44  " + Left("150", 16) + Left("2 0", 17) + Left("2.5", 17) +
                                       Left("1", 16) + Left("2", 16) + "3",
                                   kShort);
    SetText(super.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr);
    EXPECT_EQ(OwnStoredBytes(super.get()),
              StoredForm().Real(150).Real(-100).U32(2).Real(2.5).U32(3).Real(1).Real(2).U32(2).bytes);

    // In "12FC" the first two characters are flag digits and the rest is the name. Each digit is
    // one more than its stored flag, so 1 and 2 are stored as 0 for superelevation and 1 for
    // widening. The grade "1 0" is stored as 100 with code 1.
    Owned<VRecBase> element = Parsed(ClassId::VRecTemplElement,
                                     "46  " + Left("1 0", 17) + Left("1", 16) + Left("2", 16) +
                                         Left("3", 16) + Left("4", 16) + "12FC",
                                     kShort);
    SetText(element.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr);
    EXPECT_EQ(OwnStoredBytes(element.get()),
              StoredForm().Real(100).U32(1).Real(1).Real(2).Real(3).Real(4).U32(0).U32(1).Text("FC").bytes);
}

// The pivot digit sits at column 86, after fields of 16, 17, 17, 16 and 16 characters that fill
// the 82 blanks. It is one more than the position, so a new record with position -1 writes "0".
TEST(RoadSuperElevation, NewApplySuperAndItsPivot) {
    Owned<VRecBase> super = Create<VRecBase>(ClassId::VRecAppSuperElev);
    std::string line = Format(super.get(), kShort);
    EXPECT_EQ(line, "44  " + Blanks(82) + "0");
    Owned<VVQXInfo> layout = Layout(kShort);
    Owned<VRecBase> back = Create<VRecBase>(ClassId::VRecAppSuperElev);
    // The line is cut just before the pivot digit. A missing digit has to read as -1, the same as
    // a written "0", and the layout receives that value along with the record.
    back->ParseLine(line.substr(0, 86).c_str(), layout.get());
    EXPECT_EQ(GetInt(back.get(), ClassId::VRecAppSuperElev, RecAppSuperElevProp::PivotPosition), -1);
    EXPECT_EQ(layout->GetPivotPosition(), -1);
    EXPECT_TRUE(isnan(GetReal(back.get(), ClassId::VRecAppSuperElev, RecAppSuperElevProp::LeftSuper)));
    // An empty record gives the same line in both layouts, because these fields have the same
    // widths in each and a null is written as blanks without a code.
    EXPECT_EQ(Format(back.get(), kLong), line);

    // The same record and layout are parsed again, so the new digit must replace the earlier -1 in
    // both: "2" means position 1.
    back->ParseLine((line.substr(0, 86) + "2").c_str(), layout.get());
    EXPECT_EQ(GetInt(back.get(), ClassId::VRecAppSuperElev, RecAppSuperElevProp::PivotPosition), 1);
    EXPECT_EQ(layout->GetPivotPosition(), 1);
}

// Code 4 is accepted from a short line and kept in the record, but the short layout writes only
// the value. A record that passes through short text therefore returns with code 3, which is the
// code a bare 2.5 gets.
TEST(RoadSuperElevation, CodeFourWrittenInEachLayout) {
    std::string line = "44  " + Blanks(16) + Left("4 2.5", 17);
    Owned<VRecBase> super = Parsed(ClassId::VRecAppSuperElev, line, kShort);
    EXPECT_EQ(Format(super.get(), kLong).substr(20, 17), "4 " + Left("2.5000", 15));
    std::string shortLine = Format(super.get(), kShort);
    EXPECT_EQ(shortLine.substr(20, 17), Left("2.5000", 17));
    Owned<VRecBase> back = Parsed(ClassId::VRecAppSuperElev, shortLine, kShort);
    EXPECT_EQ(Format(back.get(), kLong).substr(20, 17), "3 " + Left("2.5000", 15));
}

// The station 12345678901.2500 takes eleven digits, a point and four decimals, exactly sixteen
// characters, so no blank separates it from the next field. The short layout uses sixteen here as
// well, where a field of ten would have cut the number.
TEST(RoadSuperElevation, StationsAreWrittenWhole) {
    Owned<VRecBase> define = Create<VRecBase>(ClassId::VRecDefSuperElev);
    SetReal(define.get(), ClassId::VRecDefSuperElev, RecDefSuperElevProp::StartStation, 12345678901.25);
    SetReal(define.get(), ClassId::VRecDefSuperElev, RecDefSuperElevProp::EndStation, 100.0);
    EXPECT_EQ(Format(define.get(), kShort), "45  12345678901.2500" + Left("100.0000", 16));
    EXPECT_EQ(Format(define.get(), kLong), Format(define.get(), kShort));
}

// Numbers in their units, and what the fixed widths keep.
TEST(RoadAlignment, NumbersInTheLineUnits) {
    struct Case {
        const char* what;
        uint32_t classId;
        uint16_t index;
        double value; // internal units
        LineSettings settings;
        std::string field; // from column 4
    };
    // A value is converted from internal units first and then cut to its field. 1000 m gives
    // 3280.8333 US survey feet but 3280.8399 international feet, so a mix-up of the two shows in
    // the third decimal. A quarter circle is 90 degrees, 100 gons or 1600 mils. In ten characters,
    // 123456.7891 loses its last decimal and keeps 123456.789.
    const Case cases[] = {
        {"1000 m in US survey feet",
         ClassId::VRecHorizStrt,
         RecHorizStrtProp::Distance,
         1000.0,
         {0, 0, 2, 0},
         Blanks(10) + "3280.8333 "},
        {"1000 m in international feet",
         ClassId::VRecHorizStrt,
         RecHorizStrtProp::Distance,
         1000.0,
         {1, 0, 1, 0},
         Blanks(16) + Left("3280.8399", 16)},
        {"azimuth in degrees",
         ClassId::VRecHorizStrt,
         RecHorizStrtProp::Azimuth,
         kPi / 2,
         {0, 0, 0, 0},
         Left("90.0000", 10)},
        {"azimuth in gons",
         ClassId::VRecHorizStrt,
         RecHorizStrtProp::Azimuth,
         kPi / 2,
         {0, 0, 0, 1},
         Left("100.0000", 10)},
        {"azimuth in mils",
         ClassId::VRecHorizStrt,
         RecHorizStrtProp::Azimuth,
         kPi / 2,
         {0, 0, 0, 2},
         "1600.0000 "},
        {"station cut to ten", ClassId::VRecHorizAlign, RecHorizAlignProp::StartStation, 123456.789, kShort,
         "123456.789"},
        {"station in sixteen", ClassId::VRecHorizAlign, RecHorizAlignProp::StartStation, 123456.789, kLong,
         Left("123456.7890", 16)},
        {"vertical point cut to ten", ClassId::VRecVertPoint, RecVertCurveProp::Station, 123456.7891, kShort,
         "123456.789"},
        {"elevation in US survey feet",
         ClassId::VRecVertAlign,
         RecVertCurveProp::Elevation,
         100.0,
         {0, 0, 2, 0},
         Blanks(10) + "328.0833  "},
    };
    for (const Case& c : cases) {
        // A property index has meaning only together with the class that declares it. Station and
        // elevation belong to the vertical curve class, so for a vertical point or alignment the
        // value is set at that level and not at the level of the record's own class.
        uint32_t level = c.classId == ClassId::VRecVertPoint || c.classId == ClassId::VRecVertAlign
                             ? static_cast<uint32_t>(ClassId::VRecVertCurve)
                             : c.classId;
        Owned<VRecBase> record = Create<VRecBase>(c.classId);
        // A refused property ends the test here, since the line comparison below would only report
        // a blank field and hide the cause.
        ASSERT_TRUE(SetReal(record.get(), level, c.index, c.value)) << c.what;
        EXPECT_EQ(Format(record.get(), c.settings).substr(4, c.field.size()), c.field) << c.what;
    }
}

// The settings ask for east first, yet the first number must still become the northing. The two
// values differ so that a swap would show.
TEST(RoadAlignment, NorthingFirstWhateverTheCoordinateOrder) {
    Owned<VRecBase> point =
        Parsed(ClassId::VRecHorizPoint, "30  " + Left("10", 10) + Left("20", 10), {0, 1, 0, 0});
    EXPECT_DOUBLE_EQ(GetReal(point.get(), ClassId::VRecHorizPoint, RecHorizPointProp::Northing), 10.0);
    EXPECT_DOUBLE_EQ(GetReal(point.get(), ClassId::VRecHorizPoint, RecHorizPointProp::Easting), 20.0);
}

TEST(RoadAlignment, ShortLinesAndCurveLevels) {
    // The line stops after the station and azimuth. Fields past the end of the text must become
    // null, not zero, as zero would be a real coordinate.
    Owned<VRecBase> align = Parsed(ClassId::VRecHorizAlign, "29  " + Left("1", 10) + Left("2", 10), kShort);
    EXPECT_TRUE(isnan(GetReal(align.get(), ClassId::VRecHorizAlign, RecHorizAlignProp::StartNorthing)));
    EXPECT_TRUE(isnan(GetReal(align.get(), ClassId::VRecHorizAlign, RecHorizAlignProp::StartEasting)));

    // The arc is given a line that opens with 33, the number of a spiral. The record type follows
    // the line and not the class, and is written back unchanged.
    Owned<VRecBase> arc = Parsed(ClassId::VRecHorizArc, "33  " + Left("100", 10) + Left("250", 10), kShort);
    EXPECT_EQ(GetInt(arc.get(), ClassId::VRecBase, RecBaseProp::RecordType), 33);
    EXPECT_DOUBLE_EQ(GetReal(arc.get(), ClassId::VRecHorizCurve, RecHorizCurveProp::Radius), 250.0);
    EXPECT_EQ(Format(arc.get(), kLong), "33  " + Left("100.0000", 16) + Left("250.0000", 16));

    Owned<VRecBase> parabola = Parsed(ClassId::VRecParabVC, "36  " + Left("10", 16) + Left("20", 16), kLong);
    EXPECT_TRUE(isnan(GetReal(parabola.get(), ClassId::VRecParabVC, RecParabVCProp::Length)));
    // Station and elevation are set at the curve level and the radius at the circular level.
    // Reading the station back after the radius is set shows that the two levels do not overwrite
    // each other.
    Owned<VRecBase> circle = Create<VRecBase>(ClassId::VRecCircVC);
    SetReal(circle.get(), ClassId::VRecVertCurve, RecVertCurveProp::Station, 1200.0);
    SetReal(circle.get(), ClassId::VRecVertCurve, RecVertCurveProp::Elevation, 45.5);
    SetReal(circle.get(), ClassId::VRecCircVC, RecCircVCProp::Radius, 300.0);
    EXPECT_DOUBLE_EQ(GetReal(circle.get(), ClassId::VRecVertCurve, RecVertCurveProp::Station), 1200.0);
    EXPECT_DOUBLE_EQ(GetReal(circle.get(), ClassId::VRecCircVC, RecCircVCProp::Radius), 300.0);
}

// The null radius still takes its ten blanks, so the length stays at 4 plus three fields of 10.
// The line is not shortened after the elevation.
TEST(RoadAlignment, CircularCurveWithoutRadiusIs34Characters) {
    Owned<VRecBase> circle = Create<VRecBase>(ClassId::VRecCircVC);
    SetReal(circle.get(), ClassId::VRecVertCurve, RecVertCurveProp::Station, 1200.0);
    SetReal(circle.get(), ClassId::VRecVertCurve, RecVertCurveProp::Elevation, 45.5);
    EXPECT_EQ(Format(circle.get(), kShort),
              "35  " + Left("1200.0000", 10) + Left("45.5000", 10) + Blanks(10));
}

TEST(RoadTemplates, FlagDigitsAndTheLayout) {
    struct Case {
        std::string flags;
        int32_t superElevation, widening;
        std::string written;
    };
    // A flag digit is one more than its value: "21" means superelevation 1 and widening 0. A zero,
    // a blank and a missing digit all read as -1, which is written as "0", so the last two rows
    // come back as "00" and not as they were read.
    const Case cases[] = {{"21", 1, 0, "21"}, {"12", 0, 1, "12"}, {"0 ", -1, -1, "00"}, {"", -1, -1, "00"}};
    for (const Case& c : cases) {
        // The flags follow the grade of 17 characters and four numbers of 16, which puts them at
        // columns 85 and 86.
        std::string line = "46  " + Blanks(17 + 64) + c.flags;
        // A new layout for each row keeps the flags left by one line from standing in for those of
        // the next.
        Owned<VVQXInfo> layout = Layout(kLong);
        Owned<VRecBase> element = Create<VRecBase>(ClassId::VRecTemplElement);
        element->ParseLine(line.c_str(), layout.get());
        EXPECT_EQ(GetInt(element.get(), ClassId::VRecTemplElement, RecTemplElementProp::SuperElevation),
                  c.superElevation)
            << c.flags;
        EXPECT_EQ(GetInt(element.get(), ClassId::VRecTemplElement, RecTemplElementProp::Widening), c.widening)
            << c.flags;
        // Parsing copies both flags into the layout, including -1 when the line has none.
        EXPECT_EQ(layout->GetSuperElevation(), c.superElevation);
        EXPECT_EQ(layout->GetWidening(), c.widening);
        EXPECT_EQ(Format(element.get(), layout.get()).substr(85, 2), c.written);
    }
}

// TEMP and ROAD: the point id type follows the name in the long layout only, and is left in
// the layout context.
TEST(RoadTemplates, NameLines) {
    // Both classes keep the name at index 0 and the point id type at index 1, so one body tests
    // them both. The "39" at the start of the lines does not matter for the road name class,
    // because the object is created before it is parsed.
    for (uint32_t classId :
         {static_cast<uint32_t>(ClassId::VRecTemplate), static_cast<uint32_t>(ClassId::VRecRoadName)}) {
        Owned<VRecBase> record = Create<VRecBase>(classId);
        EXPECT_EQ(GetInt(record.get(), classId, 1), 1);
        Owned<VVQXInfo> layout = Layout(kShort);
        // The 7 is a marker that no line here contains. It must still be there after the short
        // line, which shows that a short read leaves the layout's point id type alone.
        layout->SetPointIDType(7);
        record->ParseLine("39  ABCDEFGHIJKLMNOPQRST0", layout.get());
        // The name is cut to its sixteen characters, A to P. The digit at the end of the line is
        // ignored in the short layout, and the type keeps its default of 1.
        EXPECT_EQ(GetText(record.get(), classId, 0), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(GetInt(record.get(), classId, 1), 1);
        EXPECT_EQ(layout->GetPointIDType(), 7);

        // The same layout is now switched to long, so the digit at column 20, right after the
        // sixteen character name, counts: it sets the type to 0 and replaces the 7 in the layout.
        layout->SetVQXType(1);
        record->ParseLine("39  NAME            0", layout.get());
        EXPECT_EQ(GetInt(record.get(), classId, 1), 0);
        EXPECT_EQ(layout->GetPointIDType(), 0);
        // Writing does not cut a long name as reading does. All twenty letters go out and push the
        // digit from column 20 to column 24, so such a line would not read back to the same
        // record.
        SetText(record.get(), classId, 0, "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(Format(record.get(), layout.get()).substr(4), "ABCDEFGHIJKLMNOPQRST0");
    }
}

TEST(RoadRecords, RoadCheck) {
    Owned<VRecBase> check = Create<VRecBase>(ClassId::VRecRoadCheck);
    SetText(check.get(), ClassId::VRecRoadCheck, RecRoadCheckProp::PointId, "12");
    SetReal(check.get(), ClassId::VRecRoadCheck, RecRoadCheckProp::DeltaElevation, 0.05);
    // The point id is set against the right edge of its field, four characters wide in the short
    // layout.
    EXPECT_EQ(Format(check.get(), kShort).substr(4, 4), "  12");
    const LineSettings usFeet{1, 0, 2, 0};
    std::string line = Format(check.get(), usFeet);
    // The long line is 4 characters and eight fields of 16, and the elevation difference is the
    // seventh field, at 4 + 6 * 16 = 100.
    EXPECT_EQ(line.size(), 132u);
    EXPECT_EQ(line.substr(100, 16), Left("0.1640", 16));
    Owned<VRecBase> back = Parsed(ClassId::VRecRoadCheck, line, usFeet);
    // The value read back is not 0.05. It was written as 0.1640 feet, rounded to four decimals, so
    // the expected value is worked out from the rounded text.
    EXPECT_NEAR(GetReal(back.get(), ClassId::VRecRoadCheck, RecRoadCheckProp::DeltaElevation),
                0.1640 / 3.2808333333333333, 1e-12);
    // The blanks that pad the id on the left are removed when it is read.
    EXPECT_EQ(GetText(back.get(), ClassId::VRecRoadCheck, RecRoadCheckProp::PointId), "12");
}

TEST(RoadRecords, RoadStationAfterTheStationLine) {
    Owned<VRecBase> station = Create<VRecBase>(ClassId::VRecRoadStation);
    SetText(station.get(), ClassId::VRecRoadStation, RecRoadStationProp::RoadName, "R1");
    std::string line = Format(station.get(), kLong);
    EXPECT_EQ(line.size(), 148u);
    // The station part takes 4 characters and six fields of 16, so the road fields start at column
    // 100. Station and offset are null and leave 32 blanks before the road name, which keeps its
    // column.
    EXPECT_EQ(line.substr(100), Blanks(32) + "R1" + Blanks(14));
    // A longer point id moves what the station record writes; the road fields follow it and
    // are read back from their own columns.
    SetText(station.get(), ClassId::VNEEBase, NEEBaseProp::PointId, "ABCDEF");
    SetReal(station.get(), ClassId::VRecRoadStation, RecRoadStationProp::Offset, 2.5);
    std::string moved = Format(station.get(), kShort);
    EXPECT_EQ(moved.substr(4, 6), "ABCDEF");
    // With an id of up to four characters the short offset starts at column 74: 4 + 4 + 30 + 10 +
    // 16 for the station part, then 10 for the road station. The six letter id moves it on by two,
    // to 76.
    EXPECT_EQ(moved.substr(76, 10), Left("2.5000", 10));
}

TEST(RoadRecords, RoadPositionFieldsAtTheirColumns) {
    // The 30 blanks are the three null coordinates. The road station then starts at 4 + 4 + 30 +
    // 16 = 54 and the offset at 64.
    std::string line = "26  " + Right("7", 4) + Blanks(30) + Left("FC", 16) + Left("100", 10) + Left("2", 10);
    Owned<VRecBase> position = Parsed(ClassId::VRecRoadPosition, line, kShort);
    EXPECT_DOUBLE_EQ(GetReal(position.get(), ClassId::VRecRoadPosition, RecRoadPositionProp::Station), 100.0);
    EXPECT_DOUBLE_EQ(GetReal(position.get(), ClassId::VRecRoadPosition, RecRoadPositionProp::Offset), 2.0);
    EXPECT_EQ(GetText(position.get(), ClassId::VRecPosition, 0), "FC");
    // The cut at 54 falls exactly where the road station would begin, so the position part is
    // complete and both road values must be null.
    Owned<VRecBase> cut = Parsed(ClassId::VRecRoadPosition, line.substr(0, 54), kShort);
    EXPECT_TRUE(isnan(GetReal(cut.get(), ClassId::VRecRoadPosition, RecRoadPositionProp::Station)));
    EXPECT_TRUE(isnan(GetReal(cut.get(), ClassId::VRecRoadPosition, RecRoadPositionProp::Offset)));
}

TEST(RoadRecords, CrossSection) {
    Owned<VRecBase> section = Create<VRecBase>(ClassId::VRecCrossSect);
    SetText(section.get(), ClassId::VRecCrossSect, RecCrossSectProp::LeftTemplate, "L");
    SetText(section.get(), ClassId::VRecCrossSect, RecCrossSectProp::RightTemplate, "R");
    // The unset station still takes its full field of 16 blanks, which keeps the template names in
    // their columns.
    EXPECT_EQ(Format(section.get(), kLong), "38  " + Blanks(16) + "L" + Blanks(15) + "R" + Blanks(15));
    // The station narrows to ten characters in the short layout but the template names stay at
    // sixteen: 4 + 10 + 16 + 16 = 46.
    EXPECT_EQ(Format(section.get(), kShort).size(), 46u);
}

} // namespace
