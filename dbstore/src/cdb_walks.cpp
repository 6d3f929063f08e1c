// Walks, look-ups, indexes, bookmarks and counts on the open tables. Walks follow the active
// index of the table's cursor, which SetIndex changes for every later walk and look-up until
// the next SetIndex or the close. Each answers the member id (field 1) of the row reached, or
// kNullObjectId at an end with DBI_AT_END (after the last) or DBI_AT_BEGIN (before the first)
// recorded.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/readable.h"

#include <string.h>

#include <new>

using namespace tabledefs;

// Shared tail of the walks and look-ups. A failed move is checked first, so the record buffer is
// not read after it. A blank member id answers kNullObjectId with no error from the read itself,
// unlike a failed move. Callers that already hold the row in the buffer pass DBI_OK.
int32_t CDB::ReadMemberId(Table* table, DBIResult moved) {
    int32_t id = kNullObjectId;
    DbiBool16 blank = 0;
    if (!Check(moved) || !Check(DbiGetField(table->Cursor(), kMemberId, table->Record(), &id, &blank)))
        return kNullObjectId;
    return blank ? kNullObjectId : id;
}

// Leaves the cursor before the first row, not on it, so a following NextId reaches the first row
// and does not skip it.
bool CDB::Rewind(const char* tableName) {
    return Entry(false, [&]() -> bool {
        Table* table = TableNamed(tableName);
        return table && Check(DbiSetToBegin(table->Cursor()));
    });
}

int32_t CDB::FirstId(const char* tableName) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        if (!table || !Check(DbiSetToBegin(table->Cursor()))) return kNullObjectId;
        return ReadMemberId(table, DbiGetNextRecord(table->Cursor(), DBI_NO_LOCK, table->Record()));
    });
}

// Mirror of FirstId: the cursor goes past the last row and one step back reads it. On an empty
// table that step has no row to reach, so the answer is kNullObjectId.
int32_t CDB::LastId(const char* tableName) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        if (!table || !Check(DbiSetToEnd(table->Cursor()))) return kNullObjectId;
        return ReadMemberId(table, DbiGetPriorRecord(table->Cursor(), DBI_NO_LOCK, table->Record()));
    });
}

// Steps from wherever the table's cursor stands, so an earlier Seek, FindByKey or GotoBookmark on
// the same table decides where the walk goes on.
int32_t CDB::NextId(const char* tableName) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        return table ? ReadMemberId(table, DbiGetNextRecord(table->Cursor(), DBI_NO_LOCK, table->Record()))
                     : kNullObjectId;
    });
}

int32_t CDB::PrevId(const char* tableName) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        return table ? ReadMemberId(table, DbiGetPriorRecord(table->Cursor(), DBI_NO_LOCK, table->Record()))
                     : kNullObjectId;
    });
}

// No current row (before the first, past the last, where a deleted row was) is no error.
int32_t CDB::CurrentId(const char* tableName) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        if (!table) return kNullObjectId;
        DBIResult result = DbiGetRecord(table->Cursor(), DBI_NO_LOCK, table->Record());
        // These results return before ReadMemberId, whose Check would treat them as failures.
        // Other results, good or bad, go on to it.
        if (result == DBI_AT_BEGIN || result == DBI_AT_END || result == DBI_ERR_NO_CURRENT_RECORD)
            return kNullObjectId;
        return ReadMemberId(table, result);
    });
}

// Moves the cursor to the row as well as testing for it. Since absence is not accepted, FindRow
// succeeds only when the row exists; found merely receives what the return value already says.
bool CDB::Seek(const char* tableName, int32_t id) {
    return Entry(false, [&]() -> bool {
        Table* table = TableNamed(tableName);
        bool found = false;
        return table && StartRecord(table, kMemberId, &id) && FindRow(table, 1, false, &found);
    });
}

// Fills just the first key field of the active index and matches on that one field. With an index
// over two fields, the value therefore selects by the first and leaves the second open. The value
// must be in the form that field takes, as it is passed on by address without conversion.
int32_t CDB::FindByKey(const char* tableName, const void* value) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableNamed(tableName);
        DbiIndexDesc active = {};
        bool found = false;
        if (!table || !Check(DbiGetIndexDesc(table->Cursor(), 0, &active)) ||
            !StartRecord(table, active.keyFields[0], value) || !FindRow(table, 1, false, &found))
            return kNullObjectId;
        return ReadMemberId(table, DBI_OK);
    });
}

namespace {

// How FindByKeys takes a key's value from its slot: as a pointer, directly, or not at all.
enum class SlotForm { Pointer, Direct, None };

// Slots of the 8-bit types hold an address, as those of strings do, while 16-bit and 32-bit
// integers lie in the slot itself. A type that gives None ends the filling of keys in FindByKeys.
SlotForm SlotFormOf(uint32_t typeId) {
    switch (typeId) {
    case vtChar:
    case vtSInt8:
    case vtUInt8:
    case vtString:
        return SlotForm::Pointer;
    case vtSInt16:
    case vtUInt16:
    case vtSInt32:
    case vtUInt32:
    case vtInt:
        return SlotForm::Direct;
    default:
        return SlotForm::None;
    }
}

} // namespace

// Puts the values, in key-list order, into the key fields of the active index that the keys
// fill one after the other, and looks up the row with those fields; the look-up stops at the
// first key whose value cannot be put.
int32_t CDB::FindByKeys(const char* tableName, uint16_t, const DBKeySlot* values) {
    return Entry(kNullObjectId, [&]() -> int32_t {
        Table* table = TableOfContainer(tableName);
        DbiIndexDesc active = {};
        if (!table || !Check(DbiGetIndexDesc(table->Cursor(), 0, &active)) ||
            !Check(DbiInitRecord(table->Cursor(), table->Record())))
            return kNullObjectId;
        // Tested before the container is fetched, so this return has nothing to release.
        if (!XebReadable(values, sizeof(DBKeySlot))) {
            Fail(DBI_ERR_BAD_ARGUMENT);
            return kNullObjectId;
        }
        // From here to Release the code leaves the loop with break and never returns, so the
        // container is given back whichever way the loop ends. The descriptors in keys come from
        // its key list and are used only while it is held.
        VObject* container = GetObject(table->ContainerId(), 0);
        if (!container) return kNullObjectId;
        std::vector<const KeyDescriptor*> keys;
        // The kind is tested before the cast, because GetKeyList may be called only on a
        // container.
        bool listed = IsKindOf(container, ClassId::VDBContainer) &&
                      KeysOf(static_cast<VDBContainerBase*>(container)->GetKeyList(), &keys);
        uint16_t put = 0;
        bool failed = false;
        for (const KeyDescriptor* key : keys) {
            if (put == active.keyFieldCount) break;
            // Slots are counted by index fields filled, not by place in the key list. With index
            // fields 3, 5 and list fields 2, 3, 5, key 2 is skipped without using a slot, key 3
            // takes values[0] and key 5 takes values[1]. With list fields 5, 3 the first key is
            // passed over, key 3 takes values[0], and the look-up uses one field.
            if (key->FieldNumber != active.keyFields[put]) continue;
            SlotForm form = SlotFormOf(key->TypeId);
            if (form == SlotForm::None || EngineFieldType(key->TypeId) == 0) break;
            DBKeySlot slot = values[put];
            // DbiPutField reads through a pointer, so a direct value needs a variable as wide as
            // the engine's field. Narrowing keeps the low 16 bits: 60000 becomes -5536 with the
            // same bit pattern.
            int16_t small = static_cast<int16_t>(slot);
            int32_t integer = static_cast<int32_t>(slot);
            const void* value = form == SlotForm::Pointer ? reinterpret_cast<const void*>(slot)
                                : EngineFieldType(key->TypeId) == DBI_FIELD_INT32
                                    ? static_cast<const void*>(&integer)
                                    : static_cast<const void*>(&small);
            if (!Check(DbiPutField(table->Cursor(), active.keyFields[put], table->Record(), value))) {
                failed = true;
                break;
            }
            ++put;
        }
        Release(table->ContainerId());
        if (!listed) Fail(DBI_ERR_BAD_ARGUMENT);
        if (!listed || failed) return kNullObjectId;
        if (put == 0) {
            Fail(DBI_RECORD_NOT_FOUND); // no key of the list belongs to the active index
            return kNullObjectId;
        }
        bool found = false;
        // Only the first put fields take part, so a partly filled key finds a row by its leading
        // fields.
        return FindRow(table, put, false, &found) ? ReadMemberId(table, DBI_OK) : kNullObjectId;
    });
}

// An unreadable or empty name is passed on as null. The engine gets the cursor's slot rather than
// its handle, so it can put another handle there, and the record buffer is renewed after a
// successful switch.
bool CDB::SetIndex(const char* tableName, const char* indexName) {
    return Entry(false, [&]() -> bool {
        Table* table = TableOfContainer(tableName);
        const char* name = XebReadable(indexName, 1) && *indexName ? indexName : nullptr;
        return table && Check(DbiSwitchToIndex(table->CursorSlot(), name)) && FreshBuffer(table);
    });
}

bool CDB::AddIndex(const char* tableName, VLinkList* keys, const char* indexName) {
    return Entry(false, [&]() -> bool {
        std::vector<const KeyDescriptor*> descriptors;
        if (!KeysOf(keys, &descriptors)) {
            Fail(DBI_ERR_BAD_ARGUMENT);
            return false;
        }
        bool named = XebReadable(indexName, 1) && *indexName;
        // A single key may go without a name, but two or more need one. An empty list gives this
        // same error, while a list that KeysOf rejects gives DBI_ERR_BAD_ARGUMENT above.
        if (descriptors.empty() || (descriptors.size() > 1 && !named)) {
            Fail(DBI_NO_INDEX_KEYS);
            return false;
        }
        if (descriptors.size() > DBI_MAX_KEY_FIELDS) {
            Fail(DBI_ERR_BAD_ARGUMENT);
            return false;
        }
        Table* table = TableNamed(tableName);
        if (!table) return false;
        DbiIndexDesc index = AddedIndex(descriptors, named ? indexName : nullptr);
        return Check(DbiAddIndex(database_, table->Cursor(), table->Name(), kDriver, &index));
    });
}

// The database object holds one bookmark for all its tables, so saving on one table discards a
// bookmark saved on another. The old one survives if the table or its cursor properties cannot be
// had, because it is freed only after both succeed.
bool CDB::SaveBookmark(const char* tableName) {
    return Entry(false, [&]() -> bool {
        Table* table = TableNamed(tableName);
        DbiCursorProps props = {};
        if (!table || !Check(DbiGetCursorProps(table->Cursor(), &props))) return false;
        delete[] bookmark_;
        bookmark_ = new (std::nothrow) uint8_t[props.bookmarkSize ? props.bookmarkSize : 1];
        if (!bookmark_) {
            Fail(DBI_OUT_OF_MEMORY);
            return false;
        }
        return Check(DbiGetBookMark(table->Cursor(), bookmark_));
    });
}

bool CDB::GotoBookmark(const char* tableName) {
    return Entry(false, [&]() -> bool {
        Table* table = TableOfContainer(tableName);
        if (!table) return false;
        if (!bookmark_) {
            Fail(DBI_ERR_BOOKMARK_INVALID);
            return false;
        }
        DBIResult result = DbiSetToBookMark(table->Cursor(), bookmark_);
        // A bookmark serves for one jump. It is freed before the result is checked, so even after
        // a failed jump the next GotoBookmark answers DBI_ERR_BOOKMARK_INVALID until another save.
        delete[] bookmark_;
        bookmark_ = nullptr;
        return Check(result);
    });
}

// A failure also answers 0, so the count alone does not tell an empty table from an error.
uint32_t CDB::Count(const char* tableName) {
    return Entry(0u, [&]() -> uint32_t {
        Table* table = TableNamed(tableName);
        uint32_t count = 0;
        return table && Check(DbiGetRecordCount(table->Cursor(), &count)) ? count : 0;
    });
}
