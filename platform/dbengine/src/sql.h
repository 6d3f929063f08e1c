// Small helpers for statements that run once (catalogue and table definitions): prepare,
// bind the values, step to the end, finalize. Statements of the record calls are cached by
// the database instead (database.h).
#pragma once

#include "value.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace dbengine {

// A prepared statement owned for one scope.
class OwnedStatement {
public:
    OwnedStatement(sqlite3* db, const std::string& sql);
    ~OwnedStatement() { sqlite3_finalize(statement_); }
    OwnedStatement(const OwnedStatement&) = delete;
    OwnedStatement& operator=(const OwnedStatement&) = delete;

    int PrepareResult() const { return prepareResult_; }
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepareResult_;
};

// Runs a statement with its parameters to the end; SQLite's result (SQLITE_DONE on success).
int RunSql(sqlite3* db, const std::string& sql, const std::vector<Value>& parameters = {});

// A savepoint for a change of several statements, taken back unless committed. Outside a
// transaction it is a transaction of its own; inside the caller's open transaction it joins it,
// and a failure takes back only its own statements.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int BeginResult() const { return beginResult_; }
    int Commit();

private:
    sqlite3* db_;
    int beginResult_;
    bool open_;
};

} // namespace dbengine
