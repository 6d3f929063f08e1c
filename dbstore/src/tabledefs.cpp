// Engine descriptors of the core tables and of container tables.
#include "tabledefs.h"

#include "baselib/readable.h"

#include <stdio.h>
#include <string.h>

namespace tabledefs {

namespace {

// Builds the engine descriptors of the core tables, of container tables and of the indexes added
// to them later. Field and Index fill zeroed descriptors, Layout gathers them under a table name,
// and Descriptor presents the result to the engine as pointers and counts. For a container's
// table, the key list is first turned into a vector of descriptors by KeysOf; ContainerTableLayout
// then derives one field and one index from each key. Field, index and key numbers must agree,
// since an index names its fields by number alone.
DbiFieldDesc Field(const char* name, uint16_t number, uint16_t type, uint16_t size = 0,
                   uint16_t subType = 0) {
    DbiFieldDesc field = {};
    snprintf(field.name, sizeof field.name, "%s", name);
    field.number = number;
    field.type = type;
    field.size = size;
    field.subType = subType;
    return field;
}

DbiIndexDesc Index(const char* name, uint16_t number, bool primary, bool unique, bool caseInsensitive,
                   std::initializer_list<uint16_t> fields) {
    DbiIndexDesc index = {};
    snprintf(index.name, sizeof index.name, "%s", name);
    index.number = number;
    index.primary = primary ? 1 : 0;
    index.unique = unique ? 1 : 0;
    index.caseInsensitive = caseInsensitive ? 1 : 0;
    // The order of the list is the order of the key: {1, 2} sorts by field 1 first and by field 2
    // within it.
    for (uint16_t field : fields)
        index.keyFields[index.keyFieldCount++] = field;
    return index;
}

TableLayout Layout(const char* name, std::vector<DbiFieldDesc> fields, std::vector<DbiIndexDesc> indexes) {
    TableLayout layout;
    snprintf(layout.name, sizeof layout.name, "%s", name);
    layout.fields = std::move(fields);
    layout.indexes = std::move(indexes);
    return layout;
}

} // namespace

// The descriptor points into this layout's vectors, so the layout must outlive it and the vectors
// must not change meanwhile.
DbiTableDesc TableLayout::Descriptor() const {
    DbiTableDesc table = {};
    memcpy(table.name, name, sizeof table.name);
    snprintf(table.driverType, sizeof table.driverType, "%s", kDriver);
    table.fieldCount = static_cast<uint16_t>(fields.size());
    table.fields = fields.data();
    table.indexCount = static_cast<uint16_t>(indexes.size());
    table.indexes = indexes.data();
    return table;
}

// Uniqueness covers the pair, so an object may be in several containers but only once in each: (5,
// 10) and (5, 11) can both be stored, a second (5, 10) cannot.
TableLayout MembershipTable() {
    return Layout(kMembershipTable,
                  {Field("OBJECT_ID", kMembershipObject, DBI_FIELD_INT32),
                   Field("CONTAINER_OID", kMembershipContainer, DBI_FIELD_INT32)},
                  {Index("OBJECT_CONT", 1, true, true, false, {kMembershipObject, kMembershipContainer})});
}

// Not unique, because an object in several containers has several rows. Number 1 is taken by the
// primary index.
DbiIndexDesc MembershipByObjectIndex() {
    return Index(kMembershipByObject, 2, false, false, false, {kMembershipObject});
}

TableLayout ObjectTable() {
    return Layout(kObjectTable,
                  {Field("OBJECT_ID", kObjectId, DBI_FIELD_INT32),
                   Field("CLASS_ID", kObjectClass, DBI_FIELD_INT32),
                   Field("NOTIFY_FLAG", kObjectNotify, DBI_FIELD_BOOL),
                   Field("BLOB", kObjectBlob, DBI_FIELD_BLOB, kBlobBytesInRecord, DBI_BLOB_RAW_BYTES)},
                  {Index("OBJECT_ID", 1, true, true, false, {kObjectId})});
}

TableLayout NamedObjectTable() {
    return Layout(kNamedObjectTable,
                  {Field("OBJECT_STRING", kNamedName, DBI_FIELD_TEXT, kNamedNameSize),
                   Field("OID", kNamedId, DBI_FIELD_INT32)},
                  {Index("OBJECT_STRING", 1, true, true, false, {kNamedName})});
}

TableLayout FreeIdTable() {
    return Layout(kFreeIdTable, {Field("OBJECT_ID", kFreeId, DBI_FIELD_INT32)},
                  {Index("OBJECT_ID", 1, true, true, false, {kFreeId})});
}

uint16_t EngineFieldType(uint32_t typeId) {
    switch (typeId) {
    case vtSInt16:
    case vtInt:
        return DBI_FIELD_INT16;
    case vtUInt16:
    case vtUInt:
        return DBI_FIELD_UINT16;
    case vtSInt32:
    case vtUInt32:
    case vtGpsSecond:
        return DBI_FIELD_INT32;
    case vtReal:
    case vtLLH:
        return DBI_FIELD_FLOAT;
    case vtBool:
        return DBI_FIELD_BOOL;
    case vtString:
        return DBI_FIELD_TEXT;
    default:
        // Takes every type id from vtDist to vtSideSlope, both included, as a float, so a type id
        // added within that range becomes a float field unless it gets a case above.
        return typeId >= vtDist && typeId <= vtSideSlope ? DBI_FIELD_FLOAT : 0;
    }
}

// The result holds pointers into the list, so the list must outlive it. On false, the vector still
// holds the keys gathered before the unreadable entry.
bool KeysOf(VLinkList* keys, std::vector<const KeyDescriptor*>* out) {
    out->clear();
    if (!keys) return true;
    for (XebListNode* node = keys->GetHead(); node; node = node->next) {
        const KeyDescriptor* key = XebNodePointer<KeyDescriptor>(node);
        // Tested before the pointer is stored, since callers dereference the entries without a
        // further check.
        if (!XebReadable(key, sizeof *key)) return false;
        out->push_back(key);
    }
    return true;
}

void KeyName(const KeyDescriptor& key, char name[DBI_NAME_SIZE]) {
    memset(name, 0, DBI_NAME_SIZE);
    // strnlen stops at the end of the array, so a Name that fills it without a terminator is not
    // read past; the zeros written first follow a shorter name.
    memcpy(name, key.Name, strnlen(key.Name, sizeof key.Name));
}

TableLayout ContainerTableLayout(const char* tableName, const std::vector<const KeyDescriptor*>& keys) {
    TableLayout layout = Layout(tableName, {Field("ObjectID", kMemberId, DBI_FIELD_INT32)},
                                {Index("ObjID", 1, true, true, false, {kMemberId})});
    for (size_t k = 0; k < keys.size(); ++k) {
        const KeyDescriptor& key = *keys[k];
        // Number 1 is the member id's field and index, so the first key gets 2 and the third gets
        // 4. The same number serves as the key's field number, its index number and the index's
        // only key field.
        uint16_t number = static_cast<uint16_t>(k + 2);
        char name[DBI_NAME_SIZE];
        KeyName(key, name);
        uint16_t type = EngineFieldType(key.TypeId);
        // Only text fields take their size from the key; the others pass 0.
        layout.fields.push_back(Field(name, number, type, type == DBI_FIELD_TEXT ? key.Size : 0));
        layout.indexes.push_back(Index(name, number, false, false, false, {number}));
    }
    return layout;
}

DbiIndexDesc AddedIndex(const std::vector<const KeyDescriptor*>& keys, const char* indexName) {
    DbiIndexDesc index = {};
    // A single key gives the index its name and field number, and indexName is ignored. Otherwise
    // the number stays 0 from the initialization, and a null indexName gives an empty name.
    if (keys.size() == 1) {
        KeyName(*keys[0], index.name);
        index.number = keys[0]->FieldNumber;
    } else {
        snprintf(index.name, sizeof index.name, "%s", indexName ? indexName : "");
    }
    index.unique = 1;
    index.caseInsensitive = 1;
    // The keys' order in the vector decides which field leads the index.
    for (const KeyDescriptor* key : keys)
        index.keyFields[index.keyFieldCount++] = key->FieldNumber;
    return index;
}

} // namespace tabledefs
