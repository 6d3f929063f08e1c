// A look at a closed project folder through the database engine itself, below the store:
// the tables' rows and the objects' stored bytes, read and damaged on purpose by tests.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "dbengine/dbengine.h"

namespace dbtest {

// The engine's own view of a closed project folder.
class FolderView {
public:
    explicit FolderView(const std::string& folder);
    ~FolderView();
    DBIResult OpenResult() const { return openResult_; }
    // DBI_OK when the table can be opened.
    DBIResult TableState(const char* table);
    // Field 1 of every row in primary-index order; empty when the table cannot be opened.
    std::vector<int32_t> Ids(const char* table);
    // The BLOB of an object's row in "Main" ("<none>" without a row).
    std::string Blob(int32_t id);
    // Gives an object's row in "Main" another class id.
    DBIResult SetClass(int32_t id, uint32_t classId);
    // Replaces the BLOB of an object's row.
    DBIResult ReplaceBlob(int32_t id, const std::string& bytes);
    DBIResult DeleteTable(const char* table);
    // The description of a table's index, or the engine's failure.
    DBIResult Index(const char* table, const char* index, DbiIndexDesc* desc);
    // Puts a text into a field of a fresh record of the table.
    DBIResult PutText(const char* table, uint16_t field, const std::string& text);
    uint16_t FieldCount(const char* table);

private:
    hDBIDb database_ = nullptr;
    DBIResult openResult_;
};

} // namespace dbtest
