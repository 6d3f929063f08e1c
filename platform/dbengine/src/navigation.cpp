// Moving a cursor: every move is one or a few "LIMIT 1" queries that the table's SQLite index
// answers directly, so a step costs the same on a table of ten rows or of a million.
//
// The first row after a place (key k1..kn, rowid r) in index order is found level by level:
// rows with the same key and a higher rowid, then rows equal in k1..kn-1 and greater in kn,
// and so on down to rows greater in k1. Blank (NULL) sorts first; "IS" compares it as a value.
// The range bounds are checked on the row found, with the same order as the index's.
#include "cursor.h"

#include "names.h"
#include "record.h"
#include "results.h"

#include <string.h>

using namespace dbengine;

// Moves a cursor by asking SQLite for one row at a time. First, StepFrom and FindKey go through
// Seek, which tries a series of queries with RunLevel and stops at the first row found; the caller
// then tests that row's key against the range. A row that is accepted goes to MoveTo, which keeps
// its key and rowid, and these two values are all that the next Step starts from. Without an index
// the key is empty and the order is that of the rowid alone.
std::vector<Value> DbiCursor::KeyOf(const DbiRow& row) const {
    std::vector<Value> rowKey;
    if (hasIndex)
        for (uint16_t field : index.keyFields)
            rowKey.push_back(row.values[field - 1]);
    return rowKey;
}

// Reads the first count key fields from a record buffer. The count must not exceed the index's key
// fields; FindKey and SetRange check this before they call.
std::vector<Value> DbiCursor::KeyOfRecord(const uint8_t* record, size_t count) const {
    std::vector<Value> recordKey;
    for (size_t i = 0; i < count; ++i)
        recordKey.push_back(RecordValue(record, table->FieldAt(index.keyFields[i])));
    return recordKey;
}

// Compares only as many fields as both sides have, so a short bound equals every row that begins
// with it: the row key (5, 9) against the bound (5) gives 0.
int DbiCursor::ComparePrefix(const std::vector<Value>& rowKey, const std::vector<Value>& bound) const {
    for (size_t i = 0; i < bound.size() && i < rowKey.size(); ++i) {
        int order = CompareValues(rowKey[i], bound[i], index.caseInsensitive);
        if (order != 0) return order;
    }
    return 0;
}

// An exclusive bound shuts out every row that equals its prefix: with low (5) the row (5, 9)
// compares as 0, so it is below an exclusive bound but not below an inclusive one.
bool DbiCursor::BelowLow(const std::vector<Value>& rowKey) const {
    if (!low.set) return false;
    int order = ComparePrefix(rowKey, low.key);
    return low.inclusive ? order < 0 : order <= 0;
}

bool DbiCursor::AboveHigh(const std::vector<Value>& rowKey) const {
    if (!high.set) return false;
    int order = ComparePrefix(rowKey, high.key);
    return high.inclusive ? order > 0 : order >= 0;
}

// A BLOB field is selected as NULL, which keeps its content from being read and still holds its
// column, so the field at position i stays at column i + 1 after the rowid.
std::string DbiCursor::SelectList() const {
    std::string list = kRowColumn;
    for (const Field& field : table->fields)
        list += ", " + (field.type == DBI_FIELD_BLOB ? "NULL" : Quote(field.name));
    return list;
}

// The collation has to be the one CreateIndexSql gives the index's columns; otherwise SQLite could
// not use the index for these comparisons and this order.
std::string DbiCursor::KeyExpression(size_t position) const {
    std::string expression = Quote(table->FieldAt(index.keyFields[position]).name);
    return index.caseInsensitive ? expression + " COLLATE NOCASE" : expression;
}

// Runs one query of a search. The parameters must stand in the order of the question marks in
// where. The row is written only when one is found; an empty result is DBI_OK with found false,
// and row keeps its old content.
DBIResult DbiCursor::RunLevel(const std::string& where, const std::vector<Value>& parameters,
                              const std::string& order, DbiRow* row, bool* found) {
    std::string sql = "SELECT " + SelectList() + " FROM " + Quote(table->name);
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY " + order + " LIMIT 1";
    DBIResult result = DBI_OK;
    CachedStatement statement(database->Statement(sql, &result));
    if (!statement.Get()) return result;
    for (size_t i = 0; i < parameters.size(); ++i)
        BindValue(statement.Get(), static_cast<int>(i + 1), parameters[i]);
    int stepped = sqlite3_step(statement.Get());
    if (stepped == SQLITE_DONE) {
        *found = false;
        return DBI_OK;
    }
    if (stepped != SQLITE_ROW) return database->LastFailure();
    row->rowid = sqlite3_column_int64(statement.Get(), 0);
    row->values.clear();
    for (size_t i = 0; i < table->fields.size(); ++i)
        row->values.push_back(Value::FromColumn(statement.Get(), static_cast<int>(i + 1)));
    *found = true;
    return DBI_OK;
}

// Finds the nearest row in the given direction by trying ever shorter equal prefixes. Going
// forward from key (3, 7) and rowid 12 on an index over a and b, the queries are: a is 3, b is 7
// and rowid > 12; then a is 3 and b > 7; then a > 3. The pointer after may point into row itself,
// as FindKey does, because its value is bound before row is written and a found row ends the
// search.
DBIResult DbiCursor::Seek(Direction direction, const std::vector<Value>& prefix, const int64_t* after,
                          SeekMode mode, DbiRow* row, bool* found) {
    bool forward = direction == Direction::Forward;
    const char* ascending = forward ? " ASC" : " DESC";
    size_t keyCount = hasIndex ? index.keyFields.size() : 0;
    // Appends the values in the same order as their question marks, so a further condition must
    // add its own parameter after this call.
    auto equalities = [&](size_t count, std::vector<Value>* parameters) {
        std::string where;
        for (size_t i = 0; i < count; ++i) {
            where += (i ? " AND " : "") + KeyExpression(i) + " IS ?";
            parameters->push_back(prefix[i]);
        }
        return where;
    };
    // Fields before start are held equal by the WHERE clause and need no ordering. The rowid comes
    // last and runs in the same direction, so rows with equal keys have a fixed order.
    auto orderFrom = [&](size_t start) {
        std::string order;
        for (size_t i = start; i < keyCount; ++i)
            order += KeyExpression(i) + ascending + ", ";
        return order + kRowColumn + ascending;
    };
    auto join = [](const std::string& a, const std::string& b) { return a.empty() ? b : a + " AND " + b; };

    *found = false;
    // Rows with the same key, past the given rowid. With an empty prefix the rowid is the only
    // condition, and the loop over the levels below has nothing to do.
    if (after) {
        std::vector<Value> parameters;
        std::string where = join(equalities(prefix.size(), &parameters),
                                 std::string(kRowColumn) + (forward ? " > ?" : " < ?"));
        parameters.push_back(Value::OfInteger(*after));
        DBIResult result = RunLevel(where, parameters, kRowColumn + std::string(ascending), row, found);
        if (result != DBI_OK || *found) return result;
    }
    // The first row whose key begins with the prefix. An empty prefix gives no WHERE clause, so
    // this query alone finds the first or last row of the table.
    if (mode != SeekMode::Beyond) {
        std::vector<Value> parameters;
        std::string where = equalities(prefix.size(), &parameters);
        DBIResult result = RunLevel(where, parameters, orderFrom(prefix.size()), row, found);
        if (result != DBI_OK || *found || mode == SeekMode::Equal) return result;
    }
    // The level stops at 1 because it is unsigned and prefix[level - 1] is read; an empty prefix
    // skips the loop.
    for (size_t level = prefix.size(); level >= 1; --level) {
        const Value& bound = prefix[level - 1];
        std::string column = KeyExpression(level - 1);
        // Beyond a value: greater values forward; backward smaller values, then blanks.
        std::vector<std::string> conditions;
        if (forward)
            conditions.push_back(column + (bound.IsBlank() ? " IS NOT NULL" : " > ?"));
        else if (!bound.IsBlank())
            conditions = {column + " < ?", column + " IS NULL"};
        // In SQL a NULL never satisfies "< ?", so backward the blanks need a query of their own,
        // run second because they sort before all values. Backward from a blank the list is empty
        // and the search goes on with the next shorter prefix.
        for (const std::string& condition : conditions) {
            std::vector<Value> parameters;
            std::string where = join(equalities(level - 1, &parameters), condition);
            // The tests for NULL end without a question mark and take no parameter.
            if (condition.back() == '?') parameters.push_back(bound);
            DBIResult result = RunLevel(where, parameters, orderFrom(level - 1), row, found);
            if (result != DBI_OK || *found) return result;
        }
    }
    return DBI_OK;
}

// Starts at the bound on the side the move comes from, or at the table's end when that side is
// open. Seek already honours the starting bound, so only the opposite one is checked on the row
// found.
DBIResult DbiCursor::First(Direction direction, DbiRow* row, bool* found) {
    bool forward = direction == Direction::Forward;
    const Bound& start = forward ? low : high;
    DBIResult result = start.set
                           ? Seek(direction, start.key, nullptr,
                                  start.inclusive ? SeekMode::EqualOrBeyond : SeekMode::Beyond, row, found)
                           : Seek(direction, {}, nullptr, SeekMode::EqualOrBeyond, row, found);
    if (result == DBI_OK && *found && (forward ? AboveHigh(KeyOf(*row)) : BelowLow(KeyOf(*row))))
        *found = false;
    return result;
}

// Takes the starting place as arguments instead of the cursor's own, so that Count can walk the
// range without moving the cursor.
DBIResult DbiCursor::StepFrom(Direction direction, const std::vector<Value>& fromKey, int64_t fromRowid,
                              DbiRow* row, bool* found) {
    DBIResult result = Seek(direction, fromKey, &fromRowid, SeekMode::Beyond, row, found);
    if (result != DBI_OK || !*found) return result;
    std::vector<Value> rowKey = KeyOf(*row);
    bool forward = direction == Direction::Forward;
    // A cursor left outside its range by a write comes back to the range's nearer end.
    if (forward ? BelowLow(rowKey) : AboveHigh(rowKey)) return First(direction, row, found);
    if (forward ? AboveHigh(rowKey) : BelowLow(rowKey)) *found = false;
    return DBI_OK;
}

// Works even when the current row has been deleted, since Seek compares with the stored key and
// rowid and does not need the row itself.
DBIResult DbiCursor::Step(Direction direction, DbiRow* row, bool* found) {
    return StepFrom(direction, key, rowid, row, found);
}

DBIResult DbiCursor::ReadRow(int64_t id, DbiRow* row, bool* found) {
    return RunLevel(std::string(kRowColumn) + " = ?", {Value::OfInteger(id)}, kRowColumn, row, found);
}

void DbiCursor::MoveTo(const DbiRow& row) {
    place = Place::On;
    key = KeyOf(row);
    rowid = row.rowid;
}

// A null record means the caller only wants the cursor moved. FreeBlobsOf must run before
// ClearRecord, which zeroes the BLOB numbers in the buffer. BLOB fields are blank afterwards, as
// StoreRecordValue skips them.
void DbiCursor::Fill(uint8_t* record, const DbiRow& row) {
    if (!record) return;
    FreeBlobsOf(record);
    ClearRecord(record, *table);
    SetRecordRowid(record, row.rowid);
    for (size_t i = 0; i < table->fields.size(); ++i)
        StoreRecordValue(record, table->fields[i], row.values[i]);
}

// The old key and rowid stay behind but are not used: from Begin, Move either stops at once or
// starts again with First.
void DbiCursor::SetToBegin() {
    place = Place::Begin;
}
void DbiCursor::SetToEnd() {
    place = Place::End;
}

// Reads the row again by its rowid, so changes made since the last move show, and MoveTo takes
// over a changed key for the next Step. If the row is gone, the place and key stay as they were
// and a later Move can still go on from there.
DBIResult DbiCursor::Current(uint8_t* record) {
    switch (place) {
    case Place::Begin:
        return DBI_AT_BEGIN;
    case Place::End:
        return DBI_AT_END;
    case Place::Crack:
        return DBI_ERR_NO_CURRENT_RECORD;
    default:
        break;
    }
    DbiRow row;
    bool found = false;
    DBIResult result = ReadRow(rowid, &row, &found);
    if (result != DBI_OK) return result;
    if (!found) return DBI_ERR_NO_CURRENT_RECORD;
    MoveTo(row);
    Fill(record, row);
    return DBI_OK;
}

// When no row is left the cursor rests at that end, and a move the other way begins there with
// First. A failure leaves the cursor where it was.
DBIResult DbiCursor::Move(Direction direction, uint8_t* record) {
    bool forward = direction == Direction::Forward;
    Place stop = forward ? Place::End : Place::Begin;
    DBIResult atStop = forward ? DBI_AT_END : DBI_AT_BEGIN;
    if (place == stop) return atStop;
    DbiRow row;
    bool found = false;
    bool fromOtherEnd = place == (forward ? Place::Begin : Place::End);
    DBIResult result = fromOtherEnd ? First(direction, &row, &found) : Step(direction, &row, &found);
    if (result != DBI_OK) return result;
    if (!found) {
        place = stop;
        return atStop;
    }
    MoveTo(row);
    Fill(record, row);
    return DBI_OK;
}

// Goes to the first row in index order that matches the leading key fields and lies in the range;
// a fieldCount of 0 means all of them. When nothing is found the cursor does not move.
DBIResult DbiCursor::FindKey(uint16_t fieldCount, const uint8_t* keyRecord, uint8_t* record) {
    if (!hasIndex) return DBI_ERR_NO_SUCH_INDEX;
    size_t count = fieldCount == 0 ? index.keyFields.size() : fieldCount;
    if (count > index.keyFields.size()) return DBI_ERR_BAD_ARGUMENT;
    std::vector<Value> prefix = KeyOfRecord(keyRecord, count);
    DbiRow row;
    bool found = false;
    DBIResult result = Seek(Direction::Forward, prefix, nullptr, SeekMode::Equal, &row, &found);
    // Rows with the key that lie below the range are passed over.
    while (result == DBI_OK && found && BelowLow(KeyOf(row))) {
        // Steps row by row through the matches below the range. With low (5, 10) and a search for
        // 5, the rows (5, 1) and (5, 4) are passed until the second field reaches 10 or the first
        // is no longer 5.
        result = Seek(Direction::Forward, KeyOf(row), &row.rowid, SeekMode::Beyond, &row, &found);
        if (result == DBI_OK && found && ComparePrefix(KeyOf(row), prefix) != 0) found = false;
    }
    if (result != DBI_OK) return result;
    if (!found || AboveHigh(KeyOf(row))) return DBI_RECORD_NOT_FOUND;
    MoveTo(row);
    Fill(record, row);
    return DBI_OK;
}

// A null key leaves its side open, and a count of 0 stands for all key fields. Both counts are
// checked before anything changes, so a refused call keeps the old range and place. On success the
// cursor stands before the first row of the new range.
DBIResult DbiCursor::SetRange(uint16_t lowCount, const uint8_t* lowKey, bool lowInclusive, uint16_t highCount,
                              const uint8_t* highKey, bool highInclusive) {
    if (!hasIndex) return DBI_ERR_NO_SUCH_INDEX;
    size_t keyCount = index.keyFields.size();
    if (lowCount > keyCount || highCount > keyCount) return DBI_ERR_BAD_ARGUMENT;
    Bound newLow, newHigh;
    if (lowKey) newLow = Bound{true, KeyOfRecord(lowKey, lowCount ? lowCount : keyCount), lowInclusive};
    if (highKey) newHigh = Bound{true, KeyOfRecord(highKey, highCount ? highCount : keyCount), highInclusive};
    low = newLow;
    high = newHigh;
    place = Place::Begin;
    return DBI_OK;
}

// Writes count only on success and leaves the cursor's place, key and rowid alone.
DBIResult DbiCursor::Count(uint32_t* count) {
    if (!low.set && !high.set) {
        DBIResult result = DBI_OK;
        CachedStatement statement(database->Statement("SELECT count(*) FROM " + Quote(table->name), &result));
        if (!statement.Get()) return result;
        if (sqlite3_step(statement.Get()) != SQLITE_ROW) return database->LastFailure();
        *count = static_cast<uint32_t>(sqlite3_column_int64(statement.Get(), 0));
        return DBI_OK;
    }
    // A range is counted by walking it; ranges are small parts of a table.
    uint32_t rows = 0;
    DbiRow row;
    bool found = false;
    DBIResult result = First(Direction::Forward, &row, &found);
    while (result == DBI_OK && found) {
        ++rows;
        result = StepFrom(Direction::Forward, KeyOf(row), row.rowid, &row, &found);
    }
    if (result == DBI_OK) *count = rows;
    return result;
}

// Writes 16 bytes: the table's stamp at 0, the place at 4 and the rowid at 8. The key is left out
// because SetToBookmark reads it from the row again.
void DbiCursor::GetBookmark(uint8_t* bookmark) const {
    uint32_t stamp = table->Stamp(), where = static_cast<uint32_t>(place);
    memcpy(bookmark, &stamp, 4);
    memcpy(bookmark + 4, &where, 4);
    memcpy(bookmark + 8, &rowid, 8);
}

DBIResult DbiCursor::SetToBookmark(const uint8_t* bookmark) {
    uint32_t stamp, where;
    int64_t id;
    memcpy(&stamp, bookmark, 4);
    memcpy(&where, bookmark + 4, 4);
    memcpy(&id, bookmark + 8, 8);
    // The number is checked before the cast, so that a value above Crack never becomes a Place.
    // The stamp depends on the table's name only, so a bookmark also fits another cursor on the
    // same table.
    if (stamp != table->Stamp() || where > static_cast<uint32_t>(Place::Crack))
        return DBI_ERR_BOOKMARK_INVALID;
    Place saved = static_cast<Place>(where);
    if (saved == Place::Begin || saved == Place::End) {
        place = saved;
        return DBI_OK;
    }
    // Both On and Crack lead here: if the row still exists the cursor stands on it, otherwise the
    // cursor is left unchanged.
    DbiRow row;
    bool found = false;
    DBIResult result = ReadRow(id, &row, &found);
    if (result != DBI_OK) return result;
    if (!found) return DBI_ERR_BOOKMARK_INVALID;
    MoveTo(row);
    return DBI_OK;
}
