// Field forms of the conventional and levelling record lines.
#include "conventional/fieldforms.h"

#include <stdio.h>
#include <string.h>

namespace RecordLine {

namespace {

// Room for any finite double in "%.*f" with up to eight decimals: 309 integer digits, a
// sign, a point and the decimals.
const size_t kWholeNumberText = 336;

} // namespace

void WriteDecimals(LineWriter& line, double value, uint32_t width, int decimals) {
    if (WritesAsNull(value)) {
        line.Blanks(width);
        return;
    }
    char text[kWholeNumberText];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    line.LeftAligned(text, width);
}

void WriteZeroPadded(LineWriter& line, int32_t value, int digits) {
    line.Printf("%0*d", digits, static_cast<int>(value));
}

void WriteDigit(LineWriter& line, int32_t value) {
    line.Printf("%1d", static_cast<int>(value));
}

void WriteLeftCut(LineWriter& line, const char* text, uint32_t width) {
    uint32_t length = text ? static_cast<uint32_t>(strlen(text)) : 0;
    if (length >= width)
        line.Append(text, width);
    else
        line.LeftAligned(text, width);
}

int32_t ReadCodeCharacter(LineField field, const char* codes, int32_t count, int32_t otherwise) {
    if (field.length == 0) return otherwise;
    const void* found = memchr(codes, field.text[0], static_cast<size_t>(count));
    return found ? static_cast<int32_t>(static_cast<const char*>(found) - codes) : otherwise;
}

void WriteCodeCharacter(LineWriter& line, int32_t value, const char* codes, int32_t count) {
    char code = value >= 0 && value < count ? codes[value] : ' ';
    line.Append(&code, 1);
}

void StorePointIdTwice(VString** working, VString** recorded, LineField field) {
    LineField id = Trimmed(field);
    StoreString(working, id);
    StoreString(recorded, id);
}

LineUnits InDegrees(const LineUnits& units) {
    LineUnits degrees = units;
    degrees.angleUnit = 0; // Angle_Type 0: decimal degrees
    return degrees;
}

} // namespace RecordLine
