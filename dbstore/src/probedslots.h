// The open-addressing table under the store's tables of ids (keyindex.h, idtable.h): slots found
// by Fibonacci hashing of a 32-bit key and linear probing, kept at most half full, and emptied by
// shifting the entries after a gap back into it (no tombstones). A slot type has an `int32_t key`
// and `bool Used() const`; a zero-filled slot is an empty one.
//
// The slots are allocated from the shared heap; growing reports a failure instead of throwing.
#pragma once

#include <stdint.h>
#include <string.h>

#include <new>

template <typename Slot>
class ProbedSlots {
public:
    ProbedSlots() = default;
    ProbedSlots(const ProbedSlots&) = delete;
    ProbedSlots& operator=(const ProbedSlots&) = delete;
    ~ProbedSlots() { delete[] slots_; }

    uint32_t Capacity() const { return slots_ ? mask_ + 1 : 0; }
    Slot& At(uint32_t at) const { return slots_[at]; }

    // The slot of the key; none when no slot holds it.
    Slot* Find(int32_t key) const {
        if (!slots_) return nullptr;
        for (uint32_t at = Home(key);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (!slot.Used()) return nullptr;
            if (slot.key == key) return &slot;
        }
    }

    // Room for one entry more beside `entries`; false when the slots cannot grow.
    bool MakeRoom(uint32_t entries) { return (entries + 1) * 2 <= Capacity() || Grow(); }

    // Puts an entry whose key no slot holds (there is room).
    void Place(const Slot& entry) {
        uint32_t at = Home(entry.key);
        while (slots_[at].Used())
            at = (at + 1) & mask_;
        slots_[at] = entry;
    }

    // Empties the slot and moves back every later entry of its run that may take the gap.
    void Vacate(Slot* slot) {
        uint32_t gap = static_cast<uint32_t>(slot - slots_);
        for (uint32_t at = (gap + 1) & mask_; slots_[at].Used(); at = (at + 1) & mask_) {
            uint32_t home = Home(slots_[at].key);
            // The entry stays when its home lies after the gap, up to its own place (cyclically).
            bool stays = gap <= at ? (gap < home && home <= at) : (gap < home || home <= at);
            if (stays) continue;
            slots_[gap] = slots_[at];
            gap = at;
        }
        memset(static_cast<void*>(&slots_[gap]), 0, sizeof(Slot));
    }

    void Clear() {
        if (slots_) memset(static_cast<void*>(slots_), 0, sizeof(Slot) * Capacity());
    }

private:
    static constexpr uint32_t kFirstCapacity = 64;

    // Fibonacci hashing: the top bits of the key times 2^32 / phi, which spreads consecutive ids.
    uint32_t Home(int32_t key) const { return (static_cast<uint32_t>(key) * 2654435769u) >> shift_; }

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
            if (old[at].Used()) Place(old[at]);
        delete[] old;
        return true;
    }

    Slot* slots_ = nullptr;
    uint32_t mask_ = 0;
    uint32_t shift_ = 32;
};
