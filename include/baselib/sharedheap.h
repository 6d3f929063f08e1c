// The process-wide heap of the run-time library and its assertion box.
//
// Every module but the serial port library and the expression parser allocates the memory it
// may hand to another module from this heap, so any module may free it. Every block is
// zero-filled when it is handed out (_realloc leaves bytes beyond the old size as they are).
#pragma once

#include "baselib/xebdefs.h"

XEBAPI void* _malloc(uint32_t size);
XEBAPI void* _calloc(uint32_t count, uint32_t size);
XEBAPI void* _realloc(void* block, uint32_t size);
XEBAPI void _free(void* block);

// The same four operations under the names older modules import.
XEBAPI void* _farmalloc(uint32_t size);
XEBAPI void* _farcalloc(uint32_t count, uint32_t size);
XEBAPI void* _farrealloc(void* block, uint32_t size);
XEBAPI void _farfree(void* block);
XEBAPI void* ___org_malloc(uint32_t size);
XEBAPI void* ___org_calloc(uint32_t count, uint32_t size);
XEBAPI void* ___org_realloc(void* block, uint32_t size);
XEBAPI void ___org_free(void* block);

// Called by every library when it unloads; the heap keeps nothing per library.
XEBAPI void __free_heaps(void);

// Shows a failed internal check in a system-modal box titled "PROGRAM FAILURE": the message
// formatted from format (at most 500 characters; none when format is null), a blank line and
// "File: <file>\nLine <line>". Abort ends the program with exit code 3, Retry answers 1 and
// Ignore answers 0.
XEBAPI int32_t _XebAssert(const char* file, uint32_t line, const char* format, ...);
