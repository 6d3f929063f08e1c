// XebCreateRegExprDosWildcard: a DOS wildcard as a pattern of the grep dialect, matched against
// lower-case entry names.
#include "baselib/regexpr.h"

#include "baselib/readable.h"
#include "lowercase.h"

#include <string.h>
#include <string>

namespace {

// The converted pattern, its terminator included, fits 512 characters.
const size_t kPatternRoom = 512;
// Every character with a meaning of its own in a pattern stands for itself in a wildcard.
// A "^" is written in octal: "\^" before a letter would be that letter's control code.
const char kEscaped[] = "$-.+[](){}|\\";

const char* LastPart(const char* wildcard) {
    const char* slash = strrchr(wildcard, '\\');
    if (slash) wildcard = slash + 1;
    slash = strrchr(wildcard, '/');
    return slash ? slash + 1 : wildcard;
}

} // namespace

XEBAPI VRegExpr* XebCreateRegExprDosWildcard(const char* wildcard) {
    if (!XebReadable(wildcard, 1)) return nullptr;
    std::string pattern;
    bool sawDot = false;
    for (const char* c = LastPart(wildcard); *c; ++c) {
        if (*c == '.') sawDot = true;
        if (*c == '*')
            pattern += ".*";
        else if (*c == '?')
            pattern += '.';
        else if (*c == '^')
            pattern += "\\136";
        else {
            if (strchr(kEscaped, *c)) pattern += '\\';
            pattern += *c;
        }
        if (pattern.size() >= kPatternRoom) return nullptr;
    }
    pattern = XebLowerCase(pattern.c_str());
    // A wildcard without a dot takes names with any extension.
    if (!sawDot) {
        if (kPatternRoom - pattern.size() <= 4) return nullptr;
        pattern += "\\..*";
    }
    return XebCreateRegExpr(pattern.c_str());
}
