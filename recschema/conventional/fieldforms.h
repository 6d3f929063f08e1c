// Field forms of the conventional and levelling record lines beyond the line kit's own:
// numbers with a fixed count of decimals that are never cut, zero-padded integers, texts cut
// to their field, point ids kept twice, and latitudes and longitudes in decimal degrees.
#pragma once

#include "base/recordfields.h"

namespace RecordLine {

// A number with the given decimals, left-aligned and blank-padded to width; a longer number
// is written whole (it moves the later columns); blanks of the width when null or not
// finite (WritesAsNull). Used for
// heights, offsets, the scale factor and the atmosphere ("%-10.3lf", "%-16.8lf", ...).
void WriteDecimals(LineWriter& line, double value, uint32_t width, int decimals);

// An integer zero-padded to digits columns ("%04d", "%06d"); a negative value carries its
// sign inside the width, a wider value is written whole.
void WriteZeroPadded(LineWriter& line, int32_t value, int digits);

// A one-column value written as it stands ("%1d"; a value of two digits takes two columns).
void WriteDigit(LineWriter& line, int32_t value);

// A text left-aligned and blank-padded to width, and cut to width when longer.
void WriteLeftCut(LineWriter& line, const char* text, uint32_t width);

// One-character codes of an enumeration (codes[value] for the values 0 to count - 1): the
// value of the field's character, or otherwise when it holds none of them; and the
// character of a value, a blank for a value without one.
int32_t ReadCodeCharacter(LineField field, const char* codes, int32_t count, int32_t otherwise);
void WriteCodeCharacter(LineWriter& line, int32_t value, const char* codes, int32_t count);

// A point id read from a line goes into the working id (category 8) and, as a string of its
// own, into the id as recorded: renumbering changes the working id only.
void StorePointIdTwice(VString** working, VString** recorded, LineField field);

// The units of fields that hold latitudes and longitudes: decimal degrees whatever the
// file's angle unit.
LineUnits InDegrees(const LineUnits& units);

} // namespace RecordLine

// Category 8 marks, besides working point ids, the values a record computes rather than
// reads from its line (a station's computed coordinates, a back bearing's computed azimuth).
const uint16_t kComputedCategory = pfPointIdCategory;
