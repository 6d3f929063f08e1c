// The library's module handle, recorded when the library is loaded; its string table holds
// the messages.
#pragma once

#include <windows.h>

namespace calcexpr {
HINSTANCE ModuleHandle();
}
