// A table of object ids, each with a value, for the store's bookkeeping of a block (the ids
// whose rows wait, where each waiting row is, the new objects in no container yet): an
// open-addressing hash table with linear probing, at most half full, that removes by shifting
// the entries after a gap back into it, as the lists' index does (keyindex.h). Unlike a node
// container it allocates only when it grows, and Clear keeps its room for the next block.
// Growing takes memory from the shared heap; a failure throws, as the standard containers do.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

template <typename Value>
class IdTable {
public:
    IdTable() = default;
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;
    ~IdTable() { delete[] slots_; }

    bool Empty() const { return count_ == 0; }
    bool Contains(int32_t id) const { return Find(id) != nullptr; }

    // The id's value; none when the table does not hold the id.
    Value* Find(int32_t id) const {
        uint32_t at = SlotOf(id);
        return at == kNone ? nullptr : &slots_[at].value;
    }

    // Holds the id with that value (a held id takes the new value).
    void Put(int32_t id, const Value& value) {
        if (Value* held = Find(id)) {
            *held = value;
            return;
        }
        if ((count_ + 1) * 2 > Capacity()) Grow();
        Place(Slot{id, value, true});
        ++count_;
    }

    // False when the table did not hold the id.
    bool Erase(int32_t id) {
        uint32_t at = SlotOf(id);
        if (at == kNone) return false;
        Vacate(at);
        --count_;
        return true;
    }

    void Clear() {
        if (count_ && slots_) memset(static_cast<void*>(slots_), 0, sizeof(Slot) * Capacity());
        count_ = 0;
    }

    // The ids held, in no particular order.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        ids.reserve(count_);
        for (uint32_t at = 0; at < Capacity(); ++at)
            if (slots_[at].used) ids.push_back(slots_[at].id);
        return ids;
    }

private:
    struct Slot {
        int32_t id;
        Value value;
        bool used;
    };
    static constexpr uint32_t kFirstCapacity = 64;
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Capacity() const { return slots_ ? mask_ + 1 : 0; }

    uint32_t SlotOf(int32_t id) const {
        if (!slots_) return kNone;
        for (uint32_t at = Home(id);; at = (at + 1) & mask_) {
            if (!slots_[at].used) return kNone;
            if (slots_[at].id == id) return at;
        }
    }

    // Fibonacci hashing: the top bits of the id times 2^32 / phi, which spreads consecutive ids.
    uint32_t Home(int32_t id) const { return (static_cast<uint32_t>(id) * 2654435769u) >> shift_; }

    void Place(const Slot& entry) {
        uint32_t at = Home(entry.id);
        while (slots_[at].used)
            at = (at + 1) & mask_;
        slots_[at] = entry;
    }

    // Empties the slot and moves back every later entry of its run that may take the gap.
    void Vacate(uint32_t gap) {
        for (uint32_t at = (gap + 1) & mask_; slots_[at].used; at = (at + 1) & mask_) {
            uint32_t home = Home(slots_[at].id);
            // The entry stays when its home lies after the gap, up to its own place (cyclically).
            bool stays = gap <= at ? (gap < home && home <= at) : (gap < home || home <= at);
            if (stays) continue;
            slots_[gap] = slots_[at];
            gap = at;
        }
        memset(static_cast<void*>(&slots_[gap]), 0, sizeof(Slot));
    }

    void Grow() {
        uint32_t capacity = slots_ ? Capacity() * 2 : kFirstCapacity;
        Slot* grown = new Slot[capacity];
        memset(static_cast<void*>(grown), 0, sizeof(Slot) * capacity);
        Slot* old = slots_;
        uint32_t oldCapacity = Capacity();
        slots_ = grown;
        mask_ = capacity - 1;
        shift_ = 32;
        for (uint32_t size = capacity; size > 1; size >>= 1)
            --shift_;
        for (uint32_t at = 0; at < oldCapacity; ++at)
            if (old[at].used) Place(old[at]);
        delete[] old;
    }

    Slot* slots_ = nullptr;
    uint32_t mask_ = 0;
    uint32_t shift_ = 32;
    uint32_t count_ = 0;
};
