// The layouts of a project folder's tables, as engine descriptors.
//
// Core tables (fields numbered from 1; indexes case-sensitive and ascending):
//   "ObjCnt"  1 OBJECT_ID INT32, 2 CONTAINER_OID INT32; primary unique "OBJECT_CONT" on (1, 2),
//             and "OBJECT_ID" on 1 (not unique), added after the table is made
//   "Main"    1 OBJECT_ID INT32, 2 CLASS_ID INT32, 3 NOTIFY_FLAG BOOL, 4 BLOB (raw bytes, 128 of
//             them kept in the record); primary unique "OBJECT_ID" on 1
//   "ObjStr"  1 OBJECT_STRING TEXT(32), 2 OID INT32; primary unique "OBJECT_STRING" on 1
//   "OID"     1 OBJECT_ID INT32; primary unique "OBJECT_ID" on 1
//
// A container's table, named by the container's id in signed decimal: field 1 "ObjectID"
// INT32 (the member's id), then one field per key of its key list, in list order, named by
// the key and typed by the key's value type; primary unique "ObjID" on field 1 and one index
// per key (not unique, case-sensitive) named by the key.
#pragma once

#include "dbengine/dbengine.h"
#include "dbstore/dbstore.h"

#include <vector>

namespace tabledefs {

constexpr const char kDriver[] = "PARADOX";

// Field numbers of the core tables.
enum : uint16_t {
    kMembershipObject = 1,
    kMembershipContainer = 2,
    kObjectId = 1,
    kObjectClass = 2,
    kObjectNotify = 3,
    kObjectBlob = 4,
    kNamedName = 1,
    kNamedId = 2,
    kFreeId = 1,
    kMemberId = 1, // of a container's table
};
constexpr uint16_t kNamedNameSize = 32;
constexpr uint16_t kBlobBytesInRecord = 128;
constexpr const char kMembershipByObject[] = "OBJECT_ID";

// A table's descriptor with the storage its pointers refer to.
struct TableLayout {
    DbiTableDesc Descriptor() const;

    char name[DBI_NAME_SIZE] = {};
    std::vector<DbiFieldDesc> fields;
    std::vector<DbiIndexDesc> indexes;
};

TableLayout MembershipTable();
DbiIndexDesc MembershipByObjectIndex();
TableLayout ObjectTable();
TableLayout NamedObjectTable();
TableLayout FreeIdTable();

// The engine field type that keeps values of a value type; 0 when none does.
uint16_t EngineFieldType(uint32_t typeId);

// The key descriptors of a key list (pointers into it), in list order; none for a null list.
// False when an entry is not a readable descriptor.
bool KeysOf(VLinkList* keys, std::vector<const KeyDescriptor*>* out);
// The key's name as an engine name.
void KeyName(const KeyDescriptor& key, char name[DBI_NAME_SIZE]);

TableLayout ContainerTableLayout(const char* tableName, const std::vector<const KeyDescriptor*>& keys);
// An index added to a container's table later: unique and case-insensitive; with one key named
// by it and numbered by its field, with several (at most DBI_MAX_KEY_FIELDS) named by indexName.
DbiIndexDesc AddedIndex(const std::vector<const KeyDescriptor*>& keys, const char* indexName);

} // namespace tabledefs
