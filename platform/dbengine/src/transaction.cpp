// Transactions of a database handle: counted begins joined into one SQLite transaction,
// committed by the outermost end; roll back at any depth (see dbengine.h).
//
// While a transaction is open the write calls run their statements inside it, and the calls
// that need several statements (create, add index, delete table) keep theirs in a savepoint
// (sql.h), so that one of them failing takes back only its own statements.
#include "cursor.h"
#include "database.h"
#include "results.h"
#include "sql.h"

#include <vector>

using namespace dbengine;

DBIResult DbiDatabase::BeginTransaction() {
    if (transactionDepth == UINT32_MAX) return DBI_ERR_BAD_ARGUMENT;
    if (transactionDepth == 0) {
        int begun = RunSql(connection, "BEGIN IMMEDIATE");
        if (begun != SQLITE_DONE) return FromSqlite(begun);
        transactionSpent = false;
    }
    ++transactionDepth;
    return DBI_OK;
}

DBIResult DbiDatabase::EndTransaction(uint16_t end) {
    if (end != DBI_END_COMMIT && end != DBI_END_ROLLBACK) return DBI_ERR_BAD_ARGUMENT;
    if (transactionDepth == 0) return DBI_ERR_NO_TRANSACTION;
    if (end == DBI_END_ROLLBACK) {
        if (!transactionSpent) RollBack();
        transactionSpent = --transactionDepth > 0;
        return DBI_OK;
    }
    if (--transactionDepth > 0) return DBI_OK;
    NoteGivenUp();
    if (transactionSpent) {
        transactionSpent = false;
        return DBI_ERR_ROLLED_BACK;
    }
    int committed = RunSql(connection, "COMMIT");
    if (committed == SQLITE_DONE) return DBI_OK;
    // A commit that could not be synced: nothing of the transaction is kept.
    DBIResult failure = FromSqlite(committed);
    RollBack();
    return failure;
}

DBIResult DbiDatabase::CheckWritable() {
    NoteGivenUp();
    return transactionDepth > 0 && transactionSpent ? DBI_ERR_ROLLED_BACK : DBI_OK;
}

void DbiDatabase::NoteGivenUp() {
    // SQLite rolls a transaction back by itself after some failures (a full disk, an I/O error),
    // of a read as well as of a write (a read may have to spill the page cache); the connection
    // is then in autocommit mode again, and a write must not slip out as a transaction of its own.
    if (transactionDepth == 0 || transactionSpent || !sqlite3_get_autocommit(connection)) return;
    RollBack();
    transactionSpent = true;
}

void DbiDatabase::RollBack() {
    ForgetStatements();
    if (!sqlite3_get_autocommit(connection)) RunSql(connection, "ROLLBACK");
    // Tables made, replaced, deleted or given indexes inside the transaction are back as they
    // were: a description still cached is read again, and one whose table is gone is dropped.
    std::vector<std::string> gone;
    for (auto& entry : schemas) {
        std::shared_ptr<TableSchema> loaded;
        if (LoadSchema(connection, entry.second->name, &loaded) == DBI_OK) {
            *entry.second = *loaded;
        } else {
            entry.second->deleted = true;
            gone.push_back(entry.first);
        }
    }
    for (const std::string& key : gone)
        schemas.erase(key);
    for (DbiCursor* cursor : cursors)
        cursor->SetToBegin();
}
