// Case tables of the conventional and levelling record tests: line fields, property values
// a record is set to and compared with, line round trips, and records stored in a real
// project folder and read back.
#pragma once

#include "../support.h"

#include <string>
#include <vector>

namespace rctest {

// A field of a line: the text left-aligned or right-aligned and blank-padded to width.
std::string Left(const std::string& text, size_t width);
std::string Right(const std::string& text, size_t width);
std::string Blanks(size_t width);

// The conversion factors the tests check against: the international foot is 0.3048 m
// exactly, the US survey foot 1200/3937 m, a degree pi/180 rad.
const double kFoot = 0.3048;
const double kUsFoot = 1200.0 / 3937.0;
const double kDegree = 3.14159265358979323846 / 180.0;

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

// A line that parses and formats to itself in one layout.
struct LineCase {
    const char* what;
    uint32_t classId;
    int32_t vqxType;
    std::string line;
};

// Parses the line into a new record of the class with the layout (and both coordinate
// orders), formats it again and expects the same line.
void ExpectLineRoundTrip(const LineCase& c);

// A layout context with every unit the lines of these records read.
rstest::Owned<VVQXInfo> UnitLayout(int32_t vqxType, int32_t coordOrder, int32_t distanceUnit,
                                   int32_t angleUnit, int32_t pressureUnit = 0, int32_t temperatureUnit = 0);

// A new record of the class, parsed from the line with the layout.
rstest::Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, VVQXInfo* layout);

// Formats the record into a buffer of size bytes with guard bytes after it and expects no
// byte past the buffer to be touched and the text to be: the full line when it fits; else
// the line with its over-long fields cut to their widths, as much of it as fits.
void ExpectFormatKeepsToBuffer(VRecBase* record, VVQXInfo* layout, const std::string& full,
                               const std::string& cut, uint32_t size);

} // namespace rctest
