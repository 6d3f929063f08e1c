// The angle codec's reading: a text through the scanner and the state machine into the value builders.
#include "anglecodecparts.h"

namespace objsvr {
namespace fmt {

using namespace angle;

// ---- Reading ----

bool AngleText::ParseAngle(const char* text, AngleUnitKind unitKind, char positive, char negative,
                           int limit) {
    // The sign characters are entered in the codec's own class table for this one call. Both old
    // classes are saved before either is changed, so the table is restored properly even when the
    // two characters are the same.
    unsigned char plus = Upper(positive), minus = Upper(negative);
    uint8_t savedPlus = classes_[plus], savedMinus = classes_[minus];
    // A zero character means no such sign. Index 0 must keep its tEnd class, or the scanner would
    // run past the end of the text.
    if (plus) classes_[plus] = tPlus;
    if (minus) classes_[minus] = tMinus;
    // The scanner needs these to set the sign classes again after it has made '+' and '-'
    // separators.
    signChars_[0] = static_cast<char>(plus);
    signChars_[1] = static_cast<char>(minus);
    bool ok = RunParse(text, unitKind, limit);
    if (minus) classes_[minus] = savedMinus;
    if (plus) classes_[plus] = savedPlus;
    return ok;
}

// N and S act as plus and minus, while bearingMode_ makes the scanner note the letters and take E
// or W as the end. In "N45E", N goes to firstLetter_, 45 to whole_ and E to secondLetter_.
bool AngleText::ParseBearing(const char* text, AngleUnitKind unitKind) {
    uint8_t savedN = classes_['N'], savedS = classes_['S'];
    classes_['N'] = tPlus;
    classes_['S'] = tMinus;
    signChars_[0] = 'N';
    signChars_[1] = 'S';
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
    // The old value is dropped first, so a failed parse never leaves it in place.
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
    // These three classes are set for each parse because the scanner changes them while reading: a
    // repeated decimal char becomes a separator, and so do '+' and '-' after a whole number.
    classes_[Upper(decimalChar_)] = tDecimal;
    classes_[static_cast<unsigned char>('-')] = tMinus;
    classes_[static_cast<unsigned char>('+')] = tPlus;
    if (!text || unitKind < ukDecimalDegrees || unitKind > ukSemicircles) return false;
    // Finish can still refuse after a builder has run, so the kind is cleared here for every
    // failure.
    if (!RunStateMachine()) {
        kind_ = akNoValue;
        return false;
    }
    return kind_ != akNoValue;
}

bool AngleText::OptionalFraction() {
    // Digits after the decimal char are optional, as in "12.". The scanner has already moved past
    // any mark it returned instead, so that token is pushed back for the caller's next read.
    int token = NextToken(tFraction);
    if (token == tFraction) return true;
    if (token == tFail) return false;
    PushBack(token);
    return true;
}

// The seconds after a minutes number, from a token read where a subunit may stand: either
// a decimal char and the fraction of a second, or whole seconds with an optional fraction.
bool AngleText::SecondsPart(int token) {
    if (token == tDecimal) {
        // A caller that read minutes into firstSubunit_ has already moved them to secondSubunit_;
        // clearing it here makes the whole seconds zero. At least one read of a fraction must
        // follow.
        firstSubunit_ = 0;
        return NextToken(tFraction) == tFraction;
    }
    if (token != tSubunit) return false;
    int next = NextToken(tEnd);
    if (next == tDecimal) return OptionalFraction();
    if (next == tFail) return false;
    // The end or a second mark is judged by AfterSecondsPart, which must see it again.
    PushBack(next);
    return true;
}

bool AngleText::AfterSecondsPart(bool (AngleText::*build)()) {
    int token = NextToken(tEnd);
    // The second mark is optional. The build argument decides whether the numbers are degrees,
    // minutes and seconds or only minutes and seconds.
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
    // The argument of NextToken says what a digit means at that place. With d as degree char,
    // 12d30'15.5" puts 12 in whole_ and 30 in firstSubunit_, moves 30 to secondSubunit_ at the
    // minute mark, then reads 15 into firstSubunit_ and .5 into fraction_.
    State state = Start;
    for (;;) {
        switch (state) {
        case Start:
        // Signed differs from Start only in refusing another sign, so "+-5" fails.
        case Signed: {
            int token = NextToken(tInteger);
            if (token == tDecimal) {
                state = LeadingFraction;
            } else if (state == Start && (token == tPlus || token == tMinus)) {
                state = Signed;
            } else if (token == tInteger) {
                // This must come before the next token is read, so that "12-30-15" splits at its
                // dashes when '-' is not a configured sign character.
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
            // The text has no whole minutes, as in 12d.5', so fraction_ alone carries them.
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
                // The next subunit read overwrites firstSubunit_, so the minutes are moved first.
                // If the text ends here, both fields hold them.
                secondSubunit_ = firstSubunit_;
                int token = NextToken(tSubunit);
                if (token == tEnd) return BuildDegreesMinutes() && Finish();
                return SecondsPart(token) && AfterSecondsPart(&AngleText::BuildDegMinSec);
            }
            case tSecond:
                // With no minute mark before it, 12d30" means 12 degrees, 0 minutes and 30
                // seconds.
                secondSubunit_ = 0; // the number was seconds
                return BuildDegMinSec() && Finish();
            case tOther:
                secondSubunit_ = firstSubunit_;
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
                // The closing mark settles the unit: 12d30.5 and 12d30.5' are minutes, 12d30.5" is
                // seconds.
                secondSubunit_ = 0;
                return BuildDegMinSec() && Finish();
            default:
                return false;
            }
        case AfterMinute: {
            // The text began with minutes, held in whole_, so they are not bound by the limit of
            // 59 that subunits have: 90'15" is accepted here.
            int token = NextToken(tSubunit);
            if (token == tEnd) return BuildMinutes() && Finish();
            return SecondsPart(token) && AfterSecondsPart(&AngleText::BuildMinutesSeconds);
        }
        }
    }
}

} // namespace fmt
} // namespace objsvr
