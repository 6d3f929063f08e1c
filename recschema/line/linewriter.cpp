// Field writers of the fixed-width record line.
#include "line/linewriter.h"

#include "line/linereader.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace RecordLine {

namespace {

// Enough for any number or integer field of a record line; a value whose text is longer is
// cut to its field anyway, and snprintf keeps the leftmost characters.
const uint32_t kFieldText = 64;

} // namespace

LineWriter::LineWriter(char* out, uint32_t size, bool cutOverlong)
    : out_(out), size_(out ? size : 0), cutOverlong_(cutOverlong) {
    if (size_ > 0) out_[0] = '\0';
}

void LineWriter::Append(const char* text, uint32_t count) {
    if (size_ > 0 && length_ < size_ - 1) {
        uint32_t room = size_ - 1 - length_;
        uint32_t n = count < room ? count : room;
        memcpy(out_ + length_, text, n);
        out_[length_ + n] = '\0';
    }
    length_ += count;
}

void LineWriter::Append(const char* text) {
    if (text) Append(text, static_cast<uint32_t>(strlen(text)));
}

void LineWriter::Blanks(uint32_t count) {
    static const char kBlanks[] = "                                "; // 32
    const uint32_t chunk = sizeof kBlanks - 1;
    while (count > 0) {
        uint32_t n = count < chunk ? count : chunk;
        Append(kBlanks, n);
        count -= n;
    }
}

void LineWriter::PadTo(uint32_t length) {
    if (length_ < length) Blanks(length - length_);
}

void LineWriter::Printf(const char* format, ...) {
    char text[kFieldText];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    Append(text, static_cast<uint32_t>(strlen(text)));
}

void LineWriter::RecordType(int32_t type) {
    Printf("%02d", static_cast<int>(type));
}

void LineWriter::Aligned(const char* text, uint32_t width, bool right) {
    uint32_t length = text ? static_cast<uint32_t>(strlen(text)) : 0;
    if (length >= width) {
        Append(text, cutOverlong_ ? width : length);
        return;
    }
    if (right) Blanks(width - length);
    if (length > 0) Append(text, length);
    if (!right) Blanks(width - length);
}

void LineWriter::RightAligned(const char* text, uint32_t width) {
    Aligned(text, width, true);
}

void LineWriter::LeftAligned(const char* text, uint32_t width) {
    Aligned(text, width, false);
}

void LineWriter::Number(double value, uint32_t width) {
    if (WritesAsNull(value)) {
        Blanks(width);
        return;
    }
    // Four decimals, or as many as the width holds (rounded, not cut off); only integer
    // digits wider than the field are cut.
    char text[kFieldText];
    uint32_t length = width + 1;
    for (int decimals = 4; decimals >= 0 && length > width; --decimals) {
        snprintf(text, sizeof text, "%-*.*f", static_cast<int>(width), decimals, value);
        length = static_cast<uint32_t>(strlen(text));
    }
    Append(text, length < width ? length : width);
    if (length < width) Blanks(width - length);
}

void LineWriter::EnumDigit(uint32_t value) {
    Printf("%d", static_cast<int>(value + 1));
}

} // namespace RecordLine
