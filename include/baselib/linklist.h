// VLinkList: the doubly linked list of fixed-size elements that the whole system uses.
//
// Callers walk the nodes directly, so the node layout is part of the interface: the next
// node (0 at the end), the previous node (0 at the start), then the element's bytes. A list of
// pointers (element size 4) keeps the pointer in the node's third word.
#pragma once

#include "baselib/xebdefs.h"

struct XebListNode {
    XebListNode* next;
    XebListNode* prev;
    // the element's bytes follow
};

static_assert(sizeof(XebListNode) == 8, "the element starts at the third word of a node");

inline void* XebNodeElement(XebListNode* node) {
    return reinterpret_cast<char*>(node) + 8;
}
inline const void* XebNodeElement(const XebListNode* node) {
    return reinterpret_cast<const char*>(node) + 8;
}
// The pointer stored in a node of a list of pointers.
template <typename T>
T* XebNodePointer(const XebListNode* node) {
    return *static_cast<T* const*>(XebNodeElement(node));
}

// Elements are copied in and compared by their bytes. Slot order is part of the interface.
class VLinkList {
public:
    virtual void Destroy() = 0;
    virtual uint32_t GetCount() = 0;
    virtual XebListNode* GetHead() = 0;
    virtual XebListNode* GetTail() = 0;
    virtual XebListNode* AddHead(const void* element) = 0;
    virtual bool AddListHead(VLinkList* other) = 0;
    virtual XebListNode* AddTail(const void* element) = 0;
    virtual bool AddListTail(VLinkList* other) = 0;
    virtual XebListNode* InsertBefore(XebListNode* node, const void* element) = 0;
    virtual XebListNode* InsertAfter(XebListNode* node, const void* element) = 0;
    virtual XebListNode* MoveBefore(XebListNode* node, XebListNode* target) = 0;
    virtual XebListNode* MoveAfter(XebListNode* node, XebListNode* target) = 0;
    virtual XebListNode* Find(const void* element, XebListNode* after) = 0;
    virtual XebListNode* GetAt(uint32_t index) = 0;
    virtual void Remove(XebListNode* node) = 0;
    virtual void RemoveAll() = 0;
    virtual uint32_t Compact() = 0;
    virtual uint32_t Rebuild() = 0;
};

XEBAPI VLinkList* XebCreateLinkList(uint32_t elementSize, uint32_t nodesPerChunk);
