// Values of transformation text files.
#include "valuetext.h"

#include "geoxform/kernel/xfpayload.h"

#include <windows.h>

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace xfm {

// Converts single values between text and numbers, keeping no state between calls. ParseReal trims
// the text, takes an empty one or the null text as the null, and has Normalized check the form
// before strtod reads it; FormatReal writes text meant to be read back that way. ParseUnsigned
// refuses text that is not entirely a number in range, while LeadingNumber takes the digits it
// finds and has no failure result.
const char kNullText[] = "<Null>";

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without the blanks around it.
std::string Trimmed(const char* text) {
    const char* begin = text;
    while (IsBlank(*begin))
        ++begin;
    const char* end = begin + strlen(begin);
    while (end > begin && IsBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    return _stricmp(a.c_str(), b) == 0;
}

size_t Digits(const std::string& s, size_t at) {
    size_t end = at;
    while (end < s.size() && isdigit(static_cast<unsigned char>(s[end])))
        ++end;
    return end - at;
}

// The number with its decimal character made '.', or empty when s is not one plain number.
std::string Normalized(const std::string& s, char decimalChar) {
    size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    // Infinity is passed on unchanged with its sign; other words, such as nan, have no digits and
    // are refused below.
    if (SameIgnoringCase(s.substr(at), "inf")) return s;
    std::string out = s.substr(0, at);
    const size_t whole = Digits(s, at);
    out += s.substr(at, whole);
    at += whole;
    size_t fraction = 0;
    // A point is accepted as well as decimalChar, but just one separator in all: with ',' the text
    // 1,5 becomes 1.5, while 1.234,5 stops at the comma and is refused.
    if (at < s.size() && (s[at] == '.' || s[at] == decimalChar)) {
        ++at;
        fraction = Digits(s, at);
        out += '.';
        out += s.substr(at, fraction);
        at += fraction;
    }
    // Digits on one side are enough, so 5. and .5 pass but a lone point does not.
    if (whole + fraction == 0) return std::string();
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-')) ++exponent;
        const size_t count = Digits(s, exponent);
        if (count == 0) return std::string();
        out += s.substr(at, exponent + count - at);
        at = exponent + count;
    }
    return at == s.size() ? out : std::string();
}

double Read(const std::string& number) {
    return strtod(number.c_str(), nullptr);
}

} // namespace

void FormatReal(double value, char* out, size_t size) {
    // A transformation file has no text for a NaN that is not the REAL null: it is written as
    // the null text too, and reads back as the null.
    if (objsvr::IsNullReal(value) || isnan(value)) {
        snprintf(out, size, "%s", kNullText);
        return;
    }
    if (isinf(value)) {
        snprintf(out, size, "%s", value < 0 ? "-inf" : "inf");
        return;
    }
    // 17 significant digits always read back as the same double; fewer often do.
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(out, size, "%.*g", digits, value);
        // The first precision that reads back equal is kept: 0.26 gives 0.3 with one digit, which
        // differs, then 0.26 with two.
        if (Read(out) == value) return;
    }
}

bool ParseReal(const char* text, char decimalChar, double* value) {
    if (!text || !value) return false;
    const std::string s = Trimmed(text);
    if (s.empty() || SameIgnoringCase(s, kNullText)) {
        *value = objsvr::NullReal();
        return true;
    }
    const std::string number = Normalized(s, decimalChar);
    if (number.empty()) return false;
    *value = Read(number);
    return true;
}

bool ParseUnsigned(const char* text, uint32_t max, uint32_t* value) {
    if (!text || !value) return false;
    const std::string s = Trimmed(text);
    const size_t start = !s.empty() && s[0] == '+' ? 1 : 0;
    const size_t count = Digits(s, start);
    if (count == 0 || start + count != s.size()) return false;
    uint64_t number = 0;
    for (size_t i = start; i < s.size(); ++i) {
        number = number * 10 + static_cast<uint64_t>(s[i] - '0');
        // Testing after each digit keeps number at most max before the next step, so 64 bits
        // cannot overflow. With max 255, the text 300 goes 3, 30, 300 and is refused.
        if (number > max) return false;
    }
    *value = static_cast<uint32_t>(number);
    return true;
}

int32_t LeadingNumber(const char* text) {
    if (!text) return 0;
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t number = 0;
    // Stopping at the limit keeps number within 64 bits however many digits follow. Blanks are not
    // skipped, so text with a leading space gives 0.
    for (; isdigit(static_cast<unsigned char>(*p)) && number < 0x7FFFFFFF; ++p)
        number = number * 10 + (*p - '0');
    if (number > 0x7FFFFFFF) number = 0x7FFFFFFF;
    return static_cast<int32_t>(negative ? -number : number);
}

char RegionalDecimalChar() {
    char buffer[8] = {0};
    // Just the first character of the separator is used, as ParseReal takes a single one.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof(buffer)) > 0 && buffer[0])
        return buffer[0];
    return '.';
}

} // namespace xfm
