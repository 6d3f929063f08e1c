// Helpers of the engine's tests: an initialised engine with a database open on a fresh
// folder, table descriptors in a line, and record buffers with typed access.
#pragma once

#include "dbengine/dbengine.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

DbiFieldDesc FieldDesc(const char* name, uint16_t number, uint16_t type, uint16_t size = 0);
DbiIndexDesc IndexDesc(const char* name, uint16_t number, bool primary, bool unique, bool caseInsensitive,
                       std::initializer_list<uint16_t> keyFields);
DBIResult CreateTable(hDBIDb database, const char* name, const std::vector<DbiFieldDesc>& fields,
                      const std::vector<DbiIndexDesc>& indexes, bool overwrite = true);
DBIResult OpenTable(hDBIDb database, const char* name, hDBICur* cursor, const char* index = nullptr);
// Opens the standard database on a folder: DBI_OK or the failure of the open or of the folder.
DBIResult OpenFolder(const std::string& folder, hDBIDb* database);

// The store's object table: OBJECT_ID (primary), CLASS_ID, NOTIFY_FLAG and BLOB.
DBIResult CreateObjectTable(hDBIDb database, const char* name = "Main");
// The store's membership table: (OBJECT_ID, CONTAINER_OID) primary, OBJECT_ID non-unique.
DBIResult CreateMembershipTable(hDBIDb database, const char* name = "ObjCnt");

class Record {
public:
    explicit Record(hDBICur cursor);
    uint8_t* Data() { return bytes_.data(); }
    hDBICur Cursor() const { return cursor_; }

    DBIResult PutInt16(uint16_t field, int16_t value);
    DBIResult PutUInt16(uint16_t field, uint16_t value);
    DBIResult PutInt32(uint16_t field, int32_t value);
    DBIResult PutFloat(uint16_t field, double value);
    DBIResult PutBool(uint16_t field, bool value);
    DBIResult PutText(uint16_t field, const std::string& value);
    DBIResult PutBlank(uint16_t field);
    DBIResult PutBlob(uint16_t field, const std::string& bytes);

    int16_t Int16(uint16_t field) const;
    uint16_t UInt16(uint16_t field) const;
    int32_t Int32(uint16_t field) const;
    double Float(uint16_t field) const;
    bool Bool(uint16_t field) const;
    std::string Text(uint16_t field) const;
    bool IsBlank(uint16_t field) const;
    // The whole BLOB of the row this buffer was read from ("<error>" when it cannot be read).
    std::string Blob(uint16_t field);

private:
    hDBICur cursor_;
    std::vector<uint8_t> bytes_;
};

// The engine initialised and a database open on a fresh folder for each test.
class EngineTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Reopen();
    // Field 1 (a 32-bit integer) of every row, walking forward from the start.
    std::vector<int32_t> WalkIds(hDBICur cursor, uint16_t field = 1);

    testkit::TempFolder folder_{"dbe"};
    hDBIDb database_ = nullptr;
};

std::string ResultName(DBIResult result);

} // namespace enginetest
