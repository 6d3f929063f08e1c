// Fields that several road record lines share: the numbers that are written whole in 16
// columns whatever the layout.
#pragma once

#include "records/linefields.h"

namespace RoadFields {

// The 16-column lengths and stations of the super-elevation and template element lines, the
// same in both layouts: read as numbers of 16 columns, written with 4 decimals left-aligned in
// at least 16 columns and never cut.
constexpr RecordLine::NumberForm kWholeDistance{RecordLine::NumberKind::Distance, RecordLine::Columns(16), 4,
                                                RecordLine::Fit::Whole};

} // namespace RoadFields
