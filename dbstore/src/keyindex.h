// The index beside a DoubleList: its nodes by key (the 32-bit value every item begins with), so
// that finding, inserting and removing cost the same in a list of ten entries and of a
// hundred thousand. An open-addressing hash table (probedslots.h).
//
// A key held by one node maps to that node. A key that several nodes share keeps only their
// number: the list then finds the first of them by walking from its front, as a list without an
// index does (the store never puts one id into a list twice).
//
// The table is allocated from the shared heap; a table that cannot grow refuses the insertion.
#pragma once

#include "probedslots.h"

#include <stdint.h>

template <typename Node>
class KeyIndex {
public:
    struct Slot {
        int32_t key;
        uint32_t count; // nodes with this key; 0: the slot is empty
        Node* node;     // the node, when count is 1
        bool Used() const { return count != 0; }
    };

    KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // The slot of the key; none when no node has it.
    Slot* Find(int32_t key) const { return slots_.Find(key); }

    // One node more with the key; false when the table cannot grow.
    bool Add(int32_t key, Node* node) {
        if (Slot* slot = Find(key)) {
            if (++slot->count > 1) slot->node = nullptr;
            ++nodes_;
            return true;
        }
        if (!slots_.MakeRoom(keys_)) return false;
        slots_.Place(Slot{key, 1, node});
        ++keys_;
        ++nodes_;
        return true;
    }

    // One node fewer with the key; answers the slot when one node with the key is left, so
    // that the caller names it (SetNode), and none otherwise.
    Slot* Drop(int32_t key) {
        Slot* slot = Find(key);
        if (!slot) return nullptr;
        --nodes_;
        if (--slot->count > 0) return slot->count == 1 ? slot : nullptr;
        slots_.Vacate(slot);
        --keys_;
        return nullptr;
    }

    void Clear() {
        slots_.Clear();
        keys_ = nodes_ = 0;
    }

    // Distinct keys, and the nodes counted under all of them.
    uint32_t Keys() const { return keys_; }
    uint32_t Nodes() const { return nodes_; }

private:
    ProbedSlots<Slot> slots_;
    uint32_t keys_ = 0;
    uint32_t nodes_ = 0;
};
