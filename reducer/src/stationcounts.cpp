#include "stationcounts.h"

#include "tables.h"

#include <new>

bool StationCountList::Add(VString* id) {
    std::string key = TextOf(id);
    if (key.empty()) return true;
    auto found = byId_.find(key);
    if (found != byId_.end()) {
        ++items_[found->second].count;
        return true;
    }
    try {
        ReserveOneMore(items_);
        byId_.emplace(key, items_.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    id->AddRef();
    items_.push_back({id, 1});
    return true;
}

int32_t StationCountList::Count(VString* id) const {
    auto found = byId_.find(TextOf(id));
    return found == byId_.end() ? 0 : items_[found->second].count;
}

void StationCountList::Clear() {
    for (Item& item : items_)
        item.id->Release();
    items_.clear();
    byId_.clear();
}
