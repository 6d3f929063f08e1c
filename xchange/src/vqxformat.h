// The data-collector file format as the importer and the exporters share it: the record code
// of a line and the record class it names, the 46-column header line made from a project's
// unit settings, the scale line, the distance-unit and plane-curvature notes, and the fixed
// columns of the transformation line (code 97).
//
// Every other column of a record line belongs to its record class (ParseLine, FormatLine).
#pragma once

#include "recschema/vqxinfo.h"

#include <windows.h>

#include <stdint.h>

#include <string>

class VFmtParseAll;

namespace xchange {

// The line layout value of VVQXInfo's VQXType: 4-character ids and 10-character numbers, or
// 16 characters for both.
enum LineLayout : int32_t { kShortLayout = 0, kLongLayout = 1 };

// The longest line a reader takes: 255 characters, then the line feed.
constexpr int32_t kLineBufferSize = 256;

// The code in columns 1-2 read as a decimal integer (leading blanks and a sign allowed,
// stopping at the first other character); 0 when there are no digits.
int32_t RecordCodeOf(const char* line);
// The record class a line of that code makes: code 09 with "MC" in columns 3-4 gives the
// measured-and-corrected observation. 0 for codes without a class and for 00 (only the first
// line of a file is a header).
uint32_t RecordClassOf(int32_t code, const char* line);

// The record class a record of that record type is written as: the code table's classes by
// their codes, 255 the measured-and-corrected observation; 0 for the header (0), the scale
// record (6), and every type without a class.
uint32_t RecordClassOfType(int32_t recordType);

// The local time a writer puts into its header; tests set their own.
using HeaderClock = void (*)(SYSTEMTIME* time);
void SetHeaderClock(HeaderClock clock); // none: the local clock again
void ReadHeaderClock(SYSTEMTIME* time);

// Sets the layout and the units of a file about to be written from the unit settings: the
// distance, pressure and temperature units, the coordinate order and the angle unit as the
// data-collector digits take them, the line layout and the angle direction as given.
void SetFileUnits(VVQXInfo* layout, VFmtParseAll* units, int32_t lineLayout, int32_t angleDirection);
// The 46-character header line (without a line end) for the layout's units, written at time:
// "00NM", the version, "0000", "dd-Mon-yy hh:mm " and the six unit digits.
std::string HeaderLine(VVQXInfo* layout, const SYSTEMTIME& time);
// "06NM" and the factor with 8 decimals left-aligned in 10; blank-padded to 20 in the long
// layout.
std::string ScaleLine(double scaleFactor, int32_t lineLayout);
// "13DU3:US Feet:" when the layout's distance unit is US Feet, else empty; long layout:
// padded to 64.
std::string DistanceUnitNote(VVQXInfo* layout);
// "13CCPlane Curv Crn: " and the yes or no text; long layout: padded to 64.
std::string PlaneCurvatureNote(const std::string& yesOrNo, int32_t lineLayout);

// The text blank-padded to width characters (a longer text stays whole).
std::string PaddedLine(std::string text, size_t width);

// The fixed columns of a transformation line: code (2), derivation code (2), file name (20),
// description (20), datum or zone (20), initial coordinate set-up digit (1). A short line
// gives short or empty fields.
struct TransformFields {
    std::string code, derivation, fileName, description, datumZone, setupDigit;
};
TransformFields SplitTransformLine(const char* line);
// The transformation line as the exporters write it from its record's line: columns 1-4 as
// they stand, the file name cut at its first "." and left-aligned in 20 columns, then the next
// 41 columns.
std::string RewriteTransformLine(const char* formatted);

} // namespace xchange
