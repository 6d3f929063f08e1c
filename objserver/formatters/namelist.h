// Name lists: a display name that offers alternatives ("Jan+January", "T+True",
// "Sep+September+Sept") is split at every '+'. Entry 0 is the short form, entry 1 the long
// form, further entries are extra spellings that are accepted when read.
#pragma once

#include <string>
#include <vector>

namespace objsvr {
namespace fmt {

std::vector<std::string> SplitNames(const char* names);
// Entry i of the list, "" when it does not exist.
std::string NameEntry(const char* names, size_t i);
// The index of the first entry equal to text, blanks at both ends of both ignored and
// compared without regard to letter case; -1 when none is.
int MatchName(const char* text, const char* names);

} // namespace fmt
} // namespace objsvr
