// The angle codec's conversions: between value kinds, and to and from the split sexagesimal record.
#include "anglecodecparts.h"

#include <math.h>

namespace objsvr {
namespace fmt {

using namespace angle;

namespace {

// Counts per degree of the kinds 0 to 2 in units of 2·10^11, for exact comparisons.
constexpr int64_t kReducedCountsPerDegree[3] = {5, 30, 18};

} // namespace

// ---- Conversions ----

bool AngleText::ConvertKind(AngleKind kind, double countsPerDegree) {
    // The negated comparison also turns away a NaN. All checks come before the first assignment,
    // so a refused conversion leaves the value as it was.
    if (kind_ == akNoValue || kind < akDecimalDegrees || kind > akDegMinSec || !(countsPerDegree > 0))
        return false;
    // The count starts from radians_, not from scaled_, so a value that holds radians only
    // converts too: 1.5 degrees at 3.6e12 counts per degree gives 5.4e12.
    double count = radians_ * baselib::kDegreesPerRadian * countsPerDegree;
    if (!(fabs(count) <= kLargestExactCount)) return false;
    if (fabs(count) < kLargestRoundableCount) count = floor(count + 0.5);
    scaled_ = count;
    // The radians are derived again from the rounded count, so that both fields describe the same
    // angle.
    radians_ = count / countsPerDegree * baselib::kRadiansPerDegree;
    kind_ = kind;
    return true;
}

bool AngleText::SetFromRecord(const SexagesimalRecord& record) {
    // Unlike ConvertKind, a refused record also drops the value held before.
    if (record.minutes > 59 || record.seconds > 59 || record.nanoseconds >= kNanosecondsPerSecond) {
        kind_ = akNoValue;
        return false;
    }
    double scaled =
        record.degrees * 3.6e12 + record.minutes * 6e10 + record.seconds * 1e9 + record.nanoseconds;
    // RecordToDegrees applies the sign itself, so it gets an unsigned copy; count and radians are
    // then negated together below.
    SexagesimalRecord magnitude = record;
    magnitude.negative = 0;
    SetSexagesimal(scaled, akDegMinSec, RecordToDegrees(magnitude) * baselib::kRadiansPerDegree);
    if (record.negative) {
        scaled_ = -scaled_;
        radians_ = -radians_;
    }
    return true;
}

bool AngleText::Equals(const AngleText& other) const {
    if (kind_ == akNoValue || other.kind_ == akNoValue) return false;
    // The tolerance applies only between two radian values and is the one of this object; every
    // other comparison is exact.
    if (kind_ == akRadiansOnly && other.kind_ == akRadiansOnly)
        return fabs(radians_ - other.radians_) <= tolerance_;
    if (kind_ == other.kind_) return scaled_ == other.scaled_;
    if (kind_ == akRadiansOnly || other.kind_ == akRadiansOnly) return radians_ == other.radians_;
    // Different resolutions: equal only when the counts convert exactly.
    int64_t a = static_cast<int64_t>(scaled_), b = static_cast<int64_t>(other.scaled_);
    // Cross-multiplying avoids a division. Half a degree is 5e11 counts in kind 0 and 1.8e12 in
    // kind 2, and 5e11 * 18 equals 1.8e12 * 5.
    return a * kReducedCountsPerDegree[other.kind_] == b * kReducedCountsPerDegree[kind_];
}

bool AngleText::IsConsistent() const {
    if (kind_ == akNoValue) return false;
    if (kind_ == akRadiansOnly) return true;
    // The two fields may drift apart by less than one count.
    return fabs(radians_ * baselib::kDegreesPerRadian * CountsPerDegree(kind_) - scaled_) < 1;
}

double AngleText::RecordToDegrees(const SexagesimalRecord& record) {
    double degrees =
        record.degrees + record.minutes / 60.0 + (record.seconds + record.nanoseconds / 1e9) / 3600.0;
    return record.negative ? -degrees : degrees;
}

bool AngleText::DegreesToRecord(double degrees, SexagesimalRecord* record) {
    if (!record || !(fabs(degrees) < 65536)) return false;
    double counts = floor(fabs(degrees) * 3.6e12 + 0.5);
    // This second check follows the rounding, so 65536 degrees cannot reach the record, which is
    // written only once both checks pass.
    if (counts >= 65536 * 3.6e12) return false;
    Split s = SplitNanoseconds(static_cast<uint64_t>(counts));
    // The sign comes from the unrounded input: -1e-14 degrees gives negative = 1 with all other
    // fields zero.
    record->negative = degrees < 0 ? 1 : 0;
    record->degrees = static_cast<uint32_t>(s.degrees);
    record->minutes = static_cast<uint32_t>(s.minutes);
    record->seconds = static_cast<uint32_t>(s.seconds);
    record->nanoseconds = static_cast<uint32_t>(s.nanoseconds);
    return true;
}

} // namespace fmt
} // namespace objsvr
