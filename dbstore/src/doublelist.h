// The list template of the database object's two object caches: a doubly linked list of items
// found by their first 32-bit value (the object id every item begins with), with a current and
// a found node. PrioritList can move the found node to the front, so that the objects in use
// come first in every walk.
//
// Beside the list an index keeps its nodes by key (keyindex.h), so that a find, an insertion
// and a removal cost the same whatever the length of the list; the list's order, what Find
// answers (the first node from the front with the key) and the current and found nodes are as
// a list without an index has them. Builds with checks compare the index with the list: on
// every hit, and the whole list after as many changes as the list had entries at the last
// comparison (so the comparisons cost one node a change).
//
// The list owns its items and nodes (allocated from the shared heap); it never frees the
// objects the items point to. Freed nodes and items are kept (up to kSpares of each) for the next
// insertions: a cache that takes in and gives up an entry for every object a block creates then
// allocates nothing for it. Items for insertion come from NewItem (or plain new: both are
// freed alike).
#pragma once

#include "keyindex.h"

#include "baselib/checks.h"

#include <stdint.h>
#include <string.h>

#include <new>

template <typename Item>
class DoubleList {
public:
    // A count is 32-bit: at most this many entries.
    static constexpr uint32_t kMaxCount = 0xFFFFFFFF;

    DoubleList() = default;
    DoubleList(const DoubleList&) = delete;
    DoubleList& operator=(const DoubleList&) = delete;
    ~DoubleList() {
        Clear();
        while (Node* spare = spare_) {
            spare_ = spare->next;
            delete spare;
        }
        while (spareItems_ > 0)
            delete spareItem_[--spareItems_];
    }

    // An item holding the value, for an insertion (one freed before, or a new one); none when
    // memory runs out.
    Item* NewItem(const Item& value) {
        if (spareItems_ == 0) return new (std::nothrow) Item(value);
        Item* item = spareItem_[--spareItems_];
        *item = value;
        return item;
    }

    uint32_t GetCount() const { return count_; }

    // The new node becomes current. False when the list is full or memory runs out; the
    // item then stays the caller's.
    bool AddTail(Item* item) { return Insert(item, last_, nullptr); }
    bool AddHead(Item* item) { return Insert(item, nullptr, first_); }

    // The first item from the front whose first 32-bit value equals key becomes current and
    // found; none when absent.
    Item* Find(int32_t key) {
        Node* node = FirstWithKey(key);
        if (!node) return nullptr;
        current_ = found_ = node;
        return node->item;
    }

    // Unlinks the first node whose item begins with key and frees it and its item.
    bool Remove(int32_t key) {
        Node* node = FirstWithKey(key);
        if (!node) return false;
        Free(node);
        return true;
    }

    // Current becomes the first node.
    void RemoveCurrent() {
        if (!current_) return;
        Free(current_);
        current_ = first_;
    }
    void RemoveLast() {
        if (last_) Free(last_);
    }

    void Clear() {
        while (Node* node = first_) {
            Unlink(node);
            delete node->item;
            delete node;
        }
        index_.Clear();
        current_ = found_ = nullptr;
        count_ = 0;
    }

    // The debug check of the index against the list: every node is indexed under its key (by
    // itself when no other node has it), and the index holds nothing else. It stops at the
    // first disagreement.
    void CheckIndex() const {
        bool everyNodeIndexed = true;
        uint32_t nodes = 0;
        for (Node* node = first_; node && everyNodeIndexed; node = node->next, ++nodes) {
            const typename Index::Slot* slot = index_.Find(KeyOf(node->item));
            everyNodeIndexed = slot && (slot->count > 1 || slot->node == node);
        }
        XEB_ALWAYS(everyNodeIndexed);
        if (everyNodeIndexed) XEB_ALWAYS(nodes == count_ && index_.Nodes() == count_);
    }

    Item* First() {
        current_ = first_;
        return current_ ? current_->item : nullptr;
    }
    Item* Next() {
        if (current_) current_ = current_->next;
        return current_ ? current_->item : nullptr;
    }
    Item* Last() const { return last_ ? last_->item : nullptr; }

    // Calls the callback on every item from the front; false at the first false.
    template <typename Callback>
    bool ForEach(Callback callback) {
        for (Node* node = first_; node;) {
            Node* next = node->next; // the callback may not remove other nodes, but may remove its own
            if (!callback(node->item)) return false;
            node = next;
        }
        return true;
    }

protected:
    struct Node {
        Item* item;
        Node* previous;
        Node* next;
    };
    using Index = KeyIndex<Node>;

    static int32_t KeyOf(const Item* item) {
        int32_t key;
        memcpy(&key, item, sizeof key);
        return key;
    }

    void Unlink(Node* node) {
        (node->previous ? node->previous->next : first_) = node->next;
        (node->next ? node->next->previous : last_) = node->previous;
        node->previous = node->next = nullptr;
    }

    void Link(Node* node, Node* after, Node* before) {
        node->previous = after;
        node->next = before;
        (after ? after->next : first_) = node;
        (before ? before->previous : last_) = node;
    }

    // Member order: current, found, last, first, count, error text.
    Node* current_ = nullptr;
    Node* found_ = nullptr;
    Node* last_ = nullptr;
    Node* first_ = nullptr;
    uint32_t count_ = 0;
    // Cleared by every insertion; read by nothing.
    char errorText_[80] = {};
    // The nodes by key.
    Index index_;

private:
    // The first node from the front whose item begins with key.
    Node* FirstWithKey(int32_t key) const {
        const typename Index::Slot* slot = index_.Find(key);
        if (!slot) return nullptr;
        if (slot->count == 1) {
            Node* node = slot->node;
            XEB_ALWAYS(node && KeyOf(node->item) == key);
            if (node && KeyOf(node->item) == key) return node;
        }
        return WalkToKey(key);
    }

    Node* WalkToKey(int32_t key) const {
        for (Node* node = first_; node; node = node->next)
            if (KeyOf(node->item) == key) return node;
        return nullptr;
    }

    bool Insert(Item* item, Node* after, Node* before) {
        errorText_[0] = '\0';
        if (count_ == kMaxCount) return false;
        Node* node = TakeNode(item);
        if (!node) return false;
        if (!index_.Add(KeyOf(item), node)) {
            GiveNode(node);
            return false;
        }
        Link(node, after, before);
        current_ = node;
        ++count_;
        Changed();
        return true;
    }

    void Free(Node* node) {
        if (current_ == node) current_ = nullptr;
        if (found_ == node) found_ = nullptr;
        Unlink(node);
        int32_t key = KeyOf(node->item);
        // The one node left with the key, if any, is found by a walk (keys are seldom shared).
        if (typename Index::Slot* left = index_.Drop(key)) left->node = WalkToKey(key);
        GiveItem(node->item);
        GiveNode(node);
        --count_;
        Changed();
    }

    Node* TakeNode(Item* item) {
        Node* node = spare_;
        if (node) {
            spare_ = node->next;
            --spares_;
            *node = Node{item, nullptr, nullptr};
            return node;
        }
        return new (std::nothrow) Node{item, nullptr, nullptr};
    }

    void GiveItem(Item* item) {
        if (spareItems_ == kSpares) {
            delete item;
            return;
        }
        spareItem_[spareItems_++] = item;
    }

    void GiveNode(Node* node) {
        if (spares_ == kSpares) {
            delete node;
            return;
        }
        *node = Node{nullptr, nullptr, spare_};
        spare_ = node;
        ++spares_;
    }

    // Counts a change and compares the whole index with the list when it is due.
    void Changed() {
#if defined(TESSARUN_CHECKS) && TESSARUN_CHECKS
        if (++changesSinceCheck_ <= changesBetweenChecks_) return;
        CheckIndex();
        changesSinceCheck_ = 0;
        changesBetweenChecks_ = count_ > kFewestChangesBetweenChecks ? count_ : kFewestChangesBetweenChecks;
#endif
    }
    static constexpr uint32_t kFewestChangesBetweenChecks = 64;
    static constexpr uint32_t kSpares = 64;
    // Freed nodes kept for reuse, linked by next, and freed items.
    Node* spare_ = nullptr;
    uint32_t spares_ = 0;
    Item* spareItem_[kSpares] = {};
    uint32_t spareItems_ = 0;
    uint32_t changesSinceCheck_ = 0;
    uint32_t changesBetweenChecks_ = kFewestChangesBetweenChecks;
};

template <typename Item>
class PrioritList : public DoubleList<Item> {
public:
    using Base = DoubleList<Item>;

    // Find, moving the found node to the front when toFront is set.
    Item* Find(int32_t key, bool toFront) {
        Item* item = Base::Find(key);
        if (item && toFront) MoveFoundToFront();
        return item;
    }

    void MoveFoundToFront() {
        typename Base::Node* node = this->found_;
        if (!node || !node->previous) return;
        this->Unlink(node);
        this->Link(node, nullptr, this->first_);
    }
};
