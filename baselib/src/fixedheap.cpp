// The fixed-size block heap under lists, associations and stream indexes: whole chunks are
// taken from the shared heap, so adding and removing nodes does not call it per node.
#include "fixedheap.h"

#include "baselib/sharedheap.h"

#include <algorithm>
#include <string.h>
#include <new>
#include <utility>
#include <vector>

namespace {
const uint32_t kMinimum = 4;
}

CFixedHeap::CFixedHeap(uint32_t blockSize, uint32_t blocksPerChunk)
    : blockSize_(std::max(blockSize, kMinimum)), blocksPerChunk_(std::max(blocksPerChunk, kMinimum)) {
    chunkSize_ = blockSize_ * blocksPerChunk_ + sizeof(Link);
}

void CFixedHeap::Destroy() {
    FreeAll();
    delete this;
}

bool CFixedHeap::AddChunk() {
    Link* chunk = static_cast<Link*>(_malloc(chunkSize_));
    if (!chunk) return false;
    chunk->next = chunks_;
    chunks_ = chunk;
    ++chunkCount_;
    // Blocks go onto the free list in address order.
    char* first = FirstBlock(chunk);
    for (uint32_t i = blocksPerChunk_; i-- > 0;) {
        Link* block = reinterpret_cast<Link*>(first + i * blockSize_);
        block->next = freeList_;
        freeList_ = block;
    }
    freeCount_ += blocksPerChunk_;
    return true;
}

void* CFixedHeap::Alloc() {
    if (!freeList_ && !AddChunk()) return nullptr;
    Link* block = freeList_;
    freeList_ = block->next;
    --freeCount_;
    memset(block, 0, blockSize_);
    return block;
}

void CFixedHeap::Free(void* block) {
    if (!block) return;
    Link* link = static_cast<Link*>(block);
    link->next = freeList_;
    freeList_ = link;
    ++freeCount_;
}

void CFixedHeap::FreeAll() {
    while (chunks_) {
        Link* next = chunks_->next;
        _free(chunks_);
        chunks_ = next;
    }
    freeList_ = nullptr;
    freeCount_ = 0;
    chunkCount_ = 0;
}

uint32_t CFixedHeap::Compact() {
    return Reorganise(true);
}

uint32_t CFixedHeap::Rebuild() {
    return Reorganise(false);
}

// Marks every free block in a table with one row per chunk, optionally releases the chunks
// whose blocks are all free, and rebuilds the free list from the marks, chunk by chunk.
uint32_t CFixedHeap::Reorganise(bool releaseEmptyChunks) {
    if (freeCount_ < blocksPerChunk_) return freeCount_;

    // Chunks in list order (the rows) and sorted by address, to find a free block's chunk.
    std::vector<Link*> chunkList;
    for (Link* chunk = chunks_; chunk; chunk = chunk->next)
        chunkList.push_back(chunk);
    std::vector<std::pair<char*, size_t>> byAddress;
    for (size_t row = 0; row < chunkList.size(); ++row)
        byAddress.emplace_back(FirstBlock(chunkList[row]), row);
    std::sort(byAddress.begin(), byAddress.end());

    std::vector<std::vector<bool>> marks(chunkList.size(), std::vector<bool>(blocksPerChunk_, false));
    for (Link* block = freeList_; block; block = block->next) {
        char* address = reinterpret_cast<char*>(block);
        auto it = std::upper_bound(byAddress.begin(), byAddress.end(), address,
                                   [](char* a, const std::pair<char*, size_t>& c) { return a < c.first; });
        if (it == byAddress.begin()) continue; // not a block of this heap
        --it;
        uint32_t offset = static_cast<uint32_t>(address - it->first);
        if (offset % blockSize_ || offset / blockSize_ >= blocksPerChunk_) continue;
        marks[it->second][offset / blockSize_] = true;
    }

    freeList_ = nullptr;
    freeCount_ = 0;
    Link** tail = &freeList_;
    Link** chunkLink = &chunks_;
    for (size_t row = 0; row < chunkList.size(); ++row) {
        Link* chunk = chunkList[row];
        bool allFree = std::all_of(marks[row].begin(), marks[row].end(), [](bool m) { return m; });
        if (releaseEmptyChunks && allFree) {
            *chunkLink = chunk->next;
            _free(chunk);
            --chunkCount_;
            continue;
        }
        chunkLink = &chunk->next;
        char* first = FirstBlock(chunk);
        for (uint32_t i = 0; i < blocksPerChunk_; ++i) {
            if (!marks[row][i]) continue;
            Link* block = reinterpret_cast<Link*>(first + i * blockSize_);
            *tail = block;
            tail = &block->next;
            ++freeCount_;
        }
    }
    *tail = nullptr;
    return chunkCount_;
}

XEBAPI VFixedHeap* XebCreateFixedHeap(uint32_t blockSize, uint32_t blocksPerChunk) {
    uint64_t chunkBytes = uint64_t(std::max(blockSize, kMinimum)) * std::max(blocksPerChunk, kMinimum) + 4;
    if (chunkBytes > 0x7FFFFFFF) return nullptr;
    return new (std::nothrow) CFixedHeap(blockSize, blocksPerChunk);
}
