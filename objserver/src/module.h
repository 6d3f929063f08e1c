// The object server's own module: its handle, its folder and its null text, kept from the
// library's attach.
#pragma once

#include "strings.h"
#include <windows.h>

namespace objsvr {

HMODULE OwnModule();
// The object server's folder: its module path up to and including the last "\".
const char* OwnFolder();
// String 222 of the object server's string table ("<Null>"), at most 19 characters.
const char* NullText();

// String ids of the object server's own string table.
constexpr UINT kStringNullText = OS_NULL_TEXT;
constexpr UINT kStringVObject = OS_CLASS_VOBJECT;
constexpr UINT kStringVPersistent = OS_CLASS_VPERSISTENT;
constexpr UINT kStringVRtti = OS_CLASS_VRTTI;

} // namespace objsvr
