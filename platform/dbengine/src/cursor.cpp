// Cursors: choosing the index, and the three writes. Each write is one SQL statement, so
// SQLite commits it as one transaction before the call returns (see database.h); an append of
// many rows is several statements in one savepoint, kept whole or not at all.
#include "cursor.h"

#include "names.h"
#include "record.h"
#include "results.h"
#include "sql.h"

using namespace dbengine;

DBIResult DbiCursor::CheckTable() const {
    return table->deleted ? DBI_ERR_TABLE_DELETED : DBI_OK;
}

DBIResult DbiCursor::SelectIndex(const char* indexName) {
    const Index* chosen = nullptr;
    if (indexName && *indexName) {
        if (!IsValidName(indexName, NameKind::Index)) return DBI_ERR_BAD_NAME;
        chosen = table->FindIndex(indexName);
        if (!chosen) return DBI_ERR_NO_SUCH_INDEX;
    } else {
        chosen = table->Primary();
    }
    hasIndex = chosen != nullptr;
    index = chosen ? *chosen : Index();
    place = Place::Begin;
    low = high = Bound();
    return DBI_OK;
}

// The values of a buffer for INSERT (every field) or UPDATE (every field but the BLOB fields
// without a BLOB open for writing); *columns receives the field positions written.
std::vector<Value> DbiCursor::WriteValues(const uint8_t* record, bool modify, std::vector<size_t>* columns) {
    std::vector<Value> values;
    for (size_t i = 0; i < table->fields.size(); ++i) {
        const Field& field = table->fields[i];
        if (field.type == DBI_FIELD_BLOB) {
            Blob* blob = FindBlob(record, static_cast<uint16_t>(i + 1));
            bool writing = blob && blob->mode == DBI_BLOB_WRITE;
            if (modify && !writing) continue;
            values.push_back(writing ? Value::OfBytes(blob->bytes.data(), blob->bytes.size())
                                     : Value::Blank());
        } else {
            values.push_back(RecordValue(record, field));
        }
        columns->push_back(i);
    }
    return values;
}

namespace {

// Rows that one INSERT of an append of many rows carries: its cursors on the table and its
// indexes stay open from row to row, so that a row whose keys come after every other goes in
// where the one before it went, without a search from the root of each index.
constexpr size_t kRowsPerInsert = 64;
// SQLite's bound on the parameters of one statement.
constexpr size_t kParameterLimit = 32766;

} // namespace

size_t DbiCursor::RowsPerInsert() const {
    size_t fields = table->fields.empty() ? 1 : table->fields.size();
    size_t rows = kParameterLimit / fields;
    return rows < kRowsPerInsert ? rows : kRowsPerInsert;
}

// An INSERT writes every field (BLOB fields from the BLOB open for writing, or blank), of one
// row or of RowsPerInsert rows; its text is made once for the table.
const std::string& DbiCursor::InsertSql(bool many) const {
    MadeSql& made = many ? table->insertMany : table->insertOne;
    if (!made.text.empty()) return made.text;
    std::string names, marks;
    for (size_t i = 0; i < table->fields.size(); ++i) {
        names += (i ? ", " : "") + Quote(table->fields[i].name);
        marks += i ? ", ?" : "?";
    }
    std::string sql = "INSERT INTO " + Quote(table->name) + "(" + names + ") VALUES(" + marks + ")";
    for (size_t row = 1; many && row < RowsPerInsert(); ++row)
        sql += ", (" + marks + ")";
    made.text = sql;
    return made.text;
}

// The values are bound where they lie, in the buffer and its BLOBs, for the next step: the
// fields of the record from parameter `first` on.
void DbiCursor::BindRecord(sqlite3_stmt* statement, int first, const uint8_t* record) {
    for (size_t i = 0; i < table->fields.size(); ++i) {
        const Field& field = table->fields[i];
        int parameter = first + static_cast<int>(i);
        if (field.type != DBI_FIELD_BLOB) {
            BindRecordValue(statement, parameter, record, field);
            continue;
        }
        Blob* blob = FindBlob(record, static_cast<uint16_t>(i + 1));
        if (blob && blob->mode == DBI_BLOB_WRITE)
            sqlite3_bind_blob(statement, parameter, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_null(statement, parameter);
    }
}

// Runs the INSERT once with the records bound, one after the other.
DBIResult DbiCursor::Insert(sqlite3_stmt* statement, size_t count, const uint8_t* const* records) {
    int fields = static_cast<int>(table->fields.size());
    for (size_t row = 0; row < count; ++row)
        BindRecord(statement, 1 + static_cast<int>(row) * fields, records[row]);
    DBIResult result = DBI_OK;
    if (sqlite3_step(statement) != SQLITE_DONE) result = database->LastFailure();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

// The cursor goes to the appended row, when it lies inside the cursor's range.
void DbiCursor::MoveToAppended(const uint8_t* record) {
    std::vector<Value> rowKey = KeyOfRecord(record, index.keyFields.size());
    if (BelowLow(rowKey) || AboveHigh(rowKey)) return;
    place = Place::On;
    key = std::move(rowKey);
    rowid = sqlite3_last_insert_rowid(database->connection);
}

DBIResult DbiCursor::Append(const uint8_t* record) {
    DBIResult result = DBI_OK;
    CachedStatement statement(database->Statement(InsertSql(false), &result));
    if (!statement.Get()) return result;
    result = Insert(statement.Get(), 1, &record);
    if (result == DBI_OK) MoveToAppended(record);
    return result;
}

DBIResult DbiCursor::AppendAll(uint32_t count, const uint8_t* const* records) {
    if (count == 0) return DBI_OK;
    DBIResult result = DBI_OK;
    Transaction change(database->connection);
    if (change.BeginResult() != SQLITE_OK) return FromSqlite(change.BeginResult());
    size_t done = 0, many = RowsPerInsert();
    if (many > 1 && count >= many) {
        CachedStatement statement(database->Statement(InsertSql(true), &result));
        if (!statement.Get()) return result;
        for (; done + many <= count && result == DBI_OK; done += many)
            result = Insert(statement.Get(), many, records + done);
    }
    if (result == DBI_OK && done < count) {
        CachedStatement statement(database->Statement(InsertSql(false), &result));
        if (!statement.Get()) return result;
        for (; done < count && result == DBI_OK; ++done)
            result = Insert(statement.Get(), 1, records + done);
    }
    if (result != DBI_OK) return result; // the savepoint takes the rows back
    int committed = change.Commit();
    if (committed != SQLITE_OK) return FromSqlite(committed);
    MoveToAppended(records[count - 1]);
    return DBI_OK;
}

DBIResult DbiCursor::Modify(const uint8_t* record) {
    if (place != Place::On) return DBI_ERR_NO_CURRENT_RECORD;
    std::vector<size_t> columns;
    std::vector<Value> values = WriteValues(record, true, &columns);
    std::string assignments;
    for (size_t i = 0; i < columns.size(); ++i)
        assignments += (i ? ", " : "") + Quote(table->fields[columns[i]].name) + " = ?";
    DBIResult result = DBI_OK;
    CachedStatement statement(database->Statement(
        "UPDATE " + Quote(table->name) + " SET " + assignments + " WHERE " + kRowColumn + " = ?", &result));
    if (!statement.Get()) return result;
    for (size_t i = 0; i < values.size(); ++i)
        BindValue(statement.Get(), static_cast<int>(i + 1), values[i]);
    sqlite3_bind_int64(statement.Get(), static_cast<int>(values.size() + 1), rowid);
    if (sqlite3_step(statement.Get()) != SQLITE_DONE) return database->LastFailure();
    if (sqlite3_changes(database->connection) != 1) return DBI_ERR_NO_CURRENT_RECORD;

    MoveTo(RowOfRecord(record, rowid));
    return DBI_OK;
}

DBIResult DbiCursor::Delete() {
    if (place != Place::On) return DBI_ERR_NO_CURRENT_RECORD;
    DBIResult result = DBI_OK;
    CachedStatement statement(
        database->Statement("DELETE FROM " + Quote(table->name) + " WHERE " + kRowColumn + " = ?", &result));
    if (!statement.Get()) return result;
    sqlite3_bind_int64(statement.Get(), 1, rowid);
    if (sqlite3_step(statement.Get()) != SQLITE_DONE) return database->LastFailure();
    if (sqlite3_changes(database->connection) != 1) return DBI_ERR_NO_CURRENT_RECORD;
    place = Place::Crack;
    return DBI_OK;
}

DbiRow DbiCursor::RowOfRecord(const uint8_t* record, int64_t id) const {
    DbiRow row;
    row.rowid = id;
    for (const Field& field : table->fields)
        row.values.push_back(RecordValue(record, field));
    return row;
}

void DbiCursor::InitRecord(uint8_t* record) {
    FreeBlobsOf(record);
    ClearRecord(record, *table);
}
