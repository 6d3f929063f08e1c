// The checks of the separator dialog's fields and the name rule every definitions dialog
// applies before it creates or renames a section.
#pragma once

#include <string>

namespace fmtdefs {

// Separator contents as typed: one character, "000", or three characters whose leading
// decimal number is greater than 0; three digits name a code and so must be at most 255.
// Answers the stored form ("" when refused): a single digit 1 to 9 is stored as its own
// three-digit code ("5" as "053"), since a reader takes a lone digit as a code.
std::string StoredSeparatorContents(const std::string& contents);

// Whether the definition library can hold the name as a section name: 1 to 255 characters,
// no blank at either end, no "::", no colon at either end, no line break.
bool IsHoldableName(const std::string& name);

} // namespace fmtdefs
