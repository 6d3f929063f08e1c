// The latitude, longitude and height point of the local datum station and the geodetic
// position records.
#include "conventional/latlongpoint.h"

#include "conventional/fieldforms.h"

using namespace RecordLine;

namespace {

const uint32_t kPointIdColumn = 4;
const uint32_t kAngleWidth = 16; // latitude and longitude, in both layouts
const uint32_t kDescriptionWidth = 16;

} // namespace

// Quality and method start at the null value: a record written before it is read or set
// then writes 0 in both columns.
LatLongPointPart::LatLongPointPart(bool withCollectionHeight)
    : data{}, withCollectionHeight_(withCollectionHeight) {
    // Zero is a real latitude, longitude or height, so a value not yet read or set has to be null
    // to be told apart from it.
    data.latitude = NullReal();
    data.longitude = NullReal();
    data.height = NullReal();
    data.collectionHeight = NullReal();
    data.quality = -1;
    data.method = -1;
}

// The part holds its own reference to each of the three strings, whether read from a line or
// shared by CopyFrom, and gives them up here.
LatLongPointPart::~LatLongPointPart() {
    ReleaseString(&data.originalPointId);
    ReleaseString(&data.description);
    ReleaseString(&data.pointId);
}

// The order of these calls is the stored format and matches LatLongPointData::Members. The
// collection height takes a place only when the flag is set, so data must be loaded with the flag
// it was stored with, or the description and all after it shift.
void LatLongPointPart::Persist(VPersistStream* stream) {
    PersistString(stream, &data.pointId);
    PersistValue(stream, &data.latitude);
    PersistValue(stream, &data.longitude);
    PersistValue(stream, &data.height);
    if (withCollectionHeight_) PersistValue(stream, &data.collectionHeight);
    PersistString(stream, &data.description);
    PersistValue(stream, &data.quality);
    PersistValue(stream, &data.method);
    PersistString(stream, &data.originalPointId);
}

// The flag withCollectionHeight_ is not copied: the target keeps its own stored and line form,
// whatever the source has.
void LatLongPointPart::CopyFrom(const LatLongPointPart& source) {
    ShareString(&data.pointId, source.data.pointId);
    data.latitude = source.data.latitude;
    data.longitude = source.data.longitude;
    data.height = source.data.height;
    data.collectionHeight = source.data.collectionHeight;
    ShareString(&data.description, source.data.description);
    data.quality = source.data.quality;
    data.method = source.data.method;
    ShareString(&data.originalPointId, source.data.originalPointId);
}

void LatLongPointPart::ReadFields(const LineReader& line, const LineUnits& units, VVQXInfo* layout) {
    LineUnits degrees = InDegrees(units);
    uint32_t width = units.NumberWidth();
    // In a long line the id starts at 4, latitude at 20, longitude at 36 and height at 52; the
    // description follows at 68, or at 84 after a collection height.
    uint32_t column = kPointIdColumn;
    StorePointIdTwice(&data.pointId, &data.originalPointId, line.Field(column, units.PointIdWidth()));
    column += units.PointIdWidth();
    data.latitude = ReadAngle(line.Field(column, kAngleWidth), degrees);
    column += kAngleWidth;
    data.longitude = ReadAngle(line.Field(column, kAngleWidth), degrees);
    column += kAngleWidth;
    data.height = ReadDistance(line.Field(column, width), units);
    column += width;
    if (withCollectionHeight_) {
        data.collectionHeight = ReadDistance(line.Field(column, width), units);
        column += width;
    }
    StoreText(&data.description, line.Field(column, kDescriptionWidth));
    column += kDescriptionWidth;
    // A 0, a blank or any character but a digit 1 to 9 is the null value.
    data.quality = ReadEnumDigit(line.Field(column, 1));
    data.method = ReadEnumDigit(line.Field(column + 1, 1));
    // The layout context is optional; without one the members are still filled.
    if (!layout) return;
    layout->SetQuality(data.quality);
    layout->SetMethod(data.method);
}

void LatLongPointPart::WriteFields(LineWriter& line, const LineUnits& units) const {
    LineUnits degrees = InDegrees(units);
    uint32_t width = units.NumberWidth();
    // After a renumbering from 12 to 112 the line still carries 12.
    line.RightAligned(TextOf(data.originalPointId), units.PointIdWidth());
    WriteAngle(line, data.latitude, kAngleWidth, degrees);
    WriteAngle(line, data.longitude, kAngleWidth, degrees);
    WriteDistance(line, data.height, width, units);
    if (withCollectionHeight_) WriteDistance(line, data.collectionHeight, width, units);
    line.LeftAligned(TextOf(data.description), kDescriptionWidth);
    // The digit is the value plus one: 2 is written as 3, and null, -1, as 0.
    line.EnumDigit(data.quality);
    line.EnumDigit(data.method);
}
