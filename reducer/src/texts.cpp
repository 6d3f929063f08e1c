#include "texts.h"

#include <windows.h>

namespace reducer {

namespace {

// The module whose string table holds the texts: the one this code is linked into.
HMODULE OwnModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OwnModule), &module);
    return module;
}

} // namespace

std::string TextOfId(unsigned id) {
    char text[501] = "";
    LoadStringA(OwnModule(), id, text, sizeof text);
    return text;
}

VString* LoadText(unsigned id) {
    return SvrCreateStringW(TextOfId(id).c_str(), 0, -1);
}

} // namespace reducer
