// Fields shared by the road record lines.
#include "road/roadfields.h"

#include "conventional/fieldforms.h"

using namespace RecordLine;

namespace RoadFields {

void WriteWholeDistance(LineWriter& line, double metres, const LineUnits& units) {
    WriteDecimals(line, ToLine(LineQuantity::Distance, metres, units), kWholeNumberWidth, 4);
}

uint32_t ReadFlagDigit(LineField field) {
    return static_cast<uint32_t>(ReadEnumDigit(field));
}

} // namespace RoadFields
