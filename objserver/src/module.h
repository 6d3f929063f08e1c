// The object server's own module: its handle, its folder and its null text, kept from the
// library's attach.
#pragma once

#include <windows.h>

namespace objsvr {

HMODULE OwnModule();
// The object server's folder: its module path up to and including the last "\".
const char* OwnFolder();
// String 222 of the object server's string table ("<Null>"), at most 19 characters.
const char* NullText();

// String ids of the object server's own string table.
constexpr UINT kStringNullText = 222;
constexpr UINT kStringVObject = 234;
constexpr UINT kStringVPersistent = 235;
constexpr UINT kStringVRtti = 236;

} // namespace objsvr
