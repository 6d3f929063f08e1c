// Fields that several road record lines share: the numbers that are written whole in 16
// columns whatever the layout, and the flag digits.
#pragma once

#include "base/recordfields.h"

namespace RoadFields {

// The 16-column lengths and stations of the super-elevation and template element lines, the
// same in both layouts: read as numbers of 16 columns, written with 4 decimals left-aligned in
// at least 16 columns and never cut.
const uint32_t kWholeNumberWidth = 16;
void WriteWholeDistance(RecordLine::LineWriter& line, double metres, const RecordLine::LineUnits& units);

// A yes/no flag digit: "1" no, "2" yes, "0" or a blank the null value.
uint32_t ReadFlagDigit(RecordLine::LineField field);

} // namespace RoadFields
