// BLOB fields through record buffers: a BLOB opened through a buffer is held by the cursor,
// numbered, and its number kept in the field's slot of the buffer; the cursor checks that the
// buffer and field match before it uses one, so a stale or foreign slot is never followed.
#include "cursor.h"

#include "names.h"
#include "record.h"

using namespace dbengine;

// The number in the slot is only a hint: the entry must also name this very buffer address and
// field. The pointer returned leads into the map and is dead once the BLOB is freed.
DbiCursor::Blob* DbiCursor::FindBlob(const uint8_t* record, uint16_t field) {
    if (!table->HasField(field) || table->FieldAt(field).type != DBI_FIELD_BLOB) return nullptr;
    auto found = blobs.find(RecordBlobNumber(record, table->FieldAt(field)));
    if (found == blobs.end() || found->second.record != record || found->second.field != field)
        return nullptr;
    return &found->second;
}

void DbiCursor::FreeBlob(const uint8_t* record, uint16_t field) {
    if (!FindBlob(record, field)) return;
    blobs.erase(RecordBlobNumber(record, table->FieldAt(field)));
    // Done after the erase, which still reads the number from the slot. 0 means no BLOB, a number
    // OpenBlob never gives out.
    SetRecordBlobNumber(const_cast<uint8_t*>(record), table->FieldAt(field), 0);
    auto count = blobsOfBuffer.find(record);
    if (count != blobsOfBuffer.end() && --count->second == 0) blobsOfBuffer.erase(count);
}

// Finds entries by buffer address and never reads the slots, so the buffer may hold anything. The
// slots are not reset here; InitRecord clears the record afterwards.
void DbiCursor::FreeBlobsOf(const uint8_t* record) {
    auto count = blobsOfBuffer.find(record);
    if (count == blobsOfBuffer.end()) return;
    blobsOfBuffer.erase(count);
    for (auto entry = blobs.begin(); entry != blobs.end();) {
        if (entry->second.record == record)
            entry = blobs.erase(entry);
        else
            ++entry;
    }
}

DBIResult DbiCursor::OpenBlob(uint8_t* record, uint16_t field, uint16_t mode) {
    if (!table->HasField(field)) return DBI_ERR_NO_SUCH_FIELD;
    const Field& described = table->FieldAt(field);
    if (described.type != DBI_FIELD_BLOB) return DBI_ERR_WRONG_FIELD_TYPE;
    if (mode != DBI_BLOB_WRITE && mode != DBI_BLOB_READ) return DBI_ERR_BAD_ARGUMENT;
    Blob blob;
    blob.record = record;
    blob.field = field;
    blob.mode = mode;
    int64_t row = RecordRowid(record);
    // A BLOB opened for writing, or from a record with row id 0, starts empty and no query is run.
    if (mode == DBI_BLOB_READ && row != 0) {
        DBIResult result = DBI_OK;
        CachedStatement statement(database->Statement("SELECT " + Quote(described.name) + " FROM " +
                                                          Quote(table->name) + " WHERE " + kRowColumn +
                                                          " = ?",
                                                      &result));
        if (!statement.Get()) return result;
        sqlite3_bind_int64(statement.Get(), 1, row);
        int stepped = sqlite3_step(statement.Get());
        if (stepped == SQLITE_DONE) return DBI_ERR_NO_CURRENT_RECORD;
        if (stepped != SQLITE_ROW) return database->LastFailure();
        const void* data = sqlite3_column_blob(statement.Get(), 0);
        // SQLite gives null for a NULL or zero-length value; the bytes then stay empty.
        if (data) blob.bytes.assign(static_cast<const char*>(data), sqlite3_column_bytes(statement.Get(), 0));
    }
    // Comes after the read, so a failed open leaves an earlier BLOB of this field in place.
    FreeBlob(record, field);
    uint32_t number = nextBlob++;
    // Skips 0 when the counter wraps, since 0 marks an empty slot.
    if (nextBlob == 0) nextBlob = 1;
    blobs[number] = std::move(blob);
    ++blobsOfBuffer[record];
    SetRecordBlobNumber(record, described, number);
    return DBI_OK;
}
