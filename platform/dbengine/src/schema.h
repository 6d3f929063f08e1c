// The description of a table: its fields with their places in a record buffer, its indexes,
// and the catalogue in the database file that keeps both ("dbengine$fields",
// "dbengine$indexes"; '$' is never part of a caller's name, so no table of a caller can
// clash with them).
//
// Record buffer layout (little-endian, the engine's own): bytes 0-7 the rowid of the row the
// buffer was read from (0: none); then each field in order as one flag byte (1: not blank)
// followed by its value: INT16, UINT16 and BOOL 2 bytes, INT32 4, FLOAT 8, TEXT size + 1
// (NUL-ended), BLOB 4 (the number of the BLOB opened through this buffer, 0: none).
#pragma once

#include "dbengine/dbengine.h"

#include <sqlite3.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace dbengine {

constexpr uint32_t kRecordHeaderSize = 8;
// Every table's rowid under a name no caller's field can have: it orders rows of equal keys
// in the order they were appended (a new row always gets a rowid above every other).
extern const char kRowColumn[];

struct Field {
    std::string name;
    uint16_t type = 0;
    uint16_t size = 0;
    uint16_t subType = 0;
    uint32_t offset = 0; // of its flag byte in a record buffer
};

struct Index {
    std::string name;
    uint16_t number = 0;
    bool primary = false;
    bool unique = false;
    bool caseInsensitive = false;
    std::vector<uint16_t> keyFields; // field numbers from 1
};

// SQL text made from a table's description once and kept with it. A copy starts empty, so a
// description assigned anew (read again after a roll back) makes its texts afresh.
struct MadeSql {
    std::string text;
    MadeSql() = default;
    MadeSql(const MadeSql&) {}
    MadeSql& operator=(const MadeSql&) {
        text.clear();
        return *this;
    }
};

struct TableSchema {
    std::string name;
    std::vector<Field> fields;
    std::vector<Index> indexes;
    uint32_t recordSize = 0;
    bool deleted = false; // dropped or replaced: its cursors answer DBI_ERR_TABLE_DELETED
    // The INSERT of one row and of kRowsPerInsert rows (cursor.cpp), made at the first append.
    mutable MadeSql insertOne, insertMany;

    const Index* FindIndex(const std::string& indexName) const;
    const Index* Primary() const;
    const Field& FieldAt(uint16_t number) const { return fields[number - 1]; }
    bool HasField(uint16_t number) const { return number >= 1 && number <= fields.size(); }
    // A 32-bit stamp of the table's name, carried by bookmarks.
    uint32_t Stamp() const;
};

// Bytes of a field's value in a record buffer, after its flag byte.
uint32_t FieldValueSize(const Field& field);

// Checks a descriptor and builds the schema with its record layout. DBI_OK or the reason.
DBIResult BuildSchema(const DbiTableDesc& desc, TableSchema* schema);
// Checks an index for a table; assigns a number when it has none.
DBIResult CheckIndex(const TableSchema& schema, const DbiIndexDesc& desc, Index* index);
void LayOutRecord(TableSchema* schema);

// Catalogue statements, run inside the caller's transaction.
int CreateCatalogue(sqlite3* db);
int StoreSchema(sqlite3* db, const TableSchema& schema);
int StoreIndex(sqlite3* db, const TableSchema& schema, const Index& index);
int EraseSchema(sqlite3* db, const std::string& tableName);
// Whether the catalogue describes any table (true too when it cannot be read).
bool CatalogueHoldsTables(sqlite3* db);
// DBI_OK with the schema, DBI_ERR_NO_SUCH_TABLE, or another failure.
DBIResult LoadSchema(sqlite3* db, const std::string& tableName, std::shared_ptr<TableSchema>* schema);

// SQL of the table's objects.
std::string CreateTableSql(const TableSchema& schema);
std::string CreateIndexSql(const TableSchema& schema, const Index& index);
std::string IndexSqlName(const TableSchema& schema, const Index& index);

} // namespace dbengine
