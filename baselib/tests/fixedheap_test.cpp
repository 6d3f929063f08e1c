#include "baselib/fixedheap.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string.h>
#include <vector>

namespace {

struct HeapDeleter {
    void operator()(VFixedHeap* heap) const { heap->Destroy(); }
};
using HeapPtr = std::unique_ptr<VFixedHeap, HeapDeleter>;

TEST(FixedHeap, SmallRequestsAreRaisedToFourBytesAndFourBlocks) {
    HeapPtr heap(XebCreateFixedHeap(2, 1));
    ASSERT_TRUE(heap);
    std::vector<char*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(static_cast<char*>(heap->Alloc()));
    // One chunk of four 4-byte blocks, handed out in address order.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(blocks[i] - blocks[i - 1], 4);
}

TEST(FixedHeap, FreedBlockIsReusedFirstAndComesBackZeroFilled) {
    HeapPtr heap(XebCreateFixedHeap(16, 8));
    char* a = static_cast<char*>(heap->Alloc());
    char* b = static_cast<char*>(heap->Alloc());
    memset(a, 0x5A, 16);
    memset(b, 0x5A, 16);
    heap->Free(b);
    heap->Free(a);
    EXPECT_EQ(heap->Alloc(), a); // the last freed block is at the front of the free list
    char* again = static_cast<char*>(heap->Alloc());
    EXPECT_EQ(again, b);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(again[i], 0) << i;
}

TEST(FixedHeap, CompactReleasesWhollyFreeChunksAndKeepsTheRest) {
    HeapPtr heap(XebCreateFixedHeap(8, 4));
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i)
        blocks.push_back(heap->Alloc()); // three chunks
    // Free one whole chunk's worth plus one block of another chunk.
    for (int i = 0; i < 4; ++i)
        heap->Free(blocks[i]);
    heap->Free(blocks[8]);
    EXPECT_EQ(heap->Rebuild(), 3u); // rebuilding keeps every chunk
    EXPECT_EQ(heap->Compact(), 2u); // the wholly free chunk goes
    // The one free block left is handed out next; then a new chunk is needed.
    EXPECT_EQ(heap->Alloc(), blocks[8]);
    std::set<void*> live(blocks.begin() + 4, blocks.end());
    void* fresh = heap->Alloc();
    EXPECT_EQ(live.count(fresh), 0u);
}

TEST(FixedHeap, CompactWithFewerFreeBlocksThanAChunkAnswersTheFreeCount) {
    HeapPtr heap(XebCreateFixedHeap(8, 4));
    heap->Alloc();
    void* b = heap->Alloc();
    EXPECT_EQ(heap->Compact(), 2u); // two free blocks, fewer than a chunk holds: nothing done
    heap->Free(b);
    EXPECT_EQ(heap->Rebuild(), 3u);
    // All four blocks of a chunk free: it is released.
    HeapPtr whole(XebCreateFixedHeap(8, 4));
    void* x = whole->Alloc();
    void* y = whole->Alloc();
    whole->Free(x);
    whole->Free(y);
    EXPECT_EQ(whole->Compact(), 0u);
}

TEST(FixedHeap, FreeAllEmptiesTheHeap) {
    HeapPtr heap(XebCreateFixedHeap(8, 4));
    for (int i = 0; i < 9; ++i)
        heap->Alloc();
    heap->FreeAll();
    EXPECT_EQ(heap->Compact(), 0u);
    EXPECT_NE(heap->Alloc(), nullptr);
}

} // namespace
