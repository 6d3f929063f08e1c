// The open-object table (every object handed out, with its users and whether it changed) and
// the second cache (released objects kept so that fetching them again reads nothing).
// Lookups are linear from the front; a fetch moves its object to the front.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/checks.h"

#include <new>

bool CDB::Enter(VObject* object, bool changed) {
    int32_t id = kNullObjectId;
    if (!openObjects_ || !ReadDBIdentity(object, &id, nullptr)) return false;
    if (MemTabItem* entry = openObjects_->Find(id, false)) {
        if (entry->users == INT16_MAX) return false;
        ++entry->users;
        return true;
    }
    // An object is in at most one of the two tables: the second cache gave it up first.
    XEB_NEVER(releasedObjects_ && releasedObjects_->Find(id, false));
    MemTabItem* entry = openObjects_->NewItem(MemTabItem{id, object, 1, changed ? 1u : 0u, this});
    if (entry && openObjects_->AddHead(entry)) return true;
    delete entry;
    Fail(DBI_OUT_OF_MEMORY);
    return false;
}

MemTabItem* CDB::Fetch(int32_t id) {
    MemTabItem* entry = openObjects_ ? openObjects_->Find(id, true) : nullptr;
    XEB_ALWAYS(!entry || entry->users >= 0);
    return entry;
}

void CDB::MarkChanged(VObject* object, bool changed) {
    int32_t id = kNullObjectId;
    if (!openObjects_ || !ReadDBIdentity(object, &id, nullptr)) return;
    MemTabItem* entry = openObjects_->Find(id, false);
    // Another open database may hand out an object under the same id.
    if (entry && entry->object == object) entry->changed = changed ? 1 : 0;
}

bool CDB::Release(int32_t id) {
    MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
    if (!entry) return false;
    if (entry->users > 0) --entry->users;
    if (entry->users > 0) return true;
    VObject* object = entry->object;
    // A failed write keeps the entry, with no users, for the next flush.
    if (entry->changed && !WriteObject(object)) return false;
    bool kept = true;
    if (cacheOn_) kept = KeepReleased(id, object);
    if (!cacheOn_ || !kept) SvrDeleteObject(object); // written: nothing is lost
    openObjects_->Remove(id);
    return kept;
}

bool CDB::Drop(int32_t id) {
    MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
    if (!entry) return false;
    VObject* object = entry->object;
    openObjects_->Remove(id);
    SvrDeleteObject(object);
    return true;
}

bool CDB::KeepReleased(int32_t id, VObject* object) {
    if (!releasedObjects_) return false;
    // Only an object that nobody holds any more is kept.
    MemTabItem* open = openObjects_ ? openObjects_->Find(id, false) : nullptr;
    XEB_ALWAYS(!open || (open->users == 0 && open->object == object));
    if (releasedObjects_->Find(id, false)) return true;
    CacheTabItem* entry = releasedObjects_->NewItem(CacheTabItem{id, object, this});
    if (!entry || !releasedObjects_->AddHead(entry)) {
        delete entry;
        return false;
    }
    if (releasedObjects_->GetCount() > kCacheLimit) {
        while (releasedObjects_->GetCount() > kCacheTrimmedCount) {
            SvrDeleteObject(releasedObjects_->Last()->object);
            releasedObjects_->RemoveLast();
        }
    }
    XEB_ALWAYS(releasedObjects_->GetCount() <= kCacheLimit);
    return true;
}

VObject* CDB::TakeReleased(int32_t id) {
    CacheTabItem* entry = releasedObjects_ ? releasedObjects_->Find(id, false) : nullptr;
    if (!entry) return nullptr;
    VObject* object = entry->object;
    releasedObjects_->Remove(id);
    return object;
}

bool CDB::DropReleased(int32_t id) {
    VObject* object = TakeReleased(id);
    if (!object) return false;
    SvrDeleteObject(object);
    return true;
}

// Step 3 of a deletion: the object goes from whichever table holds it.
void CDB::ForgetObject(int32_t id) {
    if (Drop(id)) return;
    if (cacheOn_ && !DropReleased(id)) Fail(DBI_RECORD_NOT_FOUND);
}

bool CDB::FlushDirty() {
    return Entry(false, [&]() -> bool {
        if (!openObjects_) return true;
        return AsOneChange([this] {
            return openObjects_->ForEach(
                [this](MemTabItem* entry) { return !entry->changed || WriteObject(entry->object); });
        });
    });
}

bool CDB::EnableObjectCache() {
    return Entry(false, [&]() -> bool {
        if (cacheOn_) return true;
        if (!releasedObjects_) releasedObjects_ = new (std::nothrow) PrioritList<CacheTabItem>();
        if (!releasedObjects_) {
            Fail(DBI_OUT_OF_MEMORY);
            return false;
        }
        cacheOn_ = 1;
        return true;
    });
}

bool CDB::FlushObjectCache() {
    return Entry(false, [&]() -> bool {
        if (!releasedObjects_) return true;
        return AsOneChange([this] {
            return releasedObjects_->ForEach(
                [this](CacheTabItem* entry) { return WriteObject(entry->object); });
        });
    });
}

void CDB::DisableObjectCache() {
    if (releasedObjects_) {
        releasedObjects_->ForEach([](CacheTabItem* entry) {
            SvrDeleteObject(entry->object);
            return true;
        });
        delete releasedObjects_;
        releasedObjects_ = nullptr;
    }
    cacheOn_ = 0;
}

// At close: the entries go; objects still handed out stay their users' (they were to give them
// back before the close), objects nobody holds are deleted.
void CDB::DropOpenObjects() {
    if (!openObjects_) return;
    openObjects_->ForEach([](MemTabItem* entry) {
        if (entry->users <= 0) SvrDeleteObject(entry->object);
        return true;
    });
    delete openObjects_;
    openObjects_ = nullptr;
}
