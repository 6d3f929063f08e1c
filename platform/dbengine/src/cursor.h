// A cursor: a place in one table in the order of its active index, an optional key range,
// and the BLOBs opened through record buffers of this cursor.
//
// Places: before the first row (Begin), past the last (End), on a row (On), or where a
// deleted row was (Crack: the next and prior rows are its neighbours). On and Crack keep the
// row's key under the active index and its rowid, which orders rows of equal keys, so a walk
// goes on correctly after any change to the table.
#pragma once

#include "database.h"
#include "schema.h"
#include "value.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A row as read: its rowid and one value per field (BLOB fields blank: they are read only
// through DbiOpenBlob).
struct DbiRow {
    int64_t rowid = 0;
    std::vector<dbengine::Value> values;
};

struct DbiCursor {
    enum class Place { Begin, End, On, Crack };
    enum class Direction { Forward, Backward };

    struct Bound {
        bool set = false;
        std::vector<dbengine::Value> key;
        bool inclusive = false;
    };

    struct Blob {
        uint8_t* record = nullptr;
        uint16_t field = 0;
        uint16_t mode = 0;
        std::string bytes;
    };

    DbiDatabase* database = nullptr;
    std::shared_ptr<dbengine::TableSchema> table;
    bool hasIndex = false; // false: a table without a primary index, in the order of appending
    dbengine::Index index; // the active index
    Place place = Place::Begin;
    std::vector<dbengine::Value> key;
    int64_t rowid = 0;
    Bound low, high;
    std::map<uint32_t, Blob> blobs;
    // How many of the BLOBs are open through each buffer (never fewer): one without any is cleared
    // without a walk through the others (a batch of appends holds a BLOB for each of its rows).
    std::unordered_map<const uint8_t*, uint32_t> blobsOfBuffer;
    uint32_t nextBlob = 1;

    // DBI_OK, or DBI_ERR_TABLE_DELETED once the table is gone.
    DBIResult CheckTable() const;
    DBIResult SelectIndex(const char* indexName);

    void SetToBegin();
    void SetToEnd();
    DBIResult Current(uint8_t* record);
    // The next row forward, or the prior one backward.
    DBIResult Move(Direction direction, uint8_t* record);
    DBIResult FindKey(uint16_t fieldCount, const uint8_t* keyRecord, uint8_t* record);
    DBIResult SetRange(uint16_t lowCount, const uint8_t* lowKey, bool lowInclusive, uint16_t highCount,
                       const uint8_t* highKey, bool highInclusive);
    DBIResult Count(uint32_t* count);

    DBIResult Append(const uint8_t* record);
    // The records in order, in statements of many rows each inside one savepoint: all or none.
    DBIResult AppendAll(uint32_t count, const uint8_t* const* records);
    DBIResult Modify(const uint8_t* record);
    DBIResult Delete();

    void GetBookmark(uint8_t* bookmark) const;
    DBIResult SetToBookmark(const uint8_t* bookmark);

    void InitRecord(uint8_t* record);
    DBIResult OpenBlob(uint8_t* record, uint16_t field, uint16_t mode);
    // The BLOB open through this buffer in this field (null: none).
    Blob* FindBlob(const uint8_t* record, uint16_t field);
    void FreeBlob(const uint8_t* record, uint16_t field);

    static constexpr uint16_t kBookmarkSize = 16;

private:
    // navigation.cpp
    std::vector<dbengine::Value> KeyOf(const DbiRow& row) const;
    std::vector<dbengine::Value> KeyOfRecord(const uint8_t* record, size_t count) const;
    int ComparePrefix(const std::vector<dbengine::Value>& rowKey,
                      const std::vector<dbengine::Value>& bound) const;
    bool BelowLow(const std::vector<dbengine::Value>& rowKey) const;
    bool AboveHigh(const std::vector<dbengine::Value>& rowKey) const;
    std::string SelectList() const;
    std::string KeyExpression(size_t position) const;
    DBIResult RunLevel(const std::string& where, const std::vector<dbengine::Value>& parameters,
                       const std::string& order, DbiRow* row, bool* found);
    enum class SeekMode { Equal, EqualOrBeyond, Beyond };
    DBIResult Seek(Direction direction, const std::vector<dbengine::Value>& prefix, const int64_t* after,
                   SeekMode mode, DbiRow* row, bool* found);
    DBIResult StepFrom(Direction direction, const std::vector<dbengine::Value>& fromKey, int64_t fromRowid,
                       DbiRow* row, bool* found);
    DBIResult First(Direction direction, DbiRow* row, bool* found);
    DBIResult Step(Direction direction, DbiRow* row, bool* found);
    DBIResult ReadRow(int64_t id, DbiRow* row, bool* found);
    void MoveTo(const DbiRow& row);
    DbiRow RowOfRecord(const uint8_t* record, int64_t id) const;
    void Fill(uint8_t* record, const DbiRow& row);

    // cursor.cpp
    size_t RowsPerInsert() const;
    const std::string& InsertSql(bool many) const;
    void BindRecord(sqlite3_stmt* statement, int first, const uint8_t* record);
    // Binds the records' values to the INSERT statement (of that many rows) and runs it once.
    DBIResult Insert(sqlite3_stmt* statement, size_t count, const uint8_t* const* records);
    void MoveToAppended(const uint8_t* record);
    void FreeBlobsOf(const uint8_t* record);
    std::vector<dbengine::Value> WriteValues(const uint8_t* record, bool modify,
                                             std::vector<size_t>* columns);
};
