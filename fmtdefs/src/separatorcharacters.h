// The special characters that the separator dialog offers: the built-in list (codes 0 to 32
// and 127 to 255, each "<label> <code>" with the label from the module's strings 1000 +
// code) and the user's own from the "ascii_value" lines of "ascii.ini"; and how an item
// becomes a separator's name and contents.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fmtdefs {

inline constexpr unsigned kSpecialLabelBase = 1000;

// The 162 built-in items, the label of a code given by the function.
std::vector<std::string> BuiltInSpecialCharacters(const std::function<std::string(unsigned code)>& label);

// The items of the "ascii_value" lines of the file (a line's rest after its first two words,
// up to a comma, with a blank in place of its line end). A missing file is created holding
// "[ASCII VALUES]"; a file that can be neither read nor made gives none. Lines longer than 255
// characters are read as their first 255.
std::vector<std::string> AsciiValueItems(const std::string& path);

// The name is the item up to and including its first ">", without blanks at either end; the
// contents are the characters after it without blanks.
void SplitSpecialCharacter(const std::string& item, std::string& name, std::string& contents);

} // namespace fmtdefs
