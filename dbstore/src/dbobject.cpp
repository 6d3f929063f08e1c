// CDBObject and CDBContainer.
#include "dbobject.h"

#include "objserver/propvalues.h"

#include <new>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The checks are made at compile time and need no call; they sit in a member because id_ and
// database_ are protected. Offsets 4 and 8 hold with 4-byte pointers: the table pointer fills 0 to
// 3 and the id 4 to 7.
void CDBObject::CheckLayout() {
    static_assert(offsetof(CDBObject, id_) == kObjectIdOffset, "Object ID place");
    static_assert(offsetof(CDBObject, database_) == kDatabaseOffset, "VDB place");
}
// Checked separately because this class has another interface under the shared level, and so its
// own layout.
void CDBContainer::CheckLayout() {
    static_assert(offsetof(CDBContainer, id_) == kObjectIdOffset, "Object ID place");
    static_assert(offsetof(CDBContainer, database_) == kDatabaseOffset, "VDB place");
}
#pragma GCC diagnostic pop

// The outputs are written only after both reads succeed, so a failed CopyIdentity leaves the
// target's id and database as they were. Either output may be null when the caller does not want
// it.
bool ReadDBIdentity(VObject* object, int32_t* id, VDB** database) {
    VRtti* rtti = static_cast<VRtti*>(object);
    int32_t objectId = kNullObjectId;
    VDB* owner = nullptr;
    // Both in one call: the object and its class are checked once for the two.
    const PropRead reads[2] = {{ClassId::VDBObject, dpObjectId, &objectId},
                               {ClassId::VDBObject, dpDatabase, &owner}};
    if (SvrGetPropValues(rtti, reads, 2) != 2) return false;
    if (id) *id = objectId;
    if (database) *database = owner;
    return true;
}

// A null object or one without a metaclass answers false, so callers can use this as the only test
// before a cast.
bool IsKindOf(VObject* object, uint32_t classId) {
    VMetaClass* metaClass = object ? object->GetMetaClass() : nullptr;
    return metaClass && metaClass->IsKindOf(classId);
}

// Running out of memory answers null instead of throwing. The new object has a null id and no
// database; ReadObject, for one, sets the id afterwards through the property.
VObject* CreateDBObject(uint32_t, void*) {
    CDBObject* object = new (std::nothrow) CDBObject();
    return object ? object->Impl() : nullptr;
}

VObject* CreateDBContainer(uint32_t, void*) {
    CDBContainer* container = new (std::nothrow) CDBContainer();
    return container ? container->Impl() : nullptr;
}

int32_t CDBContainer::FindByKey(const void* value) {
    return Forward(kNullObjectId, [&](const char* table) { return database_->FindByKey(table, value); });
}

// The count is handed on, but CDB::FindByKeys does not use it: the active index and the key list
// decide how many slots are read.
int32_t CDBContainer::FindByKeys(uint16_t count, const DBKeySlot* values) {
    return Forward(kNullObjectId,
                   [&](const char* table) { return database_->FindByKeys(table, count, values); });
}

bool CDBContainer::Rewind() {
    return Forward(false, [&](const char* table) { return database_->Rewind(table); });
}

int32_t CDBContainer::CurrentId() {
    return Forward(kNullObjectId, [&](const char* table) { return database_->CurrentId(table); });
}

int32_t CDBContainer::FirstId() {
    return Forward(kNullObjectId, [&](const char* table) { return database_->FirstId(table); });
}

int32_t CDBContainer::LastId() {
    return Forward(kNullObjectId, [&](const char* table) { return database_->LastId(table); });
}

// The position belongs to the table's cursor in the database; the container keeps none of its own.
int32_t CDBContainer::NextId() {
    return Forward(kNullObjectId, [&](const char* table) { return database_->NextId(table); });
}

int32_t CDBContainer::PrevId() {
    return Forward(kNullObjectId, [&](const char* table) { return database_->PrevId(table); });
}

// GetKeyList answers null in this final class, so AddMember gets a null key list here, whereas Put
// hands on the caller's list.
bool CDBContainer::Add(int32_t id) {
    return Forward(false, [&](const char* table) { return database_->AddMember(table, id, GetKeyList()); });
}

// Tests the database itself instead of using Forward, since the call takes no table name.
bool CDBContainer::Reserved26(uint32_t a, uint32_t b) {
    return database_ && database_->Reserved21(0, a, b, 0);
}

bool CDBContainer::Reserved27(uint32_t a, uint32_t b) {
    return database_ && database_->Reserved22(0, a, b, 0);
}

bool CDBContainer::Put(int32_t id, VLinkList* keys) {
    return Forward(false, [&](const char* table) { return database_->PutMember(table, id, keys); });
}

bool CDBContainer::Remove(int32_t id) {
    return Forward(false, [&](const char* table) { return database_->RemoveMember(id, table); });
}

bool CDBContainer::SetIndex(const char* indexName) {
    return Forward(false, [&](const char* table) { return database_->SetIndex(table, indexName); });
}

// The database takes the key list before the index name, the reverse of the order here.
bool CDBContainer::AddIndex(const char* indexName, VLinkList* keys) {
    return Forward(false, [&](const char* table) { return database_->AddIndex(table, keys, indexName); });
}

// The bookmark is kept in the database, so containers that share a database also share it, and a
// save through one replaces that of another.
bool CDBContainer::SaveBookmark() {
    return Forward(false, [&](const char* table) { return database_->SaveBookmark(table); });
}

bool CDBContainer::GotoBookmark() {
    return Forward(false, [&](const char* table) { return database_->GotoBookmark(table); });
}

uint32_t CDBContainer::Count() {
    return Forward(0u, [&](const char* table) { return database_->Count(table); });
}
