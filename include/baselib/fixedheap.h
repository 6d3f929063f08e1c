// VFixedHeap: a heap of equal-sized blocks taken from zero-filled chunks.
//
// A chunk is a link to the next chunk followed by its blocks; a free block begins with a link
// to the next free block, so block size and blocks per chunk are at least 4. Lists,
// associations and the object server's stream index keep their nodes in fixed heaps.
#pragma once

#include "baselib/xebdefs.h"

// Slot order is part of the interface: operations stand in the order of the table.
class VFixedHeap {
public:
    virtual void Destroy() = 0;         // frees every chunk and the heap
    virtual void* Alloc() = 0;          // a zero-filled block, none when memory runs out
    virtual void Free(void* block) = 0; // puts the block at the front of the free list
    virtual void FreeAll() = 0;         // frees every chunk; all counts become 0
    virtual uint32_t Compact() = 0;     // releases wholly free chunks; answers the chunks kept
    virtual uint32_t Rebuild() = 0;     // rebuilds the free list chunk by chunk; answers the chunks
};

XEBAPI VFixedHeap* XebCreateFixedHeap(uint32_t blockSize, uint32_t blocksPerChunk);
