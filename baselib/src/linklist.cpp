// CLinkList: the doubly linked list of fixed-size elements, its nodes kept in a fixed heap of
// (element size + 8)-byte blocks.
#include "baselib/linklist.h"

#include "baselib/readable.h"
#include "fixedheap.h"

#include <new>
#include <string.h>

namespace {

// The list owns its heap, and each node is one heap block holding the links and a copy of the
// element's bytes. first_ and last_ are both null exactly when count_ is 0. Link and Unlink keep
// these three fields in step for single nodes; AddList updates them itself for a whole chain.
class CLinkList final : public VLinkList {
public:
    CLinkList(uint32_t elementSize, CFixedHeap* heap) : heap_(heap), elementSize_(elementSize) {}

    void Destroy() override {
        // The heap goes first, while heap_ can still be read. Destroying it releases the chunks,
        // so the nodes need no walk of their own.
        heap_->Destroy();
        delete this;
    }
    uint32_t GetCount() override { return count_; }
    XebListNode* GetHead() override { return first_; }
    XebListNode* GetTail() override { return last_; }
    XebListNode* AddHead(const void* element) override { return Link(MakeNode(element), nullptr, first_); }
    XebListNode* AddTail(const void* element) override { return Link(MakeNode(element), last_, nullptr); }
    bool AddListHead(VLinkList* other) override { return AddList(other, true); }
    bool AddListTail(VLinkList* other) override { return AddList(other, false); }

    XebListNode* InsertBefore(XebListNode* node, const void* element) override {
        if (!node) return AddHead(element);
        return Link(MakeNode(element), node->prev, node);
    }
    XebListNode* InsertAfter(XebListNode* node, const void* element) override {
        if (!node) return AddTail(element);
        return Link(MakeNode(element), node, node->next);
    }

    // A none target moves the node to the front (MoveBefore) or the end (MoveAfter).
    XebListNode* MoveBefore(XebListNode* node, XebListNode* target) override {
        if (!node || node == target) return node;
        Unlink(node);
        // The neighbours are read after Unlink, because taking the node out may have changed them.
        // In A, B, C, moving A without a target finds first_ already at B, so A is linked in front
        // of B again.
        return Link(node, target ? target->prev : nullptr, target ? target : first_);
    }
    XebListNode* MoveAfter(XebListNode* node, XebListNode* target) override {
        if (!node || node == target) return node;
        Unlink(node);
        return Link(node, target ? target : last_, target ? target->next : nullptr);
    }

    // Compares raw bytes, padding included. Passing the node found last as after continues the
    // search behind it.
    XebListNode* Find(const void* element, XebListNode* after) override {
        if (!XebReadable(element, elementSize_)) return nullptr;
        for (XebListNode* node = after ? after->next : first_; node; node = node->next)
            if (memcmp(XebNodeElement(node), element, elementSize_) == 0) return node;
        return nullptr;
    }

    XebListNode* GetAt(uint32_t index) override {
        if (index >= count_) return nullptr;
        // Walks from the nearer end. With count_ 5, index 1 takes one step from first_, while
        // index 3 takes 5 - 1 - 3 = 1 step back from last_.
        if (index < count_ / 2) {
            XebListNode* node = first_;
            while (index--)
                node = node->next;
            return node;
        }
        XebListNode* node = last_;
        for (uint32_t steps = count_ - 1 - index; steps; --steps)
            node = node->prev;
        return node;
    }

    void Remove(XebListNode* node) override {
        if (!XebReadable(node, sizeof(XebListNode))) return;
        // Unlink clears both links and Free then writes its own link into the block, so a caller
        // walking the list must fetch the next node before removing this one.
        Unlink(node);
        heap_->Free(node);
    }

    void RemoveAll() override {
        // The chunks themselves are released, so node pointers handed out earlier are dead after
        // this.
        heap_->FreeAll();
        first_ = last_ = nullptr;
        count_ = 0;
    }
    // Only free blocks are regrouped, so nodes in use keep their addresses.
    uint32_t Compact() override { return heap_->Compact(); }
    uint32_t Rebuild() override { return heap_->Rebuild(); }

    uint32_t ElementSize() const { return elementSize_; }

private:
    XebListNode* MakeNode(const void* element) {
        // An element size of 0 skips both the check and the copy, so a null element is accepted
        // then. A null result passes through Link, which is how the adding methods report failure.
        if (elementSize_ && !XebReadable(element, elementSize_)) return nullptr;
        XebListNode* node = static_cast<XebListNode*>(heap_->Alloc());
        if (node && elementSize_) memcpy(XebNodeElement(node), element, elementSize_);
        return node;
    }

    // Links node between prev and next (either may be none) and counts it.
    XebListNode* Link(XebListNode* node, XebListNode* prev, XebListNode* next) {
        if (!node) return nullptr;
        node->prev = prev;
        node->next = next;
        if (prev)
            prev->next = node;
        else
            first_ = node;
        if (next)
            next->prev = node;
        else
            last_ = node;
        ++count_;
        return node;
    }

    void Unlink(XebListNode* node) {
        if (node->prev)
            node->prev->next = node->next;
        else
            first_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            last_ = node->prev;
        node->next = node->prev = nullptr;
        --count_;
    }

    // Copies every element of other at the front or the end; the list stays as it was when a
    // node cannot be made.
    bool AddList(VLinkList* other, bool atHead) {
        if (!XebReadable(other, sizeof(CLinkList))) return false;
        CLinkList* source = static_cast<CLinkList*>(other);
        // The sizes must agree, because MakeNode reads elementSize_ bytes from each source
        // element.
        if (source->ElementSize() != elementSize_) return false;

        XebListNode* chainFirst = nullptr;
        XebListNode* chainLast = nullptr;
        uint32_t made = 0;
        XebListNode* from = source->GetHead();
        // The copies form a separate chain until all of them exist, so other may be this very
        // list: adding A, B to itself gives A, B, A, B.
        for (uint32_t n = source->GetCount(); n && from; --n, from = from->next) {
            XebListNode* node = MakeNode(XebNodeElement(from));
            if (!node) {
                // Alloc zeroes its blocks, so the last copy's next is null and ends this loop. The
                // link is read before Free overwrites it.
                for (XebListNode* made_node = chainFirst; made_node;) {
                    XebListNode* next = made_node->next;
                    heap_->Free(made_node);
                    made_node = next;
                }
                return false;
            }
            node->prev = chainLast;
            if (chainLast)
                chainLast->next = node;
            else
                chainFirst = node;
            chainLast = node;
            ++made;
        }
        if (!chainFirst) return true;
        XebListNode* before = atHead ? nullptr : last_;
        XebListNode* after = atHead ? first_ : nullptr;
        // The chain is spliced in as one piece and keeps its order: C, D added at the head of A, B
        // gives C, D, A, B.
        chainFirst->prev = before;
        chainLast->next = after;
        if (before)
            before->next = chainFirst;
        else
            first_ = chainFirst;
        if (after)
            after->prev = chainLast;
        else
            last_ = chainLast;
        count_ += made;
        return true;
    }

    CFixedHeap* heap_;
    XebListNode* first_ = nullptr;
    XebListNode* last_ = nullptr;
    uint32_t count_ = 0;
    uint32_t elementSize_;
};

} // namespace

XEBAPI VLinkList* XebCreateLinkList(uint32_t elementSize, uint32_t nodesPerChunk) {
    // Keeps the sum with the node header below from wrapping in 32 bits.
    if (elementSize > 0x7FFFFFF0) return nullptr;
    VFixedHeap* heap = XebCreateFixedHeap(elementSize + sizeof(XebListNode), nodesPerChunk);
    if (!heap) return nullptr;
    CLinkList* list = new (std::nothrow) CLinkList(elementSize, static_cast<CFixedHeap*>(heap));
    // Until the list exists nothing else owns the heap.
    if (!list) heap->Destroy();
    return list;
}
