// The converters' texts: their own string table (xchange.rc, ids in strings.h), the record
// schema's labels through a record class's class server, and the warning box on the owner
// window.
#pragma once

#include <windows.h>

#include <string>

namespace xchange {

std::string OwnText(unsigned id);
// A text of the record schema's string table (empty when it cannot be had).
std::string SchemaText(unsigned id);
// A warning box with the text over the owner window (none: over no window).
void Warn(HWND owner, const std::string& text);

} // namespace xchange
