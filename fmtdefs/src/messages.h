// The message boxes of the definitions dialogs and the texts of fmtdefs' string table.
#pragma once

#include <windows.h>

#include <string>

#include "fmtdefs/tdfdocument.h"

namespace fmtdefs {

std::string LoadText(unsigned id);
// A warning captioned with the dialog's own title.
void DialogWarning(HWND dialog, const std::string& text);
// A stop box captioned "ERROR".
void ErrorBox(HWND owner, const std::string& text);
// The warning that a definition file the library refuses cannot be used, naming it and why.
void RefusedDefinition(HWND dialog, const std::string& path, tdf::OpenFailure failure);

} // namespace fmtdefs
