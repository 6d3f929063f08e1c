// The angle text codec: scanner, state machine, value builders and unit layouts.
#include "anglecodec.h"
#include "baselib/asciicase.h"

#include <errno.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// Tokens of the scanner. A character class uses the same numbers; Digit (5) stands for the
// token that the state machine expects where the digit stands.
enum Token : int {
    tFail = 0,
    tEnd = 1,
    tDecimal = 2,
    tPlus = 3,
    tMinus = 4,
    tInteger = 5,
    tFraction = 6,
    tSubunit = 7,
    tDegree = 8,
    tMinute = 9,
    tSecond = 10,
    tOther = 11,
};
// The table cannot tell an integer from a fraction or a subunit, as each begins with a digit.
// NextToken therefore swaps this class for its expected argument before it branches.
constexpr uint8_t kDigitClass = 5;

// Each the double nearest the exact factor.
constexpr double kRadiansPerGon = baselib::kPi / 200;
constexpr double kRadiansPerMil = baselib::kPi / 3200;

// Powers of ten up to 10^22 are exact as doubles, so scaling by an entry adds no error of its own
// beyond the one rounding of the product.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Counts of the sexagesimal splits.
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
constexpr uint64_t kNanosecondsPerMinute = 60 * kNanosecondsPerSecond;
constexpr uint64_t kNanosecondsPerDegree = 60 * kNanosecondsPerMinute;
constexpr uint64_t kMinuteCountsPerMinute = 100000000000ull; // 10^-11 minute
constexpr uint64_t kMinuteCountsPerDegree = 60 * kMinuteCountsPerMinute;
constexpr uint64_t kDegreeCountsPerDegree = 1000000000000ull; // 10^-12 degree
// Largest whole degrees that the layouts with split minutes and seconds accept; the packed minutes
// and decimal degrees layouts use the larger bound below.
constexpr double kLargestSplitDegrees = 65535;
constexpr uint64_t kLargestPackedDegrees = 99999;

// The character class index of a letter in either case.
unsigned char Upper(char c) {
    // The cast to unsigned matters: a char above 127 may be negative and would index in front of
    // the 256-entry class table.
    return static_cast<unsigned char>(baselib::AsciiUpper(c));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first n of k digits as a whole number: N × 10^(n-k) when k <= n, else N / 10^(k-n)
// rounded half up (the digit after the n-th decides).
double RescaleDigits(const char* digits, int k, int n) {
    // RunParse leaves fractionStart_ null until a fraction is read, so a count of zero digits must
    // return before the first access.
    if (k <= 0) return 0;
    int used = k < n ? k : n;
    double value = 0;
    for (int i = 0; i < used; ++i)
        value = value * 10 + (digits[i] - '0');
    // With fewer digits than asked for, the number is padded: 25 as k = 2 and n = 9 gives
    // 250000000. With more, digits[n] exists because k > n, and it alone decides the rounding.
    if (k <= n) return value * kPowersOfTen[n - k];
    return digits[n] >= '5' ? value + 1 : value;
}

// Sexagesimal split of a magnitude in nanoseconds of arc.
struct Split {
    uint64_t degrees, minutes, seconds, nanoseconds;
};
Split SplitNanoseconds(uint64_t n) {
    // Each step divides by the larger unit and carries the remainder on. 45045000000000 gives 12
    // degrees, then 30 minutes from 1845000000000, then 45 seconds from 45000000000, and no
    // nanoseconds.
    Split s;
    s.degrees = n / kNanosecondsPerDegree;
    n %= kNanosecondsPerDegree;
    s.minutes = n / kNanosecondsPerMinute;
    n %= kNanosecondsPerMinute;
    s.seconds = n / kNanosecondsPerSecond;
    s.nanoseconds = n % kNanosecondsPerSecond;
    return s;
}

std::string Printf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text would have had, so on truncation the string is
    // built from what the buffer really holds, without the terminating zero.
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Counts per degree of the kinds 0 to 2 in units of 2·10^11, for exact comparisons.
constexpr int64_t kReducedCountsPerDegree[3] = {5, 30, 18};

} // namespace

AngleText& AngleText::Init(char decimalChar, char degreeChar) {
    // Start without a value: formatting, conversion and comparison refuse until a parse or a
    // record sets a kind.
    kind_ = akNoValue;
    scaled_ = 0;
    radians_ = 0;
    // Indexed by kind: decimal degrees count 10^-12 degree, degrees and minutes 10^-11 minute,
    // degrees, minutes and seconds a nanosecond of arc. The comparison factors in
    // kReducedCountsPerDegree use the same order.
    countsPerDegree_[0] = 1e12;
    countsPerDegree_[1] = 6e12;
    countsPerDegree_[2] = 3.6e12;
    // In radians; Equals applies it only when both values are radians-only.
    tolerance_ = 1.4210854715202004e-14;
    decimalChar_ = decimalChar ? decimalChar : '.';
    degreeChar_ = degreeChar;
    bearingMode_ = false;
    // The terminating zero must keep this class, since the scanner stops on it. That is why the
    // parse methods skip a sign character of 0 instead of classing it.
    classes_[0] = tEnd;
    for (int c = 1; c < 256; ++c)
        classes_[c] = tOther;
    for (int c = '0'; c <= '9'; ++c)
        classes_[c] = kDigitClass;
    // The special characters come after the loops so that they override the general classes. A
    // degree character of 0 means that there is none: no degree mark is recognised and none is
    // written.
    classes_[Upper(decimalChar_)] = tDecimal;
    if (degreeChar) classes_[Upper(degreeChar)] = tDegree;
    classes_[static_cast<unsigned char>('\'')] = tMinute;
    classes_[static_cast<unsigned char>('"')] = tSecond;
    return *this;
}

// ---- Reading ----

bool AngleText::ParseAngle(const char* text, AngleUnitKind unitKind, char positive, char negative,
                           int limit) {
    unsigned char plus = Upper(positive), minus = Upper(negative);
    // Both old classes are saved before either is changed, so the table comes back as it was even
    // when the two sign characters are the same.
    uint8_t savedPlus = classes_[plus], savedMinus = classes_[minus];
    if (plus) classes_[plus] = tPlus;
    if (minus) classes_[minus] = tMinus;
    signChars_[0] = static_cast<char>(plus);
    signChars_[1] = static_cast<char>(minus);
    bool ok = RunParse(text, unitKind, limit);
    if (minus) classes_[minus] = savedMinus;
    if (plus) classes_[plus] = savedPlus;
    return ok;
}

bool AngleText::ParseBearing(const char* text, AngleUnitKind unitKind) {
    uint8_t savedN = classes_['N'], savedS = classes_['S'];
    classes_['N'] = tPlus;
    classes_['S'] = tMinus;
    signChars_[0] = 'N';
    signChars_[1] = 'S';
    // The mode has to last for the whole of RunParse: the scanner uses it to record the letters,
    // BuildCircleUnit to tell S from a minus, and Finish to turn the quadrant into an azimuth.
    bearingMode_ = true;
    firstLetter_ = 0;
    secondLetter_ = 0;
    bool ok = RunParse(text, unitKind, 0);
    bearingMode_ = false;
    classes_['S'] = savedS;
    classes_['N'] = savedN;
    return ok;
}

bool AngleText::RunParse(const char* text, AngleUnitKind unitKind, int limit) {
    kind_ = akNoValue;
    limit_ = limit;
    cursor_ = text;
    unitKind_ = unitKind;
    negative_ = false;
    pushedBack_ = false;
    whole_ = 0;
    fraction_ = 0;
    fractionStart_ = nullptr;
    fractionDigits_ = 0;
    firstSubunit_ = 0;
    secondSubunit_ = 0;
    // A former parse may have turned the decimal character, '+' and '-' into separators, so their
    // classes are set again before each run.
    classes_[Upper(decimalChar_)] = tDecimal;
    classes_[static_cast<unsigned char>('-')] = tMinus;
    classes_[static_cast<unsigned char>('+')] = tPlus;
    if (!text || unitKind < ukDecimalDegrees || unitKind > ukSemicircles) return false;
    if (!RunStateMachine()) {
        // A builder may already have set a kind when Finish refuses the text, so the kind is taken
        // back. After a failed parse scaled_ and radians_ can hold leftovers and kind_ is the one
        // to ask.
        kind_ = akNoValue;
        return false;
    }
    return kind_ != akNoValue;
}

void AngleText::SkipBlanks() {
    while (*cursor_ == ' ')
        ++cursor_;
}

void AngleText::PushBack(int token) {
    // There is room for one token only. Its effects, such as the moved cursor or a recorded
    // letter, have already happened and are not repeated when it is read again.
    pushedBack_ = true;
    pushedToken_ = token;
}

// Once a whole number has been read, '+' and '-' are separators; the configured sign
// characters keep their class (and so fail anywhere but at the start).
void AngleText::EnterWholeNumberRead() {
    // This lets 12-30-45 read as degrees, minutes and seconds. The sign classes are set after the
    // two resets, so a '-' that was configured as a sign character is still refused here.
    classes_[static_cast<unsigned char>('+')] = tOther;
    classes_[static_cast<unsigned char>('-')] = tOther;
    SetSignClasses();
}

void AngleText::SetSignClasses() {
    if (signChars_[0]) classes_[static_cast<unsigned char>(signChars_[0])] = tPlus;
    if (signChars_[1]) classes_[static_cast<unsigned char>(signChars_[1])] = tMinus;
}

int AngleText::NextToken(int expected) {
    // A pushed-back token is returned as it was, whatever the caller now expects.
    if (pushedBack_) {
        pushedBack_ = false;
        return pushedToken_;
    }
    unsigned char c = Upper(*cursor_);
    int cls = classes_[c];
    // When tEnd is expected, a digit yields tEnd with the cursor left in place; Finish finds such
    // a digit afterwards.
    if (cls == kDigitClass) cls = expected;
    switch (cls) {
    case tEnd:
        return tEnd;
    case tDecimal:
        ++cursor_;
        // A decimal char that comes again later separates minutes and seconds (12.30.45).
        if (strchr(cursor_, decimalChar_)) {
            // Both characters must act alike, so the class is changed for the rest of the text: in
            // 12.30.45 the second '.' is then a separator too. RunParse restores the class for the
            // next text.
            classes_[Upper(decimalChar_)] = tOther;
            SkipBlanks();
            return tOther;
        }
        return tDecimal;
    case tMinus:
        negative_ = true;
        // fall through
    case tPlus:
        // In bearing mode '+' and '-' land here as well, so firstLetter_ may hold a sign. Finish
        // treats only N and S as quadrant letters.
        if (bearingMode_) firstLetter_ = static_cast<char>(c);
        ++cursor_;
        SkipBlanks();
        return cls;
    case tOther:
        ++cursor_;
        SkipBlanks();
        // The letter closes the number, so the states see the same token as at the end of the
        // text. A second E or W fails.
        if (bearingMode_ && (c == 'E' || c == 'W')) {
            if (secondLetter_) return tFail;
            secondLetter_ = static_cast<char>(c);
            return tEnd;
        }
        return tOther;
    case tInteger: {
        char* end = nullptr;
        errno = 0;
        long long value = strtoll(cursor_, &end, 10);
        // A number too large for 64 bits is refused, not clamped. The cursor stands on a digit
        // here, so whole_ does not become negative.
        if (errno == ERANGE || end == cursor_) return tFail;
        whole_ = value;
        cursor_ = end;
        return tInteger;
    }
    case tFraction:
        return ReadFraction();
    case tSubunit: {
        char* end = nullptr;
        long value = strtol(cursor_, &end, 10);
        // An overflowing number needs no check of its own: strtol then returns the largest long,
        // which is above 59. Each subunit overwrites firstSubunit_, so minutes have to be moved
        // away before seconds are read.
        if (end == cursor_ || value >= 60) return tFail;
        firstSubunit_ = static_cast<int>(value);
        cursor_ = end;
        return tSubunit;
    }
    case tDegree:
    case tMinute:
    case tSecond:
        ++cursor_;
        SkipBlanks();
        return cls;
    default:
        return tFail;
    }
}

// The digits after a decimal char; the cursor stands on the first of them.
int AngleText::ReadFraction() {
    const char* end = cursor_;
    while (IsDigit(*end))
        ++end;
    // The digits are put behind a "0." of their own, so strtod does not depend on the decimal
    // character of the text.
    std::string number = "0.";
    number.append(cursor_, end);
    fraction_ = strtod(number.c_str(), nullptr);
    // The digits are kept beside fraction_ because the counts are built from them in decimal,
    // while fraction_ only feeds the radians. The pointer leads into the caller's text and is good
    // only while that text lives.
    fractionStart_ = cursor_;
    fractionDigits_ = static_cast<int>(end - cursor_);
    cursor_ = end;
    SkipBlanks();
    return tFraction;
}

bool AngleText::OptionalFraction() {
    int token = NextToken(tFraction);
    if (token == tFraction) return true;
    if (token == tFail) return false;
    // A decimal character without digits is accepted, as in 12.° with a degree mark right after
    // it: the mark goes back for the next state to read.
    PushBack(token);
    return true;
}

// The seconds after a minutes number, from a token read where a subunit may stand: either
// a decimal char and the fraction of a second, or whole seconds with an optional fraction.
bool AngleText::SecondsPart(int token) {
    if (token == tDecimal) {
        // firstSubunit_ still holds the minutes here and would otherwise be counted as seconds
        // too. In this form the digits after the decimal character are required.
        firstSubunit_ = 0;
        return NextToken(tFraction) == tFraction;
    }
    if (token != tSubunit) return false;
    int next = NextToken(tEnd);
    if (next == tDecimal) return OptionalFraction();
    if (next == tFail) return false;
    // The token, often the second mark or the end, belongs to AfterSecondsPart.
    PushBack(next);
    return true;
}

bool AngleText::AfterSecondsPart(bool (AngleText::*build)()) {
    // The second mark may be left out. The builder comes in as a pointer because degrees with
    // minutes and minutes alone share this ending but differ in what whole_ counts.
    int token = NextToken(tEnd);
    if (token != tEnd && token != tSecond) return false;
    return (this->*build)() && Finish();
}

bool AngleText::RunStateMachine() {
    enum State {
        Start,
        Signed,
        LeadingFraction,
        AfterInteger,
        AfterFraction,
        AfterDegree,
        AfterSeparator,
        MinuteFraction,
        AfterMinutes,
        AfterMinuteFraction,
        AfterMinute,
    };
    // Each pass reads at least one token and either moves to another state or returns. The states
    // only collect parts; the builder is chosen where the number ends, and Finish then checks what
    // is left and applies letters, limit and sign.
    State state = Start;
    for (;;) {
        switch (state) {
        case Start:
        case Signed: {
            int token = NextToken(tInteger);
            if (token == tDecimal) {
                state = LeadingFraction;
            } else if (state == Start && (token == tPlus || token == tMinus)) {
                // A second sign finds state Signed and is refused, so at most one stands before
                // the number.
                state = Signed;
            } else if (token == tInteger) {
                EnterWholeNumberRead();
                state = AfterInteger;
            } else {
                return false;
            }
            break;
        }
        case LeadingFraction:
            if (NextToken(tFraction) != tFraction) return false;
            whole_ = 0;
            state = AfterFraction;
            break;
        case AfterInteger:
            switch (NextToken(tEnd)) {
            case tEnd:
                return BuildBareNumber() && Finish();
            case tDecimal:
                // Both 12. and 12.5 go on to AfterFraction; in the first case fractionDigits_
                // stays 0, which the builders test.
                if (!OptionalFraction()) return false;
                state = AfterFraction;
                break;
            case tDegree:
                state = AfterDegree;
                break;
            case tMinute:
                state = AfterMinute;
                break;
            case tSecond:
                return BuildSeconds() && Finish();
            case tOther:
                state = AfterSeparator;
                break;
            default:
                return false;
            }
            break;
        case AfterFraction:
            // A mark decides the unit over unitKind_: 12.5 followed by a minute mark is 12.5
            // minutes. Only a number without a mark is read by the unit asked for.
            switch (NextToken(tEnd)) {
            case tEnd:
                return BuildNumberWithFraction() && Finish();
            case tDegree:
                return BuildDegrees() && Finish();
            case tMinute:
                return BuildMinutes() && Finish();
            case tSecond:
                return BuildSeconds() && Finish();
            default:
                return false;
            }
        case AfterDegree:
        case AfterSeparator: {
            // After a degree mark the number may end; after a separator minutes must follow.
            int token = NextToken(tSubunit);
            if (token == tEnd && state == AfterDegree) return BuildDegrees() && Finish();
            if (token == tDecimal)
                state = MinuteFraction;
            else if (token == tSubunit)
                state = AfterMinutes;
            else
                return false;
            break;
        }
        case MinuteFraction:
            if (NextToken(tFraction) != tFraction) return false;
            // No whole minutes were written, as in 12°.5, so they count as 0 and the fraction is
            // one of a minute.
            firstSubunit_ = 0;
            state = AfterMinuteFraction;
            break;
        case AfterMinutes:
            switch (NextToken(tEnd)) {
            case tEnd:
                // Degrees and minutes with nothing after them, as with a minute mark.
                return BuildDegreesMinutes() && Finish();
            case tDecimal:
                if (!OptionalFraction()) return false;
                state = AfterMinuteFraction;
                break;
            case tMinute: {
                // The minutes move over before the next read, which may put the seconds into
                // firstSubunit_. If the text ends instead, firstSubunit_ is untouched and still
                // gives the minutes to BuildDegreesMinutes.
                secondSubunit_ = firstSubunit_;
                int token = NextToken(tSubunit);
                if (token == tEnd) return BuildDegreesMinutes() && Finish();
                return SecondsPart(token) && AfterSecondsPart(&AngleText::BuildDegMinSec);
            }
            case tSecond:
                secondSubunit_ = 0; // the number was seconds
                return BuildDegMinSec() && Finish();
            case tOther:
                secondSubunit_ = firstSubunit_;
                // After a separator the seconds are required: SecondsPart refuses the end of the
                // text, whereas after a minute mark the end is fine.
                return SecondsPart(NextToken(tSubunit)) && AfterSecondsPart(&AngleText::BuildDegMinSec);
            default:
                return false;
            }
            break;
        case AfterMinuteFraction:
            switch (NextToken(tEnd)) {
            case tEnd:
            case tMinute:
                return BuildDegreesMinutes() && Finish();
            case tSecond:
                // The second mark shows that the number with the fraction was seconds, so 12°30.5"
                // has 0 minutes and 30.5 seconds.
                secondSubunit_ = 0;
                return BuildDegMinSec() && Finish();
            default:
                return false;
            }
        case AfterMinute: {
            int token = NextToken(tSubunit);
            if (token == tEnd) return BuildMinutes() && Finish();
            // whole_ counts minutes here and may exceed 59: 90 minutes and 30 seconds make 1.5
            // degrees and 30 seconds.
            return SecondsPart(token) && AfterSecondsPart(&AngleText::BuildMinutesSeconds);
        }
        }
    }
}

// ---- Value builders ----

// The first resolutionDigits decimals of the fraction read, as a whole count.
double AngleText::Rescaled(int resolutionDigits) const {
    return RescaleDigits(fractionStart_, fractionDigits_, resolutionDigits);
}

// The whole part: reduced into the circle with limit 0, else refused above the limit.
bool AngleText::ReduceWhole(int64_t modulus, int64_t boundFactor, int64_t* whole) const {
    // With limit 0, 725 degrees become 5. The remainder also keeps the counts built from it small.
    if (limit_ == 0) {
        *whole = whole_ % modulus;
        return true;
    }
    if (whole_ > static_cast<int64_t>(limit_) * boundFactor) return false;
    *whole = whole_;
    return true;
}

bool AngleText::SetSexagesimal(double scaled, AngleKind kind, double radians) {
    scaled_ = scaled;
    radians_ = radians;
    // The comparison expects a magnitude, so SetFromRecord and Finish put the sign on only after
    // this point.
    kind_ = scaled > kLargestExactCount ? akRadiansOnly : kind;
    return true;
}

bool AngleText::BuildBareNumber() {
    switch (unitKind_) {
    case ukDegreesMinutes: {
        // DDDMM
        int minutes = static_cast<int>(whole_ % 100);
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
        // Degrees and minutes are merged into one count of minutes, the unit in which BuildMinutes
        // takes whole_ and checks the limit.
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
    if (fractionDigits_ > 0 || unitKind_ == ukDecimalDegrees)
        return SetSexagesimal(w * 1e12 + Rescaled(12), akDecimalDegrees, radians);
    if (unitKind_ == ukDegreesMinutes) return SetSexagesimal(w * 6e12, akDegreesMinutes, radians);
    return SetSexagesimal(w * 3.6e12, akDegMinSec, radians);
}

bool AngleText::BuildMinutes() {
    int64_t w;
    if (!ReduceWhole(21600, 60, &w)) return false;
    double radians = (static_cast<double>(w) + fraction_) / 60 * baselib::kRadiansPerDegree;
    // A whole 90 minutes is 9 × 10^12 counts of 10^-11 minute, or 5.4 × 10^12 nanoseconds if
    // degrees, minutes and seconds were asked for; both are 1.5 degrees.
    if (fractionDigits_ > 0 || unitKind_ != ukDegMinSec)
        return SetSexagesimal(w * 1e11 + Rescaled(11), akDegreesMinutes, radians);
    return SetSexagesimal(w * 6e10, akDegMinSec, radians);
}

bool AngleText::BuildSeconds() {
    int64_t w;
    // A circle has 360 * 3600 = 1296000 seconds, and the limit in degrees is scaled by the same
    // 3600.
    if (!ReduceWhole(1296000, 3600, &w)) return false;
    double radians = (static_cast<double>(w) + fraction_) / 3600 * baselib::kRadiansPerDegree;
    return SetSexagesimal(w * 1e9 + Rescaled(9), akDegMinSec, radians);
}

bool AngleText::BuildDegreesMinutes() {
    int64_t w;
    if (!ReduceWhole(360, 1, &w)) return false;
    double m = firstSubunit_;
    double radians = (static_cast<double>(w) + (m + fraction_) / 60) * baselib::kRadiansPerDegree;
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
    double minutes = secondSubunit_, seconds = firstSubunit_;
    double radians =
        (static_cast<double>(w) + minutes / 60 + (seconds + fraction_) / 3600) * baselib::kRadiansPerDegree;
    // 12 degrees 30 minutes 45.5 seconds add up to 4.32 × 10^13 + 1.8 × 10^12 + 4.5 × 10^10 + 5 ×
    // 10^8 = 4.50455 × 10^13.
    return SetSexagesimal(minutes * 6e10 + w * 3.6e12 + seconds * 1e9 + Rescaled(9), akDegMinSec, radians);
}

// DDD.MMSSsss: two digits of minutes, then seconds and their decimals.
bool AngleText::BuildPackedDegMinSec() {
    int digits = fractionDigits_;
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
        // Rounding can lift the result to 6 × 10^10, a full minute. That does no harm, as it is
        // simply added to the count and not kept as a separate field.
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
    // The complement lies above 0 and at most at the full circle; with limit 0 Finish brings a
    // full circle back to 0.
    if (negative_ && !(bearingMode_ && firstLetter_ == 'S')) {
        value = fullCircle - value;
        negative_ = false;
    }
    radians_ = value * radiansPerUnit;
    kind_ = akRadiansOnly;
    return true;
}

bool AngleText::Finish() {
    if (NextToken(tEnd) != tEnd) return false;
    // Digits where only the end may stand end the scan without being read: refuse them.
    SkipBlanks();
    if (*cursor_) return false;
    bool bearing = bearingMode_;
    if (bearing) {
        bool quadrantLetter = firstLetter_ == 'N' || firstLetter_ == 'S';
        // E or W needs N or S in front, and N or S needs E or W behind. A text with neither is
        // taken as a plain angle.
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
            // The quadrant angle is checked before the mirroring below, which can produce azimuths
            // up to the full circle.
            if (scaled_ > 90 * u) return false;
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
    if (negative_) {
        radians_ = -radians_;
        if (kind_ <= akDegMinSec) scaled_ = -scaled_;
    }
    return true;
}

// ---- Writing ----

bool AngleText::FormatAngle(std::string& out, int unitCode, char positive, char negative, int digits) {
    out.clear();
    if (kind_ == akNoValue || unitCode < 0 || unitCode > 15) return false;
    // The sign is taken from radians_, which has it for every kind; scaled_ is meaningful only for
    // the sexagesimal ones.
    bool isNegative = radians_ < 0;
    std::string body;
    // The lowest bit of the code picks the sign style and the other bits the layout. Odd codes put
    // a '-' before negative values, even codes the caller's sign character and a blank.
    if (unitCode & 1) {
        if (!WriteUnitDigits(body, unitCode, digits)) return false;
        if (isNegative) out = "-";
    } else {
        // Sign characters exist for the sexagesimal units only.
        if (unitCode < 8 || !WriteUnitDigits(body, unitCode, digits)) return false;
        char sign = isNegative ? negative : positive;
        if (sign) out += sign;
        out += ' ';
    }
    out += body;
    return true;
}

bool AngleText::FormatBearing(std::string& out, int unitCode, int digits) {
    out.clear();
    if (kind_ == akNoValue || unitCode < 0 || unitCode > 15) return false;
    // The folding into the quadrant is done on a copy, so the value itself is unchanged.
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
        double s = fmod(scaled_, 360 * u);
        // -30 degrees becomes 330. That lies past 180, so it is W with 360 - 330 = 30, and the
        // result is N 30 W. For 210 the steps give W, 150, then S and 30.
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
        quadrant.scaled_ = s;
        // Some layouts read radians_ and others scaled_, so both must describe the folded angle.
        quadrant.radians_ = s / u * baselib::kRadiansPerDegree;
    }
    std::string body;
    // WriteUnitDigits shifts the lowest bit away, so even and odd codes write the same bearing.
    if (!quadrant.WriteUnitDigits(body, unitCode | 1, digits)) return false;
    out = std::string(1, first) + " " + body + " " + second;
    return true;
}

bool AngleText::WriteUnitDigits(std::string& out, int unitCode, int digits) const {
    double magnitude;
    switch (unitCode >> 1) {
    case 0: // radians
        // A negative digit count asks for the default of the layout. The upper caps keep the
        // number within the field width: 4 whole digits, the point and 15 decimals take 20 of 21
        // places.
        if (digits < 0) digits = 5;
        if (digits > 15) digits = 15;
        magnitude = fabs(radians_);
        // Written as a negated comparison so that a NaN is refused as well.
        if (!(magnitude <= 9999)) return false;
        return WriteFixed(out, magnitude, 21, digits);
    case 1: // gon: the magnitude within the circle, the sign written before it
        if (digits < 0) digits = 4;
        if (digits > 12) digits = 12;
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
    // The stored count is used when it has the wanted resolution; otherwise the count is derived
    // from the radians.
    double c = held ? fabs(scaled_) : fabs(radians_) * baselib::kDegreesPerRadian * CountsPerDegree(kind);
    if (!isfinite(c)) return false;
    if (!(held && digits == resolutionDigits)) {
        // Rounding happens on the whole count, before it is split. With one decimal of seconds the
        // step is 10^8, so 59.96 seconds become 600 steps, a full minute, and the carry reaches
        // the minutes instead of printing 60.0. Callers keep digits between 0 and
        // resolutionDigits, which keeps the table index valid.
        double step = kPowersOfTen[resolutionDigits - digits];
        c = floor(c / step + 0.5) * step;
    }
    *counts = c;
    return true;
}

void AngleText::CutDecimals(std::string& text, int digits) const {
    size_t point = text.find(decimalChar_);
    if (point == std::string::npos) return;
    // With no decimals wanted the decimal character goes too. A text that already has few enough
    // decimals is left alone.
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
    // Checked before the conversion to an integer, so the split gets a count that fits and degrees
    // of at most 65535.
    if (counts > kLargestSplitDegrees * 3.6e12) return false;
    Split s = SplitNanoseconds(static_cast<uint64_t>(counts));
    out = Printf("%u", static_cast<unsigned>(s.degrees));
    if (degreeChar_) out += degreeChar_;
    out += Printf(" %02u'", static_cast<unsigned>(s.minutes));
    if (digits > 0) {
        std::string seconds = Printf(" %02u%c%09u", static_cast<unsigned>(s.seconds), decimalChar_,
                                     static_cast<unsigned>(s.nanoseconds));
        // The nanoseconds are padded to nine places, so the cut keeps the leading decimals.
        // MagnitudeCounts has rounded already; cutting alone would truncate.
        CutDecimals(seconds, digits);
        out += seconds;
    } else {
        out += Printf(" %02u", static_cast<unsigned>(s.seconds));
    }
    out += '"';
    return true;
}

bool AngleText::WritePackedDegMinSec(std::string& out, int digits) const {
    // digits counts everything after the decimal character: two for minutes, two for seconds and
    // up to nine decimals. Four is the least that shows both in full, so 12.5125 degrees gives
    // 12.3045.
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
    uint64_t degrees = n / kMinuteCountsPerDegree, rest = n % kMinuteCountsPerDegree;
    // The minutes need their leading zero, since they follow the degrees without a gap: 5 degrees
    // 7 minutes gives 507.00 with two decimals, which splits back by the last two whole digits.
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
    if (counts >= (kLargestPackedDegrees + 1) * 1e12) return false;
    uint64_t n = static_cast<uint64_t>(counts);
    out = Printf("%llu", static_cast<unsigned long long>(n / kDegreeCountsPerDegree));
    if (digits > 0) {
        // Zero padding to twelve places keeps small fractions right: 5 × 10^10 counts are
        // .050000000000, not .5.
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
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return false;
    out = buffer;
    size_t point = out.find('.');
    // printf writes its own point, which is then exchanged for the configured decimal character.
    if (point != std::string::npos && decimalChar_) out[point] = decimalChar_;
    return true;
}

// ---- Conversions ----

bool AngleText::ConvertKind(AngleKind kind, double countsPerDegree) {
    if (kind_ == akNoValue || kind < akDecimalDegrees || kind > akDegMinSec || !(countsPerDegree > 0))
        return false;
    double count = radians_ * baselib::kDegreesPerRadian * countsPerDegree;
    // The negated form refuses NaN too. Nothing has been assigned yet, so a refusal leaves the old
    // value in place.
    if (!(fabs(count) <= kLargestExactCount)) return false;
    if (fabs(count) < kLargestRoundableCount) count = floor(count + 0.5);
    scaled_ = count;
    // The radians are computed back from the rounded count, so that both fields describe the same
    // angle.
    radians_ = count / countsPerDegree * baselib::kRadiansPerDegree;
    kind_ = kind;
    return true;
}

bool AngleText::SetFromRecord(const SexagesimalRecord& record) {
    if (record.minutes > 59 || record.seconds > 59 || record.nanoseconds >= kNanosecondsPerSecond) {
        kind_ = akNoValue;
        return false;
    }
    double scaled =
        record.degrees * 3.6e12 + record.minutes * 6e10 + record.seconds * 1e9 + record.nanoseconds;
    SexagesimalRecord magnitude = record;
    // The sign is removed for the conversion and put on both fields at the end, because
    // SetSexagesimal compares a magnitude with its bound. Minutes or seconds above 59 were refused
    // above, and then no value is left.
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
    if (kind_ == akRadiansOnly && other.kind_ == akRadiansOnly)
        return fabs(radians_ - other.radians_) <= tolerance_;
    if (kind_ == other.kind_) return scaled_ == other.scaled_;
    // Between a radians-only value and a count there is no tolerance: the radians must be the same
    // double.
    if (kind_ == akRadiansOnly || other.kind_ == akRadiansOnly) return radians_ == other.radians_;
    // Different resolutions: equal only when the counts convert exactly.
    int64_t a = static_cast<int64_t>(scaled_), b = static_cast<int64_t>(other.scaled_);
    // Each count is multiplied by the other kind's factor: 12.5 degrees is 1.25 × 10^13 as decimal
    // degrees and 7.5 × 10^13 as degrees and minutes, and times 30 and 5 both give 3.75 × 10^14.
    // With the full factors such products would not fit into 64 bits.
    return a * kReducedCountsPerDegree[other.kind_] == b * kReducedCountsPerDegree[kind_];
}

bool AngleText::IsConsistent() const {
    if (kind_ == akNoValue) return false;
    if (kind_ == akRadiansOnly) return true;
    // The two fields may differ by rounding, but by less than one count of the kind.
    return fabs(radians_ * baselib::kDegreesPerRadian * CountsPerDegree(kind_) - scaled_) < 1;
}

double AngleText::RecordToDegrees(const SexagesimalRecord& record) {
    double degrees =
        record.degrees + record.minutes / 60.0 + (record.seconds + record.nanoseconds / 1e9) / 3600.0;
    return record.negative ? -degrees : degrees;
}

bool AngleText::DegreesToRecord(double degrees, SexagesimalRecord* record) {
    // NaN fails this comparison as well. On each refusal the record stays as it was.
    if (!record || !(fabs(degrees) < 65536)) return false;
    double counts = floor(fabs(degrees) * 3.6e12 + 0.5);
    // Tested again after scaling and rounding, so that the degrees written stay at 65535 or below.
    if (counts >= 65536 * 3.6e12) return false;
    Split s = SplitNanoseconds(static_cast<uint64_t>(counts));
    // The sign comes from the input, not from the rounded count, so a tiny negative angle gives a
    // record of zeros with negative set.
    record->negative = degrees < 0 ? 1 : 0;
    record->degrees = static_cast<uint32_t>(s.degrees);
    record->minutes = static_cast<uint32_t>(s.minutes);
    record->seconds = static_cast<uint32_t>(s.seconds);
    record->nanoseconds = static_cast<uint32_t>(s.nanoseconds);
    return true;
}

} // namespace fmt
} // namespace objsvr
