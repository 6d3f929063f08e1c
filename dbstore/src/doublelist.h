// The list template of the database object's two object caches: a doubly linked list of items
// found by their first 32-bit value (the object id every item begins with), with a current and
// a found node. PrioritList can move the found node to the front, so that the objects in use
// are found first by the linear lookups.
//
// The list owns its items and nodes (allocated from the shared heap); it never frees the
// objects the items point to.
#pragma once

#include <stdint.h>
#include <string.h>

#include <new>

template <typename Item>
class DoubleList {
public:
    // A count is 16-bit: at most this many entries.
    static constexpr uint16_t kMaxCount = 0xFFFF;

    DoubleList() = default;
    DoubleList(const DoubleList&) = delete;
    DoubleList& operator=(const DoubleList&) = delete;
    ~DoubleList() { Clear(); }

    uint16_t GetCount() const { return count_; }

    // The new node becomes current. False when the list is full or memory runs out; the
    // item then stays the caller's.
    bool AddTail(Item* item) { return Insert(item, last_, nullptr); }
    bool AddHead(Item* item) { return Insert(item, nullptr, first_); }

    // The first item from the front whose first 32-bit value equals key becomes current and
    // found; none when absent.
    Item* Find(int32_t key) {
        for (Node* node = first_; node; node = node->next)
            if (KeyOf(node->item) == key) {
                current_ = found_ = node;
                return node->item;
            }
        return nullptr;
    }

    // Unlinks the first node whose item begins with key and frees it and its item.
    bool Remove(int32_t key) {
        for (Node* node = first_; node; node = node->next)
            if (KeyOf(node->item) == key) {
                Free(node);
                return true;
            }
        return false;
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
        while (first_)
            Free(first_);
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
    uint16_t count_ = 0;
    // Cleared by every insertion; read by nothing.
    char errorText_[80] = {};

private:
    bool Insert(Item* item, Node* after, Node* before) {
        errorText_[0] = '\0';
        if (count_ == kMaxCount) return false;
        Node* node = new (std::nothrow) Node{item, nullptr, nullptr};
        if (!node) return false;
        Link(node, after, before);
        current_ = node;
        ++count_;
        return true;
    }

    void Free(Node* node) {
        if (current_ == node) current_ = nullptr;
        if (found_ == node) found_ = nullptr;
        Unlink(node);
        delete node->item;
        delete node;
        --count_;
    }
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
