// Fields that several GPS record lines share: north/east pairs, and the quality and method
// digits that the GPS point and observation records hand to the line layout context.
#pragma once

#include "base/recordfields.h"

namespace GpsFields {

// An enumeration digit (the index plus 1, "0" or a blank for the null index).
uint32_t ReadEnumIndex(RecordLine::LineField field);

// The method digit at column, stored into the layout context's Method as well.
void ReadMethod(const RecordLine::LineReader& line, uint32_t column, uint32_t* method, VVQXInfo* layout);
// The quality digit at column and the method digit after it, stored into the layout
// context's Quality and Method as well.
void ReadQualityAndMethod(const RecordLine::LineReader& line, uint32_t column, uint32_t* quality,
                          uint32_t* method, VVQXInfo* layout);
void WriteQualityAndMethod(RecordLine::LineWriter& line, uint32_t quality, uint32_t method);

// The end of the GOBS and GSTN lines: the feature code in 16 columns ("%-16s", read trimmed),
// then the quality and the method digits (stored into the layout context as well).
void ReadCodeQualityAndMethod(const RecordLine::LineReader& line, uint32_t column, VString** featureCode,
                              uint32_t* quality, uint32_t* method, VVQXInfo* layout);
void WriteCodeQualityAndMethod(RecordLine::LineWriter& line, VString* featureCode, uint32_t quality,
                               uint32_t method);

// A northing and an easting in two number fields of the width from column, in the layout's
// coordinate order (easting first when it is not 0), in the distance unit, 4 decimals, cut.
void ReadNorthEast(const RecordLine::LineReader& line, uint32_t column, uint32_t width,
                   const RecordLine::LineUnits& units, double* northing, double* easting);
void WriteNorthEast(RecordLine::LineWriter& line, double northing, double easting, uint32_t width,
                    const RecordLine::LineUnits& units);

} // namespace GpsFields
