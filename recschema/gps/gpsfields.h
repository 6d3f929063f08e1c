// Fields that several GPS record lines share: the quality and method digits that the GPS
// point and observation records hand to the line layout context, as parts of a field list
// (records/linefields.h).
#pragma once

#include "records/linefields.h"

namespace GpsFields {

// The method digit (the index plus 1, "0" or a blank for the null index), stored into the
// layout context's Method as well when read.
void Method(RecordLine::LineFields& fields, uint32_t& method);
// The quality digit and the method digit after it, stored into the layout context's Quality
// and Method as well when read.
void QualityAndMethod(RecordLine::LineFields& fields, uint32_t& quality, uint32_t& method);
// The end of the GOBS and GSTN lines: the feature code in 16 columns ("%-16s", read trimmed),
// then the quality and the method digits.
void CodeQualityAndMethod(RecordLine::LineFields& fields, VString*& featureCode, uint32_t& quality,
                          uint32_t& method);

} // namespace GpsFields
