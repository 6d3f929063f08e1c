// Test helpers of the engine.
#include "engine_fixture.h"

#include <stdio.h>
#include <string.h>

namespace enginetest {

// The descriptor starts zeroed, so members not set here stay zero, and snprintf cuts a name that
// is too long instead of overrunning the array.
DbiFieldDesc FieldDesc(const char* name, uint16_t number, uint16_t type, uint16_t size) {
    DbiFieldDesc desc = {};
    snprintf(desc.name, sizeof desc.name, "%s", name);
    desc.number = number;
    desc.type = type;
    desc.size = size;
    // Only BLOB fields carry a subtype; for other types it stays 0.
    desc.subType = type == DBI_FIELD_BLOB ? DBI_BLOB_RAW_BYTES : 0;
    return desc;
}

// The order of keyFields is the order of the key: {1, 2} sorts by field 1 first, then by field 2.
DbiIndexDesc IndexDesc(const char* name, uint16_t number, bool primary, bool unique, bool caseInsensitive,
                       std::initializer_list<uint16_t> keyFields) {
    DbiIndexDesc desc = {};
    snprintf(desc.name, sizeof desc.name, "%s", name);
    desc.number = number;
    desc.primary = primary;
    desc.unique = unique;
    desc.caseInsensitive = caseInsensitive;
    // The count doubles as the write position: {1, 2} fills slots 0 and 1 and leaves keyFieldCount
    // at 2. The list must fit the array.
    for (uint16_t field : keyFields)
        desc.keyFields[desc.keyFieldCount++] = field;
    return desc;
}

// The descriptor only borrows the storage of both vectors, so they must outlive the DbiCreateTable
// call. A table without indexes passes a null pointer with a count of 0.
DBIResult CreateTable(hDBIDb database, const char* name, const std::vector<DbiFieldDesc>& fields,
                      const std::vector<DbiIndexDesc>& indexes, bool overwrite) {
    DbiTableDesc desc = {};
    snprintf(desc.name, sizeof desc.name, "%s", name);
    snprintf(desc.driverType, sizeof desc.driverType, "PARADOX");
    desc.fieldCount = static_cast<uint16_t>(fields.size());
    desc.fields = fields.data();
    desc.indexCount = static_cast<uint16_t>(indexes.size());
    desc.indexes = indexes.empty() ? nullptr : indexes.data();
    return DbiCreateTable(database, overwrite ? 1 : 0, &desc);
}

// The index named here sets the order in which WalkIds later meets the rows.
DBIResult OpenTable(hDBIDb database, const char* name, hDBICur* cursor, const char* index) {
    return DbiOpenTable(database, name, "PARADOX", index, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE,
                        DBI_TRANSLATE_FIELD, cursor);
}

// Opening takes two steps, the database handle first and then its directory. The caller gets
// DBI_OK only when both worked.
DBIResult OpenFolder(const std::string& folder, hDBIDb* database) {
    DBIResult result =
        DbiOpenDatabase(nullptr, nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE, nullptr, database);
    if (result != DBI_OK) return result;
    result = DbiSetDirectory(*database, folder.c_str());
    // Closes the handle that did open, yet returns the directory's error, which is the one that
    // explains the failure.
    if (result != DBI_OK) DbiCloseDatabase(database);
    return result;
}

DBIResult CreateObjectTable(hDBIDb database, const char* name) {
    DbiFieldDesc blob = FieldDesc("BLOB", 4, DBI_FIELD_BLOB, 128);
    return CreateTable(database, name,
                       {FieldDesc("OBJECT_ID", 1, DBI_FIELD_INT32), FieldDesc("CLASS_ID", 2, DBI_FIELD_INT32),
                        FieldDesc("NOTIFY_FLAG", 3, DBI_FIELD_BOOL), blob},
                       {IndexDesc("OBJECT_ID", 1, true, true, false, {1})});
}

// The primary key spans both fields, so an object may appear in many containers but only once in
// each. The second index is not unique and lets rows be walked by object alone.
DBIResult CreateMembershipTable(hDBIDb database, const char* name) {
    DBIResult result = CreateTable(
        database, name,
        {FieldDesc("OBJECT_ID", 1, DBI_FIELD_INT32), FieldDesc("CONTAINER_OID", 2, DBI_FIELD_INT32)},
        {IndexDesc("OBJECT_CONT", 1, true, true, false, {1, 2})});
    if (result != DBI_OK) return result;
    DbiIndexDesc byObject = IndexDesc("OBJECT_ID", 0, false, false, false, {1});
    return DbiAddIndex(database, nullptr, name, "PARADOX", &byObject);
}

// The record keeps the cursor without owning it, so the cursor must stay open while the record is
// used. EXPECT is used because ASSERT returns from its function, which a constructor does not
// allow.
Record::Record(hDBICur cursor) : cursor_(cursor) {
    DbiCursorProps props = {};
    EXPECT_EQ(DbiGetCursorProps(cursor, &props), DBI_OK);
    // The 0xCD fill keeps bytes that DbiInitRecord leaves alone from passing for zeros. At least
    // one byte is allocated so that data() has something to point at.
    bytes_.assign(props.recordSize ? props.recordSize : 1, 0xCD);
    EXPECT_EQ(DbiInitRecord(cursor, bytes_.data()), DBI_OK);
}

DBIResult Record::PutInt16(uint16_t field, int16_t value) {
    return DbiPutField(cursor_, field, Data(), &value);
}
DBIResult Record::PutUInt16(uint16_t field, uint16_t value) {
    return DbiPutField(cursor_, field, Data(), &value);
}
DBIResult Record::PutInt32(uint16_t field, int32_t value) {
    return DbiPutField(cursor_, field, Data(), &value);
}
DBIResult Record::PutFloat(uint16_t field, double value) {
    return DbiPutField(cursor_, field, Data(), &value);
}
DBIResult Record::PutBool(uint16_t field, bool value) {
    // The engine gets only an address, so the value must have the width of DbiBool16, not of a C++
    // bool.
    DbiBool16 flag = value ? 1 : 0;
    return DbiPutField(cursor_, field, Data(), &flag);
}
// No length is passed, so the text ends at its first null character.
DBIResult Record::PutText(uint16_t field, const std::string& value) {
    return DbiPutField(cursor_, field, Data(), value.c_str());
}
// A null value pointer is how a field is made blank.
DBIResult Record::PutBlank(uint16_t field) {
    return DbiPutField(cursor_, field, Data(), nullptr);
}

// The BLOB is left open on success: its bytes belong to this record buffer until DbiAppendRecord
// or DbiModifyRecord stores them. An empty string still opens the BLOB and puts zero bytes.
DBIResult Record::PutBlob(uint16_t field, const std::string& bytes) {
    DBIResult result = DbiOpenBlob(cursor_, Data(), field, DBI_BLOB_WRITE);
    if (result != DBI_OK) return result;
    return DbiPutBlob(cursor_, Data(), field, 0, static_cast<uint32_t>(bytes.size()),
                      reinterpret_cast<const uint8_t*>(bytes.data()));
}

namespace {

// T must match the field's stored type, since the engine writes through the bare address. A failed
// read marks the test as failed but lets it go on.
template <typename T>
T GetAs(hDBICur cursor, uint16_t field, const uint8_t* record) {
    T value{};
    DbiBool16 blank = 0;
    EXPECT_EQ(DbiGetField(cursor, field, record, &value, &blank), DBI_OK);
    return value;
}

} // namespace

int16_t Record::Int16(uint16_t field) const {
    return GetAs<int16_t>(cursor_, field, bytes_.data());
}
uint16_t Record::UInt16(uint16_t field) const {
    return GetAs<uint16_t>(cursor_, field, bytes_.data());
}
int32_t Record::Int32(uint16_t field) const {
    return GetAs<int32_t>(cursor_, field, bytes_.data());
}
double Record::Float(uint16_t field) const {
    return GetAs<double>(cursor_, field, bytes_.data());
}
bool Record::Bool(uint16_t field) const {
    return GetAs<DbiBool16>(cursor_, field, bytes_.data()) != 0;
}

std::string Record::Text(uint16_t field) const {
    // One byte more than the longest text, for the terminator.
    char text[DBI_MAX_TEXT_SIZE + 1] = "";
    DbiBool16 blank = 0;
    EXPECT_EQ(DbiGetField(cursor_, field, bytes_.data(), text, &blank), DBI_OK);
    return text;
}

// Passing no value buffer asks for the blank flag alone.
bool Record::IsBlank(uint16_t field) const {
    DbiBool16 blank = 0;
    EXPECT_EQ(DbiGetField(cursor_, field, bytes_.data(), nullptr, &blank), DBI_OK);
    return blank != 0;
}

// Reads in the order open, size, bytes, free. A refused open or an incomplete read gives
// "<error>", so the caller's comparison fails and shows it.
std::string Record::Blob(uint16_t field) {
    if (DbiOpenBlob(cursor_, Data(), field, DBI_BLOB_READ) != DBI_OK) return "<error>";
    uint32_t size = 0, copied = 0;
    std::string bytes;
    if (DbiGetBlobSize(cursor_, Data(), field, &size) == DBI_OK) {
        // The string must have its full size before the engine writes into it; with size 0,
        // &bytes[0] still points at the terminator.
        bytes.resize(size);
        if (DbiGetBlob(cursor_, Data(), field, 0, size, reinterpret_cast<uint8_t*>(&bytes[0]), &copied) !=
                DBI_OK ||
            copied != size)
            bytes = "<error>";
    }
    // Reached after every successful open, whether or not the read worked, so no BLOB stays open
    // on the buffer.
    DbiFreeBlob(cursor_, Data(), field);
    return bytes;
}

// The engine must be initialised before a folder can be opened; TearDown undoes the two in
// reverse.
void EngineTest::SetUp() {
    ASSERT_EQ(DbiInitFn(300, nullptr), DBI_OK);
    ASSERT_EQ(OpenFolder(folder_.Path(), &database_), DBI_OK);
}

void EngineTest::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so there may be no database to
    // close.
    if (database_) {
        EXPECT_EQ(DbiCloseDatabase(&database_), DBI_OK);
    }
    EXPECT_EQ(DbiExit(), DBI_OK);
}

// Makes later reads come from what reached the folder. The engine itself stays initialised, but
// tests must open their tables again for new cursors.
void EngineTest::Reopen() {
    ASSERT_EQ(DbiCloseDatabase(&database_), DBI_OK);
    ASSERT_EQ(OpenFolder(folder_.Path(), &database_), DBI_OK);
}

// Collects one integer field from each row in the cursor's order, keeping duplicates, and leaves
// the cursor past the last row.
std::vector<int32_t> EngineTest::WalkIds(hDBICur cursor, uint16_t field) {
    std::vector<int32_t> ids;
    Record record(cursor);
    EXPECT_EQ(DbiSetToBegin(cursor), DBI_OK);
    DBIResult result;
    while ((result = DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data())) == DBI_OK)
        ids.push_back(record.Int32(field));
    // The loop stops on any result but DBI_OK, so this tells a real end of table from a read
    // error.
    EXPECT_EQ(result, DBI_AT_END);
    return ids;
}

std::string ResultName(DBIResult result) {
    char text[DBI_MESSAGE_SIZE];
    DbiGetErrorString(result, text);
    // The 16 extra bytes hold the "0x" prefix, the hex digits and the space before the message.
    char line[DBI_MESSAGE_SIZE + 16];
    snprintf(line, sizeof line, "0x%04X %s", result, text);
    return line;
}

} // namespace enginetest
