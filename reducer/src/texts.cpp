#include "texts.h"

#include "baselib/modulestring.h"

#include <windows.h>

namespace reducer {

namespace {

// The module whose string table holds the texts: the one this code is linked into.
HMODULE OwnModule() {
    return baselib::ThisModule();
}

} // namespace

std::string TextOfId(unsigned id) {
    char text[501] = "";
    LoadStringA(OwnModule(), id, text, sizeof text);
    return text;
}

} // namespace reducer
