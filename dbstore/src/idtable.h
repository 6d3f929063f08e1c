// A table of object ids, each with a value, for the store's bookkeeping of a block (the ids
// whose rows wait, where each waiting row is, the new objects in no container yet), on the same
// open-addressing table as the lists' index (probedslots.h). Unlike a node container it
// allocates only when it grows, and Clear keeps its room for the next block. A table that cannot
// grow throws std::bad_alloc, as the standard containers do.
#pragma once

#include "probedslots.h"

#include <stdint.h>

#include <new>
#include <vector>

template <typename Value>
class IdTable {
public:
    bool Empty() const { return count_ == 0; }
    bool Contains(int32_t id) const { return slots_.Find(id) != nullptr; }

    // The id's value; none when the table does not hold the id.
    Value* Find(int32_t id) const {
        Slot* slot = slots_.Find(id);
        return slot ? &slot->value : nullptr;
    }

    // Holds the id with that value (a held id takes the new value).
    void Put(int32_t id, const Value& value) {
        if (Value* held = Find(id)) {
            *held = value;
            return;
        }
        if (!slots_.MakeRoom(count_)) throw std::bad_alloc();
        slots_.Place(Slot{id, value, true});
        ++count_;
    }

    // False when the table did not hold the id.
    bool Erase(int32_t id) {
        Slot* slot = slots_.Find(id);
        if (!slot) return false;
        slots_.Vacate(slot);
        --count_;
        return true;
    }

    void Clear() {
        if (count_) slots_.Clear();
        count_ = 0;
    }

    // The ids held, in no particular order.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        ids.reserve(count_);
        for (uint32_t at = 0; at < slots_.Capacity(); ++at)
            if (slots_.At(at).Used()) ids.push_back(slots_.At(at).key);
        return ids;
    }

private:
    struct Slot {
        int32_t key;
        Value value;
        bool used;
        bool Used() const { return used; }
    };

    ProbedSlots<Slot> slots_;
    uint32_t count_ = 0;
};
