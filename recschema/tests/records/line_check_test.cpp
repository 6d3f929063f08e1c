// The line check (RecCheckLine of the library): a line whose fields all hold what their kinds
// read passes, one with letters in a number field, a number beyond the range of a double, a
// blank inside a number or a letter in a digit field is refused at the first such field,
// with its column, width and kind. Texts and point ids read anything; a line that ends early
// reads its missing fields as blanks.
#include "recordkit.h"

#include "recschema/recheader.h"
#include "recschema/recobservation.h"

#include <gtest/gtest.h>

#include <string>

namespace rstest {
namespace {

const std::string kHeader = "00NMVQX41     V03-05000007-Mar-01 09:05 111111";

std::string ShortObservation(const std::string& slope, const std::string& vertical = "90.0000") {
    return "09NM" + Right("1001", 4) + Right("1002", 4) + Left(slope, 10) + Left(vertical, 10) +
           Left("45.5000", 10) + Left("FENCE", 16);
}

struct CheckCase {
    const char* what;
    uint32_t classId;
    LineSettings settings;
    std::string line;
    uint32_t kind; // rlfNone: the line passes
    uint32_t column, width;
};

const CheckCase kChecks[] = {
    {"an observation", ClassId::VRecObservation, kShort, ShortObservation("123.4567"), rlfNone, 0, 0},
    {"null numbers", ClassId::VRecObservation, kShort, ShortObservation(""), rlfNone, 0, 0},
    {"signs, exponents, a point alone", ClassId::VRecObservation, kShort, ShortObservation("-1.5e+2", ".5"),
     rlfNone, 0, 0},
    {"a line that ends early", ClassId::VRecObservation, kShort, "09NM10011002123.4", rlfNone, 0, 0},
    {"texts and ids read anything", ClassId::VRecObservation, kShort,
     "09NM" + Left("a b", 4) + Left("?!", 4) + Blanks(30) + "any text at all", rlfNone, 0, 0},
    {"a header", ClassId::VRecHeader, kShort, kHeader, rlfNone, 0, 0},
    {"letters in the slope distance", ClassId::VRecObservation, kShort, ShortObservation("12a.456"),
     rlfNumber, 12, 10},
    {"a slope distance beyond a double", ClassId::VRecObservation, kShort, ShortObservation("1e400"),
     rlfNumber, 12, 10},
    {"a blank inside the vertical angle", ClassId::VRecObservation, kShort, ShortObservation("1.0", "90 30"),
     rlfNumber, 22, 10},
    {"an exponent without digits", ClassId::VRecObservation, kShort, ShortObservation("12e"), rlfNumber, 12,
     10},
    {"a text that is no data-collector line", ClassId::VRecObservation, kShort, "09KI 1 2 abc def", rlfNumber,
     12, 4},
    {"the horizontal angle of a long line", ClassId::VRecObservation, kLong,
     "09NM" + Right("1001", 16) + Right("1002", 16) + Left("10.5", 16) + Left("90", 16) + Left("45.5x", 16),
     rlfNumber, 68, 16},
    {"a letter among the unit digits", ClassId::VRecHeader, kShort,
     kHeader.substr(0, 42) + "x" + kHeader.substr(43), rlfDigit, 42, 1},
    {"letters in the serial number", ClassId::VRecHeader, kShort,
     kHeader.substr(0, 20) + "00a7" + kHeader.substr(24), rlfInteger, 20, 4},
};

TEST(LineCheck, RefusesTheFirstFieldThatDoesNotRead) {
    for (const CheckCase& c : kChecks) {
        Owned<VRecBase> record = Create<VRecBase>(c.classId);
        ASSERT_NE(record, nullptr) << c.what;
        Owned<VVQXInfo> layout = Layout(c.settings);
        RecLineFault fault = {99, 99, 99};
        uint32_t passes = CheckLine(record.get(), c.line, layout.get(), &fault);
        EXPECT_EQ(passes, c.kind == rlfNone ? 1u : 0u) << c.what;
        if (c.kind == rlfNone) {
            EXPECT_EQ(fault.kind, 99u) << c.what << ": the fault is left alone";
            continue;
        }
        EXPECT_EQ(fault.kind, c.kind) << c.what;
        EXPECT_EQ(fault.column, c.column) << c.what;
        EXPECT_EQ(fault.width, c.width) << c.what;
    }
}

// The check stores nothing into the layout context: the header's units stay as they were.
TEST(LineCheck, LeavesTheLayoutContextAlone) {
    Owned<VRecBase> header = Create<VRecBase>(ClassId::VRecHeader);
    Owned<VVQXInfo> layout = Layout(kShort);
    std::string feet = kHeader.substr(0, 41) + "3" + kHeader.substr(42);
    EXPECT_EQ(CheckLine(header.get(), feet, layout.get(), nullptr), 1u);
    EXPECT_EQ(layout->GetDistanceUnit(), 0);
    // A record with no line of its own passes whatever the line.
    Owned<VRecBase> base = Create<VRecBase>(ClassId::VRecBase);
    EXPECT_EQ(CheckLine(base.get(), "xx abc", layout.get(), nullptr), 1u);
}

} // namespace
} // namespace rstest
