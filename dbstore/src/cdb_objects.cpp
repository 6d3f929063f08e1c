// Stored objects: ids, creation, fetching, release and deletion.
//
// Ids start at 1 and grow by one past the highest id in "Main"; ids freed by deletions wait in
// "OID" and are taken again smallest first. Once "OID" has been found empty, the next fresh id
// is kept in memory, so that a run of creations reads neither table; freeing an id, a roll back
// and a close forget it.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/checks.h"
#include "baselib/readable.h"

using namespace tabledefs;

int32_t CDB::NewId(bool* fresh) {
    *fresh = false;
    if (nextFreshId_ == kNullObjectId) {
        int32_t id = FirstId(kFreeIdTable);
        if (id != kNullObjectId)
            return Check(DbiDeleteRecord(freeIds_->Cursor(), nullptr)) ? id : kNullObjectId;
        if (lastError_ != DBI_AT_END) return kNullObjectId; // the pool could not be read
        int32_t last = LastId(kObjectTable);
        if (last == kNullObjectId && lastError_ != DBI_AT_BEGIN) return kNullObjectId;
        if (last == INT32_MAX) return kNullObjectId;
        nextFreshId_ = last == kNullObjectId ? 1 : last + 1;
    }
    *fresh = true;
    if (nextFreshId_ == INT32_MAX) {
        nextFreshId_ = kNullObjectId;
        return INT32_MAX;
    }
    return nextFreshId_++;
}

bool CDB::FreeId(int32_t id) {
    nextFreshId_ = kNullObjectId; // the pool is not empty any more
    return StartRecord(freeIds_, kFreeId, &id) &&
           Check(DbiAppendRecord(freeIds_->Cursor(), freeIds_->Record()));
}

bool CDB::SetIdentity(VObject* object, int32_t id) {
    VRtti* rtti = static_cast<VRtti*>(object);
    VDB* database = this;
    return SvrSetPropValue(rtti, ClassId::VDBObject, dpObjectId, &id) &&
           SvrSetPropValue(rtti, ClassId::VDBObject, dpDatabase, &database);
}

// Undoes a creation that failed half-way: nothing of the object stays and its id is free again.
void CDB::Discard(const HalfMade& made) {
    if (made.deferred) {
        rowlessIds_.Erase(made.id);
        outsideEveryContainer_.Erase(made.id);
    }
    if (made.entered) openObjects_->Remove(made.id);
    if (made.rowWritten) DeleteObjectRow(made.id);
    if (made.tableMade) {
        char name[kTableNameSize];
        DropTableCursor(made.id);
        Check(DbiDeleteTable(database_, TableName(made.id, name), kDriver));
    }
    if (made.object) SvrDeleteObject(made.object);
    FreeId(made.id);
}

bool CDB::MakeStored(uint32_t classId, void* creationRecord, bool container, HalfMade* made) {
    made->object = SvrCreateObject(classId, creationRecord);
    if (!made->object) return false;
    if (container && !IsKindOf(made->object, ClassId::VDBContainer)) {
        Fail(DBI_ERR_BAD_ARGUMENT); // it has no container operations
        return false;
    }
    // Inside a block a new object of a fresh id gets its row at its first write (cdb_pending.cpp),
    // so it is entered as changed.
    made->deferred = made->fresh && !container && Deferring();
    if (made->deferred) DeferRow(made->id);
    bool done = SetIdentity(made->object, made->id) &&
                (!container || (made->tableMade = CreateContainerTable(made->id, made->object))) &&
                (made->deferred || (made->rowWritten = WriteObject(made->object, made->fresh))) &&
                (made->entered = Enter(made->object, made->deferred));
    if (done && container) {
        char name[kTableNameSize];
        DropTableCursor(made->id); // a cursor left by an earlier container of this id
        done = OpenTable(TableName(made->id, name), made->id) != nullptr;
    }
    return done;
}

// Creates, identifies, writes and enters a new object (a container also gets its table, made
// before its row and opened after it); any failed step undoes the ones done.
VObject* CDB::CreateStored(uint32_t classId, void* creationRecord, bool container) {
    if (!BeginChange()) return nullptr;
    HalfMade made;
    made.id = NewId(&made.fresh);
    if (made.id == kNullObjectId) {
        EndChange(false);
        return nullptr;
    }
    SuppressTracking suppress;
    bool done = Entry(false, [&] { return MakeStored(classId, creationRecord, container, &made); });
    if (!done) {
        Discard(made);
        EndChange(false);
        return nullptr;
    }
    if (EndChange(true)) {
        // Inside an open transaction the object lasts only when that transaction is committed.
        if (transactionDepth_ > 0) Entry([&] { createdInTransaction_.push_back(made.id); });
        return made.object;
    }
    // Not committed: nothing of it is in the tables, so only the object itself goes.
    openObjects_->Remove(made.id);
    DropTableCursor(made.id);
    SvrDeleteObject(made.object);
    return nullptr;
}

VObject* CDB::CreateObject(uint32_t classId, void* creationRecord) {
    return Entry(nullptr, [&]() -> VObject* { return CreateStored(classId, creationRecord, false); });
}

VObject* CDB::CreateContainer(uint32_t classId, void* creationRecord) {
    return Entry(nullptr, [&]() -> VObject* { return CreateStored(classId, creationRecord, true); });
}

VObject* CDB::GetObject(int32_t id, uint32_t) {
    return Entry(nullptr, [&]() -> VObject* {
        if (id == kNullObjectId || !openObjects_) return nullptr;
        SuppressTracking suppress;
        if (MemTabItem* entry = Fetch(id)) {
            if (entry->users == INT16_MAX) {
                Fail(DBI_ERR_BAD_ARGUMENT); // more users than the table counts
                return nullptr;
            }
            ++entry->users;
            return entry->object;
        }
        if (cacheOn_) {
            if (VObject* object = TakeReleased(id)) {
                if (Enter(object, false)) return object;
                KeepReleased(id, object);
                return nullptr;
            }
        }
        VObject* object = ReadObject(id);
        if (!object) return nullptr;
        VDB* database = this;
        if (SvrSetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpDatabase, &database) &&
            Enter(object, false))
            return object;
        SvrDeleteObject(object);
        return nullptr;
    });
}

bool CDB::ReleaseObject(VObject* object) {
    return Entry(false, [&]() -> bool {
        int32_t id = kNullObjectId;
        if (!XebReadable(object, sizeof(void*)) || !ReadDBIdentity(object, &id, nullptr)) return false;
        if (ReleaseWithdrawn(object, id)) return true;
        // The open-object table hands out one object per id, and a handed-out object keeps its id.
        MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
        XEB_ALWAYS(!entry || entry->object == object);
        if (entry && entry->object != object) {
            Fail(DBI_ERR_BAD_ARGUMENT); // not the object handed out under its id: no user to give back
            return false;
        }
        return Release(id);
    });
}

// Reads which containers hold the object and opens their tables, so that every membership can
// be undone before anything is deleted.
bool CDB::PlanDeletion(int32_t id, Memberships* memberships) {
    if (!FindMemberships(id, memberships)) return false;
    for (int32_t containerId : memberships->containers) {
        Table* table = ContainerTable(containerId, true);
        if (!table) return false;
        memberships->tables.push_back(table);
    }
    bool found = false;
    return LookUpObjectRow(id, false, &found);
}

bool CDB::CarryOutDeletion(int32_t id, const Memberships& memberships) {
    outsideEveryContainer_.Erase(id);
    if (!DeleteMemberships(id, memberships)) return false;
    ForgetObject(id);
    return DeleteObjectRow(id) && FreeId(id);
}

bool CDB::DeleteObject(int32_t id) {
    return Entry(false, [&]() -> bool {
        if (id == kNullObjectId) return false;
        return AsOneChange([&] {
            Memberships memberships;
            return PlanDeletion(id, &memberships) && CarryOutDeletion(id, memberships);
        });
    });
}
