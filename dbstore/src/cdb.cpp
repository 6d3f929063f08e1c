// The database object's life: engine start, creating, opening and closing a folder, errors,
// named objects and the hook.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/readable.h"

#include <stdio.h>
#include <string.h>

#include <new>

using namespace tabledefs;

namespace {

int gSuppressDepth = 0;

// The engine's version the store asks for.
constexpr uint16_t kEngineVersion = 300;

} // namespace

SuppressTracking::SuppressTracking() {
    ++gSuppressDepth;
}
SuppressTracking::~SuppressTracking() {
    --gSuppressDepth;
}
bool SuppressTracking::Active() {
    return gSuppressDepth > 0;
}

VObject* CreateDB(uint32_t, void*) {
    CDB* database = new (std::nothrow) CDB();
    return database ? database->Impl() : nullptr;
}

CDB::CDB() {
    DbiInitFn(kEngineVersion, nullptr);
}

CDB::~CDB() {
    // A database being destroyed cannot stay open for a later attempt: when an object cannot be
    // written, what was written before stays and the engine is closed all the same.
    if (!Close()) CloseNow();
    if (!IsOpen()) DbiExit();
    delete[] bookmark_;
}

// A database's state is its open folder, which one process holds once: a copy takes nothing.
bool CDB::Copy(VObject* source) {
    VMetaClass* metaClass = source ? source->GetMetaClass() : nullptr;
    return metaClass && metaClass->GetId() == ClassId::VDB;
}

VMetaClass* CDB::GetMetaClass() {
    return gDBMetaClass;
}

void CDB::Fail(DBIResult result) {
    errorFlag_ = 1;
    if (result == DBI_ERR_ROLLED_BACK) {
        // Refused because the engine gave the transaction up: the failure that made it give up
        // (the last one before that was not a position answer) stays the last error.
        if (givenUpBy_ == DBI_OK) givenUpBy_ = transactionFailure_ != DBI_OK ? transactionFailure_ : result;
        lastError_ = givenUpBy_;
        return;
    }
    lastError_ = result;
    bool position = result == DBI_AT_BEGIN || result == DBI_AT_END || result == DBI_RECORD_NOT_FOUND;
    if (transactionDepth_ > 0 && !position) transactionFailure_ = result;
}

bool CDB::Check(DBIResult result) {
    if (result == DBI_OK) return true;
    Fail(result);
    return false;
}

bool CDB::StartRecord(Table* table, uint16_t field, const void* value) {
    if (!table) {
        Fail(DBI_ERR_NO_SUCH_TABLE);
        return false;
    }
    return Check(DbiInitRecord(table->Cursor(), table->Record())) &&
           Check(DbiPutField(table->Cursor(), field, table->Record(), value));
}

void CDB::ClearError() {
    errorFlag_ = 0;
    lastError_ = DBI_OK;
}

uint16_t CDB::GetErrorText(char* buffer) {
    return Entry(uint16_t(DBI_ERR_INTERNAL), [&]() -> uint16_t {
        if (!XebWritable(buffer, kErrorTextSize)) return DBI_ERR_BAD_ARGUMENT;
        if (lastError_ == kDBErrorStoredForm) {
            snprintf(buffer, kErrorTextSize,
                     "An object wrote other data than it had counted; its stored row is "
                     "left as it was");
            return DBI_OK;
        }
        return DbiGetErrorString(lastError_, buffer);
    });
}

void CDB::GetText(char* buffer) {
    if (XebWritable(buffer, kDBTextSize)) memcpy(buffer, text_, kDBTextSize);
}

char* CDB::TableName(int32_t id, char* buffer) {
    if (!XebWritable(buffer, kTableNameSize)) return buffer;
    snprintf(buffer, kTableNameSize, "%ld", static_cast<long>(id));
    return buffer;
}

bool CDB::OpenEngine(const char* folder) {
    if (!Check(
            DbiOpenDatabase(nullptr, nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE, nullptr, &database_)))
        return false;
    if (!Check(DbiSetDirectory(database_, folder))) return false;
    SvrAddHook(static_cast<VServerHook*>(this), hmAll);
    return true;
}

bool CDB::CreateTable(const TableLayout& layout, bool existingAccepted) {
    DbiTableDesc descriptor = layout.Descriptor();
    DBIResult result = DbiCreateTable(database_, 1, &descriptor);
    return (existingAccepted && result == DBI_TABLE_EXISTS) || Check(result);
}

bool CDB::CreateCoreTables() {
    if (!CreateTable(NamedObjectTable(), true) || !CreateTable(ObjectTable(), false) ||
        !CreateTable(MembershipTable(), true))
        return false;
    DbiIndexDesc byObject = MembershipByObjectIndex();
    return Check(DbiAddIndex(database_, nullptr, kMembershipTable, kDriver, &byObject)) &&
           CreateTable(FreeIdTable(), false);
}

Table* CDB::OpenTable(const char* name, int32_t containerId) {
    if (!database_ || !tables_) {
        Fail(DBI_ERR_NO_SUCH_TABLE);
        return nullptr;
    }
    hDBICur cursor = nullptr;
    if (!Check(DbiOpenTable(database_, name, kDriver, nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE,
                            DBI_TRANSLATE_FIELD, &cursor)))
        return nullptr;
    Table* table = new (std::nothrow) Table();
    DBIResult result = DBI_OUT_OF_MEMORY;
    if (table && table->Init(cursor, name, containerId, &result) && tables_->Append(table)) return table;
    delete table;
    if (result == DBI_OK) result = DBI_OUT_OF_MEMORY; // the list could not take the table
    Fail(result);
    return nullptr;
}

bool CDB::OpenCoreTables() {
    Table** slots[] = {&objects_, &namedObjects_, &freeIds_, &memberships_};
    const char* names[] = {kObjectTable, kNamedObjectTable, kFreeIdTable, kMembershipTable};
    for (size_t i = 0; i < 4; ++i) {
        *slots[i] = OpenTable(names[i], kNullObjectId);
        if (!*slots[i]) return false;
    }
    openObjects_ = new (std::nothrow) PrioritList<MemTabItem>();
    if (!openObjects_) {
        Fail(DBI_OUT_OF_MEMORY);
        return false;
    }
    return EnableObjectCache();
}

bool CDB::Create(const char* folder) {
    return Entry(false, [&]() -> bool {
        if (IsOpen() && !Close()) return false;
        tables_ = new (std::nothrow) ContTableList();
        if (!tables_) {
            Fail(DBI_OUT_OF_MEMORY);
            return false;
        }
        if (OpenEngine(folder)) AsOneChange([this] { return CreateCoreTables(); });
        if (IsOpen() && OpenCoreTables()) return true;
        CloseNow();
        return false;
    });
}

bool CDB::Open(const char* folder) {
    return Entry(false, [&]() -> bool {
        if (IsOpen()) return true;
        tables_ = new (std::nothrow) ContTableList();
        if (!tables_) {
            Fail(DBI_OUT_OF_MEMORY);
            return false;
        }
        if (OpenEngine(folder) && OpenCoreTables()) return true;
        CloseNow();
        return false;
    });
}

// Writes every changed object first: an object that cannot be written keeps the database open,
// so that its edit is not lost with the close reported as done.
// A block still open is committed with what it wrote: a user closing the project keeps the work.
bool CDB::Close() {
    return Entry(false, [&]() -> bool {
        if (!IsOpen()) return true;
        if (!FlushDirty() || !EndOpenBlocks()) return false;
        return CloseNow();
    });
}

void CDB::FreeTables() {
    if (tables_) {
        tables_->ForEach([](Table* table) { delete table; });
        delete tables_;
        tables_ = nullptr;
    }
    memberships_ = objects_ = namedObjects_ = freeIds_ = nullptr;
}

bool CDB::CloseNow() {
    DisableObjectCache();
    DropOpenObjects();
    FreeTables();
    delete[] bookmark_;
    bookmark_ = nullptr;
    SvrRemoveHook(static_cast<VServerHook*>(this), hmAll);
    // Closing the engine database rolls back a transaction still open.
    transactionDepth_ = blockDepth_ = 0;
    writtenInTransaction_.clear();
    createdInTransaction_.clear();
    transactionFailure_ = givenUpBy_ = DBI_OK;
    nextFreshId_ = kNullObjectId;
    DropPending();
    outsideEveryContainer_.Clear();
    settleFailure_ = DBI_OK;
    withdrawnObjects_.clear(); // their users keep them, as they keep objects still handed out
    if (!database_) return true;
    DBIResult result = DbiCloseDatabase(&database_);
    database_ = nullptr;
    return Check(result);
}

bool CDB::SetNamedObject(const char* name, int32_t id) {
    return Entry(false, [&]() -> bool {
        if (!XebReadable(name, 1)) return false;
        Table* table = namedObjects_;
        bool found = false;
        if (!StartRecord(table, kNamedName, name) || !FindRow(table, 1, true, &found)) return false;
        // Filled afresh: a modify writes every field of the buffer.
        if (!StartRecord(table, kNamedName, name) ||
            !Check(DbiPutField(table->Cursor(), kNamedId, table->Record(), &id)))
            return false;
        return Check(found ? DbiModifyRecord(table->Cursor(), table->Record(), 1)
                           : DbiAppendRecord(table->Cursor(), table->Record()));
    });
}

int32_t CDB::GetNamedObject(const char* name) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        if (!XebReadable(name, 1)) return kNullObjectId;
        Table* table = namedObjects_;
        bool found = false;
        int32_t id = kNullObjectId;
        DbiBool16 blank = 0;
        if (!StartRecord(table, kNamedName, name) || !FindRow(table, 1, false, &found) ||
            !Check(DbiGetField(table->Cursor(), kNamedId, table->Record(), &id, &blank)))
            return kNullObjectId;
        return blank ? kNullObjectId : id;
    });
}

void CDB::OnMessage(uint32_t message, void* data) {
    Entry([&] {
        if (message == hmBeginBlock) return BeginBlock();
        if (message == hmEndBlock) return EndBlock();
        if (message != hmPropSet || SuppressTracking::Active() || !openObjects_) return;
        if (!XebReadable(data, sizeof(PropSetMessage))) return;
        VRtti* object = static_cast<PropSetMessage*>(data)->Object;
        if (!XebReadable(object, sizeof(void*))) return;
        if (IsKindOf(object, ClassId::VDBObject)) MarkChanged(object, true);
    });
}
