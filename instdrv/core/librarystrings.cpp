// The instrument library's own strings; see librarystrings.h.
#include "librarystrings.h"

#include "baselib/modulestring.h"

// Loads string-table texts as ANSI from the module this code is linked into.
HMODULE InstrumentLibraryModule() {
    return baselib::ThisModule();
}

std::string LibraryString(UINT id) {
    // Room for 511 characters; LoadStringA cuts longer text.
    char text[512];
    int length = LoadStringA(InstrumentLibraryModule(), id, text, sizeof text);
    return length > 0 ? std::string(text, size_t(length)) : std::string();
}
