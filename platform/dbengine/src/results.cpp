// Result texts and the mapping of SQLite's result codes onto the engine's.
#include "results.h"

#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

namespace dbengine {

namespace {

// Gives engine results a readable text and reduces SQLite's many result codes to the engine's few.
// Both functions are lookups without state: ResultText searches the table below, and FromSqlite
// looks first at the whole code and then at its low byte. A result added to the engine needs an
// entry in the table, or its text shows no more than its number.
struct ResultEntry {
    DBIResult result;
    const char* text;
};

// The search takes the first entry that matches, so the order has no meaning as long as each
// result appears once.
const ResultEntry kResults[] = {
    {DBI_OK, "Operation succeeded"},
    {DBI_AT_BEGIN, "At the beginning of the table"},
    {DBI_AT_END, "At the end of the table"},
    {DBI_RECORD_NOT_FOUND, "Record or key not found"},
    {DBI_OUT_OF_MEMORY, "Not enough memory for this operation"},
    {DBI_NO_INDEX_KEYS, "An index needs at least one key field"},
    {DBI_TABLE_EXISTS, "The table already exists"},
    {DBI_ERR_NOT_INITIALISED, "The database engine is not initialised"},
    {DBI_ERR_BAD_HANDLE, "Invalid database or cursor handle"},
    {DBI_ERR_BAD_ARGUMENT, "Invalid argument to a database engine call"},
    {DBI_ERR_NOT_SUPPORTED, "This mode or option is not supported by the database engine"},
    {DBI_ERR_BAD_NAME, "Invalid table, field or index name: use 1 to 31 letters, digits or underscores"},
    {DBI_ERR_NO_FOLDER, "The database folder does not exist or has not been set"},
    {DBI_ERR_FOLDER_IN_USE, "The database folder is already open in this or another program; it can be "
                            "opened only once at a time"},
    {DBI_ERR_NO_SUCH_TABLE, "The table does not exist"},
    {DBI_ERR_NO_SUCH_INDEX, "The index does not exist"},
    {DBI_ERR_NO_SUCH_FIELD, "The field does not exist"},
    {DBI_ERR_KEY_VIOLATION, "Key violation: a record with this key already exists"},
    {DBI_ERR_NO_CURRENT_RECORD, "There is no current record"},
    {DBI_ERR_VALUE_TOO_LONG, "The text is longer than its field"},
    {DBI_ERR_WRONG_FIELD_TYPE, "The type of the field does not allow this operation"},
    {DBI_ERR_BLOB_NOT_OPEN, "The BLOB field is not open in this mode"},
    {DBI_ERR_BOOKMARK_INVALID, "The bookmark does not belong to this table or its record is gone"},
    {DBI_ERR_TABLE_DELETED, "The table of this cursor has been deleted or replaced"},
    {DBI_ERR_TABLES_OPEN, "Tables of this database are still open"},
    {DBI_ERR_DISK_FULL, "The disk is full"},
    {DBI_ERR_FILE_DAMAGED, "The database file is damaged or is not a database"},
    {DBI_ERR_IO, "The database file could not be read or written"},
    {DBI_ERR_INDEX_EXISTS, "The table already has an index of this name or number"},
    {DBI_ERR_INTERNAL, "Internal error of the database engine"},
    {DBI_ERR_NO_TRANSACTION, "No transaction is open on this database"},
    {DBI_ERR_ROLLED_BACK, "The transaction has been rolled back; nothing of it was written"},
};

} // namespace

// The message buffer must hold DBI_MESSAGE_SIZE bytes; snprintf cuts a longer text and still ends
// it with a NUL.
void ResultText(DBIResult result, char* message) {
    for (const ResultEntry& entry : kResults) {
        if (entry.result == result) {
            snprintf(message, DBI_MESSAGE_SIZE, "%s", entry.text);
            return;
        }
    }
    // The number is padded to four hex digits: 42 appears as 0x002A.
    snprintf(message, DBI_MESSAGE_SIZE, "Unknown database engine result 0x%04X", result);
}

DBIResult FromSqlite(int sqliteResult) {
    // These two extended codes must be compared before the mask below, which would reduce them to
    // plain SQLITE_CONSTRAINT. That code, like the other kinds of constraint failure, ends as
    // DBI_ERR_INTERNAL, so callers have to pass the extended code for a key violation to be
    // recognised.
    switch (sqliteResult) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return DBI_ERR_KEY_VIOLATION;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, or 0x10A,
    // and gives 0x0A, which is SQLITE_IOERR.
    switch (sqliteResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return DBI_OK;
    case SQLITE_NOMEM:
        return DBI_OUT_OF_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBI_ERR_FOLDER_IN_USE;
    case SQLITE_FULL:
        return DBI_ERR_DISK_FULL;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DBI_ERR_FILE_DAMAGED;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
        return DBI_ERR_IO;
    default:
        return DBI_ERR_INTERNAL;
    }
}

} // namespace dbengine
