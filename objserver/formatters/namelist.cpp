/*
 * Splits a display name at its '+' signs and finds entries by place or by text. Both lookups split
 * the list anew, so nothing is kept between calls.
 */
#include "namelist.h"

#include "texttools.h"

namespace objsvr {
namespace fmt {

std::vector<std::string> SplitNames(const char* names) {
    std::vector<std::string> entries;
    if (!names) return entries;
    std::string current;
    for (const char* p = names;; ++p) {
        // The end of the text closes an entry as a '+' does: "Jan+" gives "Jan" and "", and an
        // empty text gives one empty entry.
        if (*p == '+' || *p == 0) {
            entries.push_back(current);
            current.clear();
            if (*p == 0) break;
        } else {
            current += *p;
        }
    }
    return entries;
}

std::string NameEntry(const char* names, size_t i) {
    std::vector<std::string> entries = SplitNames(names);
    return i < entries.size() ? entries[i] : std::string();
}

int MatchName(const char* text, const char* names) {
    if (!text) return -1;
    std::string wanted = TrimBlanks(text);
    std::vector<std::string> entries = SplitNames(names);
    for (size_t i = 0; i < entries.size(); ++i)
        if (EqualsIgnoringCase(TrimBlanks(entries[i].c_str()), wanted)) return static_cast<int>(i);
    return -1;
}

} // namespace fmt
} // namespace objsvr
