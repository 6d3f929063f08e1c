// The record tests' kit: line fields, layouts with every unit the lines use, property
// values a record is set to and compared with, line round trips, a record's values as text,
// and a record stored through the object stream and read back into a new object (made for
// loading, as the store and the stream make them).
#pragma once

#include "../support.h"
#include "baselib/angles.h"
#include "objserver/nullreal.h"
#include "recschema/linecheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

namespace rstest {

// A field of a line: the text left-aligned or right-aligned and blank-padded to width.
std::string Left(const std::string& text, size_t width);
std::string Right(const std::string& text, size_t width);
std::string Blanks(size_t width);

// The conversion factors the tests check against: the international foot is 0.3048 m
// exactly, the US survey foot 1200/3937 m, a degree pi/180 rad.
const double kFoot = 0.3048;
const double kUsFoot = 1200.0 / 3937.0;
const double kDegree = baselib::kPi / 180.0;

// The line layout context's values that the record lines are read and written with (see
// line/lineunits.h); values outside these lists stand for the internal unit.
const int32_t kShortLines = 0, kLongLines = 1;                 // VQX type
const int32_t kNorthFirst = 0, kEastFirst = 1;                 // coordinate order
const int32_t kUnitMetres = 0, kUnitFeet = 1, kUnitUsFeet = 2; // distance unit
const int32_t kUnitDegrees = 0, kUnitGons = 1, kUnitMils = 2;  // angle unit

// One property value of a record, by the class id of its level and its index.
struct Prop {
    enum Kind { Text, Real, Int, Triple };
    uint32_t level;
    uint16_t index;
    Kind kind;
    std::string text; // Text: "<null>" for no string
    double value[3];  // Real (value[0]) and Triple; NaN is the null value
    int32_t integer;  // Int: integers, enumerations, booleans
};

Prop TextProp(uint32_t level, uint16_t index, const std::string& text);
Prop RealProp(uint32_t level, uint16_t index, double value);
Prop IntProp(uint32_t level, uint16_t index, int32_t value);
Prop TripleProp(uint32_t level, uint16_t index, double a, double b, double c);

// Sets every value through the object server; false when a set is refused.
bool SetProps(VRtti* record, const std::vector<Prop>& props);
// Compares every value; a real equals within tolerance (relative to its size), a NaN only
// a NaN. what names the case in failure messages.
void ExpectProps(VRtti* record, const std::vector<Prop>& props, const std::string& what,
                 double tolerance = 1e-9);

// A layout context with every unit the lines of these records read.
Owned<VVQXInfo> UnitLayout(int32_t vqxType, int32_t coordOrder, int32_t distanceUnit, int32_t angleUnit,
                           int32_t pressureUnit = 0, int32_t temperatureUnit = 0);

// A new record of the class, parsed from the line with the layout.
Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, VVQXInfo* layout);

// Formats the record into a buffer of size bytes with guard bytes after it and expects no
// byte past the buffer to be touched and the text to be: the full line when it fits; else
// the line with its over-long fields cut to their widths, as much of it as fits.
void ExpectFormatKeepsToBuffer(VRecBase* record, VVQXInfo* layout, const std::string& full,
                               const std::string& cut, uint32_t size);

// The bytes of a stored form, built value by value as the object stream lays them out.
struct StoredForm {
    std::string bytes;
    StoredForm& U32(uint32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    StoredForm& Real(double value) {
        bytes.append(reinterpret_cast<const char*>(&value), 8);
        return *this;
    }
    // A string: its length, then its characters; none is length 0.
    StoredForm& Text(const char* text) {
        uint32_t length = text ? static_cast<uint32_t>(strlen(text)) : 0;
        U32(length);
        if (text) bytes.append(text, length);
        return *this;
    }
};

// The settings of a line layout context that the record lines read.
// A bare number is the layout value alone (northing first, metres, degrees).
struct LineSettings {
    constexpr LineSettings(int32_t vqx = 0, int32_t order = 0, int32_t distance = 0, int32_t angle = 0)
        : vqxType(vqx), coordOrder(order), distanceUnit(distance), angleUnit(angle) {}
    int32_t vqxType; // 1: the long layout
    int32_t coordOrder;
    int32_t distanceUnit;
    int32_t angleUnit; // 0: degrees
};

const LineSettings kShort{0, 0, 0, 0};
const LineSettings kLong{1, 0, 0, 0};

Owned<VVQXInfo> Layout(const LineSettings& settings);

// A new record of the class with the line read into it.
Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, const LineSettings& settings);
std::string Format(VRecBase* record, const LineSettings& settings);

// Every property of every level below VRtti, one "level:index=value" per line: texts quoted
// ("<null>" for none and for the empty text, which the stored form does not tell apart), REAL
// values with 17 digits ("null" for the REAL null), LLH and XYZ as their three parts, other
// values as integers.
std::string Values(VRtti* object);

// The record written by the object stream and read back as a new object; none on an error.
Owned<VRecBase> StoredAndReadBack(VRecBase* record);
// The bytes the record's Persist writes after the record base level, for a record whose
// derivation code is none (the base level then takes 28 bytes: object id, record number,
// record type, an empty string, three flags).
std::string OwnStoredBytes(VRecBase* record);

// Sets the values that no line holds (working point ids to "W9", record views to 1), so that
// the stored form and Copy are seen to keep them too.
void SetValuesOffTheLine(VRecBase* record);

// RecCheckLine of the record schema library (include/recschema/linecheck.h).
uint32_t CheckLine(VObject* record, const std::string& line, VVQXInfo* layout, RecLineFault* fault);

// The REAL null value.
using objsvr::NullReal;
bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value);
bool SetInt(VRtti* object, uint32_t classId, uint16_t index, int32_t value);

// One line of a record class, as the class writes it: read into a new record and written
// again it must come back unchanged, and so must the record stored and read back or copied
// (FamilyLines, family_roundtrip_test.cpp; each family instantiates it with its lines).
struct LineCase {
    const char* what;
    uint32_t classId;
    LineSettings settings;
    std::string line;
};
inline void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

// Parses the line into a new record of the class in the case's layout with both coordinate
// orders, formats it again and expects the same line.
void ExpectLineRoundTrip(const LineCase& c);
class FamilyLines : public testing::TestWithParam<LineCase> {};

// A record class and what its constructor gives it (FamilyDefaults).
struct NewRecordCase {
    uint32_t classId;
    int32_t recordType;
    int32_t live;
};
inline void PrintTo(const NewRecordCase& c, std::ostream* os) {
    *os << "class " << std::hex << c.classId;
}
class FamilyDefaults : public testing::TestWithParam<NewRecordCase> {};

} // namespace rstest
