// A database handle: one SQLite connection to the database file of its folder, held with an
// exclusive lock from DbiSetDirectory until it closes, its tables' descriptions, its cursors
// and the prepared statements of the record calls.
//
// Connection settings and why:
// - locking_mode EXCLUSIVE, and an exclusive transaction at open: the file lock is taken at
//   once and kept, so any other connection, in this process or another, fails at open;
// - journal_mode WAL with synchronous FULL: a write call is one transaction whose commit
//   appends its pages to the write-ahead log and syncs it before the call returns (one sync
//   per write); a killed process leaves the log, replayed at the next open; a torn last
//   frame fails its checksum and is dropped, so a row is old or new, never half written;
// - a page cache of up to 64 MiB: a transaction as large as an import of 100 000 records
//   keeps its pages in memory until its commit, so that its cost stays the same per row instead
//   of spilling pages into the log and reading them back;
// - busy time-out 0: a locked folder is reported at once, not waited for;
// - defensive mode, untrusted schema, no double-quoted literals (SQLITE_DQS=0).
//
// A database file that the connection had to make is removed again when the connection ends
// with no table in it: a folder that was only looked into (a refused open of a project that
// has no tables) is left as it was found.
#pragma once

#include "schema.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct DbiCursor;

// A statement of the database's cache, reset and unbound when the use ends.
class CachedStatement {
public:
    explicit CachedStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~CachedStatement() {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

struct DbiDatabase {
    sqlite3* connection = nullptr;
    std::string folder; // full path, while a folder is set
    // The files of the folder that this connection made (the database file and SQLite's side
    // files): removed again at the disconnect when no table was made in them.
    std::vector<std::string> madeFiles;
    std::map<std::string, std::shared_ptr<dbengine::TableSchema>> schemas; // by folded name
    std::set<DbiCursor*> cursors;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    // The open transaction (transaction.cpp): its count of begins, 0 when none is open, and
    // whether it has been rolled back before its outermost end (spent: nothing more is written).
    uint32_t transactionDepth = 0;
    bool transactionSpent = false;

    ~DbiDatabase();

    DBIResult SetFolder(const char* folder);
    DBIResult CheckOpen() const { return connection ? DBI_OK : DBI_ERR_NO_FOLDER; }

    // A prepared statement for the SQL text, from the cache; null with *result set on failure.
    sqlite3_stmt* Statement(const std::string& sql, DBIResult* result);
    void ForgetStatements();
    // The engine result of the connection's last failure.
    DBIResult LastFailure() const;

    DBIResult FindTable(const char* tableName, std::shared_ptr<dbengine::TableSchema>* schema);
    DBIResult CreateTable(bool overwrite, const DbiTableDesc& desc);
    DBIResult AddIndex(const char* tableName, const DbiIndexDesc& desc);
    DBIResult DeleteTable(const char* tableName);
    DBIResult EmptyTable(const char* tableName);

    DBIResult BeginTransaction();
    DBIResult EndTransaction(uint16_t end);
    // Before a write call: DBI_ERR_ROLLED_BACK while the open transaction is spent (given up by
    // SQLite since the last call included).
    DBIResult CheckWritable();
    // After a call that failed, before a write and before the outermost commit: a transaction
    // that SQLite gave up is rolled back as a roll back would, and spent.
    void NoteGivenUp();

private:
    void Disconnect();
    // Ends the SQLite transaction (when one is open) with a roll back, and brings the tables'
    // descriptions and the cursors in line with the tables as they are now.
    void RollBack();
    void MarkDeleted(const std::string& tableName);
};

namespace dbengine {

// Live handles: a handle not made by the engine, or already closed, is never followed.
bool IsLiveDatabase(DbiDatabase* database);
bool IsLiveCursor(DbiCursor* cursor);
DbiDatabase* NewDatabase();
void CloseDatabase(DbiDatabase* database);
void CloseEveryDatabase();
void RegisterCursor(DbiCursor* cursor);
void CloseCursor(DbiCursor* cursor);

// The name of the database file in a folder.
extern const char kDatabaseFileName[];
// The page cache of the connections made from now on (DbiSetPageCache).
void SetPageCache(uint32_t kibibytes);

} // namespace dbengine
