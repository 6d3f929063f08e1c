// Pointers received from callers are tested before use: a null or unreadable pointer makes an
// operation answer false, none, 0 or -1 instead of faulting.
#pragma once

#include <windows.h>

inline bool XebReadable(const void* pointer, size_t size) {
    return pointer != nullptr && !IsBadReadPtr(pointer, size);
}
inline bool XebWritable(void* pointer, size_t size) {
    return pointer != nullptr && !IsBadWritePtr(pointer, size);
}
