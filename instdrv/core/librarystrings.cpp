// The instrument library's own strings; see librarystrings.h.
#include "librarystrings.h"

HMODULE InstrumentLibraryModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&InstrumentLibraryModule), &module);
    return module;
}

std::string LibraryString(UINT id) {
    char text[512];
    int length = LoadStringA(InstrumentLibraryModule(), id, text, sizeof text);
    return length > 0 ? std::string(text, size_t(length)) : std::string();
}
