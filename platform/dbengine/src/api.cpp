// The exported engine calls: each checks its handles and pointers, runs the operation and
// turns every failure, an exhausted heap included, into a result; nothing is thrown across.
#include "dbengine/dbengine.h"

#include "baselib/boundary.h"

#include "cursor.h"
#include "database.h"
#include "names.h"
#include "record.h"
#include "results.h"
#include "writelimit.h"

#include <string.h>

using namespace dbengine;

namespace {

// Counts the DbiInitFn calls not yet matched by a DbiExit. After two inits the first exit leaves 1
// and the databases stay open; the second reaches 0 and closes them.
int g_initCount = 0;

// Every exported call: out of memory answers DBI_OUT_OF_MEMORY, anything else thrown
// DBI_ERR_INTERNAL.
template <typename Operation>
DBIResult Guarded(Operation operation) {
    // Both codes have one type, so exchanging them would still compile: the general failure goes
    // first, the out-of-memory one second.
    return xeb::Guarded(operation, DBI_ERR_INTERNAL, DBI_OUT_OF_MEMORY);
}

DBIResult CheckInitialised() {
    return g_initCount > 0 ? DBI_OK : DBI_ERR_NOT_INITIALISED;
}

// Null or empty stands for the one driver accepted. strnlen stops at DBI_NAME_SIZE, so a string
// without a terminator in that many bytes is refused and not read further. Building the
// std::string can throw, so callers must already be inside Guarded.
DBIResult CheckDriver(const char* driverType) {
    if (!driverType || !*driverType) return DBI_OK;
    size_t length = strnlen(driverType, DBI_NAME_SIZE);
    return length < DBI_NAME_SIZE && FoldName(std::string(driverType, length)) == "paradox"
               ? DBI_OK
               : DBI_ERR_NOT_SUPPORTED;
}

// An open database handle with a folder.
DBIResult UsableDatabase(hDBIDb database) {
    DBIResult result = CheckInitialised();
    if (result != DBI_OK) return result;
    // The handle is a raw pointer from the caller and has to pass this test before CheckOpen is
    // called through it.
    if (!IsLiveDatabase(database)) return DBI_ERR_BAD_HANDLE;
    return database->CheckOpen();
}

// A live cursor whose table still exists.
DBIResult UsableCursor(hDBICur cursor) {
    DBIResult result = CheckInitialised();
    if (result != DBI_OK) return result;
    // Has to come before CheckTable, which reads the cursor's table and so may run only on a
    // cursor that is still live.
    if (!IsLiveCursor(cursor)) return DBI_ERR_BAD_HANDLE;
    return cursor->CheckTable();
}

// Field numbers count from 1: in a table of three fields, number 3 is position 2 of its field
// list. The cursor is checked first because the number is looked up in its table. Callers rely on
// DBI_OK here to use FieldAt without a check of their own.
DBIResult UsableField(hDBICur cursor, uint16_t fieldNumber, const void* record) {
    DBIResult result = UsableCursor(cursor);
    if (result != DBI_OK) return result;
    if (!record) return DBI_ERR_BAD_ARGUMENT;
    return cursor->table->HasField(fieldNumber) ? DBI_OK : DBI_ERR_NO_SUCH_FIELD;
}

// A write call on a database: refused while its transaction is spent; a failure that made
// SQLite give the transaction up rolls it back.
template <typename Write>
DBIResult Written(DbiDatabase* database, Write write) {
    DBIResult result = database->CheckWritable();
    if (result != DBI_OK) return result;
    result = write();
    // Any failing result arrives here, even an argument refused before SQLite was asked, so a
    // failure alone does not mean that the transaction is lost.
    if (result != DBI_OK) database->NoteGivenUp();
    return result;
}

// The reads that take a lock code pass it here, so a caller asking for a lock gets an error and
// not an unlocked read it takes for a locked one.
DBIResult CheckLock(uint16_t lock) {
    return lock == DBI_NO_LOCK ? DBI_OK : DBI_ERR_NOT_SUPPORTED;
}

} // namespace

// Like DbiSetPageCache, this does not look at the init count, so it can be called before
// DbiInitFn, and it has no result to report.
DBIAPI void DbiLimitWrites(uint32_t bytes) {
    LimitWrites(bytes);
}

DBIAPI void DbiSetPageCache(uint32_t kibibytes) {
    SetPageCache(kibibytes);
}

// The version is accepted whatever its value, and only a null environment is supported. A refused
// call leaves the count as it was, so it must not be paired with a DbiExit.
DBIAPI DBIResult DbiInitFn(uint16_t version, const DbiEnvironment* environment) {
    if (environment) return DBI_ERR_NOT_SUPPORTED;
    ++g_initCount;
    return DBI_OK;
}

DBIAPI DBIResult DbiExit(void) {
    // Keeps the count from going below zero, where a later DbiInitFn would bring it only to 0 and
    // leave the engine unusable.
    if (g_initCount == 0) return DBI_ERR_NOT_INITIALISED;
    if (--g_initCount == 0) CloseEveryDatabase();
    return DBI_OK;
}

// Opens only the plain case: no name, type or password, read-write and exclusive. The new database
// has no folder yet, so DbiSetDirectory must follow before the calls that go through
// UsableDatabase succeed.
DBIAPI DBIResult DbiOpenDatabase(const char* name, const char* type, uint16_t openMode, uint16_t shareMode,
                                 const char* password, hDBIDb* database) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = CheckInitialised();
        if (result != DBI_OK) return result;
        if (!database) return DBI_ERR_BAD_ARGUMENT;
        *database = nullptr;
        // The output was cleared just before, so a refusal from here on leaves the caller with
        // null and not an old handle. Failures above this point do not touch it.
        if ((name && *name) || (type && *type) || (password && *password)) return DBI_ERR_NOT_SUPPORTED;
        if (openMode != DBI_OPEN_READ_WRITE || shareMode != DBI_SHARE_EXCLUSIVE) return DBI_ERR_NOT_SUPPORTED;
        *database = NewDatabase();
        return DBI_OK;
    });
}

// Checks the handle itself and not through UsableDatabase, which demands a folder: this is the
// call that supplies one.
DBIAPI DBIResult DbiSetDirectory(hDBIDb database, const char* folder) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = CheckInitialised();
        if (result != DBI_OK) return result;
        if (!IsLiveDatabase(database)) return DBI_ERR_BAD_HANDLE;
        return database->SetFolder(folder);
    });
}

// Takes the address of the handle so that it can be set to null once the database is closed; other
// copies the caller made are not changed. No folder is required, so a database that never got one
// can still be closed.
DBIAPI DBIResult DbiCloseDatabase(hDBIDb* database) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = CheckInitialised();
        if (result != DBI_OK) return result;
        if (!database || !IsLiveDatabase(*database)) return DBI_ERR_BAD_HANDLE;
        CloseDatabase(*database);
        *database = nullptr;
        return DBI_OK;
    });
}

// Neither this nor DbiEndTran goes through Written. The write check refuses work while a
// transaction is spent, and a spent transaction must still be possible to end.
DBIAPI DBIResult DbiBeginTran(hDBIDb database) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        return result == DBI_OK ? database->BeginTransaction() : result;
    });
}

DBIAPI DBIResult DbiEndTran(hDBIDb database, uint16_t end) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        return result == DBI_OK ? database->EndTransaction(end) : result;
    });
}

DBIAPI DBIResult DbiCreateTable(hDBIDb database, DbiBool16 overwrite, const DbiTableDesc* table) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        if (result != DBI_OK) return result;
        if (!table) return DBI_ERR_BAD_ARGUMENT;
        // A driverType with no terminator within DBI_NAME_SIZE bytes is refused before it is
        // treated as a string.
        if (strnlen(table->driverType, DBI_NAME_SIZE) == DBI_NAME_SIZE) return DBI_ERR_NOT_SUPPORTED;
        result = CheckDriver(table->driverType);
        if (result != DBI_OK) return result;
        return Written(database, [&] { return database->CreateTable(overwrite != 0, *table); });
    });
}

// The table can be named directly or through an open cursor. Index description and driver are
// checked before Written, so a bad argument never counts as a failed write.
DBIAPI DBIResult DbiAddIndex(hDBIDb database, hDBICur cursor, const char* tableName, const char* driverType,
                             const DbiIndexDesc* index) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        if (result != DBI_OK) return result;
        // A null cursor is allowed. A given one must belong to this database, or the name of
        // another database's table would be applied here.
        if (cursor && (!IsLiveCursor(cursor) || cursor->database != database)) return DBI_ERR_BAD_HANDLE;
        if (!index) return DBI_ERR_BAD_ARGUMENT;
        result = CheckDriver(driverType);
        if (result != DBI_OK) return result;
        // An explicit name wins over the cursor's table. With neither, null is passed on, and
        // AddIndex has to answer for it.
        const char* name = tableName && *tableName ? tableName
                           : cursor                ? cursor->table->name.c_str()
                                                   : nullptr;
        return Written(database, [&] { return database->AddIndex(name, *index); });
    });
}

DBIAPI DBIResult DbiDeleteTable(hDBIDb database, const char* tableName, const char* driverType) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        if (result != DBI_OK) return result;
        result = CheckDriver(driverType);
        if (result != DBI_OK) return result;
        return Written(database, [&] { return database->DeleteTable(tableName); });
    });
}

DBIAPI DBIResult DbiEmptyTable(hDBIDb database, hDBICur cursor, const char* tableName,
                               const char* driverType) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        if (result != DBI_OK) return result;
        if (cursor && (!IsLiveCursor(cursor) || cursor->database != database)) return DBI_ERR_BAD_HANDLE;
        result = CheckDriver(driverType);
        if (result != DBI_OK) return result;
        // Chosen as in DbiAddIndex: the given name first, then the cursor's table, else null. The
        // cursor's name is borrowed from its table and not copied.
        const char* name = tableName && *tableName ? tableName
                           : cursor                ? cursor->table->name.c_str()
                                                   : nullptr;
        return Written(database, [&] { return database->EmptyTable(name); });
    });
}

// Builds the cursor completely before the caller sees it. SelectIndex reads the table, so
// FindTable has to come first; it also puts the cursor at the beginning with no range set.
DBIAPI DBIResult DbiOpenTable(hDBIDb database, const char* tableName, const char* driverType,
                              const char* indexName, uint16_t openMode, uint16_t shareMode,
                              uint16_t translateMode, hDBICur* cursor) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableDatabase(database);
        if (result != DBI_OK) return result;
        if (!cursor) return DBI_ERR_BAD_ARGUMENT;
        *cursor = nullptr;
        result = CheckDriver(driverType);
        if (result != DBI_OK) return result;
        if (openMode != DBI_OPEN_READ_WRITE || shareMode != DBI_SHARE_EXCLUSIVE ||
            translateMode != DBI_TRANSLATE_FIELD)
            return DBI_ERR_NOT_SUPPORTED;
        // Owned here until release, so each early return below frees the half-built cursor.
        auto opened = std::make_unique<DbiCursor>();
        opened->database = database;
        result = database->FindTable(tableName, &opened->table);
        if (result != DBI_OK) return result;
        result = opened->SelectIndex(indexName);
        if (result != DBI_OK) return result;
        *cursor = opened.release();
        RegisterCursor(*cursor);
        return DBI_OK;
    });
}

// The structure is zeroed before it is filled, so members not set here read as zero. A table name
// too long for its array is cut and still terminated.
DBIAPI DBIResult DbiGetCursorProps(hDBICur cursor, DbiCursorProps* props) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!props) return DBI_ERR_BAD_ARGUMENT;
        memset(props, 0, sizeof *props);
        snprintf(props->tableName, sizeof props->tableName, "%s", cursor->table->name.c_str());
        props->fieldCount = static_cast<uint16_t>(cursor->table->fields.size());
        props->recordSize = static_cast<uint16_t>(cursor->table->recordSize);
        // A constant of DbiCursor, so the bookmark size is the same for every table and index.
        props->bookmarkSize = DbiCursor::kBookmarkSize;
        return DBI_OK;
    });
}

DBIAPI DBIResult DbiGetIndexDesc(hDBICur cursor, uint16_t sequence, DbiIndexDesc* index) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!index) return DBI_ERR_BAD_ARGUMENT;
        // Only the active index can be described, and it is number 0 in the sequence.
        if (sequence != 0) return DBI_ERR_NOT_SUPPORTED;
        // A cursor has no index when it was opened without an index name on a table that has no
        // primary one.
        if (!cursor->hasIndex) return DBI_ERR_NO_SUCH_INDEX;
        const Index& active = cursor->index;
        memset(index, 0, sizeof *index);
        snprintf(index->name, sizeof index->name, "%s", active.name.c_str());
        // The primary index is reported as 0 whatever number it carries; any other index reports
        // its own.
        index->number = active.primary ? 0 : active.number;
        index->primary = active.primary;
        index->unique = active.unique;
        index->caseInsensitive = active.caseInsensitive;
        index->keyFieldCount = static_cast<uint16_t>(active.keyFields.size());
        for (size_t i = 0; i < active.keyFields.size(); ++i)
            index->keyFields[i] = active.keyFields[i];
        return DBI_OK;
    });
}

// Replaces the cursor instead of changing it. The new one shares the database and table but starts
// at the beginning; position, range and open BLOBs of the old one are not carried over. The handle
// changes too, so copies the caller kept are no longer valid.
DBIAPI DBIResult DbiSwitchToIndex(hDBICur* cursor, const char* indexName) {
    return Guarded([&]() -> DBIResult {
        if (!cursor) return DBI_ERR_BAD_ARGUMENT;
        DBIResult result = UsableCursor(*cursor);
        if (result != DBI_OK) return result;
        auto switched = std::make_unique<DbiCursor>();
        switched->database = (*cursor)->database;
        switched->table = (*cursor)->table;
        result = switched->SelectIndex(indexName);
        if (result != DBI_OK) return result;
        // The old cursor is closed only once the index has been selected. An unknown index name
        // therefore leaves the caller's cursor as it was, position and BLOBs included.
        CloseCursor(*cursor);
        *cursor = switched.release();
        RegisterCursor(*cursor);
        return DBI_OK;
    });
}

// Besides clearing the buffer, this drops the BLOBs that the cursor holds for its address, so a
// buffer being reused must go through here before it is filled again.
DBIAPI DBIResult DbiInitRecord(hDBICur cursor, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!record) return DBI_ERR_BAD_ARGUMENT;
        cursor->InitRecord(record);
        return DBI_OK;
    });
}

// Changes only the buffer; the table sees the value when the record is appended or modified. The
// value pointer is passed on unchecked, null included.
DBIAPI DBIResult DbiPutField(hDBICur cursor, uint16_t fieldNumber, uint8_t* record, const void* value) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        return PutFieldValue(record, cursor->table->FieldAt(fieldNumber), value);
    });
}

DBIAPI DBIResult DbiGetField(hDBICur cursor, uint16_t fieldNumber, const uint8_t* record, void* value,
                             DbiBool16* blank) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        const Field& field = cursor->table->FieldAt(fieldNumber);
        // BLOB contents do not travel through the record buffer; they are read with DbiOpenBlob
        // and DbiGetBlob.
        if (field.type == DBI_FIELD_BLOB) return DBI_ERR_WRONG_FIELD_TYPE;
        bool isBlank = false;
        GetFieldValue(record, field, value, &isBlank);
        // The blank flag is optional, so a caller that passes null cannot tell a blank field by
        // it.
        if (blank) *blank = isBlank ? 1 : 0;
        return DBI_OK;
    });
}

DBIAPI DBIResult DbiSetToBegin(hDBICur cursor) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result == DBI_OK) cursor->SetToBegin();
        return result;
    });
}

DBIAPI DBIResult DbiSetToEnd(hDBICur cursor) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result == DBI_OK) cursor->SetToEnd();
        return result;
    });
}

// Reads the row the cursor is on without moving it. The record pointer is not checked here or in
// the next and prior calls; it goes to the cursor as given.
DBIAPI DBIResult DbiGetRecord(hDBICur cursor, uint16_t lock, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result == DBI_OK) result = CheckLock(lock);
        return result == DBI_OK ? cursor->Current(record) : result;
    });
}

DBIAPI DBIResult DbiGetNextRecord(hDBICur cursor, uint16_t lock, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result == DBI_OK) result = CheckLock(lock);
        return result == DBI_OK ? cursor->Move(DbiCursor::Direction::Forward, record) : result;
    });
}

DBIAPI DBIResult DbiGetPriorRecord(hDBICur cursor, uint16_t lock, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result == DBI_OK) result = CheckLock(lock);
        return result == DBI_OK ? cursor->Move(DbiCursor::Direction::Backward, record) : result;
    });
}

DBIAPI DBIResult DbiGetRecordForKey(hDBICur cursor, DbiBool16 directKey, uint16_t fieldCount,
                                    uint16_t partialLength, const uint8_t* key, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        // Only whole key fields are supported: no direct key and no partial match on the last
        // field.
        if (directKey || partialLength) return DBI_ERR_NOT_SUPPORTED;
        if (!key) return DBI_ERR_BAD_ARGUMENT;
        return cursor->FindKey(fieldCount, key, record);
    });
}

// Neither key is checked for null here; counts and pointers go to the cursor together. The
// inclusive flags are compared with 0, so any nonzero value counts as true.
DBIAPI DBIResult DbiSetRange(hDBICur cursor, uint16_t lowFieldCount, const uint8_t* lowKey,
                             DbiBool16 lowInclusive, uint16_t highFieldCount, const uint8_t* highKey,
                             DbiBool16 highInclusive) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        return cursor->SetRange(lowFieldCount, lowKey, lowInclusive != 0, highFieldCount, highKey,
                                highInclusive != 0);
    });
}

DBIAPI DBIResult DbiGetRecordCount(hDBICur cursor, uint32_t* count) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!count) return DBI_ERR_BAD_ARGUMENT;
        return cursor->Count(count);
    });
}

DBIAPI DBIResult DbiAppendRecord(hDBICur cursor, const uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!record) return DBI_ERR_BAD_ARGUMENT;
        return Written(cursor->database, [&] { return cursor->Append(record); });
    });
}

// All rows are kept or none, since AppendAll runs them in one savepoint. A count of 0 succeeds
// even with a null array, unless the transaction is spent.
DBIAPI DBIResult DbiAppendRecords(hDBICur cursor, uint32_t count, const uint8_t* const* records) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (count && !records) return DBI_ERR_BAD_ARGUMENT;
        // Every pointer is checked before the first row is written: with three records and the
        // last one null, nothing is inserted.
        for (uint32_t i = 0; i < count; ++i)
            if (!records[i]) return DBI_ERR_BAD_ARGUMENT;
        return Written(cursor->database, [&] { return cursor->AppendAll(count, records); });
    });
}

// Writes the buffer over the row the cursor is on, leaving BLOB fields without a BLOB open for
// writing as they are. freeLock has no effect, as CheckLock never lets a lock be taken.
DBIAPI DBIResult DbiModifyRecord(hDBICur cursor, const uint8_t* record, DbiBool16 freeLock) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!record) return DBI_ERR_BAD_ARGUMENT;
        return Written(cursor->database, [&] { return cursor->Modify(record); });
    });
}

DBIAPI DBIResult DbiDeleteRecord(hDBICur cursor, uint8_t* record) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        // The row is read into the buffer first, because it cannot be fetched once deleted. If
        // that read fails, nothing is deleted.
        if (record) {
            result = cursor->Current(record);
            if (result != DBI_OK) return result;
        }
        return Written(cursor->database, [&] { return cursor->Delete(); });
    });
}

DBIAPI DBIResult DbiGetBookMark(hDBICur cursor, uint8_t* bookmark) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!bookmark) return DBI_ERR_BAD_ARGUMENT;
        cursor->GetBookmark(bookmark);
        return DBI_OK;
    });
}

DBIAPI DBIResult DbiSetToBookMark(hDBICur cursor, const uint8_t* bookmark) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableCursor(cursor);
        if (result != DBI_OK) return result;
        if (!bookmark) return DBI_ERR_BAD_ARGUMENT;
        return cursor->SetToBookmark(bookmark);
    });
}

// The BLOB belongs to this cursor and this buffer address. Later BLOB calls must pass the same
// pair, and a copy of the buffer elsewhere does not find it.
DBIAPI DBIResult DbiOpenBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber, uint16_t mode) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        return cursor->OpenBlob(record, fieldNumber, mode);
    });
}

DBIAPI DBIResult DbiGetBlobSize(hDBICur cursor, const uint8_t* record, uint16_t fieldNumber, uint32_t* size) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        if (!size) return DBI_ERR_BAD_ARGUMENT;
        DbiCursor::Blob* blob = cursor->FindBlob(record, fieldNumber);
        if (!blob) return DBI_ERR_BLOB_NOT_OPEN;
        *size = static_cast<uint32_t>(blob->bytes.size());
        return DBI_OK;
    });
}

DBIAPI DBIResult DbiGetBlob(hDBICur cursor, const uint8_t* record, uint16_t fieldNumber, uint32_t offset,
                            uint32_t length, uint8_t* destination, uint32_t* copied) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        DbiCursor::Blob* blob = cursor->FindBlob(record, fieldNumber);
        if (!blob) return DBI_ERR_BLOB_NOT_OPEN;
        if (offset > blob->bytes.size() || (length && !destination)) return DBI_ERR_BAD_ARGUMENT;
        // Cannot wrap, since an offset beyond the end was refused above. With 10 bytes held,
        // offset 8 and length 5, 2 are available and 2 are copied; offset 10 copies none and still
        // succeeds.
        size_t available = blob->bytes.size() - offset;
        size_t count = length < available ? length : available;
        memcpy(destination, blob->bytes.data() + offset, count);
        if (copied) *copied = static_cast<uint32_t>(count);
        return DBI_OK;
    });
}

// Changes only the bytes held by the cursor. They reach the table when the same buffer is appended
// or modified while the BLOB is still open.
DBIAPI DBIResult DbiPutBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber, uint32_t offset,
                            uint32_t length, const uint8_t* source) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        DbiCursor::Blob* blob = cursor->FindBlob(record, fieldNumber);
        if (!blob || blob->mode != DBI_BLOB_WRITE) return DBI_ERR_BLOB_NOT_OPEN;
        // SQLite keeps at most a billion bytes in one value.
        if (offset > blob->bytes.size() || (length && !source) || uint64_t(offset) + length > 1000000000u)
            return DBI_ERR_BAD_ARGUMENT;
        // The sum was checked in 64 bits to be at most a billion, so it fits 32 bits here. Offsets
        // past the end were refused, so no gap can arise. With 10 bytes held, offset 8 and length
        // 5 grow the BLOB to 13, while offset 2 and length 3 leave it at 10: a put never shortens.
        if (offset + length > blob->bytes.size()) blob->bytes.resize(offset + length);
        // A put of length 0 may come with a null source, so the copy is skipped.
        if (length) memcpy(&blob->bytes[offset], source, length);
        return DBI_OK;
    });
}

// Call this after the record is written. A BLOB freed earlier is gone for that write: an append
// stores a blank and a modify leaves the old contents.
DBIAPI DBIResult DbiFreeBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber) {
    return Guarded([&]() -> DBIResult {
        DBIResult result = UsableField(cursor, fieldNumber, record);
        if (result != DBI_OK) return result;
        // The cursor's FreeBlob returns silently when nothing is open, so the error has to be
        // found here.
        if (!cursor->FindBlob(record, fieldNumber)) return DBI_ERR_BLOB_NOT_OPEN;
        cursor->FreeBlob(record, fieldNumber);
        return DBI_OK;
    });
}

// Does not ask for an initialised engine, so the text for DBI_ERR_NOT_INITIALISED can be fetched
// too.
DBIAPI DBIResult DbiGetErrorString(DBIResult result, char* message) {
    if (!message) return DBI_ERR_BAD_ARGUMENT;
    ResultText(result, message);
    return DBI_OK;
}
