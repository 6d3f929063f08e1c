#include "stationcounts.h"

#include <new>

namespace {

std::string TextOf(VString* id) {
    return id ? std::string(id->GetText()) : std::string();
}

} // namespace

bool StationCountList::Add(VString* id) {
    std::string key = TextOf(id);
    if (key.empty()) return true;
    auto found = byId_.find(key);
    if (found != byId_.end()) {
        ++items_[found->second].count;
        return true;
    }
    try {
        items_.reserve(items_.size() + 1);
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
