// The measurement part of the observation and reduced-measurement records.
#include "conventional/measurement.h"

#include "conventional/fieldforms.h"

using namespace RecordLine;

namespace {

// Moves one measurement between its members, a record line and the stored stream. ReadFields and
// WriteFields must agree on field order, units and widths, and both leave the four columns before
// the first id to the caller.
const uint32_t kFirstIdColumn = 4;
const uint32_t kFeatureCodeWidth = 16;

// Any kind other than Angle is read as a distance; WriteMeasure makes the same choice.
double ReadMeasure(LineField field, MeasureUnit kind, const LineUnits& units) {
    return kind == MeasureUnit::Angle ? ReadAngle(field, units) : ReadDistance(field, units);
}

void WriteMeasure(LineWriter& line, double value, MeasureUnit kind, uint32_t width, const LineUnits& units) {
    if (kind == MeasureUnit::Angle)
        WriteAngle(line, value, width, units);
    else
        WriteDistance(line, value, width, units);
}

} // namespace

// The braces clear the strings and the record view; the numbers then become null, because 0 is a
// valid distance or angle.
MeasurementPart::MeasurementPart() : data{} {
    data.first = NullReal();
    data.second = NullReal();
    data.third = NullReal();
}

MeasurementPart::~MeasurementPart() {
    ReleaseString(&data.targetPointId);
    ReleaseString(&data.sourcePointId);
    ReleaseString(&data.featureCode);
    ReleaseString(&data.targetReducedId);
    ReleaseString(&data.sourceReducedId);
}

// The order of these calls is the stored format: swapping two would load existing data into the
// wrong members.
void MeasurementPart::Persist(VPersistStream* stream) {
    PersistString(stream, &data.sourceReducedId);
    PersistString(stream, &data.targetReducedId);
    PersistValue(stream, &data.first);
    PersistValue(stream, &data.second);
    PersistValue(stream, &data.third);
    PersistString(stream, &data.featureCode);
    PersistString(stream, &data.sourcePointId);
    PersistString(stream, &data.targetPointId);
    PersistValue(stream, &data.recordView);
}

// Strings go through ShareString because each part releases its own in the destructor; bare
// pointer copies would be released twice.
void MeasurementPart::CopyFrom(const MeasurementPart& source) {
    ShareString(&data.sourceReducedId, source.data.sourceReducedId);
    ShareString(&data.targetReducedId, source.data.targetReducedId);
    data.first = source.data.first;
    data.second = source.data.second;
    data.third = source.data.third;
    ShareString(&data.featureCode, source.data.featureCode);
    data.recordView = source.data.recordView;
    ShareString(&data.sourcePointId, source.data.sourcePointId);
    ShareString(&data.targetPointId, source.data.targetPointId);
}

void MeasurementPart::ReadFields(const LineReader& line, const LineUnits& units, const MeasureUnits& kinds,
                                 MeasurementWidths widths) {
    // With widths 4 and 10 the ids start at 4 and 8, the numbers at 12, 22 and 32, and the feature
    // code at 42; with 16 and 16 they start at 4, 20, 36, 52, 68 and 84.
    uint32_t column = kFirstIdColumn;
    StorePointIdTwice(&data.sourceReducedId, &data.sourcePointId, line.Field(column, widths.pointId));
    column += widths.pointId;
    StorePointIdTwice(&data.targetReducedId, &data.targetPointId, line.Field(column, widths.pointId));
    column += widths.pointId;
    data.first = ReadMeasure(line.Field(column, widths.number), kinds.first, units);
    column += widths.number;
    data.second = ReadMeasure(line.Field(column, widths.number), kinds.second, units);
    column += widths.number;
    data.third = ReadMeasure(line.Field(column, widths.number), kinds.third, units);
    column += widths.number;
    StoreText(&data.featureCode, line.Field(column, kFeatureCodeWidth));
}

void MeasurementPart::WriteFields(LineWriter& line, const LineUnits& units, const MeasureUnits& kinds,
                                  MeasurementWidths widths) const {
    // Writes the recorded ids, not the reduced ones, so renumbering does not change the line.
    line.RightAligned(TextOf(data.sourcePointId), widths.pointId);
    line.RightAligned(TextOf(data.targetPointId), widths.pointId);
    WriteMeasure(line, data.first, kinds.first, widths.number, units);
    WriteMeasure(line, data.second, kinds.second, widths.number, units);
    WriteMeasure(line, data.third, kinds.third, widths.number, units);
    line.LeftAligned(TextOf(data.featureCode), kFeatureCodeWidth);
}
