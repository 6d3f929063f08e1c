// Table descriptions: checking descriptors, the record layout and the catalogue.
#include "schema.h"

#include "names.h"
#include "results.h"
#include "sql.h"

#include <stdio.h>
#include <string.h>

#include <set>

namespace dbengine {

// Turns a caller's table descriptor into a checked schema, keeps schemas in two catalogue tables
// and writes the SQL that creates tables and indexes. BuildSchema checks and lays out a new table,
// StoreSchema saves it, and LoadSchema later rebuilds the same schema from the saved rows. Fields
// are referred to by number, counted from 1 in the order of the fields vector, so that order must
// survive storing and loading. The functions that write the catalogue report success as
// SQLITE_DONE, not SQLITE_OK.
const char kRowColumn[] = "\"dbengine$row\"";

namespace {

// IsValidName refuses '$', so no table a caller creates can collide with the catalogue's names.
const char kFieldsTable[] = "\"dbengine$fields\"";
const char kIndexesTable[] = "\"dbengine$indexes\"";

// Copes with a name that fills its buffer and has no closing NUL.
std::string NameOf(const char* buffer) {
    return std::string(buffer, strnlen(buffer, DBI_NAME_SIZE));
}

// A text column of the catalogue ("" for a blank one, in a damaged file).
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A range test, which relies on the type constants from DBI_FIELD_INT16 to DBI_FIELD_BLOB
// following one another without foreign values between them.
bool IsKnownType(uint16_t type) {
    return type >= DBI_FIELD_INT16 && type <= DBI_FIELD_BLOB;
}

// The descriptor's number must equal its position, so the third field has to carry the number 3.
// The output field is filled only after all checks have passed.
DBIResult CheckField(const DbiFieldDesc& desc, uint16_t place, Field* field) {
    if (!IsValidName(desc.name, NameKind::Field)) return DBI_ERR_BAD_NAME;
    if (desc.number != place || !IsKnownType(desc.type)) return DBI_ERR_BAD_ARGUMENT;
    if (desc.type == DBI_FIELD_TEXT && (desc.size < 1 || desc.size > DBI_MAX_TEXT_SIZE))
        return DBI_ERR_BAD_ARGUMENT;
    if (desc.type == DBI_FIELD_BLOB && desc.subType != DBI_BLOB_RAW_BYTES) return DBI_ERR_NOT_SUPPORTED;
    field->name = NameOf(desc.name);
    field->type = desc.type;
    // A size given for a fixed-width type is ignored rather than refused, and stored as 0.
    field->size = desc.type == DBI_FIELD_TEXT || desc.type == DBI_FIELD_BLOB ? desc.size : 0;
    field->subType = desc.type == DBI_FIELD_BLOB ? desc.subType : 0;
    return DBI_OK;
}

// Keeps the key order: the fields 3 and 1 become "3,1", which ParseKeyFields reads back in that
// order.
std::string KeyFieldsText(const Index& index) {
    std::string text;
    for (uint16_t field : index.keyFields) {
        if (!text.empty()) text += ',';
        text += std::to_string(field);
    }
    return text;
}

std::vector<uint16_t> ParseKeyFields(const std::string& text) {
    std::vector<uint16_t> fields;
    unsigned value = 0;
    bool any = false;
    // The added comma ends the last number, so "3,12" yields 3 and 12 without extra code after the
    // loop. Empty parts are skipped because any is still false.
    for (char c : text + ",") {
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<unsigned>(c - '0');
            any = true;
        } else if (any) {
            fields.push_back(static_cast<uint16_t>(value));
            value = 0;
            any = false;
        }
    }
    return fields;
}

// Integers and booleans share the default. SQLite's REAL affinity leaves BLOB values unconverted,
// so a NaN stored as 8 bytes in a float column comes back intact.
const char* ColumnType(uint16_t fieldType) {
    switch (fieldType) {
    case DBI_FIELD_FLOAT:
        return "REAL";
    case DBI_FIELD_TEXT:
        return "TEXT";
    case DBI_FIELD_BLOB:
        return "BLOB";
    default:
        return "INTEGER";
    }
}

} // namespace

// The pointer refers into the indexes vector and becomes invalid when an index is added or
// removed.
const Index* TableSchema::FindIndex(const std::string& indexName) const {
    for (const Index& index : indexes)
        if (SameName(index.name, indexName)) return &index;
    return nullptr;
}

// Null when the table has none; CheckIndex refuses a second primary index, so the first hit is the
// only one.
const Index* TableSchema::Primary() const {
    for (const Index& index : indexes)
        if (index.primary) return &index;
    return nullptr;
}

// The name is folded so that "Orders" and "ORDERS" give one stamp. Nothing but the name goes in: a
// table created anew under the same name has the same stamp.
uint32_t TableSchema::Stamp() const {
    uint32_t hash = 2166136261u; // FNV-1a over the folded name
    for (char c : FoldName(name))
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// The size without the flag byte. A text has one byte more for its NUL, and a BLOB field holds
// just its 4-byte number. The widths must match what record.cpp loads and saves.
uint32_t FieldValueSize(const Field& field) {
    switch (field.type) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_UINT16:
    case DBI_FIELD_BOOL:
        return 2;
    case DBI_FIELD_INT32:
    case DBI_FIELD_BLOB:
        return 4;
    case DBI_FIELD_FLOAT:
        return 8;
    default:
        return field.size + 1u;
    }
}

// Packs the fields without padding. After a header of H bytes, an INT16 field lies at H and takes
// 3 bytes, a text of size 10 lies at H + 3 and takes 12, and the record size is H + 15.
void LayOutRecord(TableSchema* schema) {
    uint32_t offset = kRecordHeaderSize;
    for (Field& field : schema->fields) {
        field.offset = offset;
        offset += 1 + FieldValueSize(field);
    }
    schema->recordSize = offset;
}

// Checks the descriptor against a schema that must already hold its fields and earlier indexes.
// The key fields are appended to index, so it must come in empty, and after a failure it may be
// partly filled.
DBIResult CheckIndex(const TableSchema& schema, const DbiIndexDesc& desc, Index* index) {
    if (!IsValidName(desc.name, NameKind::Index)) return DBI_ERR_BAD_NAME;
    if (desc.keyFieldCount == 0) return DBI_NO_INDEX_KEYS;
    if (desc.keyFieldCount > DBI_MAX_KEY_FIELDS) return DBI_ERR_BAD_ARGUMENT;
    if (desc.primary && !desc.unique) return DBI_ERR_BAD_ARGUMENT;
    if (schema.FindIndex(NameOf(desc.name))) return DBI_ERR_INDEX_EXISTS;
    if (desc.primary && schema.Primary()) return DBI_ERR_INDEX_EXISTS;
    // A field may appear only once in a key; insert reports the second appearance.
    std::set<uint16_t> seen;
    for (uint16_t i = 0; i < desc.keyFieldCount; ++i) {
        uint16_t number = desc.keyFields[i];
        if (!schema.HasField(number)) return DBI_ERR_NO_SUCH_FIELD;
        if (schema.FieldAt(number).type == DBI_FIELD_BLOB) return DBI_ERR_WRONG_FIELD_TYPE;
        if (!seen.insert(number).second) return DBI_ERR_BAD_ARGUMENT;
        index->keyFields.push_back(number);
    }
    index->name = NameOf(desc.name);
    index->primary = desc.primary != 0;
    index->unique = desc.unique != 0;
    index->caseInsensitive = desc.caseInsensitive != 0;
    // The primary index always has number 0, whatever the descriptor says. For other indexes 0
    // asks the engine to choose: with existing numbers 3 and 256 the new one is 257, and with only
    // 3 it is 256.
    uint16_t number = index->primary ? 0 : desc.number;
    uint16_t highest = 255; // numbers given by the engine lie above those of one-field indexes
    for (const Index& other : schema.indexes) {
        if (!index->primary && number != 0 && other.number == number) return DBI_ERR_INDEX_EXISTS;
        if (other.number > highest) highest = other.number;
    }
    if (!index->primary && number == 0) {
        // One more than 0xFFFF would wrap to 0, the number of the primary index.
        if (highest == 0xFFFF) return DBI_ERR_BAD_ARGUMENT;
        number = static_cast<uint16_t>(highest + 1);
    }
    index->number = number;
    return DBI_OK;
}

// Expects an empty schema, which may be partly filled after a failure. Each index is checked
// against those already added, so duplicates within one descriptor are caught too.
DBIResult BuildSchema(const DbiTableDesc& desc, TableSchema* schema) {
    if (!IsValidName(desc.name, NameKind::Table)) return DBI_ERR_BAD_NAME;
    if (desc.fieldCount == 0 || desc.fieldCount > DBI_MAX_FIELDS || !desc.fields) return DBI_ERR_BAD_ARGUMENT;
    if (desc.indexCount > 0 && !desc.indexes) return DBI_ERR_BAD_ARGUMENT;
    schema->name = NameOf(desc.name);
    std::set<std::string> names;
    for (uint16_t i = 0; i < desc.fieldCount; ++i) {
        Field field;
        DBIResult result = CheckField(desc.fields[i], static_cast<uint16_t>(i + 1), &field);
        if (result != DBI_OK) return result;
        // SQLite compares column names without regard to case, so "Price" and "price" could not
        // both be columns of the table.
        if (!names.insert(FoldName(field.name)).second) return DBI_ERR_BAD_ARGUMENT;
        schema->fields.push_back(field);
    }
    LayOutRecord(schema);
    // Keeps the record size within 16 bits, at most 65535 bytes; the layout has to be computed
    // first to know it.
    if (schema->recordSize > 0xFFFF) return DBI_ERR_BAD_ARGUMENT;
    for (uint16_t i = 0; i < desc.indexCount; ++i) {
        Index index;
        DBIResult result = CheckIndex(*schema, desc.indexes[i], &index);
        if (result != DBI_OK) return result;
        schema->indexes.push_back(index);
    }
    return DBI_OK;
}

// Can be run on every open, since existing tables are left alone. The NOCASE columns let a table
// be looked up in any spelling and keep two spellings of one name from both being stored.
int CreateCatalogue(sqlite3* db) {
    int result = RunSql(db, std::string("CREATE TABLE IF NOT EXISTS ") + kFieldsTable +
                                "(table_name TEXT NOT NULL COLLATE NOCASE, number INTEGER NOT NULL, "
                                "name TEXT NOT NULL, type INTEGER NOT NULL, size INTEGER NOT NULL, "
                                "sub_type INTEGER NOT NULL, PRIMARY KEY(table_name, number))");
    if (result != SQLITE_DONE) return result;
    return RunSql(db, std::string("CREATE TABLE IF NOT EXISTS ") + kIndexesTable +
                          "(table_name TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, "
                          "number INTEGER NOT NULL, is_primary INTEGER NOT NULL, is_unique INTEGER NOT NULL, "
                          "case_insensitive INTEGER NOT NULL, key_fields TEXT NOT NULL, "
                          "PRIMARY KEY(table_name, name))");
}

// The VALUES list names no columns, so the values must stay in the column order of
// CreateCatalogue.
int StoreIndex(sqlite3* db, const TableSchema& schema, const Index& index) {
    std::string keyFields = KeyFieldsText(index);
    return RunSql(db, std::string("INSERT INTO ") + kIndexesTable + " VALUES(?,?,?,?,?,?,?)",
                  {Value::OfText(schema.name.data(), schema.name.size()),
                   Value::OfText(index.name.data(), index.name.size()), Value::OfInteger(index.number),
                   Value::OfInteger(index.primary), Value::OfInteger(index.unique),
                   Value::OfInteger(index.caseInsensitive),
                   Value::OfText(keyFields.data(), keyFields.size())});
}

// Stops at the first failure and does not remove the rows inserted before it. The number stored
// with each field is its position plus one.
int StoreSchema(sqlite3* db, const TableSchema& schema) {
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const Field& field = schema.fields[i];
        int result =
            RunSql(db, std::string("INSERT INTO ") + kFieldsTable + " VALUES(?,?,?,?,?,?)",
                   {Value::OfText(schema.name.data(), schema.name.size()),
                    Value::OfInteger(static_cast<int64_t>(i + 1)),
                    Value::OfText(field.name.data(), field.name.size()), Value::OfInteger(field.type),
                    Value::OfInteger(field.size), Value::OfInteger(field.subType)});
        if (result != SQLITE_DONE) return result;
    }
    for (const Index& index : schema.indexes) {
        int result = StoreIndex(db, schema, index);
        if (result != SQLITE_DONE) return result;
    }
    return SQLITE_DONE;
}

// Removes the catalogue rows only; the table itself and its SQLite indexes are not touched. A name
// without rows is no failure.
int EraseSchema(sqlite3* db, const std::string& tableName) {
    Value name = Value::OfText(tableName.data(), tableName.size());
    int result = RunSql(db, std::string("DELETE FROM ") + kFieldsTable + " WHERE table_name = ?", {name});
    if (result != SQLITE_DONE) return result;
    return RunSql(db, std::string("DELETE FROM ") + kIndexesTable + " WHERE table_name = ?", {name});
}

// Also true when the query cannot be prepared, for instance when the fields table does not exist,
// so true alone does not prove that a table is listed.
bool CatalogueHoldsTables(sqlite3* db) {
    OwnedStatement statement(db, std::string("SELECT 1 FROM ") + kFieldsTable + " LIMIT 1");
    return statement.PrepareResult() != SQLITE_OK || sqlite3_step(statement.Get()) == SQLITE_ROW;
}

// Sets loaded only on full success. Offsets are not stored but computed again by LayOutRecord, so
// a change to the layout rules also applies to existing tables.
DBIResult LoadSchema(sqlite3* db, const std::string& tableName, std::shared_ptr<TableSchema>* loaded) {
    auto schema = std::make_shared<TableSchema>();
    {
        OwnedStatement fields(db, std::string("SELECT name, type, size, sub_type, table_name FROM ") +
                                      kFieldsTable + " WHERE table_name = ? ORDER BY number");
        if (fields.PrepareResult() != SQLITE_OK) return FromSqlite(fields.PrepareResult());
        sqlite3_bind_text(fields.Get(), 1, tableName.data(), static_cast<int>(tableName.size()),
                          SQLITE_STATIC);
        int result;
        while ((result = sqlite3_step(fields.Get())) == SQLITE_ROW) {
            Field field;
            field.name = ColumnText(fields.Get(), 0);
            field.type = static_cast<uint16_t>(sqlite3_column_int(fields.Get(), 1));
            field.size = static_cast<uint16_t>(sqlite3_column_int(fields.Get(), 2));
            field.subType = static_cast<uint16_t>(sqlite3_column_int(fields.Get(), 3));
            schema->fields.push_back(field);
            // Takes the name as it was spelled at creation: a request for "ORDERS" may load a
            // schema named "Orders".
            schema->name = ColumnText(fields.Get(), 4);
        }
        if (result != SQLITE_DONE) return FromSqlite(sqlite3_extended_errcode(db));
    }
    // BuildSchema refuses a table without fields, so no field rows means no such table.
    if (schema->fields.empty()) return DBI_ERR_NO_SUCH_TABLE;
    LayOutRecord(schema.get());
    OwnedStatement indexes(db, std::string("SELECT name, number, is_primary, is_unique, case_insensitive, "
                                           "key_fields FROM ") +
                                   kIndexesTable + " WHERE table_name = ? ORDER BY rowid");
    if (indexes.PrepareResult() != SQLITE_OK) return FromSqlite(indexes.PrepareResult());
    sqlite3_bind_text(indexes.Get(), 1, tableName.data(), static_cast<int>(tableName.size()), SQLITE_STATIC);
    int result;
    while ((result = sqlite3_step(indexes.Get())) == SQLITE_ROW) {
        Index index;
        index.name = ColumnText(indexes.Get(), 0);
        index.number = static_cast<uint16_t>(sqlite3_column_int(indexes.Get(), 1));
        index.primary = sqlite3_column_int(indexes.Get(), 2) != 0;
        index.unique = sqlite3_column_int(indexes.Get(), 3) != 0;
        index.caseInsensitive = sqlite3_column_int(indexes.Get(), 4) != 0;
        index.keyFields = ParseKeyFields(ColumnText(indexes.Get(), 5));
        // FieldAt is later called with these numbers unchecked, so one that names no field must be
        // stopped here.
        for (uint16_t field : index.keyFields)
            if (!schema->HasField(field)) return DBI_ERR_FILE_DAMAGED;
        schema->indexes.push_back(index);
    }
    if (result != SQLITE_DONE) return FromSqlite(sqlite3_extended_errcode(db));
    *loaded = schema;
    return DBI_OK;
}

// INTEGER PRIMARY KEY makes the row column another name for SQLite's rowid, which gives the rowid
// a declared column and keeps it stable through a VACUUM.
std::string CreateTableSql(const TableSchema& schema) {
    std::string sql = "CREATE TABLE " + Quote(schema.name) + "(" + kRowColumn + " INTEGER PRIMARY KEY";
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        sql += ", " + Quote(schema.fields[i].name) + " " + ColumnType(schema.fields[i].type);
    }
    return sql + ")";
}

// SQLite index names are shared by the whole database, so the table's name goes in front: two
// tables can each have an index "ByName", as "Orders$ByName" and "Items$ByName".
std::string IndexSqlName(const TableSchema& schema, const Index& index) {
    return schema.name + "$" + index.name;
}

// With NOCASE a unique index treats "abc" and "ABC" as the same key. SQLite counts NULLs as
// distinct, so rows with a blank in a key field do not violate a unique index.
std::string CreateIndexSql(const TableSchema& schema, const Index& index) {
    std::string sql = index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += Quote(IndexSqlName(schema, index)) + " ON " + Quote(schema.name) + "(";
    for (size_t i = 0; i < index.keyFields.size(); ++i) {
        if (i) sql += ", ";
        sql += Quote(schema.FieldAt(index.keyFields[i]).name);
        if (index.caseInsensitive) sql += " COLLATE NOCASE";
    }
    return sql + ")";
}

} // namespace dbengine
