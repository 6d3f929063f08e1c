// The point record base: its line part in both layouts and both northing/easting orders, the
// distance units, and the two point ids.
#include "support.h"

#include "recschema/neebase.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string>

using rstest::GetReal;
using rstest::GetText;

namespace {

// A null number is NaN, which is unequal even to itself, so nulls have to be tested with isnan and
// not by comparison.
const double kNull = NAN;

// A field of the line: text padded with blanks to width (left-aligned) or right-aligned.
std::string Left(const std::string& text, size_t width) {
    // The text must not be longer than the width: the subtraction is unsigned and would wrap
    // around to a huge count. The same holds for Right.
    return text + std::string(width - text.size(), ' ');
}
std::string Right(const std::string& text, size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

// One line with the layout it is read under and the values it must give. The line holds its own
// units and coordinate order, while the expected values are in metres and assigned by name.
struct LineCase {
    const char* what;
    int32_t vqxType;
    // With 0 the northing comes first in the line, with 1 the easting.
    int32_t coordOrder;
    // 0 is metres, 1 international feet, 2 US survey feet.
    int32_t distanceUnit;
    std::string line;
    // Expected in both the recorded and the working id after parsing.
    const char* pointId;
    double northing, easting, elevation; // metres; NaN: null
};

const double kFoot = 0.3048;
// About 0.3048006 m. Over 1000 feet the two kinds of foot differ by some 0.6 mm, far more than the
// tolerance of ExpectMetres, so mixing them up is noticed.
const double kUsFoot = 1200.0 / 3937.0;

// Pairs with the same text but another order show that only the meaning of the first two numbers
// is swapped. A short line has 4 + 4 + 3 * 10 = 38 columns, a long one 4 + 16 + 3 * 16 = 68.
// NewRecordAndCopy picks a case by its index, so new cases belong at the end.
const LineCase kLines[] = {
    {"short, north first", 0, 0, 0,
     "05  " + Right("12", 4) + Left("100.5000", 10) + Left("200.2500", 10) + Left("10.0000", 10), "12", 100.5,
     200.25, 10.0},
    {"short, east first", 0, 1, 0,
     "05  " + Right("12", 4) + Left("100.5000", 10) + Left("200.2500", 10) + Left("10.0000", 10), "12",
     200.25, 100.5, 10.0},
    {"long, north first", 1, 0, 0,
     "05MS" + Right("STN-0012", 16) + Left("5012345.6789", 16) + Left("-432.1000", 16) + Left("0.0000", 16),
     "STN-0012", 5012345.6789, -432.1, 0.0},
    {"long, east first", 1, 1, 0,
     "05MS" + Right("STN-0012", 16) + Left("5012345.6789", 16) + Left("-432.1000", 16) + Left("0.0000", 16),
     "STN-0012", -432.1, 5012345.6789, 0.0},
    {"international feet", 0, 0, 1,
     "08  " + Right("P1", 4) + Left("12.5000", 10) + Left("12.5000", 10) + Left("", 10), "P1", 3.81,
     12.5 * kFoot, kNull},
    {"international feet, long", 1, 1, 1,
     "08  " + Right("P1", 16) + Left("12.5000", 16) + Left("-0.0100", 16) + Left("12.5000", 16), "P1",
     -0.01 * kFoot, 3.81, 3.81},
    {"US survey feet", 0, 0, 2, "05  " + Right("7", 4) + Left("1000.0000", 10) + Left("", 10) + Left("", 10),
     "7", 1000.0 * kUsFoot, kNull, kNull},
    {"no id, no coordinates", 1, 0, 0, "05  " + Left("", 64), "", kNull, kNull, kNull},
};

// A null needs its own branch, because EXPECT_NEAR fails whenever a NaN is involved. The tolerance
// of 1e-9 m absorbs the rounding of the foot conversion.
void ExpectMetres(double value, double expected, const char* what, const char* name) {
    if (isnan(expected))
        EXPECT_TRUE(isnan(value)) << what << ": " << name;
    else
        EXPECT_NEAR(value, expected, 1e-9) << what << ": " << name;
}

TEST(NEEBase, LinesInBothLayoutsAndOrders) {
    for (const LineCase& c : kLines) {
        rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(ClassId::VNEEBase);
        ASSERT_NE(record, nullptr);
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, c.coordOrder, c.distanceUnit);
        record->ParseLine(c.line.c_str(), layout.get());
        EXPECT_EQ(GetText(record.get(), ClassId::VNEEBase, NEEBaseProp::ReducedPointId), c.pointId) << c.what;
        EXPECT_EQ(GetText(record.get(), ClassId::VNEEBase, NEEBaseProp::PointId), c.pointId) << c.what;
        ExpectMetres(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Northing), c.northing, c.what,
                     "northing");
        ExpectMetres(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Easting), c.easting, c.what,
                     "easting");
        ExpectMetres(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Elevation), c.elevation, c.what,
                     "elevation");
        // Writing with the layout used for reading must undo both the unit conversion and the
        // order, padding included.
        EXPECT_EQ(rstest::Format(record.get(), layout.get()), c.line) << c.what;
    }
}

// 12.5 international feet is 3.81 m; it is written back in the field's width.
TEST(NEEBase, FeetWrittenBackInTheFieldWidth) {
    for (int32_t vqxType : {0, 1}) {
        rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(ClassId::VNEEBase);
        rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType, 0, 1);
        double metres = 3.81;
        SvrSetPropValue(record.get(), ClassId::VNEEBase, NEEBaseProp::Northing, &metres);
        std::string line = rstest::Format(record.get(), layout.get());
        // The first coordinate follows the four leading columns and the id: 4 + 16 = 20 in the
        // long layout, 4 + 4 = 8 in the short one.
        size_t column = vqxType == 1 ? 20 : 8;
        EXPECT_EQ(line.substr(column, vqxType == 1 ? 16 : 10),
                  vqxType == 1 ? "12.5000         " : "12.5000   ");
    }
}

// The recorded id is written, not the working id; an id longer than its field is written
// whole and moves the coordinates one column to the right.
TEST(NEEBase, FormatWritesTheRecordedId) {
    rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(ClassId::VNEEBase);
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    // The line ends after the northing, so easting and elevation stay null and are written below
    // as 20 blanks.
    record->ParseLine(("05  " + Right("12", 4) + Left("100.5000", 10)).c_str(), layout.get());
    rstest::SetText(record.get(), ClassId::VNEEBase, NEEBaseProp::ReducedPointId, "1012");
    EXPECT_EQ(GetText(record.get(), ClassId::VNEEBase, NEEBaseProp::PointId), "12");
    EXPECT_EQ(rstest::Format(record.get(), layout.get()), "05    12" + Left("100.5000", 10) + Left("", 20));

    rstest::SetText(record.get(), ClassId::VNEEBase, NEEBaseProp::PointId, "12345");
    EXPECT_EQ(rstest::Format(record.get(), layout.get()), "05  12345" + Left("100.5000", 10) + Left("", 20));
    // The same record can be written in another layout than it was read in. The five characters
    // fit into 16 columns, so here nothing moves.
    rstest::Owned<VVQXInfo> longLayout = rstest::Layout(1);
    EXPECT_EQ(rstest::Format(record.get(), longLayout.get()),
              "05  " + Right("12345", 16) + Left("100.5000", 16) + Left("", 32));
}

// A line of only the record type and two blanks: every value null, every id empty.
TEST(NEEBase, ShortLineGivesNullsAndEmptyIds) {
    rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(ClassId::VNEEBase);
    // Without a layout the line is read as a short one with the northing first, which is why the
    // text below starts its number at column 8.
    record->ParseLine("05  ", nullptr);
    EXPECT_EQ(rstest::GetInt(record.get(), ClassId::VRecBase, RecBaseProp::RecordType), 5);
    // Unlike the ids, the derivation code keeps its blanks.
    EXPECT_EQ(GetText(record.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "  ");
    EXPECT_EQ(GetText(record.get(), ClassId::VNEEBase, NEEBaseProp::PointId), "");
    EXPECT_TRUE(isnan(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Northing)));
    EXPECT_TRUE(isnan(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Elevation)));
    // Text that is no number reads as 0, not as null.
    record->ParseLine(("05  " + Left("", 4) + "   abc    ").c_str(), nullptr);
    EXPECT_EQ(GetReal(record.get(), ClassId::VNEEBase, NEEBaseProp::Northing), 0.0);
}

TEST(NEEBase, NewRecordAndCopy) {
    rstest::Owned<VRecBase> source = rstest::Create<VRecBase>(ClassId::VNEEBase);
    rstest::Owned<VRecBase> target = rstest::Create<VRecBase>(ClassId::VNEEBase);
    ASSERT_TRUE(source && target);
    // An id that was never set reads differently from one parsed out of blank columns, which is
    // empty.
    EXPECT_EQ(GetText(target.get(), ClassId::VNEEBase, NEEBaseProp::PointId), "<null>");
    EXPECT_TRUE(isnan(GetReal(target.get(), ClassId::VNEEBase, NEEBaseProp::Easting)));
    // In the line the unset id is plain blanks: 4 for the id and 30 for the three numbers, again
    // in the short layout.
    EXPECT_EQ(rstest::Format(target.get(), nullptr), "00  " + Left("", 34));

    rstest::Owned<VVQXInfo> layout = rstest::Layout(1, 0, 0);
    // Index 2 is the long case with the northing first, and the layout above has to match it.
    source->ParseLine(kLines[2].line.c_str(), layout.get());
    EXPECT_TRUE(target->Copy(source.get()));
    // The copy takes over type, code, id and coordinates, since the target writes the full line
    // without having parsed it.
    EXPECT_EQ(rstest::Format(target.get(), layout.get()), kLines[2].line);
    EXPECT_EQ(GetText(target.get(), ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "STN-0012");
}

} // namespace
