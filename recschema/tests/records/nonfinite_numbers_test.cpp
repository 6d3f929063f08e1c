// Numbers a double cannot hold, in the number fields of every kind (cut, written whole, coded,
// GPS): a field beyond the range of a double reads as text that is no number does (0), and a
// value that is no finite number, or overflows in the line's unit, is written as the field's
// null, so a line never carries "inf" or "nan" from export to import.
#include "recordkit.h"

#include "line/codedvalue.h"

#include "recschema/recgpssetup.h"
#include "recschema/reclevelling.h"
#include "recschema/rectarget.h"
#include "recschema/rectemplate.h"

#include <gtest/gtest.h>

#include <limits>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <string>

namespace rstest {
namespace {

const LineSettings kShortInFeet{0, 0, 1, 0};

struct BeyondRangeCase {
    const char* what;
    uint32_t classId;
    uint16_t index;
    LineSettings settings;
    std::string line;
    std::string written; // the line written back, the number read as 0
};

const BeyondRangeCase kBeyondRange[] = {
    {"OFFSET, cut", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShort, "65  1e309",
     "65  " + Left("0.0000", 10)},
    {"OFFSET, negative", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShort, "65  -1e309",
     "65  " + Left("0.0000", 10)},
    {"OFFSET, above the largest double", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShort,
     "65  2e308", "65  " + Left("0.0000", 10)},
    {"OFFSET, in feet", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShortInFeet, "65  1e309",
     "65  " + Left("0.0000", 10)},
    {"TARGET, written whole", ClassId::VRecTarget, RecTargetProp::TargetHeight, kShort, "03  1e309",
     "03  " + Left("0.000", 10)},
    {"ANTHT, GPS", ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, kLong, "57  1e309",
     "57  0.000" + Blanks(11)},
};

TEST(NonFiniteNumbers, AFieldBeyondADoubleReadsAsZero) {
    for (const BeyondRangeCase& c : kBeyondRange) {
        Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(GetReal(record.get(), c.classId, c.index), 0.0) << c.what;
        std::string exported = Format(record.get(), c.settings);
        EXPECT_EQ(exported, c.written) << c.what;
        // Imported again, the line is the same.
        Owned<VRecBase> again = Parsed(c.classId, exported, c.settings);
        EXPECT_EQ(Format(again.get(), c.settings), c.written) << c.what;
    }
}

// A coded field: "3 1e309" is code 3 with the number 0; a plain 1e309 is the value 0 (code 0).
TEST(NonFiniteNumbers, ACodedFieldBeyondADoubleReadsAsZero) {
    const struct {
        std::string field;
        std::string written;
    } cases[] = {
        {Left("3 1e309", 17), "3 " + Left("0.0000", 15)},
        {Left("1e309", 17), "0 " + Left("0.0000", 15)},
        {Left("-1e309", 17), "0 " + Left("0.0000", 15)},
    };
    for (const auto& c : cases) {
        Owned<VRecBase> element = Parsed(ClassId::VRecTemplElement, "46  " + c.field, kLong);
        EXPECT_EQ(GetReal(element.get(), ClassId::VRecTemplElement, RecTemplElementProp::Grade), 0.0)
            << c.field;
        EXPECT_EQ(Format(element.get(), kLong).substr(4, 17), c.written) << c.field;
    }
}

struct NotFiniteCase {
    const char* what;
    uint32_t classId;
    uint16_t index;
    LineSettings settings;
    std::string line;    // the record as read
    double value;        // then set to this
    std::string written; // the field's null in its place
};

const double kInfinity = std::numeric_limits<double>::infinity();

const NotFiniteCase kNotFinite[] = {
    {"TARGET, infinite height", ClassId::VRecTarget, RecTargetProp::TargetHeight, kShort, "03  1.500",
     kInfinity, "03  " + Blanks(10)},
    {"TARGET, 1e308 m in feet", ClassId::VRecTarget, RecTargetProp::TargetHeight, kShortInFeet, "03  1.500",
     1e308, "03  " + Blanks(10)},
    {"OFFSET, minus infinity", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShort, "65  0.5",
     -kInfinity, "65  " + Blanks(10)},
    {"OFFSET, 6e307 m in feet", ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, kShortInFeet,
     "65  0.5", 6e307, "65  " + Blanks(10)},
    {"ANTHT, infinite height", ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, kLong, "57  1.5",
     kInfinity, "57  " + Blanks(16)},
};

TEST(NonFiniteNumbers, AValueThatIsNoFiniteNumberIsWrittenAsTheFieldsNull) {
    for (const NotFiniteCase& c : kNotFinite) {
        Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
        ASSERT_TRUE(SetReal(record.get(), c.classId, c.index, c.value)) << c.what;
        std::string exported = Format(record.get(), c.settings);
        EXPECT_EQ(exported, c.written) << c.what;
        // Imported again: the field's null, never an infinity.
        Owned<VRecBase> again = Parsed(c.classId, exported, c.settings);
        EXPECT_TRUE(isnan(GetReal(again.get(), c.classId, c.index))) << c.what;
    }
}

// A finite value just below the overflow in feet is still written (whole, in feet).
TEST(NonFiniteNumbers, ALargeFiniteValueInFeetIsWrittenWhole) {
    Owned<VRecBase> target = Parsed(ClassId::VRecTarget, "03  1.500", kShortInFeet);
    ASSERT_TRUE(SetReal(target.get(), ClassId::VRecTarget, RecTargetProp::TargetHeight, 0.3048e300));
    // The international foot is 0.3048 m exactly; about 1e300 ft, 300 or 301 integer digits.
    char feet[400];
    snprintf(feet, sizeof feet, "%.3f", 0.3048e300 / 0.3048);
    std::string exported = Format(target.get(), kShortInFeet);
    EXPECT_EQ(exported, std::string("03  ") + feet);
    EXPECT_GE(exported.size(), 4u + 300u + 4u);
}

TEST(NonFiniteNumbers, ACodedValueThatIsNoFiniteNumberIsWrittenAsBlanks) {
    Owned<VRecBase> element = Parsed(ClassId::VRecTemplElement, "46  4 " + Left("1", 15), kLong);
    ASSERT_TRUE(SetReal(element.get(), ClassId::VRecTemplElement, RecTemplElementProp::Grade, kInfinity));
    EXPECT_EQ(Format(element.get(), kLong).substr(4, 17), Blanks(17));
}

} // namespace
} // namespace rstest

namespace rstest {
namespace {

double FromBits(uint64_t bits) {
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// The null is the object server's: 0xFFF8000000000000 and 0x7FF8000000000000 only. Any other
// NaN is no null, yet a number field writes it as blanks all the same (it is no finite
// number), and a coded field gives it code 5.
TEST(NonFiniteNumbers, OnlyTheObjectServersNullIsNullButEveryNaNIsWrittenBlank) {
    EXPECT_TRUE(RecordLine::IsNullReal(FromBits(0xFFF8000000000000ull)));
    EXPECT_TRUE(RecordLine::IsNullReal(FromBits(0x7FF8000000000000ull)));
    EXPECT_FALSE(RecordLine::IsNullReal(FromBits(0x7FF8000000000001ull)));
    EXPECT_FALSE(RecordLine::IsNullReal(FromBits(0xFFF0000000000001ull)));

    for (uint64_t bits : {0x7FF8000000000001ull, 0xFFF0000000000001ull, 0x7FF8000000000000ull}) {
        Owned<VRecBase> offset = Parsed(ClassId::VRecLevelOffset, "65  0.5", kShort);
        ASSERT_TRUE(
            SetReal(offset.get(), ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, FromBits(bits)));
        EXPECT_EQ(Format(offset.get(), kShort), "65  " + Blanks(10)) << std::hex << bits;
        Owned<VRecBase> target = Parsed(ClassId::VRecTarget, "03  1.500", kShort);
        ASSERT_TRUE(SetReal(target.get(), ClassId::VRecTarget, RecTargetProp::TargetHeight, FromBits(bits)));
        EXPECT_EQ(Format(target.get(), kShort), "03  " + Blanks(10)) << std::hex << bits;
        EXPECT_EQ(RecordLine::CodeForValue(FromBits(bits)), RecordLine::cvNoValue) << std::hex << bits;
    }
}

} // namespace
} // namespace rstest
