// CDB, the database object (class 0x4400): the only door to a project folder's tables.
//
// It opens the folder through the engine, hands out the objects stored in "Main" and counts
// their users in the open-object table, marks an object changed when its properties are set
// (its hook on message 5), writes a changed object when its last user releases it and then
// keeps it in the second cache of at most 500 released objects. Containers are stored objects
// with a table of their own; their operations work on the table cursors of the open-table list.
//
// Invariants kept so that a failure never leaves a project half-changed:
// - an object is in at most one of the open-object table and the second cache;
// - every member row of a container table has its "ObjCnt" row: memberships are written
//   before member rows and deleted after them, so a failed change leaves at most an
//   "ObjCnt" row without a member row, which every later deletion accepts;
// - every operation that writes more than one row or table runs in one engine transaction
//   (cdb_changes.cpp), so a killed process leaves it whole or not at all; a list member's own
//   row is written with its member row when it has changed, so no member is found without
//   its object's data;
// - blocks (hook messages 8 and 9) are one engine transaction around everything written
//   between them, objects released inside included; the operations inside join it;
// - a transaction rolled back leaves nothing of what it created: the objects made inside it
//   leave both tables (so that no release, flush or close writes them again), and those still
//   handed out are given back by their users as objects without rows;
// - inside a block the rows of what the block creates may wait to be appended in batches
//   (cdb_pending.cpp): every operation that reads or writes "Main", "ObjCnt" or a container
//   table settles them first, and so does the commit.
#pragma once

#include "blobstream.h"
#include "doublelist.h"
#include "idtable.h"
#include "table.h"
#include "tabledefs.h"

#include "baselib/boundary.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDB;

// An entry of the open-object table: an object handed out, its users and whether it changed
// since it was last written.
struct MemTabItem {
    int32_t id;
    VObject* object;
    int16_t users;
    uint32_t changed;
    CDB* database;
};

// An entry of the second cache: a released object kept for its next fetch.
struct CacheTabItem {
    int32_t id;
    VObject* object;
    CDB* database;
};

class CDB final : public VDB, public VServerHook {
public:
    // The second cache keeps at most this many released objects, trimming to kCacheTrimmedCount.
    static constexpr uint32_t kCacheLimit = 500;
    static constexpr uint32_t kCacheTrimmedCount = 475;

    CDB();
    ~CDB();

    // VObject
    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override;

    // VDB
    bool Reserved3(uint32_t) override { return false; }
    bool Create(const char* folder) override;
    bool Open(const char* folder) override;
    bool Close() override;
    bool SetNamedObject(const char* name, int32_t id) override;
    int32_t GetNamedObject(const char* name) override;
    VObject* CreateObject(uint32_t classId, void* creationRecord) override;
    VObject* GetObject(int32_t id, uint32_t reserved) override;
    bool DeleteObject(int32_t id) override;
    bool ReleaseObject(VObject* object) override;
    bool ReleaseObjectId(int32_t id) override {
        return Entry(false, [&] {
            bool handedOut = openObjects_ && openObjects_->Find(id, false);
            return handedOut ? Release(id) : ReleaseWithdrawn(nullptr, id);
        });
    }
    VObject* CreateContainer(uint32_t classId, void* creationRecord) override;
    VObject* GetContainer(int32_t id, uint32_t reserved) override;
    bool ReleaseContainer(VObject* container) override;
    bool DeleteContainer(int32_t id) override;
    bool EmptyContainer(int32_t id) override;
    bool RemoveMember(int32_t id, const char* tableName) override;
    bool AddMember(const char* tableName, int32_t id, VLinkList* keys) override;
    bool Reserved21(uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool Reserved22(uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool PutMember(const char* tableName, int32_t id, VLinkList* keys) override;
    bool Rewind(const char* tableName) override;
    bool Seek(const char* tableName, int32_t id) override;
    int32_t FindByKey(const char* tableName, const void* value) override;
    int32_t FindByKeys(const char* tableName, uint16_t count, const DBKeySlot* values) override;
    int32_t CurrentId(const char* tableName) override;
    int32_t FirstId(const char* tableName) override;
    int32_t LastId(const char* tableName) override;
    int32_t PrevId(const char* tableName) override;
    int32_t NextId(const char* tableName) override;
    void Reserved33(uint32_t) override {}
    void Reserved34(uint32_t) override {}
    char* TableName(int32_t id, char* buffer) override;
    bool AddIndex(const char* tableName, VLinkList* keys, const char* indexName) override;
    bool SetIndex(const char* tableName, const char* indexName) override;
    bool SaveBookmark(const char* tableName) override;
    bool GotoBookmark(const char* tableName) override;
    bool FlushDirty() override;
    bool EnableObjectCache() override;
    bool FlushObjectCache() override;
    bool Reserved43() override { return true; }
    bool IsObjectCacheEnabled() override { return cacheOn_ == 1; }
    uint32_t Count(const char* tableName) override;
    uint32_t HasError() override { return errorFlag_; }
    uint16_t GetErrorText(char* buffer) override;
    uint16_t GetErrorCode() override { return lastError_; }
    void ClearError() override;
    void GetText(char* buffer) override;
    VObject* Impl() override { return static_cast<VDB*>(this); }
    // VDB and VServerHook
    void OnMessage(uint32_t message, void* data) override;

private:
    // What deleting an object must undo in the containers it belongs to.
    struct Memberships {
        std::vector<int32_t> containers;
        std::vector<Table*> tables; // the container tables, open
    };
    // Steps of a creation already done, undone when a later one fails.
    struct HalfMade {
        int32_t id = kNullObjectId;
        bool fresh = false;    // no row of "Main" has the id
        bool deferred = false; // its row waits (a fresh object inside a block)
        VObject* object = nullptr;
        bool tableMade = false;
        bool rowWritten = false;
        bool entered = false;
    };
    class PrimaryIndexScope;

    // Changes as engine transactions (cdb_changes.cpp). BeginChange opens one or joins the one
    // open; EndChange(done) commits the outermost, and rolls back a failed change that is
    // outermost (one inside a block joins the block, its own undo steps done). False when the
    // change failed or could not be committed; after a roll back the objects created inside
    // the transaction are forgotten with their rows, and every other object written inside it
    // is marked changed again, so that no edit of an object that lasts is lost with the rows.
    bool BeginChange();
    bool EndChange(bool done);
    template <typename Operation>
    bool AsOneChange(Operation operation) {
        if (!BeginChange()) return false;
        bool done = Entry(false, operation);
        return EndChange(done);
    }
    void AfterRollBack();
    // An object whose row a roll back took away leaves the open-object table and the second
    // cache; one still handed out waits in withdrawnObjects_ for its users.
    void ForgetCreated(int32_t id);
    // One user of a withdrawn object fewer (the last one deletes it: nothing of it is stored);
    // false when it is none. The object is found by pointer, or by id when object is none.
    bool ReleaseWithdrawn(VObject* object, int32_t id);
    void BeginBlock();
    void EndBlock();
    // Ends every block still open, committing what they wrote; false when that fails.
    bool EndOpenBlocks();
    // Writes a handed-out object that has changed since it was last written.
    bool WriteIfChanged(int32_t id);

    // The edge of the module: every operation that other modules call runs through Entry, and
    // so does every step that must not be cut short by a throw (a transaction begun, a user
    // counted). Whatever is thrown is recorded as the last error (DBI_OUT_OF_MEMORY for an
    // exhausted heap, DBI_ERR_INTERNAL for anything else) and answered with failure.
    template <typename Failure, typename Body>
    auto Entry(Failure failure, Body body) noexcept -> decltype(body()) {
        return xeb::Guarded(body, [&](xeb::Thrown thrown) -> decltype(body()) {
            Fail(thrown == xeb::Thrown::OutOfMemory ? DBI_OUT_OF_MEMORY : DBI_ERR_INTERNAL);
            return failure;
        });
    }
    template <typename Body>
    void Entry(Body body) noexcept {
        Entry(0, [&] {
            body();
            return 0;
        });
    }

    // Errors (cdb.cpp). A call that the engine refuses because it gave the open transaction up
    // (DBI_ERR_ROLLED_BACK) records the failure that made it give up instead, so that the last
    // error tells why (a full disk, say) and not only that nothing was written.
    void Fail(DBIResult result);
    bool Check(DBIResult result);
    // Clears the table's record and puts one value into it; a table that is not open fails.
    bool StartRecord(Table* table, uint16_t field, const void* value);

    // Life of the engine database (cdb.cpp).
    bool IsOpen() const { return database_ != nullptr; }
    bool OpenEngine(const char* folder);
    bool CreateCoreTables();
    bool CreateTable(const tabledefs::TableLayout& layout, bool existingAccepted);
    bool OpenCoreTables();
    Table* OpenTable(const char* name, int32_t containerId);
    bool CloseNow();
    void FreeTables();

    // Object ids (cdb_objects.cpp).
    // A new id; fresh: one past every id of "Main" (not one freed by a deletion).
    int32_t NewId(bool* fresh);
    bool FreeId(int32_t id);
    bool SetIdentity(VObject* object, int32_t id);
    VObject* CreateStored(uint32_t classId, void* creationRecord, bool container);
    // The steps of a creation, each noted in *made as it is done.
    bool MakeStored(uint32_t classId, void* creationRecord, bool container, HalfMade* made);
    void Discard(const HalfMade& made);

    // Rows of "Main" (cdb_rows.cpp).
    // Writes the object's row; fresh: the object is new, its id has no row yet (it is appended
    // without a look-up).
    bool WriteObject(VObject* object, bool fresh = false);
    VObject* ReadObject(int32_t id);
    // Appends the object's stored form (its Persist) to the bytes; on a failure they are left as
    // they were.
    bool PersistInto(VObject* object, std::vector<uint8_t>* bytes);
    // Looks the key put in the table's record up on its active index; the row found fills the
    // record. Not found answers true with *found false only when absentAccepted.
    bool FindRow(Table* table, uint16_t fieldCount, bool absentAccepted, bool* found);
    bool LookUpObjectRow(int32_t id, bool absentAccepted, bool* found);
    bool DeleteObjectRow(int32_t id);

    // The open-object table and the second cache (cdb_caches.cpp).
    bool Enter(VObject* object, bool changed);
    // The entry of a handed-out object, moved to the front; the caller counts the user.
    MemTabItem* Fetch(int32_t id);
    void MarkChanged(VObject* object, bool changed);
    bool Release(int32_t id);
    bool Drop(int32_t id);
    bool KeepReleased(int32_t id, VObject* object);
    VObject* TakeReleased(int32_t id);
    bool DropReleased(int32_t id);
    void DisableObjectCache();
    void DropOpenObjects();
    void ForgetObject(int32_t id);

    // Memberships and container tables (cdb_containers.cpp).
    Table* TableNamed(const char* tableName);
    Table* TableOfContainer(const char* tableName);
    Table* ContainerTable(int32_t containerId, bool openWhenClosed);
    bool FreshBuffer(Table* table);
    bool CreateContainerTable(int32_t id, VObject* container);
    void DropTableCursor(int32_t containerId);
    bool FindMemberships(int32_t id, Memberships* memberships);
    bool DeleteMemberships(int32_t id, const Memberships& memberships);
    // Looks the membership up on "ObjCnt"; the row found is the cursor's current one.
    bool FindMembership(int32_t id, int32_t containerId, bool* found);
    bool EnsureMembership(int32_t id, int32_t containerId);
    bool DeleteMembership(int32_t id, int32_t containerId, bool absentAccepted);
    bool DeleteMemberRow(Table* table, int32_t id, bool absentAccepted);
    bool MemberIds(Table* table, std::vector<int32_t>* ids);
    bool PutKeys(Table* table, VObject* member, VLinkList* keys);
    bool PutMemberKeys(Table* table, int32_t id, VLinkList* keys);
    bool AppendMember(Table* table, int32_t id, VLinkList* keys);
    bool PutKey(Table* table, uint16_t field, VObject* member, const KeyDescriptor& key);
    bool PlanDeletion(int32_t id, Memberships* memberships);
    bool CarryOutDeletion(int32_t id, const Memberships& memberships);

    // Rows appended in batches while a block is open (cdb_pending.cpp).
    bool Deferring() const;
    bool HasPending() const;
    // A new object of a fresh id gets its row later; it is in no container yet.
    void DeferRow(int32_t id);
    // The object's row is not in "Main" yet: it is to be made, or waits.
    bool RowWaits(int32_t id) const;
    // The row of an object whose row waits takes a copy of these bytes.
    void QueueRow(int32_t id, int32_t classId, const uint8_t* bytes, uint32_t size);
    // A member that the block has put nowhere yet: its membership and member row wait.
    bool QueueNewMember(Table* table, int32_t id, VLinkList* keys);
    // Appends every waiting row; false when a batch fails (the transaction then cannot be
    // committed). What waited is dropped either way.
    bool Settle();
    void DropPending();
    bool WriteRowless();
    // Appends the rows of a table kBatchRows a call: fill makes row i in a cleared buffer,
    // release (when given) gives back what filling took, for every row filled.
    bool AppendBatches(Table* table, size_t rows, const std::function<bool(uint8_t*, size_t)>& fill,
                       const std::function<void(uint8_t*)>& release = nullptr);
    bool AppendPendingObjects();
    bool AppendPendingMemberships();
    bool AppendPendingMembers();

    // Walks (cdb_walks.cpp).
    int32_t ReadMemberId(Table* table, DBIResult moved);

    // In this order: the two object caches, the engine database, the error, the bookmark, the
    // cache switch, the open-table list, the core table names and cursors, the text.
    PrioritList<MemTabItem>* openObjects_ = nullptr;
    PrioritList<CacheTabItem>* releasedObjects_ = nullptr;
    hDBIDb database_ = nullptr;
    uint16_t lastError_ = DBI_OK;
    uint32_t errorFlag_ = 0;
    uint8_t* bookmark_ = nullptr;
    uint32_t cacheOn_ = 0;
    ContTableList* tables_ = nullptr;
    const char* coreTableNames_[4] = {kMembershipTable, kObjectTable, kNamedObjectTable, kFreeIdTable};
    Table* memberships_ = nullptr;  // "ObjCnt"
    Table* objects_ = nullptr;      // "Main"
    Table* namedObjects_ = nullptr; // "ObjStr"
    Table* freeIds_ = nullptr;      // "OID"
    char text_[kDBTextSize] = {};
    // The open engine transaction: begins counted (blocks and the changes inside them), open
    // blocks, the ids written inside it, marked changed again should it be rolled back, and
    // the ids of the objects created inside it, forgotten then.
    uint32_t transactionDepth_ = 0;
    uint32_t blockDepth_ = 0;
    std::vector<int32_t> writtenInTransaction_;
    std::vector<int32_t> createdInTransaction_;
    // The last failure inside the open transaction that was not a position answer (at the
    // start, at the end, not found), and the one that made the engine give the transaction up.
    DBIResult transactionFailure_ = DBI_OK;
    DBIResult givenUpBy_ = DBI_OK;
    // Objects created in a transaction that was rolled back while they were handed out: in no
    // table, deleted when their users give them back, left to them at Close.
    struct Withdrawn {
        VObject* object;
        int16_t users;
    };
    std::vector<Withdrawn> withdrawnObjects_;
    // The next id past the highest in "Main" while "OID" is known to be empty; kNullObjectId
    // when not known (cdb_objects.cpp).
    int32_t nextFreshId_ = kNullObjectId;
    // The rows that wait while a block is open (cdb_pending.cpp): ids of objects created in it
    // whose rows are still to be made, rows of "Main" made but not appended (by id), the
    // memberships and member rows of members new to their containers, the ids created in the
    // block that are in no container yet, and the failure of the first batch that could not be
    // appended since the transaction began (DBI_OK: none).
    // The waiting rows' bytes lie one after another in pendingBytes_ (the BLOBs of "Main") and
    // pendingMemberBytes_ (member records, built in their container table's record buffer),
    // found by offset, so that a waiting row costs no allocation of its own.
    struct PendingObject {
        int32_t id;
        int32_t classId;
        size_t offset;
        uint32_t size;
    };
    struct PendingMember {
        int32_t containerId;
        size_t offset;
    };
    IdTable<bool> rowlessIds_;
    std::vector<PendingObject> pendingObjects_;
    IdTable<size_t> pendingObjectAt_;
    std::vector<std::pair<int32_t, int32_t>> pendingMemberships_; // (member, container)
    std::vector<PendingMember> pendingMembers_;
    std::vector<uint8_t> pendingBytes_;
    std::vector<uint8_t> pendingMemberBytes_;
    IdTable<bool> outsideEveryContainer_;
    DBIResult settleFailure_ = DBI_OK;
    bool settling_ = false;
    // The bytes of the row being written (cdb_rows.cpp), kept for the next write, and whether a
    // write is running (a write it brings about takes a buffer of its own).
    std::vector<uint8_t> rowBytes_;
    bool writingRow_ = false;
    // The key descriptors of the put running (cdb_containers.cpp), kept for the next.
    std::vector<const KeyDescriptor*> keyDescriptors_;
};

VObject* CreateDB(uint32_t defaultFlag, void* creationRecord);

// While one lives, the store creates objects or sets their database properties and ignores
// property-set messages. Shared by every database object of the process; nests.
class SuppressTracking final {
public:
    SuppressTracking();
    ~SuppressTracking();
    SuppressTracking(const SuppressTracking&) = delete;
    SuppressTracking& operator=(const SuppressTracking&) = delete;
    static bool Active();
};
