// Database handles: the exclusive connection, the table calls and the handle registry.
#include "database.h"

#include "cursor.h"
#include "names.h"
#include "results.h"
#include "sql.h"
#include "writelimit.h"

#include <windows.h>

#include <string.h>

#include <vector>

namespace dbengine {

// Turns a folder into one locked SQLite connection and runs the table calls on it, while two
// process-wide sets record which handles are live. SetFolder connects to the new folder first and
// only then drops the old connection. The table calls get a description through FindTable, run
// their SQL, and alter the cached descriptions only after their commit has succeeded. Cursors
// share those descriptions, so a deleted mark or an added index reaches them at once. Cached
// statements have to be finalized before a table is dropped or the connection closes.
const char kDatabaseFileName[] = "tables.sqlite3";

namespace {
const size_t kStatementCacheLimit = 512;
// The page cache of every connection made from now on, in KiB (database.h).
const uint32_t kDefaultPageCacheKiB = 64 * 1024;
uint32_t g_pageCacheKiB = kDefaultPageCacheKiB;
} // namespace

// Connect reads the value while opening, so connections already open keep their size. Zero brings
// back the default: 64 * 1024 = 65536 KiB, which is 64 MiB.
void SetPageCache(uint32_t kibibytes) {
    g_pageCacheKiB = kibibytes ? kibibytes : kDefaultPageCacheKiB;
}

namespace {

std::set<DbiDatabase*>& Databases() {
    static std::set<DbiDatabase*> databases;
    return databases;
}

std::set<DbiCursor*>& Cursors() {
    static std::set<DbiCursor*> cursors;
    return cursors;
}

// SQLite takes UTF-8 file names; the program's paths are in the ANSI code page.
bool AnsiToUtf8(const std::string& ansi, std::string* utf8) {
    // The text goes through UTF-16, each conversion being called once to measure and once to
    // write. The length -1 makes both counts include the terminating null, which the assignment
    // from bytes.data() relies on: "é" is one byte in code page 1252, and length is 3 here, two
    // UTF-8 bytes and the null.
    int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    if (wideLength <= 0) return false;
    std::vector<wchar_t> wide(wideLength);
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), wideLength);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    std::vector<char> bytes(length);
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, bytes.data(), length, nullptr, nullptr);
    *utf8 = bytes.data();
    return true;
}

DBIResult FullFolderPath(const char* folder, std::string* full) {
    if (!folder || !*folder || strnlen(folder, MAX_PATH) >= MAX_PATH) return DBI_ERR_NO_FOLDER;
    char path[MAX_PATH];
    DWORD length = GetFullPathNameA(folder, MAX_PATH, path, nullptr);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means that path was not filled.
    if (length == 0 || length >= MAX_PATH) return DBI_ERR_NO_FOLDER;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DBI_ERR_NO_FOLDER;
    *full = path;
    // Trailing separators go, so that "C:\data\" and "C:\data" compare as the same folder in
    // SetFolder. The limit of 3 keeps the root "C:\" whole, since "C:" alone would mean the
    // current folder of that drive.
    while (full->size() > 3 && (full->back() == '\\' || full->back() == '/'))
        full->pop_back();
    return DBI_OK;
}

// SQLITE_DONE and SQLITE_OK name no error, so for them the connection's own last code is used.
// Call it before anything else runs on the connection, which could replace that code.
DBIResult Failure(sqlite3* connection, int result) {
    return FromSqlite(result == SQLITE_DONE || result == SQLITE_OK ? sqlite3_extended_errcode(connection)
                                                                   : result);
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The database file of a folder and the side files SQLite may make beside it.
std::vector<std::string> DatabaseFiles(const std::string& folder) {
    std::string file = folder + "\\" + kDatabaseFileName;
    return {file, file + "-wal", file + "-shm", file + "-journal"};
}

// Opens the database file of a folder and takes its lock; see database.h for the settings.
DBIResult Connect(const std::string& folder, sqlite3** connection) {
    std::string path;
    if (!AnsiToUtf8(folder + "\\" + kDatabaseFileName, &path)) return DBI_ERR_NO_FOLDER;
    if (!UseLimitedFiles()) return DBI_ERR_INTERNAL;
    sqlite3* db = nullptr;
    int opened = sqlite3_open_v2(
        path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a connection even when the open fails, and it must be closed
        // all the same; closing null does nothing.
        sqlite3_close(db);
        return FromSqlite(opened);
    }
    sqlite3_busy_timeout(db, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The order matters: the locking mode is set before the first access in WAL mode, and BEGIN
    // EXCLUSIVE comes last because the journal mode cannot change inside a transaction. A negative
    // cache_size counts KiB rather than pages, so -65536 is 64 MiB.
    const std::string setUp[] = {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = WAL",
                                 "PRAGMA synchronous = FULL",
                                 "PRAGMA cache_size = -" + std::to_string(g_pageCacheKiB), "BEGIN EXCLUSIVE"};
    for (const std::string& step : setUp) {
        int result = RunSql(db, step);
        if (result != SQLITE_DONE) {
            DBIResult failure = FromSqlite(result);
            sqlite3_close(db);
            return failure;
        }
    }
    // The catalogue is made inside the exclusive transaction begun above. The COMMIT ends that
    // transaction but not the file lock, which the exclusive locking mode keeps.
    int result = CreateCatalogue(db);
    if (result == SQLITE_DONE) result = RunSql(db, "COMMIT");
    if (result != SQLITE_DONE) {
        DBIResult failure = FromSqlite(result);
        sqlite3_close(db);
        return failure;
    }
    *connection = db;
    return DBI_OK;
}

} // namespace

// Only the pointer's value is looked up, so a stale handle is never dereferenced.
bool IsLiveDatabase(DbiDatabase* database) {
    return database && Databases().count(database) != 0;
}
bool IsLiveCursor(DbiCursor* cursor) {
    return cursor && Cursors().count(cursor) != 0;
}

DbiDatabase* NewDatabase() {
    DbiDatabase* database = new DbiDatabase();
    Databases().insert(database);
    return database;
}

// The cursor's database must be set before this call; CloseCursor undoes both entries and frees
// the cursor.
void RegisterCursor(DbiCursor* cursor) {
    Cursors().insert(cursor);
    cursor->database->cursors.insert(cursor);
}

void CloseCursor(DbiCursor* cursor) {
    Cursors().erase(cursor);
    cursor->database->cursors.erase(cursor);
    delete cursor;
}

void CloseDatabase(DbiDatabase* database) {
    // CloseCursor erases from this same set, so the loop takes the first element afresh each time
    // instead of keeping an iterator. The cursors go first because closing one reaches into its
    // database.
    while (!database->cursors.empty())
        CloseCursor(*database->cursors.begin());
    Databases().erase(database);
    delete database;
}

void CloseEveryDatabase() {
    while (!Databases().empty())
        CloseDatabase(*Databases().begin());
}

} // namespace dbengine

using namespace dbengine;

DbiDatabase::~DbiDatabase() {
    Disconnect();
}

void DbiDatabase::Disconnect() {
    // sqlite3_close refuses a connection that still has unfinalized statements, so the cache is
    // emptied first.
    ForgetStatements();
    schemas.clear();
    if (connection && !sqlite3_get_autocommit(connection)) RunSql(connection, "ROLLBACK");
    transactionDepth = 0;
    transactionSpent = false;
    // Asked after the roll back, so that a table made in an uncommitted transaction does not
    // count, and before the close, while the catalogue can still be read. The files are deleted
    // only once the connection has let go of them.
    bool keepFiles = !connection || madeFiles.empty() || CatalogueHoldsTables(connection);
    if (connection) sqlite3_close(connection);
    connection = nullptr;
    if (!keepFiles) {
        for (const std::string& file : madeFiles)
            DeleteFileA(file.c_str());
    }
    madeFiles.clear();
    folder.clear();
}

DBIResult DbiDatabase::SetFolder(const char* newFolder) {
    std::string full;
    DBIResult result = FullFolderPath(newFolder, &full);
    if (result != DBI_OK) return result;
    // Connecting again to the folder already held would fail on this handle's own exclusive lock.
    if (connection && SameName(full, folder)) return DBI_OK;
    if (!cursors.empty()) return DBI_ERR_TABLES_OPEN;
    // Noted before Connect, which may create files, so that only files absent beforehand are ever
    // deleted.
    std::vector<std::string> missing;
    for (const std::string& file : DatabaseFiles(full))
        if (!FileExists(file)) missing.push_back(file);
    sqlite3* opened = nullptr;
    result = Connect(full, &opened);
    if (result != DBI_OK) {
        // A connection refused before it was made leaves nothing behind either.
        for (const std::string& file : missing)
            DeleteFileA(file.c_str());
        return result;
    }
    // The old connection lasts until the new one is ready, so a refused folder leaves the handle
    // as it was. Disconnect also clears folder and madeFiles, which is why they are set after it.
    Disconnect();
    connection = opened;
    folder = full;
    // The files count as made here only if all four were absent. With a database file present and
    // its three side files missing, madeFiles stays empty and nothing is deleted later.
    if (missing.size() == DatabaseFiles(full).size()) madeFiles = missing;
    return DBI_OK;
}

// The cache owns the statement: callers must not finalize it, and the pointer is good only until
// the next ForgetStatements. The key is the exact SQL text, and a failed prepare is not cached.
sqlite3_stmt* DbiDatabase::Statement(const std::string& sql, DBIResult* result) {
    auto found = statements.find(sql);
    if (found != statements.end()) return found->second;
    // A project has many tables; the cache is bounded by starting afresh. No cached statement
    // is in use here: each call uses one at a time and asks for it first.
    if (statements.size() >= kStatementCacheLimit) ForgetStatements();
    sqlite3_stmt* statement = nullptr;
    int prepared = sqlite3_prepare_v3(connection, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(statement);
        *result = FromSqlite(prepared);
        return nullptr;
    }
    statements.emplace(sql, statement);
    return statement;
}

void DbiDatabase::ForgetStatements() {
    for (auto& entry : statements)
        sqlite3_finalize(entry.second);
    statements.clear();
}

DBIResult DbiDatabase::LastFailure() const {
    return FromSqlite(sqlite3_extended_errcode(connection));
}

// Every caller gets the same shared object for a table, under its folded name, until it is marked
// deleted or the schemas are cleared. A failed load is not cached, so the next call looks again.
DBIResult DbiDatabase::FindTable(const char* tableName, std::shared_ptr<TableSchema>* schema) {
    if (!IsValidName(tableName, NameKind::Table)) return DBI_ERR_BAD_NAME;
    std::string key = FoldName(tableName);
    auto found = schemas.find(key);
    if (found != schemas.end()) {
        *schema = found->second;
        return DBI_OK;
    }
    DBIResult result = LoadSchema(connection, tableName, schema);
    if (result == DBI_OK) schemas[key] = *schema;
    return result;
}

void DbiDatabase::MarkDeleted(const std::string& tableName) {
    auto found = schemas.find(FoldName(tableName));
    if (found == schemas.end()) return;
    // Cursors hold the description too, so the flag outlives its removal from the map and tells
    // them that their table is gone.
    found->second->deleted = true;
    schemas.erase(found);
}

DBIResult DbiDatabase::CreateTable(bool overwrite, const DbiTableDesc& desc) {
    auto schema = std::make_shared<TableSchema>();
    DBIResult result = BuildSchema(desc, schema.get());
    if (result != DBI_OK) return result;
    std::shared_ptr<TableSchema> existing;
    result = FindTable(schema->name.c_str(), &existing);
    if (result != DBI_OK && result != DBI_ERR_NO_SUCH_TABLE) return result;
    bool exists = result == DBI_OK;
    if (exists && !overwrite) return DBI_TABLE_EXISTS;

    // Statements on a table keep it busy; none may be pending while it is dropped.
    ForgetStatements();
    Transaction transaction(connection);
    if (transaction.BeginResult() != SQLITE_OK) return FromSqlite(transaction.BeginResult());
    // SQLITE_DONE means success so far: the first step that fails stops the later ones, and its
    // code is the one reported.
    int step = SQLITE_DONE;
    if (exists) {
        step = RunSql(connection, "DROP TABLE IF EXISTS " + Quote(existing->name));
        if (step == SQLITE_DONE) step = EraseSchema(connection, existing->name);
    }
    if (step == SQLITE_DONE) step = RunSql(connection, CreateTableSql(*schema));
    for (const Index& index : schema->indexes)
        if (step == SQLITE_DONE) step = RunSql(connection, CreateIndexSql(*schema, index));
    if (step == SQLITE_DONE) step = StoreSchema(connection, *schema);
    if (step != SQLITE_DONE) return Failure(connection, step);
    int committed = transaction.Commit();
    if (committed != SQLITE_OK) return Failure(connection, committed);
    // The old description is marked before the new one is stored. Both have the same folded name,
    // so the other order would mark the new table deleted.
    if (exists) MarkDeleted(existing->name);
    schemas[FoldName(schema->name)] = schema;
    return DBI_OK;
}

DBIResult DbiDatabase::AddIndex(const char* tableName, const DbiIndexDesc& desc) {
    std::shared_ptr<TableSchema> schema;
    DBIResult result = FindTable(tableName, &schema);
    if (result != DBI_OK) return result;
    Index index;
    result = CheckIndex(*schema, desc, &index);
    if (result != DBI_OK) return result;
    if (index.primary) return DBI_ERR_NOT_SUPPORTED; // a primary index is made with its table
    Transaction transaction(connection);
    if (transaction.BeginResult() != SQLITE_OK) return FromSqlite(transaction.BeginResult());
    int step = RunSql(connection, CreateIndexSql(*schema, index));
    if (step == SQLITE_DONE) step = StoreIndex(connection, *schema, index);
    if (step != SQLITE_DONE) return Failure(connection, step);
    int committed = transaction.Commit();
    if (committed != SQLITE_OK) return Failure(connection, committed);
    // Added in place after the commit, so cursors on this table see the new index. The vector may
    // move its elements, so no reference into it may be kept across this call.
    schema->indexes.push_back(index);
    return DBI_OK;
}

DBIResult DbiDatabase::DeleteTable(const char* tableName) {
    std::shared_ptr<TableSchema> schema;
    DBIResult result = FindTable(tableName, &schema);
    if (result != DBI_OK) return result;
    ForgetStatements();
    Transaction transaction(connection);
    if (transaction.BeginResult() != SQLITE_OK) return FromSqlite(transaction.BeginResult());
    int step = RunSql(connection, "DROP TABLE " + Quote(schema->name));
    if (step == SQLITE_DONE) step = EraseSchema(connection, schema->name);
    if (step != SQLITE_DONE) return Failure(connection, step);
    int committed = transaction.Commit();
    if (committed != SQLITE_OK) return Failure(connection, committed);
    // The local shared pointer keeps the name alive while the map's entry is erased.
    MarkDeleted(schema->name);
    return DBI_OK;
}

DBIResult DbiDatabase::EmptyTable(const char* tableName) {
    std::shared_ptr<TableSchema> schema;
    DBIResult result = FindTable(tableName, &schema);
    if (result != DBI_OK) return result;
    int step = RunSql(connection, "DELETE FROM " + Quote(schema->name));
    if (step != SQLITE_DONE) return Failure(connection, step);
    // The rows these cursors stood on are gone, so they go back before the first row. Comparing
    // pointers is enough because FindTable shares one description per table.
    for (DbiCursor* cursor : cursors)
        if (cursor->table == schema) cursor->SetToBegin();
    return DBI_OK;
}
