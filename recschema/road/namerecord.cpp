// The name line of TEMP and ROAD.
#include "road/namerecord.h"

using namespace RecordLine;

namespace RoadFields {

namespace {

// 4 + 16 = 20, so the type digit sits directly after the name; a change of the name's width must
// move that column too.
const uint32_t kNameColumn = 4;
const uint32_t kNameWidth = 16;
const uint32_t kPointIdTypeColumn = 20;

} // namespace

void ReadNameLine(const LineReader& line, const LineUnits& units, NameRecordData* fields, VVQXInfo* layout) {
    StoreText(&fields->name, line.Field(kNameColumn, kNameWidth));
    if (!units.IsLong()) return;
    fields->pointIdType = static_cast<uint32_t>(ReadInteger(line.Field(kPointIdTypeColumn, 1)));
    // Without a layout context the type is kept in the record alone.
    if (layout) layout->SetPointIDType(static_cast<int32_t>(fields->pointIdType));
}

// Nothing here seeks a column, so the line must already stand at the name's column.
void WriteNameLine(LineWriter& line, const LineUnits& units, const NameRecordData& fields) {
    line.LeftAligned(TextOf(fields.name), kNameWidth);
    if (units.IsLong()) line.Printf("%d", static_cast<int>(fields.pointIdType));
}

} // namespace RoadFields
