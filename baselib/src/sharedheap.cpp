// The shared heap: one heap for the whole process, so a block allocated by one module may be
// freed by another. It sits on the C runtime's heap, which every module of the program folder
// shares through the one msvcrt.dll; blocks are zero-filled when handed out.
#include "baselib/sharedheap.h"

#include <stdlib.h>

XEBAPI void* _malloc(uint32_t size) {
    return calloc(1, size ? size : 1);
}

XEBAPI void* _calloc(uint32_t count, uint32_t size) {
    if (size != 0 && count > UINT32_MAX / size) return nullptr;
    return _malloc(count * size);
}

XEBAPI void* _realloc(void* block, uint32_t size) {
    if (!block) return _malloc(size);
    return realloc(block, size ? size : 1);
}

XEBAPI void _free(void* block) {
    free(block);
}

XEBAPI void* _farmalloc(uint32_t size) {
    return _malloc(size);
}
XEBAPI void* _farcalloc(uint32_t count, uint32_t size) {
    return _calloc(count, size);
}
XEBAPI void* _farrealloc(void* block, uint32_t size) {
    return _realloc(block, size);
}
XEBAPI void _farfree(void* block) {
    _free(block);
}
XEBAPI void* ___org_malloc(uint32_t size) {
    return _malloc(size);
}
XEBAPI void* ___org_calloc(uint32_t count, uint32_t size) {
    return _calloc(count, size);
}
XEBAPI void* ___org_realloc(void* block, uint32_t size) {
    return _realloc(block, size);
}
XEBAPI void ___org_free(void* block) {
    _free(block);
}

XEBAPI void __free_heaps(void) {}
