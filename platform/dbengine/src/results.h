// The engine's results: the text of every result and the result for a SQLite failure.
#pragma once

#include "dbengine/dbengine.h"

namespace dbengine {

// Copies the text of a result into message (DBI_MESSAGE_SIZE bytes at most, NUL included).
void ResultText(DBIResult result, char* message);

// The engine result for a SQLite result code (extended codes included); DBI_OK for
// SQLITE_OK, SQLITE_ROW and SQLITE_DONE.
DBIResult FromSqlite(int sqliteResult);

} // namespace dbengine
