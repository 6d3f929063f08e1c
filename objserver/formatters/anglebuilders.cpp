// The angle codec's value builders: what the state machine read, as a value of its kind.
#include "anglecodecparts.h"

#include <math.h>

namespace objsvr {
namespace fmt {

using namespace angle;

namespace {

// Each the double nearest the exact factor.
constexpr double kRadiansPerGon = baselib::kPi / 200;
constexpr double kRadiansPerMil = baselib::kPi / 3200;

// The first n of k digits as a whole number: N × 10^(n-k) when k <= n, else N / 10^(k-n)
// rounded half up (the digit after the n-th decides).
double RescaleDigits(const char* digits, int k, int n) {
    // With no fraction read the digits pointer is null and k is 0, so this return has to come
    // before the digits are touched.
    if (k <= 0) return 0;
    int used = k < n ? k : n;
    double value = 0;
    for (int i = 0; i < used; ++i)
        value = value * 10 + (digits[i] - '0');
    // The digit 5 with n = 12 gives 5 × 10^11. The digits 1235 with n = 3 give 123, and the 5
    // behind them lifts that to 124.
    if (k <= n) return value * kPowersOfTen[n - k];
    return digits[n] >= '5' ? value + 1 : value;
}

} // namespace

// ---- Value builders ----

// The first resolutionDigits decimals of the fraction read, as a whole count.
double AngleText::Rescaled(int resolutionDigits) const {
    return RescaleDigits(fractionStart_, fractionDigits_, resolutionDigits);
}

// The whole part: reduced into the circle with limit 0, else refused above the limit.
bool AngleText::ReduceWhole(int64_t modulus, int64_t boundFactor, int64_t* whole) const {
    if (limit_ == 0) {
        *whole = whole_ % modulus;
        return true;
    }
    // With limit 90 and factor 60, 5400 whole minutes pass and 5401 are refused. A fraction on top
    // of the limit is not seen here; Finish compares the complete value.
    if (whole_ > static_cast<int64_t>(limit_) * boundFactor) return false;
    *whole = whole_;
    return true;
}

bool AngleText::SetSexagesimal(double scaled, AngleKind kind, double radians) {
    scaled_ = scaled;
    radians_ = radians;
    // A count above kLargestExactCount gives up its sexagesimal kind, and the value lives on in
    // radians_ alone. Only the upper side is tested, so callers pass a magnitude and apply the
    // sign afterwards.
    kind_ = scaled > kLargestExactCount ? akRadiansOnly : kind;
    return true;
}

bool AngleText::BuildBareNumber() {
    switch (unitKind_) {
    case ukDegreesMinutes: {
        // DDDMM
        int minutes = static_cast<int>(whole_ % 100);
        // 12345 splits into 123 degrees and 45 minutes. 12360 is refused, not carried over into
        // 124 degrees.
        if (minutes >= 60) return false;
        firstSubunit_ = minutes;
        whole_ /= 100;
        return BuildDegreesMinutes();
    }
    case ukRadians:
        radians_ = static_cast<double>(whole_) + fraction_;
        kind_ = akRadiansOnly;
        return true;
    case ukGon:
        return BuildCircleUnit(400, kRadiansPerGon);
    case ukMils:
        return BuildCircleUnit(6400, kRadiansPerMil);
    case ukSemicircles:
        radians_ = (static_cast<double>(whole_) + fraction_) * kPi;
        kind_ = akRadiansOnly;
        return true;
    default:
        return BuildDegrees();
    }
}

bool AngleText::BuildNumberWithFraction() {
    switch (unitKind_) {
    case ukDecimalDegrees:
        return BuildDegrees();
    case ukDegreesMinutes: {
        // DDDMM.mmm
        int minutes = static_cast<int>(whole_ % 100);
        if (minutes >= 60) return false;
        firstSubunit_ = minutes;
        // The packed number becomes whole minutes, because BuildMinutes reads whole_ in that unit:
        // 12345.5 gives 123 * 60 + 45 = 7425, and the fraction .5 is added there.
        whole_ = (whole_ / 100) * 60 + minutes;
        return BuildMinutes();
    }
    case ukDegMinSec:
        return BuildPackedDegMinSec();
    default:
        return BuildBareNumber();
    }
}

bool AngleText::BuildDegrees() {
    int64_t w;
    if (!ReduceWhole(360, 1, &w)) return false;
    double radians = (static_cast<double>(w) + fraction_) * baselib::kRadiansPerDegree;
    // Decimals on the degrees need the decimal kind whatever unit was asked for: 12.5 is stored as
    // 12 × 10^12 + 5 × 10^11. Without decimals the asked unit picks the resolution.
    if (fractionDigits_ > 0 || unitKind_ == ukDecimalDegrees)
        return SetSexagesimal(w * 1e12 + Rescaled(12), akDecimalDegrees, radians);
    if (unitKind_ == ukDegreesMinutes) return SetSexagesimal(w * 6e12, akDegreesMinutes, radians);
    return SetSexagesimal(w * 3.6e12, akDegMinSec, radians);
}

bool AngleText::BuildMinutes() {
    int64_t w;
    if (!ReduceWhole(21600, 60, &w)) return false;
    double radians = (static_cast<double>(w) + fraction_) / 60 * baselib::kRadiansPerDegree;
    if (fractionDigits_ > 0 || unitKind_ != ukDegMinSec)
        return SetSexagesimal(w * 1e11 + Rescaled(11), akDegreesMinutes, radians);
    return SetSexagesimal(w * 6e10, akDegMinSec, radians);
}

bool AngleText::BuildSeconds() {
    int64_t w;
    if (!ReduceWhole(1296000, 3600, &w)) return false;
    double radians = (static_cast<double>(w) + fraction_) / 3600 * baselib::kRadiansPerDegree;
    return SetSexagesimal(w * 1e9 + Rescaled(9), akDegMinSec, radians);
}

bool AngleText::BuildDegreesMinutes() {
    int64_t w;
    if (!ReduceWhole(360, 1, &w)) return false;
    double m = firstSubunit_;
    double radians = (static_cast<double>(w) + (m + fraction_) / 60) * baselib::kRadiansPerDegree;
    // For 12 degrees 30.5 minutes the count is 30 × 10^11 + 12 × 6 × 10^12 + 5 × 10^10 = 7.505 ×
    // 10^13. The degrees-minutes-seconds kind is used only when that unit was asked for and the
    // minutes have no decimals.
    if (fractionDigits_ > 0 || unitKind_ != ukDegMinSec)
        return SetSexagesimal(m * 1e11 + w * 6e12 + Rescaled(11), akDegreesMinutes, radians);
    return SetSexagesimal(m * 6e10 + w * 3.6e12, akDegMinSec, radians);
}

bool AngleText::BuildMinutesSeconds() {
    int64_t w;
    if (!ReduceWhole(21600, 60, &w)) return false;
    double s = firstSubunit_;
    double radians = (static_cast<double>(w) / 60 + (s + fraction_) / 3600) * baselib::kRadiansPerDegree;
    return SetSexagesimal(w * 6e10 + s * 1e9 + Rescaled(9), akDegMinSec, radians);
}

bool AngleText::BuildDegMinSec() {
    int64_t w;
    if (!ReduceWhole(360, 1, &w)) return false;
    // Seconds are read last and so sit in firstSubunit_; the state machine has moved the minutes
    // to secondSubunit_ before.
    double minutes = secondSubunit_, seconds = firstSubunit_;
    double radians =
        (static_cast<double>(w) + minutes / 60 + (seconds + fraction_) / 3600) * baselib::kRadiansPerDegree;
    return SetSexagesimal(minutes * 6e10 + w * 3.6e12 + seconds * 1e9 + Rescaled(9), akDegMinSec, radians);
}

// DDD.MMSSsss: two digits of minutes, then seconds and their decimals.
bool AngleText::BuildPackedDegMinSec() {
    int digits = fractionDigits_;
    // One or three decimals would leave the minutes or the seconds with half of their two digits.
    if (digits == 1 || digits == 3) return false;
    int64_t w;
    if (!ReduceWhole(360, 1, &w)) return false;
    int minutes = 0;
    double nanoseconds = 0;
    if (digits >= 2) {
        minutes = (fractionStart_[0] - '0') * 10 + (fractionStart_[1] - '0');
        if (minutes > 59) return false;
    }
    if (digits >= 4) {
        if (fractionStart_[2] > '5') return false;
        // Two digits of seconds and nine decimals make eleven digits, so the result is in
        // nanoseconds: for 12.3456789 the digits 56789 become 5.6789 × 10^10, or 56.789 seconds.
        nanoseconds = RescaleDigits(fractionStart_ + 2, digits - 2, 11);
    }
    double radians =
        (static_cast<double>(w) + minutes / 60.0 + nanoseconds / 3.6e12) * baselib::kRadiansPerDegree;
    return SetSexagesimal(nanoseconds + minutes * 6e10 + w * 3.6e12, akDegMinSec, radians);
}

// Gon and mils: a negative value is taken as its complement in the full circle (the S of a
// bearing is a quadrant letter, not a sign).
bool AngleText::BuildCircleUnit(double fullCircle, double radiansPerUnit) {
    double value = static_cast<double>(whole_ % static_cast<int64_t>(fullCircle)) + fraction_;
    // For example, -100 gon becomes 300 gon. Clearing negative_ keeps Finish from negating the
    // complement a second time.
    if (negative_ && !(bearingMode_ && firstLetter_ == 'S')) {
        value = fullCircle - value;
        negative_ = false;
    }
    radians_ = value * radiansPerUnit;
    kind_ = akRadiansOnly;
    return true;
}

bool AngleText::Finish() {
    // This read comes before the letter checks because it may be the one that takes the E or W of
    // a bearing and fills secondLetter_.
    if (NextToken(tEnd) != tEnd) return false;
    // Digits where only the end may stand end the scan without being read: refuse them.
    SkipBlanks();
    if (*cursor_) return false;
    bool bearing = bearingMode_;
    if (bearing) {
        bool quadrantLetter = firstLetter_ == 'N' || firstLetter_ == 'S';
        if (secondLetter_) {
            if (!quadrantLetter) return false;
        } else {
            if (quadrantLetter) return false;
            bearing = false; // a plain angle
        }
    }
    if (kind_ <= akDegMinSec) {
        double u = CountsPerDegree(kind_);
        if (bearing) {
            if (scaled_ > 90 * u) return false;
            // South is applied before west, since west mirrors the azimuth already brought to the
            // east side: S 30 W goes to 180 - 30 = 150 and then to 360 - 150 = 210.
            if (firstLetter_ == 'S') {
                scaled_ = 180 * u - scaled_;
                radians_ = kPi - radians_;
            }
            if (secondLetter_ == 'W') {
                scaled_ = 360 * u - scaled_;
                radians_ = kTwoPi - radians_;
            }
            return true;
        }
        if (limit_ == 0) {
            // One subtraction is enough: ReduceWhole left the whole part below the circle, so only
            // rounding of the last decimals can bring the count up to 360 degrees.
            if (scaled_ >= 360 * u) {
                scaled_ -= 360 * u;
                radians_ -= kTwoPi;
            }
        } else if (scaled_ > limit_ * u) {
            return false;
        }
    } else if (kind_ == akRadiansOnly) {
        if (bearing) {
            if (radians_ > kHalfPi) return false;
            if (firstLetter_ == 'S') radians_ = kPi - radians_;
            if (secondLetter_ == 'W') radians_ = kTwoPi - radians_;
            return true;
        }
        if (limit_ == 0) {
            if (radians_ >= kTwoPi) radians_ = fmod(radians_, kTwoPi);
        } else if (radians_ * baselib::kDegreesPerRadian > limit_) {
            return false;
        }
    } else {
        return false;
    }
    // The sign comes last, so the limit checks above work on the magnitude and a limit of 90
    // admits -90 as well as 90. Bearings have returned by now, so their S does not negate
    // anything.
    if (negative_) {
        radians_ = -radians_;
        if (kind_ <= akDegMinSec) scaled_ = -scaled_;
    }
    return true;
}

} // namespace fmt
} // namespace objsvr
