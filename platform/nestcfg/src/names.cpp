// Name rules of the hierarchical INI library.
#include "names.h"
#include "baselib/asciicase.h"

namespace nestcfg {

namespace {

bool HasLineBreak(const std::string& name) {
    return name.find_first_of("\r\n") != std::string::npos;
}

bool IsValidName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && !HasLineBreak(name) && TrimBlanks(name) == name;
}

} // namespace

// Space, tab, line breaks, vertical tab, form feed and Ctrl-Z (the old end-of-file mark).
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string TrimBlanks(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool SameName(const std::string& a, const std::string& b) {
    return baselib::AsciiEqualNoCase(a, b);
}

// "::" separates path levels, so a name can neither hold it nor begin or end with a colon
// that would merge with a separator.
bool IsValidSectionName(const std::string& name) {
    return IsValidName(name) && name.find("::") == std::string::npos && name.front() != ':' &&
           name.back() != ':';
}

// "=" ends the name on an entry line, and a line beginning with "[" is a section header.
bool IsValidEntryName(const std::string& name) {
    return IsValidName(name) && name.find('=') == std::string::npos && name.front() != '[';
}

bool SplitSectionPath(const std::string& path, std::vector<std::string>* parts) {
    parts->clear();
    size_t start = 0;
    for (;;) {
        size_t separator = path.find("::", start);
        std::string part = TrimBlanks(
            path.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
        if (!IsValidSectionName(part)) return false;
        parts->push_back(part);
        if (separator == std::string::npos) return true;
        start = separator + 2;
    }
}

} // namespace nestcfg
