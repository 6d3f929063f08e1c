#include "tables.h"

#include <new>

std::string TextOf(VString* string) {
    return string ? std::string(string->GetText()) : std::string();
}

PointKey KeyOf(const char* pointId) {
    PointKey key = {pointId ? pointId : "", 0};
    key.hash = std::hash<std::string>()(key.text);
    return key;
}

PointKey KeyOf(VString* pointId) {
    return KeyOf(pointId ? pointId->GetText() : nullptr);
}

namespace {

VString* Share(VString* string) {
    return string ? string->AddRef() : nullptr;
}

void Release(VString*& string) {
    if (string) string->Release();
    string = nullptr;
}

} // namespace

bool LevelTable::Add(VString* pointId, double elevation) {
    try {
        ReserveOneMore(entries_);
        first_.emplace(TextOf(pointId), static_cast<int32_t>(entries_.size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    entries_.push_back({Share(pointId), elevation});
    return true;
}

int32_t LevelTable::Find(VString* pointId) const {
    auto found = first_.find(TextOf(pointId));
    return found == first_.end() ? -1 : found->second;
}

void LevelTable::Clear() {
    for (LevelEntry& entry : entries_)
        Release(entry.pointId);
    entries_.clear();
    entries_.shrink_to_fit();
    first_.clear();
}

void PointTable::Fill(PointEntry& entry, const PointValues& values) {
    entry.recordedPointId = Share(values.recordedPointId);
    entry.recordNumber = values.recordNumber;
    entry.height = values.height;
    entry.pointId = Share(values.pointId);
    for (int i = 0; i < 3; ++i)
        entry.position[i] = values.position[i];
    entry.featureCode = Share(values.featureCode);
    entry.pointClass = values.pointClass;
    entry.gpsFlag = values.gpsFlag;
}

void PointTable::ReleaseStrings(PointEntry& entry) {
    Release(entry.recordedPointId);
    Release(entry.pointId);
    Release(entry.featureCode);
}

bool PointTable::Add(const PointValues& values) {
    try {
        entries_.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        // An id already there keeps its first entry: emplace leaves it.
        first_.emplace(KeyOf(values.pointId), static_cast<int32_t>(entries_.size() - 1));
    } catch (const std::bad_alloc&) {
        entries_.pop_back(); // still empty: it holds no string
        return false;
    }
    Fill(entries_.back(), values);
    hasArray_ = true;
    return true;
}

bool PointTable::Enter(const PointValues& values, bool* added) {
    PointKey key;
    try {
        key = KeyOf(values.pointId);
    } catch (const std::bad_alloc&) {
        *added = true;
        return false;
    }
    return Enter(key, values, added);
}

bool PointTable::Enter(const PointKey& key, const PointValues& values, bool* added) {
    *added = true;
    std::pair<decltype(first_)::iterator, bool> slot;
    try {
        slot = first_.try_emplace(key, static_cast<int32_t>(entries_.size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!slot.second) {
        *added = false;
        return Update(slot.first->second, values);
    }
    try {
        entries_.emplace_back();
    } catch (const std::bad_alloc&) {
        first_.erase(slot.first);
        return false;
    }
    Fill(entries_.back(), values);
    hasArray_ = true;
    return true;
}

void PointTable::Reserve(size_t entries) {
    try {
        first_.reserve(entries);
    } catch (const std::bad_alloc&) {
    }
}

int32_t PointTable::Find(const PointKey& key) const {
    auto found = first_.find(key);
    return found == first_.end() ? -1 : found->second;
}

int32_t PointTable::Find(const char* pointId) const {
    return Find(KeyOf(pointId));
}

int32_t PointTable::Find(VString* pointId) const {
    return Find(KeyOf(pointId));
}

bool PointTable::Update(int32_t index, const PointValues& values) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
    PointEntry& entry = entries_[index];
    PointKey oldId = KeyOf(entry.pointId), newId = KeyOf(values.pointId);
    if (!PointKeyEqual()(oldId, newId)) {
        try {
            first_.emplace(newId, index); // the first entry of the new id may now be this one
            if (index < first_[newId]) first_[newId] = index;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    PointEntry old = entry;
    Fill(entry, values);
    ReleaseStrings(old);
    if (!PointKeyEqual()(oldId, newId)) {
        // The old id's first entry may have moved to a later one, or gone.
        auto found = first_.find(oldId);
        if (found != first_.end() && found->second == index) {
            first_.erase(found);
            for (size_t i = index + 1; i < entries_.size(); ++i)
                if (TextOf(entries_[i].pointId) == oldId.text) {
                    first_.emplace(oldId, static_cast<int32_t>(i));
                    break;
                }
        }
    }
    return true;
}

void PointTable::Clear() {
    for (PointEntry& entry : entries_)
        ReleaseStrings(entry);
    entries_.clear();
    entries_.shrink_to_fit();
    first_.clear();
    hasArray_ = false;
}
