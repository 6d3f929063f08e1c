// Helpers of the GPS and road record tests: line layout contexts with every unit the lines
// use, a record's values as text, and a record stored through the object stream and read back
// into a new object (made for loading, as the store and the stream make them).
#pragma once

#include "../conventional/recordcases.h"
#include "../support.h"
#include "objserver/nullreal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdint.h>
#include <string.h>
#include <string>

namespace rstest {

// Line fields, as the conventional record tests build them.
using rctest::Blanks;
using rctest::Left;
using rctest::Right;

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
struct LineSettings {
    int32_t vqxType = 0; // 1: the long layout
    int32_t coordOrder = 0;
    int32_t distanceUnit = 0;
    int32_t angleUnit = 0; // 0: degrees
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
