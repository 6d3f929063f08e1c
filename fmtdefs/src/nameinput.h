// The name filters of the definitions dialogs (filter notation of the window class library)
// and the refusal of names that the definition library cannot hold.
#pragma once

#include <windows.h>

#include <string>

namespace fmtdefs {

// Separator, group and field names: the blank, !#$%&'()-, "." through "{", "}", "~", the
// grave accent and the backspace.
inline constexpr char kNameFilter[] = " A-Za-z0-9_^$~!#%&\\--{}()@'`\b";
// Tags: the same without the blank.
inline constexpr char kTagFilter[] = "A-Za-z0-9_^$~!#%&\\--{}()@'`\b";

// False, with a warning over the dialog, for a name the library cannot hold.
bool CheckHoldableName(HWND dialog, const std::string& name);

} // namespace fmtdefs
