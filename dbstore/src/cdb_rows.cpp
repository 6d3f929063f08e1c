// An object's row in "Main": its id, its class id, a flag written false and the BLOB of what its
// Persist writes. Writing counts the bytes first and allocates exactly that much.
#include "cdb.h"

#include "dbobject.h"

#include <new>

using namespace tabledefs;

namespace {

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

uint8_t* CDB::PersistToBuffer(VObject* object, uint32_t* size) {
    VPersistent* persistent = static_cast<VPersistent*>(object);
    CDBMemCounter counter;
    persistent->Persist(&counter);
    *size = counter.Total();
    uint8_t* buffer = new (std::nothrow) uint8_t[*size ? *size : 1];
    if (!buffer) {
        Fail(DBI_OUT_OF_MEMORY);
        return nullptr;
    }
    CDBPersStream writer(buffer, *size, true);
    persistent->Persist(&writer);
    if (counter.GetError() || writer.GetError() || writer.Position() != *size) {
        delete[] buffer;
        Fail(kDBErrorStoredForm);
        return nullptr;
    }
    return buffer;
}

bool CDB::WriteObject(VObject* object, bool fresh) {
    int32_t id = kNullObjectId;
    VMetaClass* metaClass = object->GetMetaClass();
    if (!metaClass || !ReadDBIdentity(object, &id, nullptr)) return false;
    int32_t classId = static_cast<int32_t>(metaClass->GetId());
    // The object's bytes first: nothing the object's Persist might do can then disturb the row.
    uint32_t size = 0;
    uint8_t* bytes = PersistToBuffer(object, &size);
    if (!bytes) return false;
    if (RowWaits(id)) {
        QueueRow(id, classId, bytes, size);
        MarkChanged(object, false);
        return true;
    }
    BlobScope blob{objects_};
    blob.buffer = bytes;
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
    if (size && !Check(DbiPutBlob(cursor, record, kObjectBlob, 0, size, blob.buffer))) return false;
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
