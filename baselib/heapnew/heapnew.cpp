// The C++ allocation operators of a module, on the run-time library's shared heap: objects
// start zero-filled (fields a constructor does not set read as 0) and may be freed by any
// module. Compiled into every module that allocates from the shared heap.
#include "baselib/sharedheap.h"

#include <new>

void* operator new(size_t size) {
    void* block = _malloc(static_cast<uint32_t>(size));
    if (!block) throw std::bad_alloc();
    return block;
}

void* operator new[](size_t size) {
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return _malloc(static_cast<uint32_t>(size));
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return _malloc(static_cast<uint32_t>(size));
}

void operator delete(void* block) noexcept {
    _free(block);
}
void operator delete[](void* block) noexcept {
    _free(block);
}
void operator delete(void* block, size_t) noexcept {
    _free(block);
}
void operator delete[](void* block, size_t) noexcept {
    _free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    _free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    _free(block);
}
