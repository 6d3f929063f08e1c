// Case tables of the conventional and levelling record tests.
#include "recordcases.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

namespace rctest {

// Gives the record tests their building blocks: padded line fields, property values as data, and
// checks that apply them to a record. Prop values made by the small builders go to SetProps, which
// writes them, or to ExpectProps, which reads them back and compares by kind. The line checks
// create a record through Parsed and format it with the same layout object, because parsing may
// change that layout. Padding never cuts: text wider than its field comes back whole.
std::string Left(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Right("12", 4) gives two blanks and then 12, the way point ids stand in a line.
std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Blanks(size_t width) {
    return std::string(width, ' ');
}

Prop TextProp(uint32_t level, uint16_t index, const std::string& text) {
    return Prop{level, index, Prop::Text, text, {0, 0, 0}, 0};
}

Prop RealProp(uint32_t level, uint16_t index, double value) {
    return Prop{level, index, Prop::Real, "", {value, 0, 0}, 0};
}

Prop IntProp(uint32_t level, uint16_t index, int32_t value) {
    return Prop{level, index, Prop::Int, "", {0, 0, 0}, value};
}

Prop TripleProp(uint32_t level, uint16_t index, double a, double b, double c) {
    return Prop{level, index, Prop::Triple, "", {a, b, c}, 0};
}

bool SetProps(VRtti* record, const std::vector<Prop>& props) {
    bool all = true;
    // A refused set does not end the loop, so one run reports each property that fails.
    for (const Prop& p : props) {
        bool done = false;
        switch (p.kind) {
        case Prop::Text:
            // The marker <null> becomes a null pointer, so this helper can't store that literal
            // text.
            done = rstest::SetText(record, p.level, p.index, p.text == "<null>" ? nullptr : p.text.c_str());
            break;
        case Prop::Real:
        case Prop::Triple:
            // The array decays to a pointer to its first double, which serves both kinds: a real
            // is read from value[0], a triple from all three elements.
            done = SvrSetPropValue(record, p.level, p.index, p.value);
            break;
        case Prop::Int:
            done = SvrSetPropValue(record, p.level, p.index, &p.integer);
            break;
        }
        // Switches the stream to hex for the class id only, then back, so the index prints in
        // decimal.
        EXPECT_TRUE(done) << "set 0x" << std::hex << p.level << std::dec << ", " << p.index;
        all = all && done;
    }
    return all;
}

namespace {

void ExpectReal(double value, double expected, double tolerance, const std::string& where) {
    // NaN has to be handled first, since EXPECT_NEAR fails when either side is NaN.
    if (isnan(expected)) {
        EXPECT_TRUE(isnan(value)) << where << ": " << value;
        return;
    }
    // The 1 keeps the margin from vanishing near zero. With tolerance 1e-9 an expected 0 allows
    // 1e-9 and an expected 1000 about 1e-6; tolerance 0 demands equality.
    EXPECT_NEAR(value, expected, tolerance * (1.0 + fabs(expected))) << where;
}

} // namespace

void ExpectProps(VRtti* record, const std::vector<Prop>& props, const std::string& what, double tolerance) {
    for (const Prop& p : props) {
        std::string where = what + ", property 0x" + [&] {
            char id[16];
            snprintf(id, sizeof id, "%X", p.level);
            return std::string(id);
        }() + "/" + std::to_string(p.index);
        switch (p.kind) {
        case Prop::Text:
            EXPECT_EQ(rstest::GetText(record, p.level, p.index), p.text) << where;
            break;
        case Prop::Real:
            ExpectReal(rstest::GetReal(record, p.level, p.index), p.value[0], tolerance, where);
            break;
        case Prop::Int:
            EXPECT_EQ(rstest::GetInt(record, p.level, p.index), p.integer) << where;
            break;
        case Prop::Triple: {
            // Starts at zero because a failed get does not stop the test, and the comparisons
            // below would otherwise read uninitialised values.
            double triple[3] = {0, 0, 0};
            EXPECT_TRUE(SvrGetPropValue(record, p.level, p.index, triple)) << where;
            for (int i = 0; i < 3; ++i)
                ExpectReal(triple[i], p.value[i], tolerance, where + "[" + std::to_string(i) + "]");
            break;
        }
        }
    }
}

rstest::Owned<VVQXInfo> UnitLayout(int32_t vqxType, int32_t coordOrder, int32_t distanceUnit,
                                   int32_t angleUnit, int32_t pressureUnit, int32_t temperatureUnit) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType, coordOrder, distanceUnit);
    if (layout) {
        layout->SetAngleUnit(angleUnit);
        layout->SetPressureUnit(pressureUnit);
        layout->SetTemperatureUnit(temperatureUnit);
    }
    return layout;
}

rstest::Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, VVQXInfo* layout) {
    rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(classId);
    // Only a non-fatal check is possible here, as the function returns a value. After a failed
    // creation the caller receives null and has to cope with it.
    EXPECT_NE(record, nullptr) << std::hex << classId;
    if (record) record->ParseLine(line.c_str(), layout);
    return record;
}

void ExpectLineRoundTrip(const LineCase& c) {
    for (int32_t coordOrder : {0, 1}) {
        // A fresh layout for each order keeps whatever one parse stored from leaking into the
        // next.
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType, coordOrder);
        rstest::Owned<VRecBase> record = Parsed(c.classId, c.line, layout.get());
        if (!record) return;
        EXPECT_EQ(rstest::Format(record.get(), layout.get()), c.line)
            << c.what << ", layout " << c.vqxType << ", order " << coordOrder;
    }
}

// Size counts the terminating zero and must be at least 1. The buffer is 32 bytes longer than the
// record is told, and a changed filler byte there reveals an overrun.
void ExpectFormatKeepsToBuffer(VRecBase* record, VVQXInfo* layout, const std::string& full,
                               const std::string& cut, uint32_t size) {
    const size_t kGuard = 32;
    std::vector<char> buffer(size + kGuard, '#');
    record->FormatLine(buffer.data(), size, layout);
    for (size_t i = size; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '#') << "byte " << i << ", size " << size;
    // The terminator must be found before the buffer is read as a C string below; this assertion
    // stops the check otherwise.
    ASSERT_NE(memchr(buffer.data(), '\0', size), nullptr) << "size " << size;
    // The comparison is strict because of the terminator: a 54-character line needs size 55. At
    // size 54 the expected text is the first 53 characters of the cut line.
    std::string expected = full.size() < size ? full : cut.substr(0, size - 1);
    EXPECT_EQ(std::string(buffer.data()), expected) << "size " << size;
}

} // namespace rctest
