// The angle codec's scanner: the character classes of a codec and the tokens read from a text.
#include "anglecodecparts.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace objsvr {
namespace fmt {

using namespace angle;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

AngleText& AngleText::Init(char decimalChar, char degreeChar) {
    kind_ = akNoValue;
    scaled_ = 0;
    radians_ = 0;
    countsPerDegree_[0] = 1e12;
    countsPerDegree_[1] = 6e12;
    countsPerDegree_[2] = 3.6e12;
    tolerance_ = 1.4210854715202004e-14;
    decimalChar_ = decimalChar ? decimalChar : '.';
    degreeChar_ = degreeChar;
    bearingMode_ = false;
    classes_[0] = tEnd;
    for (int c = 1; c < 256; ++c)
        classes_[c] = tOther;
    for (int c = '0'; c <= '9'; ++c)
        classes_[c] = kDigitClass;
    classes_[Upper(decimalChar_)] = tDecimal;
    if (degreeChar) classes_[Upper(degreeChar)] = tDegree;
    classes_[static_cast<unsigned char>('\'')] = tMinute;
    classes_[static_cast<unsigned char>('"')] = tSecond;
    return *this;
}

void AngleText::SkipBlanks() {
    while (*cursor_ == ' ')
        ++cursor_;
}

void AngleText::PushBack(int token) {
    pushedBack_ = true;
    pushedToken_ = token;
}

// Once a whole number has been read, '+' and '-' are separators; the configured sign
// characters keep their class (and so fail anywhere but at the start).
void AngleText::EnterWholeNumberRead() {
    classes_[static_cast<unsigned char>('+')] = tOther;
    classes_[static_cast<unsigned char>('-')] = tOther;
    SetSignClasses();
}

void AngleText::SetSignClasses() {
    if (signChars_[0]) classes_[static_cast<unsigned char>(signChars_[0])] = tPlus;
    if (signChars_[1]) classes_[static_cast<unsigned char>(signChars_[1])] = tMinus;
}

int AngleText::NextToken(int expected) {
    if (pushedBack_) {
        pushedBack_ = false;
        return pushedToken_;
    }
    unsigned char c = Upper(*cursor_);
    int cls = classes_[c];
    if (cls == kDigitClass) cls = expected;
    switch (cls) {
    case tEnd:
        return tEnd;
    case tDecimal:
        ++cursor_;
        // A decimal char that comes again later separates minutes and seconds (12.30.45).
        if (strchr(cursor_, decimalChar_)) {
            classes_[Upper(decimalChar_)] = tOther;
            SkipBlanks();
            return tOther;
        }
        return tDecimal;
    case tMinus:
        negative_ = true;
        // fall through
    case tPlus:
        if (bearingMode_) firstLetter_ = static_cast<char>(c);
        ++cursor_;
        SkipBlanks();
        return cls;
    case tOther:
        ++cursor_;
        SkipBlanks();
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
    std::string number = "0.";
    number.append(cursor_, end);
    fraction_ = strtod(number.c_str(), nullptr);
    fractionStart_ = cursor_;
    fractionDigits_ = static_cast<int>(end - cursor_);
    cursor_ = end;
    SkipBlanks();
    return tFraction;
}

} // namespace fmt
} // namespace objsvr
