/*
 * Keeps located points and levelled elevations in insertion order, with an index beside each table
 * that leads from a point id to the first entry holding it. The point table uses the
 * open-addressing index here, the level table a standard map. Entry and index must change
 * together: a step that can run out of memory comes before the strings are shared, or is undone,
 * so a failed addition leaves no entry behind. Each entry owns one reference to each of its
 * strings, taken when it is filled and given back when it is overwritten or cleared.
 */
#include "tables.h"

#include <new>

// A null reference and an empty string both give "", so entries without an id and entries with an
// empty one share a key.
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

// Needs a non-empty array, since Mask of no slots would be all ones. The probe ends because
// TryEmplace and Reserve keep at least half of the slots empty.
size_t PointIdIndex::SlotOf(const PointKey& key) const {
    size_t i = key.hash & Mask();
    // The hashes are compared first, so a text is read only when they agree; the text then
    // decides, as two ids can share a hash.
    while (slots_[i].entry >= 0 && !(slots_[i].hash == key.hash && texts_[slots_[i].text] == key.text))
        i = (i + 1) & Mask();
    return i;
}

int32_t PointIdIndex::Find(const PointKey& key) const {
    // On a miss SlotOf stops at an empty slot, whose entry is already the -1 to return.
    return slots_.empty() ? -1 : slots_[SlotOf(key)].entry;
}

std::pair<int32_t*, bool> PointIdIndex::TryEmplace(const PointKey& key, int32_t entry) {
    // Growth comes before the search, because a rehash moves every slot. With 16 slots the eighth
    // id still fits (2 * 8 = 16); the next call finds 18 > 16 and doubles to 32.
    if (2 * (count_ + 1) > slots_.size()) Rehash(slots_.empty() ? 16 : 2 * slots_.size());
    Slot& slot = slots_[SlotOf(key)];
    if (slot.entry >= 0) return {&slot.entry, false};
    texts_.push_back(key.text);
    slot.text = static_cast<uint32_t>(texts_.size() - 1);
    slot.hash = key.hash;
    slot.entry = entry;
    ++count_;
    return {&slot.entry, true};
}

void PointIdIndex::Erase(const PointKey& key) {
    if (slots_.empty()) return;
    size_t hole = SlotOf(key);
    if (slots_[hole].entry < 0) return;
    // A slot after the hole moves into it when the hole lies between the slot's own place and
    // where it stands.
    for (size_t i = (hole + 1) & Mask(); slots_[i].entry >= 0; i = (i + 1) & Mask()) {
        const size_t home = slots_[i].hash & Mask();
        // Distances are taken round the array. With 16 slots, hole 15 and a slot standing at 0:
        // home 15 gives 1 >= 1, so it moves; home 0 gives 0 >= 1, so it stays, as a probe from 0
        // never passes the hole.
        if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole].entry = -1;
    --count_;
}

void PointIdIndex::Reserve(size_t keys) {
    size_t capacity = slots_.empty() ? 16 : slots_.size();
    // For 100 ids the capacity goes from 16 to 256, the first power of two not below 200, so
    // TryEmplace need not grow it for them.
    while (capacity < 2 * keys)
        capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
    texts_.reserve(keys);
}

void PointIdIndex::Rehash(size_t capacity) {
    std::vector<Slot> slots(capacity);
    // The new array is allocated before the swap, so a failed allocation leaves the index as it
    // was. After the swap the local vector holds the old slots.
    slots_.swap(slots);
    // The ids are all different: each goes to the first empty slot from its own.
    for (const Slot& slot : slots)
        if (slot.entry >= 0) {
            // The stored hash is reused under the new mask: hash 21 belongs at slot 5 of 16 but at
            // slot 21 of 32.
            size_t i = slot.hash & Mask();
            while (slots_[i].entry >= 0)
                i = (i + 1) & Mask();
            slots_[i] = slot;
        }
}

void PointIdIndex::Clear() {
    // Swapping with an empty temporary gives the memory back, which clear alone would not do.
    std::vector<Slot>().swap(slots_);
    std::vector<std::string>().swap(texts_);
    count_ = 0;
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
        // Both steps that can throw come before Share, so a failure leaves no reference to
        // release. For a repeated id emplace keeps the earlier index.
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

// Overwrites the string pointers without releasing them: the entry must be new, or the caller must
// hold a copy of the old pointers, as Update does.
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

// Appends even when the id is already in the table, unlike Enter; Find goes on answering the
// earlier entry.
bool PointTable::Add(const PointValues& values) {
    try {
        entries_.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        // An id already there keeps its first entry: emplace leaves it.
        first_.TryEmplace(KeyOf(values.pointId), static_cast<int32_t>(entries_.size() - 1));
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
    std::pair<int32_t*, bool> slot;
    try {
        // The index gets the position the new entry is about to take, so one look-up serves both
        // finding and adding.
        slot = first_.TryEmplace(key, static_cast<int32_t>(entries_.size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!slot.second) {
        *added = false;
        return Update(*slot.first, values);
    }
    try {
        entries_.emplace_back();
    } catch (const std::bad_alloc&) {
        // Without this the id would lead to an index past the end of the entries.
        first_.Erase(key);
        return false;
    }
    Fill(entries_.back(), values);
    hasArray_ = true;
    return true;
}

void PointTable::Reserve(size_t entries) {
    try {
        first_.Reserve(entries);
    } catch (const std::bad_alloc&) {
    }
}

int32_t PointTable::Find(const PointKey& key) const {
    return first_.Find(key);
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
    // The keys copy the texts, so the old id can still be looked up after its string is released
    // below.
    PointKey oldId = KeyOf(entry.pointId), newId = KeyOf(values.pointId);
    const bool renamed = oldId.text != newId.text;
    if (renamed) {
        try {
            // The first entry of the new id may now be this one.
            const std::pair<int32_t*, bool> slot = first_.TryEmplace(newId, index);
            // Renaming entry 0 to an id first held by entry 3 makes 0 the first; renaming entry 5
            // to it leaves 3.
            if (index < *slot.first) *slot.first = index;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // The new references are taken before the old ones are released, because the values may hold
    // this entry's own strings, as those from ValuesOf do.
    PointEntry old = entry;
    Fill(entry, values);
    ReleaseStrings(old);
    // If an earlier entry also has the old id, the index leads there and stays right. Otherwise
    // the scan looks only behind this entry, since none before it can have the id.
    if (renamed && first_.Find(oldId) == index) {
        // The old id's first entry may have moved to a later one, or gone.
        first_.Erase(oldId);
        for (size_t i = index + 1; i < entries_.size(); ++i)
            if (TextOf(entries_[i].pointId) == oldId.text) {
                first_.TryEmplace(oldId, static_cast<int32_t>(i));
                break;
            }
    }
    return true;
}

void PointTable::Clear() {
    for (PointEntry& entry : entries_)
        ReleaseStrings(entry);
    entries_.clear();
    entries_.shrink_to_fit();
    first_.Clear();
    hasArray_ = false;
}
