// One-shot statements and transactions.
#include "sql.h"

namespace dbengine {

// Prepares, runs and finalizes a statement in one go, and builds savepoints on that. RunSql binds
// parameters in order from 1 and discards the rows; its OwnedStatement finalizes on each return
// path. Transaction issues its SAVEPOINT, RELEASE and ROLLBACK TO through RunSql.
OwnedStatement::OwnedStatement(sqlite3* db, const std::string& sql) {
    prepareResult_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
}

int RunSql(sqlite3* db, const std::string& sql, const std::vector<Value>& parameters) {
    OwnedStatement statement(db, sql);
    if (statement.PrepareResult() != SQLITE_OK) return statement.PrepareResult();
    for (size_t i = 0; i < parameters.size(); ++i) {
        int bound = BindValue(statement.Get(), static_cast<int>(i + 1), parameters[i]);
        if (bound != SQLITE_OK) return bound;
    }
    int result;
    while ((result = sqlite3_step(statement.Get())) == SQLITE_ROW) {
    }
    return result == SQLITE_DONE ? SQLITE_DONE : sqlite3_extended_errcode(db);
}

Transaction::Transaction(sqlite3* db) : db_(db) {
    beginResult_ = RunSql(db, "SAVEPOINT dbengine_call");
    open_ = beginResult_ == SQLITE_DONE;
    if (open_) beginResult_ = SQLITE_OK;
}

Transaction::~Transaction() {
    if (!open_) return;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
    RunSql(db_, "ROLLBACK TO dbengine_call");
    RunSql(db_, "RELEASE dbengine_call");
}

int Transaction::Commit() {
    int result = RunSql(db_, "RELEASE dbengine_call");
    if (result == SQLITE_DONE) {
        // Cleared only on success, so after a failed RELEASE the destructor still rolls back.
        open_ = false;
        return SQLITE_OK;
    }
    return result;
}

} // namespace dbengine
