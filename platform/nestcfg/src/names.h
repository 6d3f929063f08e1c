// Names of sections and entries: trimming, comparison, the rules a name must meet, and the
// "A::B" paths that name sub-sections. The blanks are those that the Windows profile
// functions trim, so a name means the same to both.
#pragma once

#include <string>
#include <vector>

namespace nestcfg {

constexpr size_t kMaxNameLength = 255;

bool IsBlank(char c);
std::string TrimBlanks(const std::string& text);
// Equal but for the case of ASCII letters.
bool SameName(const std::string& a, const std::string& b);

// Both expect a trimmed name.
bool IsValidSectionName(const std::string& name);
bool IsValidEntryName(const std::string& name);

// Splits a path at every "::" and trims each part; false when a part is not a valid name.
bool SplitSectionPath(const std::string& path, std::vector<std::string>* parts);

} // namespace nestcfg
