// An object's row in "Main": its id, its class id, a flag written false and the BLOB of what its
// Persist writes. Writing counts the bytes first, then writes exactly that much into a buffer
// that the store keeps from one write to the next.
#include "cdb.h"

#include "dbobject.h"

#include <new>
#include <vector>

using namespace tabledefs;

namespace {

// Marks a row write as running for as long as it lives (nested writes restore the mark).
class RowWriting {
public:
    explicit RowWriting(bool* running) : running_(running), was_(*running) { *running = true; }
    ~RowWriting() { *running_ = was_; }
    RowWriting(const RowWriting&) = delete;
    RowWriting& operator=(const RowWriting&) = delete;

private:
    bool* running_;
    bool was_;
};

// Frees what a row operation holds, on every path.
struct BlobScope {
    Table* table;
    uint8_t* buffer = nullptr;
    bool open = false;
    ~BlobScope() {
        if (open) DbiFreeBlob(table->Cursor(), table->Record(), kObjectBlob);
        delete[] buffer;
    }
};

} // namespace

bool CDB::FindRow(Table* table, uint16_t fieldCount, bool absentAccepted, bool* found) {
    DBIResult result =
        DbiGetRecordForKey(table->Cursor(), 0, fieldCount, 0, table->Record(), table->Record());
    *found = result == DBI_OK;
    if (*found || (absentAccepted && result == DBI_RECORD_NOT_FOUND)) return true;
    Fail(result);
    return false;
}

bool CDB::LookUpObjectRow(int32_t id, bool absentAccepted, bool* found) {
    *found = false;
    return Settle() && StartRecord(objects_, kObjectId, &id) && FindRow(objects_, 1, absentAccepted, found);
}

bool CDB::DeleteObjectRow(int32_t id) {
    bool found = false;
    return LookUpObjectRow(id, false, &found) && Check(DbiDeleteRecord(objects_->Cursor(), nullptr));
}

bool CDB::PersistInto(VObject* object, std::vector<uint8_t>* bytes) {
    VPersistent* persistent = static_cast<VPersistent*>(object);
    CDBMemCounter counter;
    persistent->Persist(&counter);
    uint32_t size = counter.Total();
    size_t start = bytes->size();
    bool grown = xeb::Guarded(
        [&] {
            bytes->resize(start + size);
            return true;
        },
        false);
    if (!grown) {
        Fail(DBI_OUT_OF_MEMORY);
        return false;
    }
    CDBPersStream writer(bytes->data() + start, size, true);
    persistent->Persist(&writer);
    if (counter.GetError() || writer.GetError() || writer.Position() != size) {
        bytes->resize(start);
        Fail(kDBErrorStoredForm);
        return false;
    }
    return true;
}

bool CDB::WriteObject(VObject* object, bool fresh) {
    int32_t id = kNullObjectId;
    VMetaClass* metaClass = object->GetMetaClass();
    if (!metaClass || !ReadDBIdentity(object, &id, nullptr)) return false;
    int32_t classId = static_cast<int32_t>(metaClass->GetId());
    // The object's bytes first: nothing the object's Persist might do can then disturb the row.
    // They go into the store's row buffer, or, for a write that another brings about while it
    // runs (a settle on the way to the row), into one of its own.
    std::vector<uint8_t> ownBytes;
    std::vector<uint8_t>& bytes = writingRow_ ? ownBytes : rowBytes_;
    RowWriting writing(&writingRow_);
    bytes.clear();
    if (!PersistInto(object, &bytes)) return false;
    uint32_t size = static_cast<uint32_t>(bytes.size());
    if (RowWaits(id)) {
        QueueRow(id, classId, bytes.data(), size);
        MarkChanged(object, false);
        return true;
    }
    BlobScope blob{objects_};
    bool found = false;
    if (fresh ? !StartRecord(objects_, kObjectId, &id) : !LookUpObjectRow(id, true, &found)) return false;
    Table* table = objects_;
    hDBICur cursor = table->Cursor();
    uint8_t* record = table->Record();
    DbiBool16 notify = 0;
    if (!Check(DbiPutField(cursor, kObjectClass, record, &classId)) ||
        !Check(DbiPutField(cursor, kObjectNotify, record, &notify)) ||
        !Check(DbiOpenBlob(cursor, record, kObjectBlob, DBI_BLOB_WRITE)))
        return false;
    blob.open = true;
    if (size && !Check(DbiPutBlob(cursor, record, kObjectBlob, 0, size, bytes.data()))) return false;
    if (!Check(found ? DbiModifyRecord(cursor, record, 1) : DbiAppendRecord(cursor, record))) return false;
    // A row appended under an id of its own: fresh ids go on past it.
    if (!found && nextFreshId_ != kNullObjectId && id >= nextFreshId_)
        nextFreshId_ = id < INT32_MAX ? id + 1 : kNullObjectId;
    MarkChanged(object, false);
    if (transactionDepth_ > 0) writtenInTransaction_.push_back(id);
    return true;
}

VObject* CDB::ReadObject(int32_t id) {
    bool found = false;
    if (!LookUpObjectRow(id, false, &found)) return nullptr;
    Table* table = objects_;
    hDBICur cursor = table->Cursor();
    uint8_t* record = table->Record();
    int32_t rowId = kNullObjectId, classId = 0;
    DbiBool16 notify = 0;
    if (!Check(DbiGetField(cursor, kObjectId, record, &rowId, nullptr)) ||
        !Check(DbiGetField(cursor, kObjectClass, record, &classId, nullptr)) ||
        !Check(DbiGetField(cursor, kObjectNotify, record, &notify, nullptr)))
        return nullptr;
    BlobScope blob{table};
    uint32_t size = 0, copied = 0;
    if (!Check(DbiOpenBlob(cursor, record, kObjectBlob, DBI_BLOB_READ))) return nullptr;
    blob.open = true;
    if (!Check(DbiGetBlobSize(cursor, record, kObjectBlob, &size))) return nullptr;
    blob.buffer = new (std::nothrow) uint8_t[size ? size : 1];
    if (!blob.buffer) {
        Fail(DBI_OUT_OF_MEMORY);
        return nullptr;
    }
    if (size && !Check(DbiGetBlob(cursor, record, kObjectBlob, 0, size, blob.buffer, &copied)))
        return nullptr;

    SuppressTracking suppress;
    VObject* object = SvrCreateObject(static_cast<uint32_t>(classId), nullptr);
    if (!object) return nullptr; // the class is not registered
    if (!SvrSetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id)) {
        SvrDeleteObject(object); // not a stored object's class
        return nullptr;
    }
    // A BLOB shorter than the class reads ends the read; the values read so far stay.
    CDBPersStream reader(blob.buffer, copied, false);
    static_cast<VPersistent*>(object)->Persist(&reader);
    return object;
}
