// The separator contents and name rules; see separatorcontents.h.
#include "separatorcontents.h"

#include <ctype.h>
#include <stdio.h>

namespace fmtdefs {

namespace {

// Decides which separator contents and section names the dialogs accept; both checks work on the
// text alone and show no message, which leaves the wording to the caller.
constexpr size_t kLongestName = 255;

bool IsDigit(char c) {
    return isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string StoredSeparatorContents(const std::string& contents) {
    if (contents.size() == 1) {
        // The character's own code is printed: '7' has code 55 and becomes "055". A lone "0" falls
        // through and is kept as typed.
        if (contents[0] >= '1' && contents[0] <= '9') {
            char code[4];
            snprintf(code, sizeof code, "%03d", static_cast<unsigned char>(contents[0]));
            return code;
        }
        return contents;
    }
    if (contents == "000") return contents;
    if (contents.size() != 3) return std::string();
    int number = 0;
    size_t digits = 0;
    for (; digits < 3 && IsDigit(contents[digits]); ++digits)
        number = number * 10 + (contents[digits] - '0');
    // Only the leading digits count: "12a" gives 12 and is kept as typed, while "abc" and "0x1"
    // give 0 and are refused.
    if (number <= 0) return std::string();
    // Three digits are a character code: no character has a code above 255.
    if (digits == 3 && number > 255) return std::string();
    return contents;
}

bool IsHoldableName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    if (name.front() == ':' || name.back() == ':') return false;
    if (name.find("::") != std::string::npos) return false;
    return name.find_first_of("\r\n") == std::string::npos;
}

} // namespace fmtdefs
