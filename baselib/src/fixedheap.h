// CFixedHeap: the run-time library's implementation of VFixedHeap.
#pragma once

#include "baselib/fixedheap.h"

class CFixedHeap final : public VFixedHeap {
public:
    CFixedHeap(uint32_t blockSize, uint32_t blocksPerChunk);

    void Destroy() override;
    void* Alloc() override;
    void Free(void* block) override;
    void FreeAll() override;
    uint32_t Compact() override;
    uint32_t Rebuild() override;

    uint32_t BlockSize() const { return blockSize_; }
    uint32_t FreeCount() const { return freeCount_; }
    uint32_t ChunkCount() const { return chunkCount_; }

private:
    struct Link {
        Link* next;
    };

    bool AddChunk();
    uint32_t Reorganise(bool releaseEmptyChunks);
    char* FirstBlock(Link* chunk) const { return reinterpret_cast<char*>(chunk) + sizeof(Link); }

    Link* chunks_ = nullptr;   // each chunk: link to the next chunk, then the blocks
    Link* freeList_ = nullptr; // each free block begins with a link to the next free block
    uint32_t blockSize_;
    uint32_t freeCount_ = 0;
    uint32_t chunkSize_; // blockSize_ * blocksPerChunk_ + 4 bytes
    uint32_t chunkCount_ = 0;
    uint32_t blocksPerChunk_;
};
