// The index beside a DoubleList: its nodes by key (the 32-bit value every item begins with), so
// that finding, inserting and removing cost the same in a list of ten entries and of a
// hundred thousand. An open-addressing hash table with linear probing, at most half full, that
// removes by shifting the entries after a gap back into it (no tombstones).
//
// A key held by one node maps to that node. A key that several nodes share keeps only their
// number: the list then finds the first of them by walking from its front, as a list without an
// index does (the store never puts one id into a list twice).
//
// The table is allocated from the shared heap; a table that cannot grow refuses the insertion.
#pragma once

#include <stdint.h>
#include <string.h>

#include <new>

template <typename Node>
class KeyIndex {
public:
    struct Slot {
        int32_t key;
        uint32_t count; // nodes with this key; 0: the slot is empty
        Node* node;     // the node, when count is 1
    };

    KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;
    ~KeyIndex() { delete[] slots_; }

    // The slot of the key; none when no node has it.
    Slot* Find(int32_t key) const {
        if (!slots_) return nullptr;
        for (uint32_t at = Home(key);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.count == 0) return nullptr;
            if (slot.key == key) return &slot;
        }
    }

    // One node more with the key; false when the table cannot grow.
    bool Add(int32_t key, Node* node) {
        if (Slot* slot = Find(key)) {
            if (++slot->count > 1) slot->node = nullptr;
            ++nodes_;
            return true;
        }
        if ((keys_ + 1) * 2 > Capacity() && !Grow()) return false;
        Place(Slot{key, 1, node});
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
        Vacate(static_cast<uint32_t>(slot - slots_));
        --keys_;
        return nullptr;
    }

    void Clear() {
        if (slots_) memset(static_cast<void*>(slots_), 0, sizeof(Slot) * Capacity());
        keys_ = nodes_ = 0;
    }

    // Distinct keys, and the nodes counted under all of them.
    uint32_t Keys() const { return keys_; }
    uint32_t Nodes() const { return nodes_; }

private:
    static constexpr uint32_t kFirstCapacity = 64;

    uint32_t Capacity() const { return slots_ ? mask_ + 1 : 0; }

    // Fibonacci hashing: the top bits of the key times 2^32 / phi, which spreads consecutive ids.
    uint32_t Home(int32_t key) const { return (static_cast<uint32_t>(key) * 2654435769u) >> shift_; }

    void Place(const Slot& entry) {
        uint32_t at = Home(entry.key);
        while (slots_[at].count != 0)
            at = (at + 1) & mask_;
        slots_[at] = entry;
    }

    // Empties the slot and moves back every later entry of its run that may take the gap.
    void Vacate(uint32_t gap) {
        for (uint32_t at = (gap + 1) & mask_; slots_[at].count != 0; at = (at + 1) & mask_) {
            uint32_t home = Home(slots_[at].key);
            // The entry stays when its home lies after the gap, up to its own place (cyclically).
            bool stays = gap <= at ? (gap < home && home <= at) : (gap < home || home <= at);
            if (stays) continue;
            slots_[gap] = slots_[at];
            gap = at;
        }
        slots_[gap] = Slot{0, 0, nullptr};
    }

    bool Grow() {
        uint32_t capacity = slots_ ? Capacity() * 2 : kFirstCapacity;
        if (capacity == 0) return false; // beyond 2^31 slots
        Slot* grown = new (std::nothrow) Slot[capacity];
        if (!grown) return false;
        memset(static_cast<void*>(grown), 0, sizeof(Slot) * capacity);
        Slot* old = slots_;
        uint32_t oldCapacity = Capacity();
        slots_ = grown;
        mask_ = capacity - 1;
        shift_ = 32;
        for (uint32_t size = capacity; size > 1; size >>= 1)
            --shift_;
        for (uint32_t at = 0; at < oldCapacity; ++at)
            if (old[at].count != 0) Place(old[at]);
        delete[] old;
        return true;
    }

    Slot* slots_ = nullptr;
    uint32_t mask_ = 0;
    uint32_t shift_ = 32;
    uint32_t keys_ = 0;
    uint32_t nodes_ = 0;
};
