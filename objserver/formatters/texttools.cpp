/*
 * Trims, classifies and compares short texts for the value formatters, with fixed sets of blanks
 * and punctuation but the user's locale for letter case.
 */
#include "texttools.h"

#include <windows.h>

#include <string.h>

namespace objsvr {
namespace fmt {

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

const char* SkipLeadingBlanks(const char* text) {
    while (IsBlank(*text))
        ++text;
    return text;
}

std::string TrimBlanks(const char* text) {
    const char* start = SkipLeadingBlanks(text);
    const char* end = start + strlen(start);
    while (end > start && IsBlank(end[-1]))
        --end;
    return std::string(start, end);
}

bool IsFieldPunctuation(char c) {
    // strchr also finds the closing 0 of its list, so without the first test the end of a text
    // would count as punctuation and loops that skip punctuation would run past it.
    return c != 0 && strchr("!@#$%^&*-_=+\\|`~'/,. {}[]:;", c) != nullptr;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    // The length test comes first because the subtraction would wrap for a suffix longer than the
    // text.
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace fmt
} // namespace objsvr
