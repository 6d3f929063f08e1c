// Containers: their tables, their members and the memberships in "ObjCnt".
//
// A member row of a container table holds the member's id and a copy of its key values. Every
// member row has an "ObjCnt" row (member id, container id): it is written before the member
// row and deleted after it, so "ObjCnt" always names every container that may hold an object.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/readable.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>

using namespace tabledefs;

// Makes the primary index the active one of a container table for a look-up by member id, and
// makes the index that was active the active one again afterwards.
class CDB::PrimaryIndexScope final {
public:
    PrimaryIndexScope(CDB& database, Table* table) : database_(database), table_(table) {
        DbiIndexDesc active = {};
        if (!database_.Check(DbiGetIndexDesc(table_->Cursor(), 0, &active))) return;
        if (active.number != 0) {
            memcpy(remembered_, active.name, sizeof remembered_);
            remembered_[sizeof remembered_ - 1] = '\0';
            if (!database_.Check(DbiSwitchToIndex(table_->CursorSlot(), nullptr))) return;
            switched_ = true;
            if (!database_.FreshBuffer(table_)) return;
        }
        ready_ = true;
    }
    ~PrimaryIndexScope() { Restore(); }
    PrimaryIndexScope(const PrimaryIndexScope&) = delete;
    PrimaryIndexScope& operator=(const PrimaryIndexScope&) = delete;

    bool Ready() const { return ready_; }
    // False when the index that was active cannot be made active again.
    bool Restore() {
        if (!switched_) return true;
        switched_ = false;
        return database_.Check(DbiSwitchToIndex(table_->CursorSlot(), remembered_)) &&
               database_.FreshBuffer(table_);
    }

private:
    CDB& database_;
    Table* table_;
    char remembered_[DBI_NAME_SIZE] = {};
    bool switched_ = false;
    bool ready_ = false;
};

namespace {

// The container id a table name stands for; kNullObjectId for a name that is no decimal id.
int32_t ContainerIdOf(const char* tableName) {
    if (!XebReadable(tableName, 1) || !*tableName) return kNullObjectId;
    char* end = nullptr;
    long id = strtol(tableName, &end, 10);
    return *end == '\0' && id >= INT32_MIN && id <= INT32_MAX ? static_cast<int32_t>(id) : kNullObjectId;
}

} // namespace

bool CDB::FreshBuffer(Table* table) {
    DbiCursorProps props = {};
    if (!Check(DbiGetCursorProps(table->Cursor(), &props))) return false;
    if (table->GrowBuffer(props.recordSize)) return true;
    Fail(DBI_OUT_OF_MEMORY);
    return false;
}

Table* CDB::TableNamed(const char* tableName) {
    if (!Settle()) return nullptr;
    Table* table = tables_ && XebReadable(tableName, 1) ? tables_->FindByName(tableName) : nullptr;
    if (!table) Fail(DBI_ERR_NO_SUCH_TABLE);
    return table;
}

Table* CDB::TableOfContainer(const char* tableName) {
    if (!Settle()) return nullptr;
    Table* table = tables_ ? tables_->FindById(ContainerIdOf(tableName)) : nullptr;
    if (!table) Fail(DBI_ERR_NO_SUCH_TABLE);
    return table;
}

Table* CDB::ContainerTable(int32_t containerId, bool openWhenClosed) {
    if (!Settle()) return nullptr;
    if (!tables_) {
        Fail(DBI_ERR_NO_SUCH_TABLE);
        return nullptr;
    }
    if (Table* table = tables_->FindById(containerId)) return table;
    if (!openWhenClosed) {
        Fail(DBI_ERR_NO_SUCH_TABLE);
        return nullptr;
    }
    char name[kTableNameSize];
    return OpenTable(TableName(containerId, name), containerId);
}

// The engine has no call that closes one cursor: a dropped cursor is closed with the database.
void CDB::DropTableCursor(int32_t containerId) {
    while (Table* table = tables_ ? tables_->FindById(containerId) : nullptr) {
        tables_->Remove(table);
        delete table;
    }
}

bool CDB::FindMemberships(int32_t id, Memberships* memberships) {
    if (!Settle()) return false;
    Table* table = memberships_;
    if (!StartRecord(table, kMembershipObject, &id)) return false;
    hDBICur cursor = table->Cursor();
    uint8_t* record = table->Record();
    if (!Check(DbiSetRange(cursor, 1, record, 1, 1, record, 1))) return false;
    uint32_t count = 0;
    bool read = Check(DbiGetRecordCount(cursor, &count)) && Check(DbiSetToBegin(cursor));
    for (uint32_t row = 0; read && row < count; ++row) {
        int32_t containerId = kNullObjectId;
        DbiBool16 blank = 0;
        read = Check(DbiGetNextRecord(cursor, DBI_NO_LOCK, record)) &&
               Check(DbiGetField(cursor, kMembershipContainer, record, &containerId, &blank));
        if (read && !blank && containerId != kNullObjectId) memberships->containers.push_back(containerId);
    }
    // A range stays on the cursor until it is cleared: later look-ups would not see other rows.
    return Check(DbiSetRange(cursor, 0, nullptr, 0, 0, nullptr, 0)) && read;
}

bool CDB::FindMembership(int32_t id, int32_t containerId, bool* found) {
    Table* table = memberships_;
    outsideEveryContainer_.Erase(id); // looked up: the caller makes or keeps a membership
    return Settle() && StartRecord(table, kMembershipObject, &id) &&
           Check(DbiPutField(table->Cursor(), kMembershipContainer, table->Record(), &containerId)) &&
           FindRow(table, 0, true, found);
}

bool CDB::EnsureMembership(int32_t id, int32_t containerId) {
    bool found = false;
    return FindMembership(id, containerId, &found) &&
           (found || Check(DbiAppendRecord(memberships_->Cursor(), memberships_->Record())));
}

bool CDB::DeleteMembership(int32_t id, int32_t containerId, bool absentAccepted) {
    bool found = false;
    if (!FindMembership(id, containerId, &found)) return false;
    if (found) return Check(DbiDeleteRecord(memberships_->Cursor(), nullptr));
    if (!absentAccepted) Fail(DBI_RECORD_NOT_FOUND);
    return absentAccepted;
}

bool CDB::DeleteMemberRow(Table* table, int32_t id, bool absentAccepted) {
    PrimaryIndexScope primary(*this, table);
    if (!primary.Ready()) return false;
    bool found = false;
    bool deleted = StartRecord(table, kMemberId, &id) && FindRow(table, 1, absentAccepted, &found) &&
                   (!found || Check(DbiDeleteRecord(table->Cursor(), nullptr)));
    return primary.Restore() && deleted;
}

bool CDB::DeleteMemberships(int32_t id, const Memberships& memberships) {
    for (size_t i = 0; i < memberships.containers.size(); ++i)
        if (!DeleteMemberRow(memberships.tables[i], id, true) ||
            !DeleteMembership(id, memberships.containers[i], true))
            return false;
    return true;
}

bool CDB::MemberIds(Table* table, std::vector<int32_t>* ids) {
    if (!Check(DbiSetToBegin(table->Cursor()))) return false;
    for (;;) {
        DBIResult moved = DbiGetNextRecord(table->Cursor(), DBI_NO_LOCK, table->Record());
        if (moved == DBI_AT_END) return true;
        int32_t id = kNullObjectId;
        if (!Check(moved) || !Check(DbiGetField(table->Cursor(), kMemberId, table->Record(), &id, nullptr)))
            return false;
        ids->push_back(id);
    }
}

bool CDB::PutKey(Table* table, uint16_t field, VObject* member, const KeyDescriptor& key) {
    VRtti* rtti = static_cast<VRtti*>(member);
    hDBICur cursor = table->Cursor();
    uint16_t engineType = EngineFieldType(key.TypeId);
    if (engineType == DBI_FIELD_TEXT) {
        VString* string = nullptr;
        SvrGetPropValue(rtti, key.ClassId, key.PropIndex, &string);
        std::string text = string ? string->GetText() : "";
        if (string) string->Release();
        if (text.size() > key.Size) text.resize(key.Size);
        return Check(DbiPutField(cursor, field, table->Record(), text.c_str()));
    }
    // The largest value a key's type can have (LLH, XYZ), in the type's null until read.
    uint8_t value[24] = {};
    TySetNull(key.TypeId, value);
    SvrGetPropValue(rtti, key.ClassId, key.PropIndex, value);
    uint32_t size = TyGetSize(key.TypeId);
    int32_t integer = 0;
    if (size == 2) {
        int16_t half;
        memcpy(&half, value, sizeof half);
        integer = engineType == DBI_FIELD_UINT16 ? static_cast<uint16_t>(half) : half;
    } else {
        memcpy(&integer, value, sizeof integer);
    }
    int16_t small = static_cast<int16_t>(integer);
    DbiBool16 flag = integer != 0 ? 1 : 0;
    switch (engineType) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_UINT16:
        return Check(DbiPutField(cursor, field, table->Record(), &small));
    case DBI_FIELD_INT32:
        return Check(DbiPutField(cursor, field, table->Record(), &integer));
    case DBI_FIELD_FLOAT:
        return Check(DbiPutField(cursor, field, table->Record(), value));
    case DBI_FIELD_BOOL:
        return Check(DbiPutField(cursor, field, table->Record(), &flag));
    default:
        Fail(DBI_ERR_WRONG_FIELD_TYPE); // no field keeps values of this type
        return false;
    }
}

bool CDB::PutKeys(Table* table, VObject* member, VLinkList* keys) {
    // The store's list of descriptors, borrowed for the call (a call it brings about meanwhile
    // finds it empty and makes its own), so that a put allocates none.
    std::vector<const KeyDescriptor*> descriptors;
    descriptors.swap(keyDescriptors_);
    bool put = KeysOf(keys, &descriptors);
    if (!put) Fail(DBI_ERR_BAD_ARGUMENT);
    for (size_t k = 0; put && k < descriptors.size(); ++k)
        put = PutKey(table, static_cast<uint16_t>(k + 2), member, *descriptors[k]);
    descriptors.clear();
    keyDescriptors_.swap(descriptors);
    return put;
}

// The member row copies the member's keys: the member's own row is written with it.
bool CDB::PutMemberKeys(Table* table, int32_t id, VLinkList* keys) {
    VObject* member = GetObject(id, 0);
    if (!member) return false;
    bool put = Entry(false, [&] { return PutKeys(table, member, keys) && WriteIfChanged(id); });
    Release(id);
    return put;
}

// A member new to the container: its membership and its member row are appended.
bool CDB::AppendMember(Table* table, int32_t id, VLinkList* keys) {
    int32_t containerId = table->ContainerId();
    return StartRecord(table, kMemberId, &id) && PutMemberKeys(table, id, keys) &&
           StartRecord(memberships_, kMembershipObject, &id) &&
           Check(DbiPutField(memberships_->Cursor(), kMembershipContainer, memberships_->Record(),
                             &containerId)) &&
           Check(DbiAppendRecord(memberships_->Cursor(), memberships_->Record())) &&
           Check(DbiAppendRecord(table->Cursor(), table->Record()));
}

// Without a membership the member has no member row either (memberships are written first and
// deleted last), so a new member is appended without looking for its row; one that the open
// block has created and put nowhere yet waits with its rows (cdb_pending.cpp).
bool CDB::PutMember(const char* tableName, int32_t id, VLinkList* keys) {
    return Entry(false, [&]() -> bool {
        return AsOneChange([&] {
            if (Deferring() && outsideEveryContainer_.Contains(id)) {
                Table* table = tables_ ? tables_->FindById(ContainerIdOf(tableName)) : nullptr;
                if (table) return QueueNewMember(table, id, keys);
            }
            Table* table = TableOfContainer(tableName);
            if (!table) return false;
            bool member = false;
            if (!FindMembership(id, table->ContainerId(), &member)) return false;
            if (!member) return AppendMember(table, id, keys);
            PrimaryIndexScope primary(*this, table);
            if (!primary.Ready()) return false;
            bool found = false;
            if (!StartRecord(table, kMemberId, &id) || !FindRow(table, 1, true, &found)) return false;
            if (!PutMemberKeys(table, id, keys) || !EnsureMembership(id, table->ContainerId())) return false;
            if (!Check(found ? DbiModifyRecord(table->Cursor(), table->Record(), 1)
                             : DbiAppendRecord(table->Cursor(), table->Record())))
                return false;
            return primary.Restore();
        });
    });
}

bool CDB::AddMember(const char* tableName, int32_t id, VLinkList* keys) {
    return Entry(false, [&]() -> bool {
        return AsOneChange([&] {
            Table* table = TableNamed(tableName);
            if (!table || !StartRecord(table, kMemberId, &id)) return false;
            return PutMemberKeys(table, id, keys) && EnsureMembership(id, table->ContainerId()) &&
                   Check(DbiAppendRecord(table->Cursor(), table->Record()));
        });
    });
}

bool CDB::RemoveMember(int32_t id, const char* tableName) {
    return Entry(false, [&]() -> bool {
        return AsOneChange([&] {
            Table* table = TableOfContainer(tableName);
            return table && DeleteMemberRow(table, id, false) &&
                   DeleteMembership(id, table->ContainerId(), true);
        });
    });
}

bool CDB::CreateContainerTable(int32_t id, VObject* container) {
    VLinkList* keys = static_cast<VDBContainerBase*>(container)->GetKeyList();
    std::vector<const KeyDescriptor*> descriptors;
    if (!KeysOf(keys, &descriptors)) {
        Fail(DBI_ERR_BAD_ARGUMENT);
        return false;
    }
    char name[kTableNameSize];
    return CreateTable(ContainerTableLayout(TableName(id, name), descriptors), true);
}

VObject* CDB::GetContainer(int32_t id, uint32_t) {
    return Entry(nullptr, [&]() -> VObject* {
        VObject* container = GetObject(id, 0);
        if (!container) return nullptr;
        if (!IsKindOf(container, ClassId::VDBContainer)) {
            Fail(DBI_ERR_BAD_ARGUMENT);
            Release(id);
            return nullptr;
        }
        if (ContainerTable(id, true)) return container;
        Release(id);
        return nullptr;
    });
}

bool CDB::ReleaseContainer(VObject* container) {
    return Entry(false, [&]() -> bool {
        int32_t id = kNullObjectId;
        if (!XebReadable(container, sizeof(void*)) || !ReadDBIdentity(container, &id, nullptr)) return false;
        // The members written at their last release are written together.
        bool released = false;
        bool walked = AsOneChange([&] {
            char name[kTableNameSize];
            TableName(id, name);
            bool rewound = Rewind(name);
            if (rewound) {
                // Each member handed out gives back one user; the walk ends with DBI_AT_END recorded.
                for (int32_t member = NextId(name); member != kNullObjectId; member = NextId(name))
                    Release(member);
            }
            // The container itself is given back even when its table cannot be walked.
            released = ReleaseObject(container);
            return rewound;
        });
        return walked && released;
    });
}

bool CDB::EmptyContainer(int32_t id) {
    return Entry(false, [&]() -> bool {
        return AsOneChange([&] {
            Table* table = ContainerTable(id, true);
            std::vector<int32_t> members;
            if (!table || !MemberIds(table, &members) ||
                !Check(DbiEmptyTable(database_, table->Cursor(), table->Name(), kDriver)))
                return false;
            for (int32_t member : members)
                if (!DeleteMembership(member, id, true)) return false;
            return true;
        });
    });
}

bool CDB::DeleteContainer(int32_t id) {
    return Entry(false, [&]() -> bool {
        if (id == kNullObjectId) return false;
        return AsOneChange([&] {
            Table* table = ContainerTable(id, true);
            std::vector<int32_t> members;
            Memberships memberships;
            if (!table || !MemberIds(table, &members) || !PlanDeletion(id, &memberships)) return false;
            std::string name = table->Name();
            DropTableCursor(id);
            if (!Check(DbiDeleteTable(database_, name.c_str(), kDriver))) return false;
            for (int32_t member : members)
                if (!DeleteMembership(member, id, true)) return false;
            return CarryOutDeletion(id, memberships);
        });
    });
}
