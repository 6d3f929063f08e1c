// The database store (dbstore.dll): a project's objects, containers and named entry points
// kept in the database-engine tables of the project's ".dir" folder.
//
// Three classes, created by class id through the object server:
//   VDB (0x4400)          the database object: the only door to a project folder. It hands
//                         out the stored objects, counts their users, writes a changed object
//                         back when its last user releases it and keeps released objects in a
//                         cache of at most 500.
//   VDBObject (0x4401)    the persistent level of every stored object: its object id and its
//                         database, properties (0x4401, 0) "Object ID" and (0x4401, 1) "VDB".
//   VDBContainer (0x4402) a stored object with a table of members of its own, named by its id
//                         in decimal, ordered and found by the members' key values.
//
// Ownership: objects handed out by the store (CreateObject, GetObject, CreateContainer,
// GetContainer) are counted by it and given back to it (ReleaseObject, ReleaseContainer),
// never deleted by their users. Object ids are signed 32-bit numbers; kNullObjectId (the
// SINT32 null) stands for none and ends every walk.
//
// Operations answer true/false (1/0) or none; a failing engine call sets the store's error
// flag and keeps the engine's result as the last error code until ClearError, except that a
// call refused because the engine gave the open transaction up (DBI_ERR_ROLLED_BACK) keeps the
// failure that made it give up (DBI_ERR_DISK_FULL, say). No exception leaves an operation: out
// of memory inside one answers its failure with DBI_OUT_OF_MEMORY recorded.
//
// Changes: every operation that writes more than one row or table (creating an object or a
// container, Put, Add and Remove of members, DeleteObject, DeleteContainer, EmptyContainer,
// releasing a container, the flushes and Close) is one engine transaction, so a process
// killed during it leaves it whole or not at all. Put and Add write a changed member's own
// row with its member row.
//
// Blocks: hook message 8 (hmBeginBlock) opens a block of changes on every open database and
// message 9 (hmEndBlock) ends it; blocks nest, and only the outermost end commits. Everything
// written in a block, objects released inside it included, is one engine transaction: a
// process killed inside it leaves the project as it was before the block. Close with a block
// open commits what the block wrote and ends it. A block whose commit fails (or whose
// transaction the engine gave up, on a full disk) leaves the tables as before it and nothing
// of what it created: the objects created in it are forgotten (a release, flush or close
// never writes them), and one still handed out is deleted when its users give it back. The
// error flag then tells the sender of the end that the block was not kept. Inside a block the
// rows of what it creates are appended in batches rather than one call at a time; every
// operation, and the block's commit, finds them written.
#pragma once

#include "objserver/objserver.h"

#include "baselib/linklist.h"

#include <stddef.h>
#include <stdint.h>

// The id that stands for none.
constexpr int32_t kNullObjectId = INT32_MIN;

// Property indexes of the VDBObject level (class 0x4401).
enum DBObjectProp : uint16_t {
    dpObjectId = 0, // "Object ID", SINT32, at offset 4 of the level's data block
    dpDatabase = 1, // "VDB", OBJECT (a VDB*), at offset 8
};

// The core tables of a project folder.
constexpr const char kMembershipTable[] = "ObjCnt";  // (object id, container id) of every membership
constexpr const char kObjectTable[] = "Main";        // one row per stored object
constexpr const char kNamedObjectTable[] = "ObjStr"; // named entry points
constexpr const char kFreeIdTable[] = "OID";         // ids freed by deletions, taken again smallest first

// The store's own error code besides the engine's results: an object's Persist wrote other
// bytes than it had counted (its stored form cannot be made), so its row is left as it was.
constexpr uint16_t kDBErrorStoredForm = 0x2F01;

// Room for a table name made by VDB::TableName: a signed 32-bit number in decimal and its NUL.
constexpr size_t kTableNameSize = 12;
// Room for VDB::GetErrorText and VDB::GetText.
constexpr size_t kErrorTextSize = 128;
constexpr size_t kDBTextSize = 256;

#pragma pack(push, 1)
// One key of a container: a member property whose value the container's table keeps in a field
// of its own, with an index of its own. Containers hold them in a run-time library list of
// pointers (element size 4); the store reads them when it makes a container's table and
// indexes and when it puts a member.
struct KeyDescriptor {
    char Name[8];         // NUL-padded; the field's and the index's name in the container table
    uint16_t FieldNumber; // the field in the container table: 2 for the first key
    uint32_t ClassId;     // the class level that declares the property
    uint16_t PropIndex;   // the property's index in that level
    uint32_t One;         // always 1
    uint32_t TypeId;      // the property's value type
    uint16_t Size;        // STRING keys: the text length kept, in characters
};
#pragma pack(pop)

static_assert(offsetof(KeyDescriptor, Name) == 0 && offsetof(KeyDescriptor, FieldNumber) == 8 &&
                  offsetof(KeyDescriptor, ClassId) == 10 && offsetof(KeyDescriptor, PropIndex) == 14 &&
                  offsetof(KeyDescriptor, One) == 16 && offsetof(KeyDescriptor, TypeId) == 20 &&
                  offsetof(KeyDescriptor, Size) == 24 && sizeof(KeyDescriptor) == 26,
              "KeyDescriptor layout");

// FindByKeys takes one 32-bit slot per key: SINT16, UINT16, SINT32, UINT32 and INT values
// directly, CHAR, SINT8, UINT8 and STRING values as a pointer to the value (the text for
// STRING).
using DBKeySlot = uint32_t;
static_assert(sizeof(void*) == sizeof(DBKeySlot), "a key slot holds a pointer");

// Slot order is part of the interface (0 to 2 are VObject's).
class VDB : public VObject {
public:
    virtual bool Reserved3(uint32_t unused) = 0; // answers false
    // A new empty database in an existing folder: its core tables are made (replacing any
    // there) and opened. An open database is closed first.
    virtual bool Create(const char* folder) = 0;
    // Opens the database of a folder; on an open database it answers true and does nothing.
    virtual bool Open(const char* folder) = 0;
    // Writes every changed object, then closes. When an object cannot be written it answers
    // false and the database stays open, so no edit is lost.
    virtual bool Close() = 0;
    // Keeps an id under a name of at most 32 characters.
    virtual bool SetNamedObject(const char* name, int32_t id) = 0;
    virtual int32_t GetNamedObject(const char* name) = 0; // kNullObjectId when absent
    // A new stored object of the class, with a new id, counted for the caller.
    virtual VObject* CreateObject(uint32_t classId, void* creationRecord) = 0;
    // The stored object, counted for the caller; none for an id with no object.
    virtual VObject* GetObject(int32_t id, uint32_t reserved) = 0;
    // Removes the object from every container and from the store and frees its id.
    virtual bool DeleteObject(int32_t id) = 0;
    // One user fewer; the last release writes a changed object.
    virtual bool ReleaseObject(VObject* object) = 0;
    virtual bool ReleaseObjectId(int32_t id) = 0;
    virtual VObject* CreateContainer(uint32_t classId, void* creationRecord) = 0;
    virtual VObject* GetContainer(int32_t id, uint32_t reserved) = 0;
    // Gives back one user of each of its members that is handed out, then the container.
    virtual bool ReleaseContainer(VObject* container) = 0;
    // Deletes the container, its table and its memberships and frees its id; the members
    // stay stored.
    virtual bool DeleteContainer(int32_t id) = 0;
    // Takes every member out; the members stay stored.
    virtual bool EmptyContainer(int32_t id) = 0;
    virtual bool RemoveMember(int32_t id, const char* tableName) = 0;
    // Appends a member with its key values.
    virtual bool AddMember(const char* tableName, int32_t id, VLinkList* keys) = 0;
    virtual bool Reserved21(uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0; // answers false
    virtual bool Reserved22(uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0; // answers false
    // Adds a member, or updates the key values of one already there.
    virtual bool PutMember(const char* tableName, int32_t id, VLinkList* keys) = 0;
    virtual bool Rewind(const char* tableName) = 0;
    // Puts the id into field 1 and looks it up through the active index.
    virtual bool Seek(const char* tableName, int32_t id) = 0;
    // The member whose first key of the active index equals the value (the text of a STRING
    // key, else a pointer to the value in its field's form).
    virtual int32_t FindByKey(const char* tableName, const void* value) = 0;
    virtual int32_t FindByKeys(const char* tableName, uint16_t count, const DBKeySlot* values) = 0;
    // Walks in the order of the active index; kNullObjectId at an end.
    virtual int32_t CurrentId(const char* tableName) = 0;
    virtual int32_t FirstId(const char* tableName) = 0;
    virtual int32_t LastId(const char* tableName) = 0;
    virtual int32_t PrevId(const char* tableName) = 0;
    virtual int32_t NextId(const char* tableName) = 0;
    virtual void Reserved33(uint32_t unused) = 0;
    virtual void Reserved34(uint32_t unused) = 0;
    // The id in signed decimal, the name of a container's table (kTableNameSize bytes).
    virtual char* TableName(int32_t id, char* buffer) = 0;
    virtual bool AddIndex(const char* tableName, VLinkList* keys, const char* indexName) = 0;
    // Makes an index the active one (none: the primary index).
    virtual bool SetIndex(const char* tableName, const char* indexName) = 0;
    virtual bool SaveBookmark(const char* tableName) = 0;
    virtual bool GotoBookmark(const char* tableName) = 0;
    // Writes every changed object that is handed out.
    virtual bool FlushDirty() = 0;
    virtual bool EnableObjectCache() = 0;
    // Writes every object of the cache of released objects.
    virtual bool FlushObjectCache() = 0;
    virtual bool Reserved43() = 0; // answers true
    virtual bool IsObjectCacheEnabled() = 0;
    // The rows of an open table; 0 when it is not open.
    virtual uint32_t Count(const char* tableName) = 0;
    virtual uint32_t HasError() = 0;
    // The engine's text for the last error code (kErrorTextSize bytes); the engine's result.
    virtual uint16_t GetErrorText(char* buffer) = 0;
    virtual uint16_t GetErrorCode() = 0;
    virtual void ClearError() = 0;
    virtual void GetText(char* buffer) = 0; // kDBTextSize bytes
    virtual VObject* Impl() = 0;
    // The database's hook: a property set on a handed-out object marks it changed.
    virtual void OnMessage(uint32_t message, void* data) = 0;
};

// The persistent level of every stored object (slots 0 to 9 are VRtti's). Persist writes or
// reads the 4-byte object id.
class VDBObject : public VRtti {
public:
    virtual VObject* Impl() = 0;
};

// The operations of every container interface, slots 10 to 34 (0 to 9 are VRtti's). Each
// interface built on it (VDBContainer, the schema's containers) adds its own slots and ends with
// Impl. The operations name the container's table by its id and forward to its database.
class VDBContainerBase : public VRtti {
public:
    // The container's keys; none at the VDBContainer level.
    virtual VLinkList* GetKeyList() = 0;
    virtual void Reserved11(uint32_t unused) = 0;
    virtual void Reserved12(uint32_t unused) = 0;
    virtual void Reserved13(uint32_t unused) = 0;
    virtual void Reserved14(uint32_t unused) = 0;
    virtual int32_t FindByKey(const void* value) = 0;
    virtual int32_t FindByKeys(uint16_t count, const DBKeySlot* values) = 0;
    // The next NextId gives the first member.
    virtual bool Rewind() = 0;
    virtual int32_t CurrentId() = 0;
    virtual int32_t FirstId() = 0;
    virtual int32_t LastId() = 0;
    virtual int32_t NextId() = 0;
    virtual void Reserved22() = 0;
    virtual void Reserved23() = 0;
    virtual int32_t PrevId() = 0;
    // Appends a member with the keys of GetKeyList.
    virtual bool Add(int32_t id) = 0;
    virtual bool Reserved26(uint32_t a, uint32_t b) = 0; // answers false
    virtual bool Reserved27(uint32_t a, uint32_t b) = 0; // answers false
    // Adds a member, or updates the key values of one already there.
    virtual bool Put(int32_t id, VLinkList* keys) = 0;
    virtual bool Remove(int32_t id) = 0;
    virtual bool SetIndex(const char* indexName) = 0;
    virtual bool AddIndex(const char* indexName, VLinkList* keys) = 0;
    virtual bool SaveBookmark() = 0;
    virtual bool GotoBookmark() = 0;
    virtual uint32_t Count() = 0;
};

class VDBContainer : public VDBContainerBase {
public:
    virtual VObject* Impl() = 0;
};
