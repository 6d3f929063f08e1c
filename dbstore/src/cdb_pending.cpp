// Rows that a block of changes appends in batches.
//
// A block is one engine transaction, so inside it no row needs writing the moment it is due:
// the rows of what the block creates wait in memory and are appended kBatchRows at a time, one
// engine call for each table. An object created with a fresh id gets no row at its creation;
// its row in "Main" is made at its first write (a put, its release, a flush) and waits. A member
// put into a container while the block has put it nowhere before gets its membership in
// "ObjCnt" and its member row queued the same way, without looking either up (a fresh id has
// none). The other operations, which read or write those tables, settle first (Settle), and the
// block's commit does too, so nothing ever sees the tables without the waiting rows. A roll back
// drops them with the rest of the transaction; a batch that cannot be appended leaves the
// transaction to be rolled back at its end, so a block is kept whole or not at all.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/checks.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace tabledefs;

namespace {

// Rows appended by one engine call: few enough to keep the memory small, many enough that the
// call's own cost is spread thin.
constexpr size_t kBatchRows = 256;

// Record buffers of one batch, made for a table's cursor and freed at the end.
class Buffers {
public:
    Buffers(size_t count, uint16_t size) : bytes_(count * size), pointers_(count) {
        for (size_t i = 0; i < count; ++i)
            pointers_[i] = bytes_.data() + i * size;
    }
    uint8_t* operator[](size_t i) { return pointers_[i]; }
    const uint8_t* const* Pointers() const { return pointers_.data(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t*> pointers_;
};

} // namespace

bool CDB::Deferring() const {
    return blockDepth_ > 0 && transactionDepth_ > 0;
}

bool CDB::HasPending() const {
    return !rowlessIds_.Empty() || !pendingObjects_.empty() || !pendingMemberships_.empty() ||
           !pendingMembers_.empty();
}

void CDB::DeferRow(int32_t id) {
    rowlessIds_.Put(id, true);
    outsideEveryContainer_.Put(id, true);
}

bool CDB::RowWaits(int32_t id) const {
    return rowlessIds_.Contains(id) || pendingObjectAt_.Contains(id);
}

void CDB::QueueRow(int32_t id, int32_t classId, const uint8_t* bytes, uint32_t size) {
    size_t offset = pendingBytes_.size();
    pendingBytes_.insert(pendingBytes_.end(), bytes, bytes + size);
    if (size_t* at = pendingObjectAt_.Find(id)) {
        // Written again before its row was made: the row takes the newer bytes.
        PendingObject& waiting = pendingObjects_[*at];
        waiting.offset = offset;
        waiting.size = size;
        return;
    }
    pendingObjects_.push_back(PendingObject{id, classId, offset, size});
    pendingObjectAt_.Put(id, pendingObjects_.size() - 1);
    rowlessIds_.Erase(id);
}

bool CDB::QueueNewMember(Table* table, int32_t id, VLinkList* keys) {
    if (!StartRecord(table, kMemberId, &id) || !PutMemberKeys(table, id, keys)) return false;
    const uint8_t* record = table->Record();
    pendingMembers_.push_back(PendingMember{table->ContainerId(), pendingMemberBytes_.size()});
    pendingMemberBytes_.insert(pendingMemberBytes_.end(), record, record + table->RecordSize());
    pendingMemberships_.push_back({id, table->ContainerId()});
    outsideEveryContainer_.Erase(id);
    return pendingMembers_.size() < kBatchRows || Settle();
}

bool CDB::Settle() {
    if (settling_ || !HasPending()) return true;
    settling_ = true;
    bool done = Entry(false, [&] {
        return WriteRowless() && AppendPendingObjects() && AppendPendingMemberships() &&
               AppendPendingMembers();
    });
    settling_ = false;
    DropPending();
    if (!done && settleFailure_ == DBI_OK) settleFailure_ = lastError_;
    if (!done && settleFailure_ == DBI_OK) settleFailure_ = DBI_ERR_INTERNAL;
    return done;
}

void CDB::DropPending() {
    rowlessIds_.Clear();
    pendingObjects_.clear();
    pendingObjectAt_.Clear();
    pendingMemberships_.clear();
    pendingMembers_.clear();
    pendingBytes_.clear();
    pendingMemberBytes_.clear();
}

// The objects created in the block that have not been written yet get their rows as they are
// now; the ids of those no longer handed out are dropped.
bool CDB::WriteRowless() {
    std::vector<int32_t> rowless = rowlessIds_.Ids();
    for (int32_t id : rowless) {
        MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
        if (!entry) {
            rowlessIds_.Erase(id);
            continue;
        }
        if (!WriteObject(entry->object)) return false;
    }
    XEB_ALWAYS(rowlessIds_.Empty());
    return true;
}

bool CDB::AppendBatches(Table* table, size_t rows, const std::function<bool(uint8_t*, size_t)>& fill,
                        const std::function<void(uint8_t*)>& release) {
    for (size_t first = 0; first < rows; first += kBatchRows) {
        size_t count = std::min(kBatchRows, rows - first);
        Buffers records(count, table->RecordSize());
        size_t filled = 0;
        while (filled < count && fill(records[filled], first + filled))
            ++filled;
        bool appended =
            filled == count &&
            Check(DbiAppendRecords(table->Cursor(), static_cast<uint32_t>(count), records.Pointers()));
        if (release)
            for (size_t i = 0; i < filled; ++i)
                release(records[i]);
        if (!appended) return false;
    }
    return true;
}

bool CDB::AppendPendingObjects() {
    hDBICur cursor = objects_->Cursor();
    auto fill = [&](uint8_t* record, size_t i) {
        const PendingObject& row = pendingObjects_[i];
        DbiBool16 notify = 0;
        if (!Check(DbiInitRecord(cursor, record)) ||
            !Check(DbiPutField(cursor, kObjectId, record, &row.id)) ||
            !Check(DbiPutField(cursor, kObjectClass, record, &row.classId)) ||
            !Check(DbiPutField(cursor, kObjectNotify, record, &notify)) ||
            !Check(DbiOpenBlob(cursor, record, kObjectBlob, DBI_BLOB_WRITE)))
            return false;
        if (!row.size ||
            Check(DbiPutBlob(cursor, record, kObjectBlob, 0, row.size, pendingBytes_.data() + row.offset)))
            return true;
        DbiFreeBlob(cursor, record, kObjectBlob);
        return false;
    };
    return AppendBatches(objects_, pendingObjects_.size(), fill,
                         [&](uint8_t* record) { DbiFreeBlob(cursor, record, kObjectBlob); });
}

bool CDB::AppendPendingMemberships() {
    hDBICur cursor = memberships_->Cursor();
    return AppendBatches(memberships_, pendingMemberships_.size(), [&](uint8_t* record, size_t i) {
        const auto& membership = pendingMemberships_[i];
        return Check(DbiInitRecord(cursor, record)) &&
               Check(DbiPutField(cursor, kMembershipObject, record, &membership.first)) &&
               Check(DbiPutField(cursor, kMembershipContainer, record, &membership.second));
    });
}

// The member rows go to their tables in runs of one container each, in the order they came.
bool CDB::AppendPendingMembers() {
    std::vector<const uint8_t*> run;
    for (size_t first = 0; first < pendingMembers_.size();) {
        int32_t containerId = pendingMembers_[first].containerId;
        Table* table = tables_ ? tables_->FindById(containerId) : nullptr;
        if (!table) {
            Fail(DBI_ERR_NO_SUCH_TABLE);
            return false;
        }
        run.clear();
        size_t next = first;
        for (; next < pendingMembers_.size() && run.size() < kBatchRows &&
               pendingMembers_[next].containerId == containerId;
             ++next)
            run.push_back(pendingMemberBytes_.data() + pendingMembers_[next].offset);
        if (!Check(DbiAppendRecords(table->Cursor(), static_cast<uint32_t>(run.size()), run.data())))
            return false;
        first = next;
    }
    return true;
}
