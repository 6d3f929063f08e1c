// The angle codec's writing: the layout of each angle unit, rounded half up at its last digit.
#include "anglecodecparts.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>

namespace objsvr {
namespace fmt {

using namespace angle;

namespace {

// The attribute stands on a separate declaration because GCC does not take it in this place on a
// definition. It has the compiler check the arguments against the format.
std::string Printf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text would have, so a longer result is cut to the 127
    // characters that the buffer holds.
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

} // namespace

// ---- Writing ----

bool AngleText::FormatAngle(std::string& out, int unitCode, char positive, char negative, int digits) {
    out.clear();
    if (kind_ == akNoValue || unitCode < 0 || unitCode > 15) return false;
    // The sign is taken before rounding, so a small negative angle keeps it even when all written
    // digits are zero.
    bool isNegative = radians_ < 0;
    std::string body;
    // The low bit of the code picks the sign style and the bits above it the unit: 8 and 9 both
    // write degrees, minutes and seconds, 8 with a sign character and 9 with a minus only when
    // negative.
    if (unitCode & 1) {
        if (!WriteUnitDigits(body, unitCode, digits)) return false;
        if (isNegative) out = "-";
    } else {
        // Sign characters exist for the sexagesimal units only.
        if (unitCode < 8 || !WriteUnitDigits(body, unitCode, digits)) return false;
        char sign = isNegative ? negative : positive;
        if (sign) out += sign;
        // The blank is written even when the sign character is zero.
        out += ' ';
    }
    out += body;
    return true;
}

bool AngleText::FormatBearing(std::string& out, int unitCode, int digits) {
    out.clear();
    if (kind_ == akNoValue || unitCode < 0 || unitCode > 15) return false;
    // The folding changes the fields, so it works on a copy and the codec keeps its own angle.
    AngleText quadrant = *this;
    char first = 'N', second;
    if (kind_ == akRadiansOnly) {
        double v = fmod(radians_, kTwoPi);
        if (v < 0) v += kTwoPi; // a negative azimuth counts back from north
        if (v <= kPi) {
            second = 'E';
        } else {
            second = 'W';
            v = kTwoPi - v;
        }
        if (v > kHalfPi) {
            first = 'S';
            v = kPi - v;
        }
        quadrant.radians_ = v;
    } else {
        double u = CountsPerDegree(kind_);
        // Folding in counts keeps a held value free of a detour through radians. 200 degrees is
        // over 180, so it becomes W with 160; that is over 90, so it becomes S with 20, the
        // bearing S 20 W. The limits themselves stay put: 90 gives N 90 E and 180 gives S 0 E.
        double s = fmod(scaled_, 360 * u);
        if (s < 0) s += 360 * u;
        if (s <= 180 * u) {
            second = 'E';
        } else {
            second = 'W';
            s = 360 * u - s;
        }
        if (s > 90 * u) {
            first = 'S';
            s = 180 * u - s;
        }
        // Both fields must be folded, because the writer uses scaled_ when the unit matches the
        // kind and radians_ otherwise.
        quadrant.scaled_ = s;
        quadrant.radians_ = s / u * baselib::kRadiansPerDegree;
    }
    std::string body;
    // WriteUnitDigits shifts the low bit away, so even codes below 8, which FormatAngle refuses,
    // are written here.
    if (!quadrant.WriteUnitDigits(body, unitCode | 1, digits)) return false;
    out = std::string(1, first) + " " + body + " " + second;
    return true;
}

bool AngleText::WriteUnitDigits(std::string& out, int unitCode, int digits) const {
    double magnitude;
    // Only the magnitude is written; the callers add sign or letters. A negative digits asks for
    // the default of the unit, and larger values are capped.
    switch (unitCode >> 1) {
    case 0: // radians
        if (digits < 0) digits = 5;
        if (digits > 15) digits = 15;
        magnitude = fabs(radians_);
        if (!(magnitude <= 9999)) return false;
        return WriteFixed(out, magnitude, 21, digits);
    case 1: // gon: the magnitude within the circle, the sign written before it
        if (digits < 0) digits = 4;
        if (digits > 12) digits = 12;
        // fmod keeps the sign of its first argument and fabs then removes it: -450 gon gives -50
        // and is written as 50.
        magnitude = fabs(fmod(radians_ / kPi * 200, 400));
        return WriteFixed(out, magnitude, 16, digits);
    case 2: // mils
        if (digits < 0) digits = 3;
        if (digits > 11) digits = 11;
        magnitude = fabs(fmod(radians_ / kPi * 3200, 6400));
        return WriteFixed(out, magnitude, 16, digits);
    case 3: // semicircles
        if (digits < 0) digits = 6;
        if (digits > 15) digits = 15;
        magnitude = fabs(radians_ / kPi);
        if (!(magnitude <= 999)) return false;
        return WriteFixed(out, magnitude, 20, digits);
    case 4:
        return WriteDegMinSec(out, digits);
    case 5:
        return WritePackedDegMinSec(out, digits);
    case 6:
        return WritePackedDegMin(out, digits);
    default:
        return WriteDecimalDegrees(out, digits);
    }
}

// The magnitude as a count of the kind, rounded half up to the last written digit.
bool AngleText::MagnitudeCounts(AngleKind kind, int resolutionDigits, int digits, double* counts) const {
    bool held = kind_ == kind;
    // A count held in the same kind is used directly; any other value is computed from the
    // radians.
    double c = held ? fabs(scaled_) : fabs(radians_) * baselib::kDegreesPerRadian * CountsPerDegree(kind);
    if (!isfinite(c)) return false;
    if (!(held && digits == resolutionDigits)) {
        // The step is the worth of the last written digit in counts; digits must lie between 0 and
        // resolutionDigits, or the index leaves the table. Rounding before the split lets carries
        // through: 59.999 seconds with no decimals becomes 60e9 counts, which splits into 1 minute
        // and 0 seconds.
        double step = kPowersOfTen[resolutionDigits - digits];
        c = floor(c / step + 0.5) * step;
    }
    *counts = c;
    return true;
}

void AngleText::CutDecimals(std::string& text, int digits) const {
    // This only cuts, since MagnitudeCounts has already rounded. With no digits the decimal char
    // goes too.
    size_t point = text.find(decimalChar_);
    if (point == std::string::npos) return;
    if (digits == 0)
        text.resize(point);
    else if (point + 1 + digits < text.size())
        text.resize(point + 1 + digits);
}

bool AngleText::WriteDegMinSec(std::string& out, int digits) const {
    if (digits < 0) digits = 0;
    if (digits > 9) digits = 9;
    double counts;
    if (!MagnitudeCounts(akDegMinSec, 9, digits, &counts)) return false;
    // The limit is tested on the rounded count, which also keeps the conversion to an integer in
    // range.
    if (counts > kLargestSplitDegrees * 3.6e12) return false;
    Split s = SplitNanoseconds(static_cast<uint64_t>(counts));
    out = Printf("%u", static_cast<unsigned>(s.degrees));
    if (degreeChar_) out += degreeChar_;
    out += Printf(" %02u'", static_cast<unsigned>(s.minutes));
    if (digits > 0) {
        std::string seconds = Printf(" %02u%c%09u", static_cast<unsigned>(s.seconds), decimalChar_,
                                     static_cast<unsigned>(s.nanoseconds));
        // Only the seconds are passed, so the search cannot stop at a degree char in front of
        // them.
        CutDecimals(seconds, digits);
        out += seconds;
    } else {
        out += Printf(" %02u", static_cast<unsigned>(s.seconds));
    }
    out += '"';
    return true;
}

bool AngleText::WritePackedDegMinSec(std::string& out, int digits) const {
    // The first four decimals are the minutes and whole seconds, so fewer cannot be written. 12
    // degrees 30 minutes 15.5 seconds with 5 digits is cut to 12.30155.
    if (digits < 4) digits = 4;
    if (digits > 13) digits = 13;
    double counts;
    if (!MagnitudeCounts(akDegMinSec, 13, digits, &counts)) return false;
    if (counts > kLargestSplitDegrees * 3.6e12) return false;
    Split s = SplitNanoseconds(static_cast<uint64_t>(counts));
    out = Printf("%u%c%02u%02u%09u", static_cast<unsigned>(s.degrees), decimalChar_,
                 static_cast<unsigned>(s.minutes), static_cast<unsigned>(s.seconds),
                 static_cast<unsigned>(s.nanoseconds));
    CutDecimals(out, digits);
    return true;
}

bool AngleText::WritePackedDegMin(std::string& out, int digits) const {
    if (digits < 0) digits = 2;
    if (digits > 11) digits = 11;
    double counts;
    if (!MagnitudeCounts(akDegreesMinutes, 11, digits, &counts)) return false;
    if (counts >= (kLargestPackedDegrees + 1) * 6e12) return false;
    uint64_t n = static_cast<uint64_t>(counts);
    // Degrees and minutes are written together before the decimal char: 12 degrees 30.5 minutes is
    // 7.505e13 counts and gives 1230.50 with 2 digits.
    uint64_t degrees = n / kMinuteCountsPerDegree, rest = n % kMinuteCountsPerDegree;
    out = Printf("%llu%02u%c%011llu", static_cast<unsigned long long>(degrees),
                 static_cast<unsigned>(rest / kMinuteCountsPerMinute), decimalChar_,
                 static_cast<unsigned long long>(rest % kMinuteCountsPerMinute));
    CutDecimals(out, digits);
    return true;
}

bool AngleText::WriteDecimalDegrees(std::string& out, int digits) const {
    if (digits < 0) digits = 4;
    if (digits > 12) digits = 12;
    double counts;
    if (!MagnitudeCounts(akDecimalDegrees, 12, digits, &counts)) return false;
    // A value that rounds up to 100000 degrees is refused as well.
    if (counts >= (kLargestPackedDegrees + 1) * 1e12) return false;
    uint64_t n = static_cast<uint64_t>(counts);
    out = Printf("%llu", static_cast<unsigned long long>(n / kDegreeCountsPerDegree));
    if (digits > 0) {
        // The remainder is padded to 12 places to keep its leading zeros: 12.05 degrees leaves
        // 50000000000, written as 050000000000 before the cut.
        std::string decimals =
            Printf("%c%012llu", decimalChar_, static_cast<unsigned long long>(n % kDegreeCountsPerDegree));
        CutDecimals(decimals, digits);
        out += decimals;
    }
    return true;
}

// A right-aligned fixed-point number; the leading blanks of the layout stay.
bool AngleText::WriteFixed(std::string& out, double magnitude, int width, int digits) const {
    if (!isfinite(magnitude)) return false;
    char buffer[64];
    int n = snprintf(buffer, sizeof buffer, "%*.*f", width, digits, magnitude);
    // The width is only a minimum, so the length is checked and a cut number is never returned.
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return false;
    out = buffer;
    size_t point = out.find('.');
    if (point != std::string::npos && decimalChar_) out[point] = decimalChar_;
    return true;
}

} // namespace fmt
} // namespace objsvr
