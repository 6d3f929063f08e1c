// Fields shared by the GPS record lines.
#include "gps/gpsfields.h"

using namespace RecordLine;

namespace GpsFields {

uint32_t ReadEnumIndex(LineField field) {
    return static_cast<uint32_t>(ReadEnumDigit(field));
}

void ReadMethod(const LineReader& line, uint32_t column, uint32_t* method, VVQXInfo* layout) {
    *method = ReadEnumIndex(line.Field(column, 1));
    if (layout) layout->SetMethod(static_cast<int32_t>(*method));
}

void ReadQualityAndMethod(const LineReader& line, uint32_t column, uint32_t* quality, uint32_t* method,
                          VVQXInfo* layout) {
    *quality = ReadEnumIndex(line.Field(column, 1));
    if (layout) layout->SetQuality(static_cast<int32_t>(*quality));
    ReadMethod(line, column + 1, method, layout);
}

void WriteQualityAndMethod(LineWriter& line, uint32_t quality, uint32_t method) {
    line.EnumDigit(quality);
    line.EnumDigit(method);
}

namespace {

const uint32_t kFeatureCodeWidth = 16;

} // namespace

void ReadCodeQualityAndMethod(const LineReader& line, uint32_t column, VString** featureCode,
                              uint32_t* quality, uint32_t* method, VVQXInfo* layout) {
    StoreText(featureCode, line.Field(column, kFeatureCodeWidth));
    ReadQualityAndMethod(line, column + kFeatureCodeWidth, quality, method, layout);
}

void WriteCodeQualityAndMethod(LineWriter& line, VString* featureCode, uint32_t quality, uint32_t method) {
    line.LeftAligned(TextOf(featureCode), kFeatureCodeWidth);
    WriteQualityAndMethod(line, quality, method);
}

void ReadNorthEast(const LineReader& line, uint32_t column, uint32_t width, const LineUnits& units,
                   double* northing, double* easting) {
    double first = ReadDistance(line.Field(column, width), units);
    double second = ReadDistance(line.Field(column + width, width), units);
    *northing = units.NorthFirst() ? first : second;
    *easting = units.NorthFirst() ? second : first;
}

void WriteNorthEast(LineWriter& line, double northing, double easting, uint32_t width,
                    const LineUnits& units) {
    WriteDistance(line, units.NorthFirst() ? northing : easting, width, units);
    WriteDistance(line, units.NorthFirst() ? easting : northing, width, units);
}

} // namespace GpsFields
