// The text pieces of memory-card records.
#include "cardtext.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>

#include <vector>

namespace xchange {

// Splits card lines into fields, converts angles between packed and decimal degrees, and builds
// fixed-column output lines. Next walks a private copy of the line with a position and an end
// flag. The Point, Number and Text methods of CardLine format a value through CardPrintf and hand
// it to Field, the one place that checks widths; Blanks and Rest append directly.
bool CardFields::Next(std::string& field) {
    if (done_) return false;
    size_t comma = line_.find(',', position_);
    if (comma == std::string::npos) {
        field = line_.substr(position_);
        // The flag, not the position, ends the walk, so "a," still gives an empty second field and
        // an empty line gives one empty field.
        done_ = true;
    } else {
        field = line_.substr(position_, comma - position_);
        position_ = comma + 1;
    }
    return true;
}

size_t CardFields::Count() const {
    size_t count = 1;
    for (char c : line_)
        if (c == ',') ++count;
    return count;
}

double PackedDmsToDegrees(double packed) {
    double x = fabs(packed);
    double degrees = floor(x);
    double t = (x - degrees) * 100;
    // The 0.0036 absorbs binary rounding: 12.30 may leave t just under 30, and a plain floor would
    // then give 29 minutes and 100 seconds. For 123.4530, t is 45.30, so the result is 0.30/36 +
    // 45/60 + 123 = 123.75833.
    double minutes = floor(t + 0.0036);
    double value = (t - minutes) * (1.0 / 36) + minutes * (1.0 / 60) + degrees;
    return packed < 0 ? -value : value;
}

std::string DegreesToDmsText(double value, const char* separator, int decimals) {
    double scale = pow(10.0, decimals);
    // Rounding comes before the split so that it carries: 12.99999 with no decimals is 46799.964 +
    // 0.5, which gives 13.0000 and not 60 seconds.
    double s = fabs(value) * 3600 + 0.5 / scale;
    long whole = static_cast<long>(floor(s));
    long fraction = static_cast<long>(floor(scale * (s - whole)));
    long degrees = whole / 3600;
    if (value < 0) degrees = -degrees;
    long minutes = (whole / 60) % 60, seconds = whole % 60;
    std::string sep = separator ? separator : ".";
    if (sep == ".") {
        std::string text = CardPrintf("%ld.%02ld%02ld", degrees, minutes, seconds);
        if (decimals) text += CardPrintf("%0*ld", decimals, fraction);
        return text;
    }
    std::string text = CardPrintf("%ld%s%02ld'%02ld", degrees, sep.c_str(), minutes, seconds);
    if (decimals) text += CardPrintf(".%0*ld", decimals, fraction);
    return text + "\"";
}

// Grows the buffer until the text fits: a C runtime's vsnprintf may answer -1 for a text that
// does not fit instead of its length.
std::string CardPrintf(const char* format, ...) {
    std::vector<char> buffer(256);
    for (;;) {
        va_list arguments;
        // Each attempt restarts the arguments, because vsnprintf uses them up.
        va_start(arguments, format);
        int length = vsnprintf(buffer.data(), buffer.size(), format, arguments);
        va_end(arguments);
        if (length >= 0 && static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() >= (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

CardLine& CardLine::Field(const std::string& value, int width) {
    if (value.size() > static_cast<size_t>(width)) {
        // Only the first overflow is kept. A width of 0 means none, so field widths must be above
        // zero.
        if (Fits()) {
            overflow_ = value;
            overflowWidth_ = width;
        }
        text_.append(static_cast<size_t>(width), ' ');
    } else {
        text_ += value;
    }
    return *this;
}

CardLine& CardLine::Point(long number, int width, bool zeroPadded) {
    return Field(zeroPadded ? CardPrintf("%0*ld", width, number) : CardPrintf("%*ld", width, number), width);
}

CardLine& CardLine::Number(double value, int width, int decimals) {
    return Field(CardPrintf("%-*.*f", width, decimals, value), width);
}

CardLine& CardLine::Text(const std::string& text, int width) {
    return Field(CardPrintf("%-*s", width, text.c_str()), width);
}

CardLine& CardLine::Blanks(int width) {
    text_.append(static_cast<size_t>(width), ' ');
    return *this;
}

CardLine& CardLine::Rest(const std::string& text) {
    text_ += text;
    return *this;
}

} // namespace xchange
