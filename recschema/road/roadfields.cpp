// Fields shared by the road record lines.
#include "road/roadfields.h"

#include "conventional/fieldforms.h"

using namespace RecordLine;

namespace RoadFields {

namespace {

const uint32_t kNameColumn = 4;
const uint32_t kNameWidth = 16;
const uint32_t kPointIdTypeColumn = 20;

} // namespace

uint32_t ReadNumbers(const LineReader& line, uint32_t column, uint32_t width, const LineUnits& units,
                     std::initializer_list<NumberIn> numbers) {
    for (const NumberIn& number : numbers) {
        *number.value = FromLine(number.quantity, ReadNumber(line.Field(column, width)), units);
        column += width;
    }
    return column;
}

void WriteNumbers(LineWriter& line, uint32_t width, const LineUnits& units,
                  std::initializer_list<NumberOut> numbers) {
    for (const NumberOut& number : numbers)
        line.Number(ToLine(number.quantity, number.value, units), width);
}

void WriteWholeDistance(LineWriter& line, double metres, const LineUnits& units) {
    WriteDecimals(line, ToLine(LineQuantity::Distance, metres, units), kWholeNumberWidth, 4);
}

void ReadNameLine(const LineReader& line, const LineUnits& units, NameLine* fields, VVQXInfo* layout) {
    StoreText(&fields->name, line.Field(kNameColumn, kNameWidth));
    if (!units.IsLong()) return;
    fields->pointIdType = static_cast<uint32_t>(ReadInteger(line.Field(kPointIdTypeColumn, 1)));
    if (layout) layout->SetPointIDType(static_cast<int32_t>(fields->pointIdType));
}

void WriteNameLine(LineWriter& line, const LineUnits& units, const NameLine& fields) {
    line.LeftAligned(TextOf(fields.name), kNameWidth);
    if (units.IsLong()) line.Printf("%d", static_cast<int>(fields.pointIdType));
}

uint32_t ReadFlagDigit(LineField field) {
    return static_cast<uint32_t>(ReadEnumDigit(field));
}

} // namespace RoadFields
