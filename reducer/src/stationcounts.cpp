/*
 * Keeps ids and counts in items_ and each id's position there in byId_, so the two must change
 * together.
 */
#include "stationcounts.h"

#include "tables.h"

#include <new>

bool StationCountList::Add(VString* id) {
    try {
        const PointKey key = KeyOf(id);
        if (key.text.empty()) return true;
        const int32_t found = byId_.Find(key);
        if (found >= 0) {
            ++items_[static_cast<size_t>(found)].count;
            return true;
        }
        // Everything that may run out of memory comes before the reference is taken; the index
        // entry is the position push_back fills next.
        ReserveOneMore(items_);
        byId_.TryEmplace(key, static_cast<int32_t>(items_.size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    id->AddRef();
    items_.push_back({id, 1});
    return true;
}

int32_t StationCountList::Count(VString* id) const {
    return Count(KeyOf(id));
}

int32_t StationCountList::Count(const PointKey& key) const {
    const int32_t found = byId_.Find(key);
    return found < 0 ? 0 : items_[static_cast<size_t>(found)].count;
}

void StationCountList::Clear() {
    // Item has no destructor to release its reference.
    for (Item& item : items_)
        item.id->Release();
    items_.clear();
    byId_.Clear();
}
