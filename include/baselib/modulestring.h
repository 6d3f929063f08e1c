// Texts from a module's string table, the one way every module loads them.
//
// Buffer rule: the caller's buffer holds size bytes and always receives a terminated text, at
// most size - 1 characters of the string (a longer string is cut there). A missing string, a
// null module or an id that names nothing gives the empty text and 0. A null buffer or a size
// below 1 is left alone and gives 0. The std::string form answers the whole string (a string
// resource holds at most 65535 characters).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The image every module's linker gives it: its base address is the module's handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace baselib {

// The module (program or library) that this code is linked into.
inline HMODULE ThisModule() {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

// The characters copied into buffer, without the terminating zero.
inline int LoadModuleString(HMODULE module, UINT id, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    buffer[0] = '\0';
    if (!module) return 0;
    int length = ::LoadStringA(module, id, buffer, size);
    if (length <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    return length < size ? length : size - 1;
}

inline std::string LoadModuleString(HMODULE module, UINT id) {
    char text[1024];
    int length = LoadModuleString(module, id, text, int(sizeof text));
    if (length < int(sizeof text) - 1) return std::string(text, length);
    std::vector<char> large(65536);
    length = LoadModuleString(module, id, large.data(), int(large.size()));
    return std::string(large.data(), length);
}

} // namespace baselib
