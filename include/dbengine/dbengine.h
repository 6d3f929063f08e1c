// The database engine (dbengine.dll): the calls through which the database store keeps a
// project's tables. The tables of one folder live in one SQLite database file in that folder
// ("tables.sqlite3"), opened exclusively: while one database handle has the folder, every
// other open of it, from this or another process, fails with DBI_ERR_FOLDER_IN_USE and
// changes nothing.
//
// Every call answers a 16-bit result, DBI_OK (0) for success; DbiGetErrorString gives the
// engine's text for any result. No call throws.
//
// Durability: outside a transaction every call that writes (append, modify, delete, create,
// add index, empty, delete table) is one SQLite transaction, committed and synced to disk
// before the call returns. A process killed at any moment leaves each row as it was before or
// after the call, never torn.
//
// Transactions: DbiBeginTran opens a transaction on a database handle, or joins the one open
// there: begins are counted, and each is ended by one DbiEndTran. While a transaction is open
// every write call joins it, and what they wrote is durable only when the outermost end
// commits it (DBI_END_COMMIT: one sync for the whole transaction). A process that dies before
// then leaves every table as it was before the outermost begin. A roll back
// (DBI_END_ROLLBACK), at any depth, puts every table back as it was before the outermost begin
// and every open cursor of the database at its start (its range kept). Rolling back an inner
// begin leaves the transaction open, but spent: until its outermost end every write call
// answers DBI_ERR_ROLLED_BACK and writes nothing, and that end answers DBI_ERR_ROLLED_BACK for
// a commit. A call that fails so that SQLite gives the transaction up (a full disk met by a
// write, by a read that must spill the page cache or by the commit; a failing sync) rolls it
// back in the same way. Closing a database, or giving it
// another folder, with a transaction open rolls the transaction back.
//
// Tables, fields and indexes are named by identifiers of 1 to 31 characters: letters, digits
// and '_' (a table name may also begin with '-', so that signed decimal container ids are names).
// Other names are refused with DBI_ERR_BAD_NAME; names are compared without regard to case.
//
// The calls are made from one thread.
//
// Record buffers are the engine's: a caller allocates DbiCursorProps::recordSize bytes and
// reaches the fields only through DbiInitRecord, DbiPutField, DbiGetField and the BLOB calls.
// Fields are numbered from 1 in the order of the table descriptor. Values in their field's
// form (DbiPutField takes them, DbiGetField gives them):
//   DBI_FIELD_INT16 int16_t, DBI_FIELD_UINT16 uint16_t, DBI_FIELD_INT32 int32_t,
//   DBI_FIELD_FLOAT double (NaN and infinities kept bit for bit), DBI_FIELD_BOOL DbiBool16
//   (0 false, anything else stored as 1), DBI_FIELD_TEXT NUL-ended 8-bit text of at most the
//   field's size in characters (the destination holds size + 1 bytes; texts are kept as bytes,
//   in the program's code page).
// A field never put is blank; blank sorts before every value.
//
// Key order: an index orders rows by its key fields in turn, ascending: numbers by value, texts
// by their bytes (or ignoring the case of ASCII letters in a case-insensitive index); rows with
// equal keys stay in the order in which they were appended.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef DBENGINE_BUILD
#define DBIAPI extern "C"
#else
#define DBIAPI extern "C" __declspec(dllimport)
#endif

typedef uint16_t DBIResult;
typedef int16_t DbiBool16;
typedef struct DbiDatabase* hDBIDb;
typedef struct DbiCursor* hDBICur;
struct DbiEnvironment; // no environment is given: callers pass null

// Results.
enum : DBIResult {
    DBI_OK = 0x0000,
    DBI_AT_BEGIN = 0x2201,         // moved before the first row
    DBI_AT_END = 0x2202,           // moved past the last row
    DBI_RECORD_NOT_FOUND = 0x2206, // no row has the key
    DBI_OUT_OF_MEMORY = 0x2501,
    DBI_NO_INDEX_KEYS = 0x2727, // an index asked for without key fields
    DBI_TABLE_EXISTS = 0x3301,
    // The engine's own failures.
    DBI_ERR_NOT_INITIALISED = 0x4E01,
    DBI_ERR_BAD_HANDLE = 0x4E02,
    DBI_ERR_BAD_ARGUMENT = 0x4E03,
    DBI_ERR_NOT_SUPPORTED = 0x4E04,
    DBI_ERR_BAD_NAME = 0x4E05,
    DBI_ERR_NO_FOLDER = 0x4E06,
    DBI_ERR_FOLDER_IN_USE = 0x4E07,
    DBI_ERR_NO_SUCH_TABLE = 0x4E08,
    DBI_ERR_NO_SUCH_INDEX = 0x4E09,
    DBI_ERR_NO_SUCH_FIELD = 0x4E0A,
    DBI_ERR_KEY_VIOLATION = 0x4E0B,
    DBI_ERR_NO_CURRENT_RECORD = 0x4E0C,
    DBI_ERR_VALUE_TOO_LONG = 0x4E0D,
    DBI_ERR_WRONG_FIELD_TYPE = 0x4E0E,
    DBI_ERR_BLOB_NOT_OPEN = 0x4E0F,
    DBI_ERR_BOOKMARK_INVALID = 0x4E10,
    DBI_ERR_TABLE_DELETED = 0x4E11,
    DBI_ERR_TABLES_OPEN = 0x4E12,
    DBI_ERR_DISK_FULL = 0x4E13,
    DBI_ERR_FILE_DAMAGED = 0x4E14,
    DBI_ERR_IO = 0x4E15,
    DBI_ERR_INDEX_EXISTS = 0x4E16,
    DBI_ERR_INTERNAL = 0x4E17,
    DBI_ERR_NO_TRANSACTION = 0x4E18, // DbiEndTran without a transaction open
    DBI_ERR_ROLLED_BACK = 0x4E19,    // the open transaction has been rolled back
};

// Field types of DbiFieldDesc::type.
enum : uint16_t {
    DBI_FIELD_INT16 = 1,
    DBI_FIELD_UINT16 = 2,
    DBI_FIELD_INT32 = 3,
    DBI_FIELD_FLOAT = 4,
    DBI_FIELD_BOOL = 5,
    DBI_FIELD_TEXT = 6,
    DBI_FIELD_BLOB = 7,
};
// The one BLOB subtype: raw bytes.
enum : uint16_t { DBI_BLOB_RAW_BYTES = 23 };

// Modes. Only the ones listed exist.
enum : uint16_t { DBI_OPEN_READ_WRITE = 0 };
enum : uint16_t { DBI_SHARE_EXCLUSIVE = 1 };
enum : uint16_t { DBI_TRANSLATE_FIELD = 2 };
enum : uint16_t { DBI_NO_LOCK = 0 };
enum : uint16_t { DBI_BLOB_WRITE = 0, DBI_BLOB_READ = 1 };
enum : uint16_t { DBI_END_COMMIT = 0, DBI_END_ROLLBACK = 1 };

// Limits.
enum : uint16_t {
    DBI_NAME_SIZE = 32,     // identifier buffers: 31 characters and the NUL
    DBI_MESSAGE_SIZE = 128, // DbiGetErrorString never writes more, the NUL included
    DBI_MAX_TEXT_SIZE = 255,
    DBI_MAX_FIELDS = 255,
    DBI_MAX_KEY_FIELDS = 16,
};

#pragma pack(push, 1)

struct DbiFieldDesc {
    char name[DBI_NAME_SIZE]; // NUL-ended
    uint16_t number;          // 1-based; must equal the field's place in the descriptor
    uint16_t type;            // DBI_FIELD_*
    uint16_t size;            // TEXT: characters (1..255); BLOB: bytes kept in the record
    uint16_t subType;         // BLOB: DBI_BLOB_RAW_BYTES; else 0
};
static_assert(offsetof(DbiFieldDesc, name) == 0, "DbiFieldDesc layout");
static_assert(offsetof(DbiFieldDesc, number) == 32, "DbiFieldDesc layout");
static_assert(offsetof(DbiFieldDesc, type) == 34, "DbiFieldDesc layout");
static_assert(offsetof(DbiFieldDesc, size) == 36, "DbiFieldDesc layout");
static_assert(offsetof(DbiFieldDesc, subType) == 38, "DbiFieldDesc layout");
static_assert(sizeof(DbiFieldDesc) == 40, "DbiFieldDesc layout");

// An index: its key fields in order. The primary index of a table is unique; a table has at
// most one. Given to DbiGetIndexDesc, number is 0 for the primary index.
struct DbiIndexDesc {
    char name[DBI_NAME_SIZE];
    uint16_t number;         // secondary indexes: any number above 0, unique in the table
    uint8_t primary;         // 1: the primary index
    uint8_t unique;          // 1: no two rows with the same key
    uint8_t caseInsensitive; // 1: texts compared ignoring the case of ASCII letters
    uint8_t reserved;        // 0
    uint16_t keyFieldCount;  // 1..DBI_MAX_KEY_FIELDS
    uint16_t keyFields[DBI_MAX_KEY_FIELDS];
};
static_assert(offsetof(DbiIndexDesc, number) == 32, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, primary) == 34, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, unique) == 35, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, caseInsensitive) == 36, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, reserved) == 37, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, keyFieldCount) == 38, "DbiIndexDesc layout");
static_assert(offsetof(DbiIndexDesc, keyFields) == 40, "DbiIndexDesc layout");
static_assert(sizeof(DbiIndexDesc) == 72, "DbiIndexDesc layout");

struct DbiTableDesc {
    char name[DBI_NAME_SIZE];
    char driverType[DBI_NAME_SIZE]; // "PARADOX" (or empty)
    uint16_t fieldCount;
    const DbiFieldDesc* fields;
    uint16_t indexCount;
    const DbiIndexDesc* indexes;
};
static_assert(offsetof(DbiTableDesc, driverType) == 32, "DbiTableDesc layout");
static_assert(offsetof(DbiTableDesc, fieldCount) == 64, "DbiTableDesc layout");
static_assert(offsetof(DbiTableDesc, fields) == 66, "DbiTableDesc layout");
static_assert(offsetof(DbiTableDesc, indexCount) == 70, "DbiTableDesc layout");
static_assert(offsetof(DbiTableDesc, indexes) == 72, "DbiTableDesc layout");
static_assert(sizeof(DbiTableDesc) == 76, "DbiTableDesc layout");

struct DbiCursorProps {
    char tableName[DBI_NAME_SIZE];
    uint16_t fieldCount;
    uint16_t recordSize;   // bytes of a record buffer
    uint16_t bookmarkSize; // bytes of a bookmark
};
static_assert(offsetof(DbiCursorProps, fieldCount) == 32, "DbiCursorProps layout");
static_assert(offsetof(DbiCursorProps, recordSize) == 34, "DbiCursorProps layout");
static_assert(offsetof(DbiCursorProps, bookmarkSize) == 36, "DbiCursorProps layout");
static_assert(sizeof(DbiCursorProps) == 38, "DbiCursorProps layout");

#pragma pack(pop)

// Engine life. DbiInitFn may be called more than once; each DbiExit undoes one, and the last
// closes every database still open.
DBIAPI DBIResult DbiInitFn(uint16_t version, const DbiEnvironment* environment);
DBIAPI DBIResult DbiExit(void);

// Databases. The standard database has no name and no type; its tables are those of the
// folder that DbiSetDirectory gives, which it holds exclusively until it is closed or given
// another folder. A folder must exist; its database file is made when missing, and removed
// again when the database is closed or given another folder with no table made in it, so a
// folder that was only looked into stays as it was.
DBIAPI DBIResult DbiOpenDatabase(const char* name, const char* type, uint16_t openMode, uint16_t shareMode,
                                 const char* password, hDBIDb* database);
DBIAPI DBIResult DbiSetDirectory(hDBIDb database, const char* folder);
// Closes every cursor of the database and sets *database to null.
DBIAPI DBIResult DbiCloseDatabase(hDBIDb* database);

// Transactions (see the paragraph at the top). DbiEndTran answers DBI_ERR_NO_TRANSACTION when
// none is open, and a commit's failure after having rolled the transaction back.
DBIAPI DBIResult DbiBeginTran(hDBIDb database);
DBIAPI DBIResult DbiEndTran(hDBIDb database, uint16_t end);

// Tables. With overwrite set an existing table of the name is replaced; without it the call
// answers DBI_TABLE_EXISTS. Deleting or emptying a table is allowed while cursors are open on
// it: after a delete they answer DBI_ERR_TABLE_DELETED, after emptying they stand at the start.
DBIAPI DBIResult DbiCreateTable(hDBIDb database, DbiBool16 overwrite, const DbiTableDesc* table);
DBIAPI DBIResult DbiAddIndex(hDBIDb database, hDBICur cursor, const char* tableName, const char* driverType,
                             const DbiIndexDesc* index);
DBIAPI DBIResult DbiDeleteTable(hDBIDb database, const char* tableName, const char* driverType);
DBIAPI DBIResult DbiEmptyTable(hDBIDb database, hDBICur cursor, const char* tableName,
                               const char* driverType);

// Cursors. A cursor walks its table in the order of its active index (none: the primary index,
// or the order of appending for a table without one) and starts before the first row.
DBIAPI DBIResult DbiOpenTable(hDBIDb database, const char* tableName, const char* driverType,
                              const char* indexName, uint16_t openMode, uint16_t shareMode,
                              uint16_t translateMode, hDBICur* cursor);
DBIAPI DBIResult DbiGetCursorProps(hDBICur cursor, DbiCursorProps* props);
// The active index (sequence 0 is the only one asked for).
DBIAPI DBIResult DbiGetIndexDesc(hDBICur cursor, uint16_t sequence, DbiIndexDesc* index);
// Replaces *cursor by a new cursor on the same table ordered by the named index (none or empty:
// the primary index), standing before its first row, without a range. The old handle is closed.
DBIAPI DBIResult DbiSwitchToIndex(hDBICur* cursor, const char* indexName);

// Record buffers and fields. fieldNumber counts from 1. DbiPutField with a null value makes
// the field blank; DbiGetField answers whether it is blank in *blank (when given) and copies
// nothing for a blank field.
DBIAPI DBIResult DbiInitRecord(hDBICur cursor, uint8_t* record);
DBIAPI DBIResult DbiPutField(hDBICur cursor, uint16_t fieldNumber, uint8_t* record, const void* value);
DBIAPI DBIResult DbiGetField(hDBICur cursor, uint16_t fieldNumber, const uint8_t* record, void* value,
                             DbiBool16* blank);

// Moving. A record buffer given to a move receives the row moved to (it may be null).
// Past the last row: DBI_AT_END; before the first: DBI_AT_BEGIN. After DbiDeleteRecord the
// cursor stands between the neighbours of the deleted row.
DBIAPI DBIResult DbiSetToBegin(hDBICur cursor);
DBIAPI DBIResult DbiSetToEnd(hDBICur cursor);
DBIAPI DBIResult DbiGetRecord(hDBICur cursor, uint16_t lock, uint8_t* record);
DBIAPI DBIResult DbiGetNextRecord(hDBICur cursor, uint16_t lock, uint8_t* record);
DBIAPI DBIResult DbiGetPriorRecord(hDBICur cursor, uint16_t lock, uint8_t* record);
// Positions on the first row (in index order) whose first fieldCount key fields (0: all of
// them) equal those of the key buffer, a record buffer with the key fields put. Only keys in
// record buffers exist: directKey must be 0 and partialLength 0. DBI_RECORD_NOT_FOUND when
// no row matches; the cursor then stays where it was.
DBIAPI DBIResult DbiGetRecordForKey(hDBICur cursor, DbiBool16 directKey, uint16_t fieldCount,
                                    uint16_t partialLength, const uint8_t* key, uint8_t* record);
// Limits the cursor to the rows whose first key fields lie between two keys (record buffers
// with the key fields put; a null key leaves that side open) and puts it before the first of
// them. The range holds for every move, look-up and count until the next DbiSetRange.
DBIAPI DBIResult DbiSetRange(hDBICur cursor, uint16_t lowFieldCount, const uint8_t* lowKey,
                             DbiBool16 lowInclusive, uint16_t highFieldCount, const uint8_t* highKey,
                             DbiBool16 highInclusive);
DBIAPI DBIResult DbiGetRecordCount(hDBICur cursor, uint32_t* count);

// Writing. Append adds a row and makes it current; modify replaces the current row's fields
// (BLOB fields only where a BLOB is open for writing in the buffer); delete removes the
// current row. A key already in a unique index answers DBI_ERR_KEY_VIOLATION and writes nothing.
DBIAPI DBIResult DbiAppendRecord(hDBICur cursor, const uint8_t* record);
// Appends the records in order, each as DbiAppendRecord would (its BLOBs open for writing
// included), with one statement prepared once for all of them, all or none: a failure answers
// the first record's failure and leaves the table as before the call. The last record becomes
// current. Outside a transaction the call is one durable transaction.
DBIAPI DBIResult DbiAppendRecords(hDBICur cursor, uint32_t count, const uint8_t* const* records);
DBIAPI DBIResult DbiModifyRecord(hDBICur cursor, const uint8_t* record, DbiBool16 freeLock);
DBIAPI DBIResult DbiDeleteRecord(hDBICur cursor, uint8_t* record);

// Bookmarks: bookmarkSize bytes that bring the cursor back to a row (or to its start or end).
DBIAPI DBIResult DbiGetBookMark(hDBICur cursor, uint8_t* bookmark);
DBIAPI DBIResult DbiSetToBookMark(hDBICur cursor, const uint8_t* bookmark);

// BLOB fields, read and written whole through a record buffer. Opened for reading, the BLOB is
// that of the row the buffer was read from; opened for writing it starts empty, and the next
// append or modify of the buffer stores it. Writes extend the BLOB; they may not leave a gap.
DBIAPI DBIResult DbiOpenBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber, uint16_t mode);
DBIAPI DBIResult DbiGetBlobSize(hDBICur cursor, const uint8_t* record, uint16_t fieldNumber, uint32_t* size);
DBIAPI DBIResult DbiGetBlob(hDBICur cursor, const uint8_t* record, uint16_t fieldNumber, uint32_t offset,
                            uint32_t length, uint8_t* destination, uint32_t* copied);
DBIAPI DBIResult DbiPutBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber, uint32_t offset,
                            uint32_t length, const uint8_t* source);
DBIAPI DBIResult DbiFreeBlob(hDBICur cursor, uint8_t* record, uint16_t fieldNumber);

// The engine's text for a result, at most DBI_MESSAGE_SIZE bytes with the NUL.
DBIAPI DBIResult DbiGetErrorString(DBIResult result, char* message);

// A seam for tests of what a full disk does: from this call on, the database files of every
// folder may grow by that many bytes in all (DBI_WRITES_UNLIMITED: no limit, as at start). A
// write that would grow them further fails as on a full disk (DBI_ERR_DISK_FULL; the
// transaction open is given up, see Transactions above); overwriting bytes a file already
// has costs nothing, and truncating a file gives its bytes back. Not one of the store's calls.
enum : uint32_t { DBI_WRITES_UNLIMITED = 0xFFFFFFFF };
DBIAPI void DbiLimitWrites(uint32_t bytes);
// The page cache of the databases whose folders are set from this call on, in KiB (0: the
// engine's own, 64 MiB). A transaction whose pages outgrow it writes them into the log before
// its commit; tests make it small to meet a full disk there. Not one of the store's calls.
DBIAPI void DbiSetPageCache(uint32_t kibibytes);
