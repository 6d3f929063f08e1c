// The data-collector format: record codes and classes, the header line made from unit
// settings at a set clock, the scale line, the notes and the transformation line's columns.
#include "vqxformat.h"

#include "xcsupport.h"

#include "objserver/classids.h"
#include "objserver/fmtparse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using xchange::kLongLayout;
using xchange::kShortLayout;

// A line of the file with the code it must give and the class that code and line must pick.
struct CodeCase {
    const char* line;
    int32_t code;
    uint32_t classId; // 0: skipped
};

// The two letters after the code can matter: "09MC" and "09NM" pick different classes, and a bare
// "09" counts as the plain observation. A leading blank is allowed, so " 7NM" is 7. Text without a
// number gives 0, the same code as the header line, and picks no class.
const CodeCase kCodes[] = {
    {"01NM", 1, ClassId::VRecInstrument},
    {"09MC1004", 9, ClassId::VRecObservationMC},
    {"09NM1003", 9, ClassId::VRecObservation},
    {"09", 9, ClassId::VRecObservation},
    {"13DU3:US Feet:", 13, ClassId::VRecNote},
    {"14NMA", 14, ClassId::VRecGPSInst},
    {"57NM", 57, ClassId::VRecGPSAntenna},
    {"97NMharbour", 97, ClassId::VRecTransform},
    {"99NM", 99, ClassId::VRecLocalLLH},
    {" 7NM", 7, ClassId::VRecBackBearing},
    {"20NM", 20, 0},
    {"43NM", 43, 0},
    {"67NM", 67, 0},
    {"95NM", 95, 0},
    {"00NMVQX41", 0, 0},
    {"-1NM", -1, 0},
    {"ab", 0, 0},
    {"", 0, 0},
};

TEST(VQXFormat, RecordCodesPickTheirClasses) {
    for (const CodeCase& c : kCodes) {
        EXPECT_EQ(xchange::RecordCodeOf(c.line), c.code) << c.line;
        // Takes the expected code, not the one just computed, so a fault in reading the code does
        // not also show up as a wrong class.
        EXPECT_EQ(xchange::RecordClassOf(c.code, c.line), c.classId) << c.line;
    }
}

// The unit settings of a project: factory values, then the changes a case makes.
class FileUnits : public testing::Test {
protected:
    void SetUp() override {
        VFmtParseAll::Ctor record = {{0}, 1};
        units = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, &record));
        ASSERT_NE(units, nullptr);
        units->ResetDefaults();
        layout = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
        ASSERT_NE(layout, nullptr);
    }
    // The header clock is not part of the fixture and would stay set for later tests, so passing
    // null removes it here.
    void TearDown() override {
        SvrDeleteObject(layout);
        SvrDeleteObject(units);
        xchange::SetHeaderClock(nullptr);
    }

    VFmtParseAll* units = nullptr;
    VVQXInfo* layout = nullptr;
};

// Has the form SetHeaderClock takes, and is also called directly by tests that need only a fixed
// time. The structure is zeroed first, so the fields not set here are 0.
void MarchSeventh2001(SYSTEMTIME* time) {
    *time = SYSTEMTIME{};
    time->wYear = 2001;
    time->wMonth = 3;
    time->wDay = 7;
    time->wHour = 9;
    time->wMinute = 5;
}

TEST_F(FileUnits, HeaderAtASetClockWithGonsAndUSFeet) {
    ASSERT_TRUE(units->SetUnit(25, 2)); // auNGON
    ASSERT_TRUE(units->SetUnit(22, 5)); // duUSFeet
    xchange::SetHeaderClock(MarchSeventh2001);
    SYSTEMTIME now;
    xchange::ReadHeaderClock(&now);
    // The header is made from layout alone: unit changes reach it only through this call, so it
    // must follow SetUnit and come before HeaderLine.
    xchange::SetFileUnits(layout, units, kShortLayout, 0);
    std::string header = xchange::HeaderLine(layout, now);
    EXPECT_EQ(header, "00NMVQX41     V03-05000007-Mar-01 09:05 231111");
    // Fatal, so that the substr below starts inside the string. Offset 24 is column 25, where the
    // date begins.
    ASSERT_EQ(header.size(), 46u);
    EXPECT_EQ(header.substr(24), "07-Mar-01 09:05 231111");
    // The last argument goes from 0 to 1, and with it the last header digit from 1 to 2. The long
    // layout changes the columns before the date but keeps their width, so the digits still start
    // at offset 40.
    xchange::SetFileUnits(layout, units, kLongLayout, 1);
    EXPECT_EQ(xchange::HeaderLine(layout, now).substr(4, 20), "VQX57  V04-04.000000");
    EXPECT_EQ(xchange::HeaderLine(layout, now).substr(40), "231112");
}

struct UnitCase {
    uint32_t typeId;
    int32_t unit;
    size_t digitColumn; // 1-based column of the header
    char digit;
};

// Which formatter unit gives which header digit (columns 41 angle, 42 distance, 43 pressure,
// 44 temperature).
const UnitCase kUnits[] = {
    {25, 0, 41, '3'}, {25, 1, 41, '3'}, {25, 2, 41, '2'},  {25, 3, 41, '2'}, {25, 4, 41, '3'},
    {25, 7, 41, '3'}, {25, 8, 41, '1'}, {25, 15, 41, '1'}, {22, 0, 42, '1'}, {22, 1, 42, '2'},
    {22, 2, 42, '1'}, {22, 5, 42, '3'}, {22, 11, 42, '1'}, {26, 0, 43, '1'}, {26, 2, 43, '3'},
    {26, 3, 43, '4'}, {27, 0, 44, '2'}, {27, 1, 44, '1'},
};

TEST_F(FileUnits, FormatterUnitsGiveTheHeaderDigits) {
    SYSTEMTIME now;
    MarchSeventh2001(&now);
    for (const UnitCase& c : kUnits) {
        // Back to the defaults before each case, so that only the unit under test differs and no
        // earlier case shows in the header.
        units->ResetDefaults();
        ASSERT_TRUE(units->SetUnit(c.typeId, c.unit)) << c.typeId << ":" << c.unit;
        xchange::SetFileUnits(layout, units, kShortLayout, 0);
        std::string header = xchange::HeaderLine(layout, now);
        // Columns are counted from 1 and string positions from 0: column 41, the angle digit, is
        // header[40].
        EXPECT_EQ(header[c.digitColumn - 1], c.digit) << c.typeId << ":" << c.unit << " " << header;
    }
}

TEST_F(FileUnits, EastingFirstGivesCoordinateOrderTwo) {
    uint32_t northFirst = 0;
    ASSERT_TRUE(SvrSetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst));
    SYSTEMTIME now;
    MarchSeventh2001(&now);
    xchange::SetFileUnits(layout, units, kShortLayout, 0);
    // Only the fifth digit, in column 45, changes. The rest keep the 1 that the default units
    // give.
    EXPECT_EQ(xchange::HeaderLine(layout, now).substr(40), "111121");
}

TEST_F(FileUnits, AMonthOutOfRangeIsWrittenAsQuestionMarks) {
    SYSTEMTIME now;
    MarchSeventh2001(&now);
    now.wMonth = 13;
    xchange::SetFileUnits(layout, units, kShortLayout, 0);
    // The marks are as wide as a month name, so the columns after them stay in place. They are
    // escaped because two question marks and a hyphen form a trigraph, which would turn into
    // another character.
    EXPECT_EQ(xchange::HeaderLine(layout, now).substr(24, 10), "07-\?\?\?-01 ");
}

TEST_F(FileUnits, DistanceUnitNoteOnlyForUSFeet) {
    xchange::SetFileUnits(layout, units, kShortLayout, 0);
    EXPECT_EQ(xchange::DistanceUnitNote(layout), "");
    ASSERT_TRUE(units->SetUnit(22, 5));
    xchange::SetFileUnits(layout, units, kShortLayout, 0);
    EXPECT_EQ(xchange::DistanceUnitNote(layout), "13DU3:US Feet:");
    xchange::SetFileUnits(layout, units, kLongLayout, 0);
    // The note has 14 characters, and the long layout fills it with blanks to 64. The 3 in it is
    // also the header digit for US feet.
    EXPECT_EQ(xchange::DistanceUnitNote(layout), "13DU3:US Feet:" + std::string(50, ' '));
}

TEST(VQXFormat, ScaleLineInBothLayouts) {
    EXPECT_EQ(xchange::ScaleLine(1, kShortLayout), "06NM1.00000000");
    // The long layout pads the line to 20 characters. There are eight decimals in both layouts,
    // and a larger whole part, as in 12.5 below, makes the short line longer.
    EXPECT_EQ(xchange::ScaleLine(1, kLongLayout), "06NM1.00000000      ");
    EXPECT_EQ(xchange::ScaleLine(0.99960000, kShortLayout), "06NM0.99960000");
    EXPECT_EQ(xchange::ScaleLine(12.5, kShortLayout), "06NM12.50000000");
}

TEST(VQXFormat, PlaneCurvatureNote) {
    EXPECT_EQ(xchange::PlaneCurvatureNote("Yes", kShortLayout), "13CCPlane Curv Crn: Yes");
    EXPECT_EQ(xchange::PlaneCurvatureNote("No", kLongLayout),
              "13CCPlane Curv Crn: No" + std::string(42, ' '));
}

TEST(VQXFormat, TransformLineColumns) {
    // The columns are 2 for the code, 2 for the derivation, then three texts of 20 each and one
    // digit, 65 in all. The split keeps the padding blanks in each field.
    std::string line = "97NM" + std::string("harbour.xfm") + std::string(9, ' ') + "Harbour Road grids  " +
                       "Site A" + std::string(14, ' ') + "1";
    xchange::TransformFields fields = xchange::SplitTransformLine(line.c_str());
    EXPECT_EQ(fields.code, "97");
    EXPECT_EQ(fields.derivation, "NM");
    EXPECT_EQ(fields.fileName, "harbour.xfm" + std::string(9, ' '));
    EXPECT_EQ(fields.description, "Harbour Road grids  ");
    EXPECT_EQ(fields.datumZone, "Site A" + std::string(14, ' '));
    EXPECT_EQ(fields.setupDigit, "1");
    // Rewriting drops the extension and pads the name to its 20 columns again (7 letters and 13
    // blanks), so everything from offset 24 on stays as it was.
    EXPECT_EQ(xchange::RewriteTransformLine(line.c_str()),
              "97NMharbour" + std::string(13, ' ') + line.substr(24));

    // A line that ends early gives the part of the field that is there, unpadded, and empty text
    // for the fields after it. Rewriting such a line fills it out to the full 65 characters.
    xchange::TransformFields shortLine = xchange::SplitTransformLine("97  grid");
    EXPECT_EQ(shortLine.derivation, "  ");
    EXPECT_EQ(shortLine.fileName, "grid");
    EXPECT_EQ(shortLine.description, "");
    EXPECT_EQ(xchange::RewriteTransformLine("97  grid.xfm").size(), 65u);
}

} // namespace
