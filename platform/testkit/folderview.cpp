// The engine's view of a closed project folder.
#include "folderview.h"

namespace dbtest {

// Only the first failure is kept: the directory is set only once the database is open, and
// OpenResult() reports whichever of the two calls failed.
FolderView::FolderView(const std::string& folder) {
    DbiInitFn(300, nullptr);
    openResult_ =
        DbiOpenDatabase(nullptr, nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE, nullptr, &database_);
    if (openResult_ == DBI_OK) openResult_ = DbiSetDirectory(database_, folder.c_str());
}

// The database closes before the engine shuts down. A failed open leaves the handle null, so only
// DbiExit runs then.
FolderView::~FolderView() {
    if (database_) DbiCloseDatabase(&database_);
    DbiExit();
}

namespace {

// Opens the table exclusively and sizes the caller's buffer to one record of it. DbiInitRecord
// then blanks that buffer, so the callers can put fields into it straight away.
DBIResult OpenCursor(hDBIDb database, const char* table, hDBICur* cursor, std::vector<uint8_t>* record) {
    DBIResult result = DbiOpenTable(database, table, "PARADOX", nullptr, DBI_OPEN_READ_WRITE,
                                    DBI_SHARE_EXCLUSIVE, DBI_TRANSLATE_FIELD, cursor);
    if (result != DBI_OK) return result;
    DbiCursorProps props = {};
    result = DbiGetCursorProps(*cursor, &props);
    record->assign(props.recordSize, 0);
    return result == DBI_OK ? DbiInitRecord(*cursor, record->data()) : result;
}

// Positions the cursor of "Main" on an object's row.
DBIResult FindObjectRow(hDBIDb database, int32_t id, hDBICur* cursor, std::vector<uint8_t>* record) {
    DBIResult result = OpenCursor(database, "Main", cursor, record);
    if (result == DBI_OK) result = DbiPutField(*cursor, 1, record->data(), &id);
    // One buffer serves twice: it goes in as a record holding just the key in field 1, and comes
    // back filled with the whole row. The 1 is the number of key fields compared.
    if (result == DBI_OK) result = DbiGetRecordForKey(*cursor, 0, 1, 0, record->data(), record->data());
    return result;
}

} // namespace

// DBI_OK takes more than the open: the cursor's properties must be readable and a blank record
// must be made as well.
DBIResult FolderView::TableState(const char* table) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    return OpenCursor(database_, table, &cursor, &record);
}

// A result of 0 means the table could not be opened or described.
uint16_t FolderView::FieldCount(const char* table) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    DbiCursorProps props = {};
    if (OpenCursor(database_, table, &cursor, &record) != DBI_OK ||
        DbiGetCursorProps(cursor, &props) != DBI_OK)
        return 0;
    return props.fieldCount;
}

std::vector<int32_t> FolderView::Ids(const char* table) {
    std::vector<int32_t> ids;
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    if (OpenCursor(database_, table, &cursor, &record) != DBI_OK) return ids;
    // A new cursor stands before the first row, so the first step reads row one. Any result other
    // than DBI_OK ends the loop, the end of the table and a read failure alike.
    while (DbiGetNextRecord(cursor, DBI_NO_LOCK, record.data()) == DBI_OK) {
        int32_t id = 0;
        DbiGetField(cursor, 1, record.data(), &id, nullptr);
        ids.push_back(id);
    }
    return ids;
}

std::string FolderView::Blob(int32_t id) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    if (FindObjectRow(database_, id, &cursor, &record) != DBI_OK) return "<none>";
    uint32_t size = 0, copied = 0;
    if (DbiOpenBlob(cursor, record.data(), 4, DBI_BLOB_READ) != DBI_OK ||
        DbiGetBlobSize(cursor, record.data(), 4, &size) != DBI_OK)
        return "<error>";
    std::string bytes(size, '\0');
    if (size) DbiGetBlob(cursor, record.data(), 4, 0, size, reinterpret_cast<uint8_t*>(&bytes[0]), &copied);
    DbiFreeBlob(cursor, record.data(), 4);
    // Cut to what the engine delivered: with a size of 10 and 6 bytes copied, 6 are returned.
    return bytes.substr(0, copied);
}

DBIResult FolderView::ReplaceBlob(int32_t id, const std::string& bytes) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    DBIResult result = FindObjectRow(database_, id, &cursor, &record);
    if (result == DBI_OK) result = DbiOpenBlob(cursor, record.data(), 4, DBI_BLOB_WRITE);
    if (result == DBI_OK && !bytes.empty())
        result = DbiPutBlob(cursor, record.data(), 4, 0, static_cast<uint32_t>(bytes.size()),
                            reinterpret_cast<const uint8_t*>(bytes.data()));
    // The put works on the BLOB opened through this record buffer; modifying the record is what
    // stores it in the table.
    if (result == DBI_OK) result = DbiModifyRecord(cursor, record.data(), 1);
    return result;
}

// The row is read first and only field 2 of the buffer changes, so writing it back keeps the other
// fields as they were.
DBIResult FolderView::SetClass(int32_t id, uint32_t classId) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    DBIResult result = FindObjectRow(database_, id, &cursor, &record);
    if (result == DBI_OK) result = DbiPutField(cursor, 2, record.data(), &classId);
    if (result == DBI_OK) result = DbiModifyRecord(cursor, record.data(), 1);
    return result;
}

DBIResult FolderView::DeleteTable(const char* table) {
    return DbiDeleteTable(database_, table, "PARADOX");
}

DBIResult FolderView::Index(const char* table, const char* index, DbiIndexDesc* desc) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    DBIResult result = OpenCursor(database_, table, &cursor, &record);
    // The switch takes the cursor's address because the engine may hand back a different cursor.
    // It must come before the description, where index number 0 means the active index.
    if (result == DBI_OK) result = DbiSwitchToIndex(&cursor, index);
    if (result == DBI_OK) result = DbiGetIndexDesc(cursor, 0, desc);
    return result;
}

// The record is never inserted, so the table's rows stay as they are; the result tells only
// whether the engine accepts the text for that field.
DBIResult FolderView::PutText(const char* table, uint16_t field, const std::string& text) {
    hDBICur cursor = nullptr;
    std::vector<uint8_t> record;
    DBIResult result = OpenCursor(database_, table, &cursor, &record);
    return result == DBI_OK ? DbiPutField(cursor, field, record.data(), text.c_str()) : result;
}

} // namespace dbtest
