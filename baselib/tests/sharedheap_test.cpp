#include "baselib/linklist.h"
#include "baselib/sharedheap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>
#include <windows.h>

namespace {

bool AllZero(const void* block, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

bool CrtHeapIsConsistent() {
    return HeapValidate(reinterpret_cast<HANDLE>(_get_heap_handle()), 0, nullptr);
}

TEST(SharedHeap, BlocksAreZeroFilledWhenHandedOut) {
    // Dirty the heap first so a zero block cannot be an accident of fresh pages.
    for (int round = 0; round < 50; ++round) {
        char* dirty = static_cast<char*>(_malloc(1000));
        memset(dirty, 0xAB, 1000);
        _free(dirty);
        void* block = _malloc(1000);
        EXPECT_TRUE(AllZero(block, 1000));
        _free(block);
        char* counted = static_cast<char*>(_calloc(25, 40));
        EXPECT_TRUE(AllZero(counted, 1000));
        memset(counted, 0xCD, 1000);
        _free(counted);
        void* farBlock = _farmalloc(300);
        EXPECT_TRUE(AllZero(farBlock, 300));
        _farfree(farBlock);
        void* org = ___org_calloc(3, 100);
        EXPECT_TRUE(AllZero(org, 300));
        ___org_free(org);
    }
    struct Fields {
        int a;
        double b;
        void* c;
    };
    Fields* object = new Fields; // this module's operator new is on the shared heap too
    EXPECT_TRUE(AllZero(object, sizeof *object));
    delete object;
}

TEST(SharedHeap, ReallocKeepsTheContentsUpToTheSmallerSize) {
    char* block = static_cast<char*>(_malloc(16));
    memcpy(block, "0123456789abcdef", 16);
    block = static_cast<char*>(_realloc(block, 100000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memcmp(block, "0123456789abcdef", 16), 0);
    block = static_cast<char*>(_realloc(block, 4));
    EXPECT_EQ(memcmp(block, "0123", 4), 0);
    _free(block);
    void* fresh = _realloc(nullptr, 8);
    EXPECT_TRUE(AllZero(fresh, 8));
    _free(fresh);
    EXPECT_EQ(_calloc(0x10000, 0x10001), nullptr); // the product does not fit in 32 bits
}

TEST(SharedHeap, BlocksCrossModulesBothWays) {
    // A block made by this program's operator new, freed by the run-time library ...
    char* mine = new char[64];
    _free(mine);
    // ... and nodes made inside the run-time library, freed through its own objects after
    // this module has allocated and freed around them.
    VLinkList* list = XebCreateLinkList(sizeof(void*), 16);
    for (int i = 0; i < 100; ++i) {
        void* block = _malloc(24);
        list->AddTail(&block);
    }
    for (XebListNode* node = list->GetHead(); node; node = node->next)
        delete[] XebNodePointer<char>(node);
    list->Destroy();
    __free_heaps();
    EXPECT_TRUE(CrtHeapIsConsistent());
}

} // namespace
