// Small text helpers of the value formatters: the blanks that every formatter trims, the
// punctuation that separates date and time fields, and letter-case-free comparisons.
#pragma once

#include <string>

namespace objsvr {
namespace fmt {

// Tab, line feed, carriage return and space.
bool IsBlank(char c);
// The text without blanks at both ends.
std::string TrimBlanks(const char* text);
// The text after its leading blanks.
const char* SkipLeadingBlanks(const char* text);

// The characters that separate the fields of dates and times: !@#$%^&*-_=+\|`~'/,. {}[]:;
bool IsFieldPunctuation(char c);

// The system's comparison without regard to letter case.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix);

} // namespace fmt
} // namespace objsvr
