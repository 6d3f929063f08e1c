// Fields that several road record lines share: rows of number fields, the numbers that are
// written whole in 16 columns whatever the layout, and the name line of TEMP and ROAD.
#pragma once

#include "base/recordfields.h"

#include <initializer_list>

namespace RoadFields {

// One number of a row: where it is kept and the unit kind the line gives it in.
struct NumberIn {
    double* value;
    RecordLine::LineQuantity quantity;
};
struct NumberOut {
    double value;
    RecordLine::LineQuantity quantity;
};

// Number fields of width columns one after the other from column (blank: null); answers the
// column after them.
uint32_t ReadNumbers(const RecordLine::LineReader& line, uint32_t column, uint32_t width,
                     const RecordLine::LineUnits& units, std::initializer_list<NumberIn> numbers);
// The same fields: 4 decimals, left-aligned, cut to width (null: blanks).
void WriteNumbers(RecordLine::LineWriter& line, uint32_t width, const RecordLine::LineUnits& units,
                  std::initializer_list<NumberOut> numbers);

// The 16-column lengths and stations of the super-elevation and template element lines, the
// same in both layouts: read as numbers of 16 columns, written with 4 decimals left-aligned in
// at least 16 columns and never cut.
const uint32_t kWholeNumberWidth = 16;
void WriteWholeDistance(RecordLine::LineWriter& line, double metres, const RecordLine::LineUnits& units);

// The name line of TEMP and ROAD: the name in columns 4-19, and in the long layout only the
// point id type in column 20, written "%1d" as it stands and read as the column's integer,
// which the layout context keeps for the rest of the file. The short layout leaves the point
// id type as it was.
struct NameLine {
    VString* name;
    uint32_t pointIdType; // PointID_Type index
};
void ReadNameLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units, NameLine* fields,
                  VVQXInfo* layout);
void WriteNameLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units, const NameLine& fields);

// A yes/no flag digit: "1" no, "2" yes, "0" or a blank the null value.
uint32_t ReadFlagDigit(RecordLine::LineField field);

} // namespace RoadFields
