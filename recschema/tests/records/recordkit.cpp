// The record tests' kit.
#include "recordkit.h"

#include "objserver/objserver.h"
#include "objtestkit.h"

#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace rstest {

// Text already as wide as the field comes back whole, never cut, so an over-long field pushes the
// later ones to the right: Left("12345", 4) keeps five characters, while Left("P1", 4) is "P1" and
// two blanks. The size test has to guard the subtraction, which is unsigned and would wrap to a
// huge count.
std::string Left(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Right(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Blanks(size_t width) {
    return std::string(width, ' ');
}

// Members the kind does not use are still filled, with zeros or an empty text; SetProps and
// ExpectProps look only at the one the kind selects.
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

// A refused set does not end the loop: it is reported as a failure of its own and the later values
// are still tried, so one run shows every refusal. An empty list gives true.
bool SetProps(VRtti* record, const std::vector<Prop>& props) {
    bool all = true;
    for (const Prop& p : props) {
        bool done = false;
        switch (p.kind) {
        case Prop::Text:
            // The text "<null>" goes over as a null pointer, whereas an empty text goes over as an
            // empty string.
            done = SetText(record, p.level, p.index, p.text == "<null>" ? nullptr : p.text.c_str());
            break;
        case Prop::Real:
        case Prop::Triple:
            // One call serves both kinds, since the array is passed as the address of its first
            // double: a real needs value[0], a triple all three.
            done = SvrSetPropValue(record, p.level, p.index, p.value);
            break;
        case Prop::Int:
            done = SvrSetPropValue(record, p.level, p.index, &p.integer);
            break;
        }
        EXPECT_TRUE(done) << "set 0x" << std::hex << p.level << std::dec << ", " << p.index;
        all = all && done;
    }
    return all;
}

namespace {

// A NaN lies within no tolerance of anything, so an expected NaN is tested with isnan, and a NaN
// of any bit pattern meets it. Otherwise the allowed difference grows with the expected size: at
// tolerance 1e-9 an expected 0 allows 1e-9 and an expected 999 allows 1e-6.
void ExpectReal(double value, double expected, double tolerance, const std::string& where) {
    if (isnan(expected)) {
        EXPECT_TRUE(isnan(value)) << where << ": " << value;
        return;
    }
    EXPECT_NEAR(value, expected, tolerance * (1.0 + fabs(expected))) << where;
}

} // namespace

void ExpectProps(VRtti* record, const std::vector<Prop>& props, const std::string& what, double tolerance) {
    for (const Prop& p : props) {
        // The level is formatted apart because std::to_string writes decimal only; index 5 of
        // level 0x4312 is named "property 0x4312/5" after the case's name.
        std::string where = what + ", property 0x" + [&] {
            char id[16];
            snprintf(id, sizeof id, "%X", p.level);
            return std::string(id);
        }() + "/" + std::to_string(p.index);
        switch (p.kind) {
        case Prop::Text:
            EXPECT_EQ(GetText(record, p.level, p.index), p.text) << where;
            break;
        case Prop::Real:
            ExpectReal(GetReal(record, p.level, p.index), p.value[0], tolerance, where);
            break;
        case Prop::Int:
            EXPECT_EQ(GetInt(record, p.level, p.index), p.integer) << where;
            break;
        case Prop::Triple: {
            // Zeroed so that a refused get is followed by comparisons with known numbers instead
            // of uninitialised ones.
            double triple[3] = {0, 0, 0};
            EXPECT_TRUE(SvrGetPropValue(record, p.level, p.index, triple)) << where;
            for (int i = 0; i < 3; ++i)
                ExpectReal(triple[i], p.value[i], tolerance, where + "[" + std::to_string(i) + "]");
            break;
        }
        }
    }
}

Owned<VVQXInfo> UnitLayout(int32_t vqxType, int32_t coordOrder, int32_t distanceUnit, int32_t angleUnit,
                           int32_t pressureUnit, int32_t temperatureUnit) {
    Owned<VVQXInfo> layout = Layout(vqxType, coordOrder, distanceUnit);
    if (layout) {
        layout->SetAngleUnit(angleUnit);
        layout->SetPressureUnit(pressureUnit);
        layout->SetTemperatureUnit(temperatureUnit);
    }
    return layout;
}

// A class that cannot be created is reported here and comes back as null, so a caller that goes on
// to use the record must test it first.
Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, VVQXInfo* layout) {
    Owned<VRecBase> record = Create<VRecBase>(classId);
    EXPECT_NE(record, nullptr) << std::hex << classId;
    if (record) record->ParseLine(line.c_str(), layout);
    return record;
}

void ExpectLineRoundTrip(const LineCase& c) {
    // Both orders are run whatever order the case names: reading and writing swap the same two
    // columns, so the line must come back unchanged either way.
    for (int32_t coordOrder : {0, 1}) {
        Owned<VVQXInfo> layout = Layout(c.settings.vqxType, coordOrder);
        Owned<VRecBase> record = Parsed(c.classId, c.line, layout.get());
        if (!record) return;
        EXPECT_EQ(Format(record.get(), layout.get()), c.line)
            << c.what << ", layout " << c.settings.vqxType << ", order " << coordOrder;
    }
}

void ExpectFormatKeepsToBuffer(VRecBase* record, VVQXInfo* layout, const std::string& full,
                               const std::string& cut, uint32_t size) {
    const size_t kGuard = 32;
    // The fill character reveals a write past size, and the 32 extra bytes keep a short overrun
    // inside the vector.
    std::vector<char> buffer(size + kGuard, '#');
    record->FormatLine(buffer.data(), size, layout);
    for (size_t i = size; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '#') << "byte " << i << ", size " << size;
    // The terminator must be found within size before the buffer is turned into a string, which
    // reads up to the first zero. A size of 0 fails here, so callers pass at least 1.
    ASSERT_NE(memchr(buffer.data(), '\0', size), nullptr) << "size " << size;
    // The terminator takes one byte of size: a line of 10 characters needs size 11, and at size 10
    // the first 9 characters of cut are expected instead.
    std::string expected = full.size() < size ? full : cut.substr(0, size - 1);
    EXPECT_EQ(std::string(buffer.data()), expected) << "size " << size;
}

namespace {

using objtest::MemoryStream;
using OwnedStream = objtest::OwnedPersistStream;

bool WriteRecord(VRecBase* record, MemoryStream* bytes) {
    OwnedStream writer(SvrCreatePersistStream(bytes, true));
    return writer && writer->WriteObject(record) && writer->GetError() == 0;
}

// Seventeen significant digits give any two different finite doubles different texts, so comparing
// texts misses no change in a value.
std::string RealText(double value) {
    if (objsvr::IsNullReal(value)) return "null";
    char text[40];
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string ValueText(VRtti* object, uint32_t classId, uint16_t index, uint32_t type, bool isEnum) {
    // Settled before the base type is looked at, so an enumeration shows its number whatever type
    // the property has.
    if (isEnum) return std::to_string(GetInt(object, classId, index));
    switch (TyGetBaseType(type)) {
    case vtString: {
        std::string text = GetText(object, classId, index);
        return text == "<null>" || text.empty() ? "<null>" : "\"" + text + "\"";
    }
    case vtReal:
        return RealText(GetReal(object, classId, index));
    case vtLLH:
    case vtXYZ: {
        double parts[3] = {0, 0, 0};
        EXPECT_TRUE(SvrGetPropValue(object, classId, index, parts));
        return RealText(parts[0]) + " " + RealText(parts[1]) + " " + RealText(parts[2]);
    }
    default:
        return std::to_string(GetInt(object, classId, index));
    }
}

} // namespace

Owned<VVQXInfo> Layout(const LineSettings& settings) {
    return UnitLayout(settings.vqxType, settings.coordOrder, settings.distanceUnit, settings.angleUnit);
}

Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, const LineSettings& settings) {
    Owned<VVQXInfo> layout = Layout(settings);
    return Parsed(classId, line, layout.get());
}

std::string Format(VRecBase* record, const LineSettings& settings) {
    Owned<VVQXInfo> layout = Layout(settings);
    return Format(record, layout.get());
}

std::string Values(VRtti* object) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    if (!meta) return "<no object>";
    std::string text;
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        // The flat index runs over the properties of all levels together; it is split into the
        // level that declares the property and the index within that level, which the getters
        // need.
        if (!meta->ResolveFlatIndex(flat, &level, &index)) continue;
        uint32_t classId = level->GetId();
        char name[32];
        snprintf(name, sizeof name, "%04X:%u=", static_cast<unsigned>(classId), index);
        text += name +
                ValueText(object, classId, index, level->GetPropType(index), level->IsPropEnum(index)) + "\n";
    }
    return text;
}

Owned<VRecBase> StoredAndReadBack(VRecBase* record) {
    MemoryStream bytes;
    if (!WriteRecord(record, &bytes)) return nullptr;
    OwnedStream reader(SvrCreatePersistStream(&bytes, false));
    if (!reader) return nullptr;
    VPersistent* object = reader->ReadObject(ClassId::VRecBase);
    // Taken into ownership before the checks below, so the object is released when they fail. The
    // cast tests nothing at run time and relies on the stream holding the record just written.
    Owned<VRecBase> copy(static_cast<VRecBase*>(object));
    // Bytes left over mean that loading took fewer than storing wrote, which counts as an error
    // even when the stream reports none.
    if (reader->GetError() != 0 || bytes.Position() != bytes.Bytes().size()) return nullptr;
    return copy;
}

std::string OwnStoredBytes(VRecBase* record) {
    // The stream's object tag and class id, then the record base level.
    const size_t skipped = 5 + 28;
    MemoryStream bytes;
    // Fewer than 33 bytes would make substr throw; exactly 33 gives an empty text, a record that
    // stores nothing of its own.
    if (!WriteRecord(record, &bytes) || bytes.Bytes().size() < skipped) return "<not stored>";
    return bytes.Bytes().substr(skipped);
}

void SetValuesOffTheLine(VRecBase* record) {
    VMetaClass* meta = record->GetMetaClass();
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        ASSERT_TRUE(meta->ResolveFlatIndex(flat, &level, &index));
        std::string name = level->GetPropName(index);
        // Properties are picked by category, type and name instead of by class, so the same loop
        // serves every record class passed in.
        if (level->GetPropCategory(index) == 8 && level->GetPropType(index) == vtString) {
            EXPECT_TRUE(SetText(record, level->GetId(), index, "W9"));
        }
        if (name == "Record View" || name == "View") {
            EXPECT_TRUE(SetInt(record, level->GetId(), index, 1));
        }
    }
}

bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    return SvrSetPropValue(object, classId, index, &value);
}

bool SetInt(VRtti* object, uint32_t classId, uint16_t index, int32_t value) {
    return SvrSetPropValue(object, classId, index, &value);
}

uint32_t CheckLine(VObject* record, const std::string& line, VVQXInfo* layout, RecLineFault* fault) {
    // GetModuleHandleA neither loads the library nor adds a reference, so recschema must already
    // be in the process; otherwise the expectation below fails and the result is 0.
    HMODULE schema = GetModuleHandleA(REC_SCHEMA_LIBRARY);
    auto check = schema ? reinterpret_cast<RecCheckLineFunction>(
                              reinterpret_cast<void*>(GetProcAddress(schema, REC_CHECK_LINE_EXPORT)))
                        : nullptr;
    EXPECT_NE(check, nullptr) << "recschema.dll exports no " REC_CHECK_LINE_EXPORT;
    return check ? check(record, line.c_str(), layout, fault) : 0;
}

} // namespace rstest
