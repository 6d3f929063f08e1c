// A database of the tests' own: records kept in memory by object id, every fetch and release
// counted, so the tree grid's database rows, its target walk and its database actions can be
// watched without a store on disk.
#pragma once

#include <map>

#include "dbstore/dbstore.h"

// Stands in for a database behind the full VDB interface, with just enough behaviour for the grid
// tests. AddRecord stores an object under its id, GetObject hands out that same stored pointer on
// every fetch, and ReleaseObject counts it back in. Forget hides a record from later fetches
// without freeing it. The remaining overrides give fixed answers and touch neither the records nor
// the counters.
class FakeDB final : public VDB {
public:
    // Frees the remembered and the forgotten records alike, so whatever still holds a record's
    // pointer has to be gone before the database is.
    ~FakeDB();
    // A new record of the test class with the id; the database keeps it.
    VRtti* AddRecord(int32_t id, double offset, int32_t station);
    // The record goes: later fetches of its id find nothing.
    void Forget(int32_t id);
    // Counts successful fetches only. Fetches minus releases is the number of records still held:
    // 1 while a current cell keeps its record, 0 once everything is handed back.
    int fetches = 0;
    int releases = 0;

    bool Copy(VObject*) override { return false; }
    void Destroy() override {}
    VMetaClass* GetMetaClass() override { return nullptr; }
    bool Reserved3(uint32_t) override { return false; }
    bool Create(const char*) override { return false; }
    bool Open(const char*) override { return false; }
    bool Close() override { return false; }
    bool SetNamedObject(const char*, int32_t) override { return false; }
    // The null id is the "nothing found" answer here and in the key and cursor lookups below.
    int32_t GetNamedObject(const char*) override { return kNullObjectId; }
    VObject* CreateObject(uint32_t, void*) override { return nullptr; }
    // Gives null for an unknown id and ignores the second argument. The database keeps ownership,
    // so callers release the pointer and do not delete it.
    VObject* GetObject(int32_t id, uint32_t) override;
    bool DeleteObject(int32_t) override { return false; }
    // Returns false for null; for other pointers it counts without checking that they came from
    // this database.
    bool ReleaseObject(VObject* object) override;
    bool ReleaseObjectId(int32_t) override { return false; }
    VObject* CreateContainer(uint32_t, void*) override { return nullptr; }
    VObject* GetContainer(int32_t, uint32_t) override { return nullptr; }
    bool ReleaseContainer(VObject*) override { return false; }
    bool DeleteContainer(int32_t) override { return false; }
    bool EmptyContainer(int32_t) override { return false; }
    bool RemoveMember(int32_t, const char*) override { return false; }
    bool AddMember(const char*, int32_t, VLinkList*) override { return false; }
    bool Reserved21(uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool Reserved22(uint32_t, uint32_t, uint32_t, uint32_t) override { return false; }
    bool PutMember(const char*, int32_t, VLinkList*) override { return false; }
    bool Rewind(const char*) override { return false; }
    bool Seek(const char*, int32_t) override { return false; }
    int32_t FindByKey(const char*, const void*) override { return kNullObjectId; }
    int32_t FindByKeys(const char*, uint16_t, const DBKeySlot*) override { return kNullObjectId; }
    int32_t CurrentId(const char*) override { return kNullObjectId; }
    int32_t FirstId(const char*) override { return kNullObjectId; }
    int32_t LastId(const char*) override { return kNullObjectId; }
    int32_t PrevId(const char*) override { return kNullObjectId; }
    int32_t NextId(const char*) override { return kNullObjectId; }
    void Reserved33(uint32_t) override {}
    void Reserved34(uint32_t) override {}
    // Hands the caller's buffer back with its contents unchanged.
    char* TableName(int32_t, char* buffer) override { return buffer; }
    bool AddIndex(const char*, VLinkList*, const char*) override { return false; }
    bool SetIndex(const char*, const char*) override { return false; }
    bool SaveBookmark(const char*) override { return false; }
    bool GotoBookmark(const char*) override { return false; }
    bool FlushDirty() override { return true; }
    bool EnableObjectCache() override { return false; }
    bool FlushObjectCache() override { return false; }
    bool Reserved43() override { return true; }
    bool IsObjectCacheEnabled() override { return false; }
    uint32_t Count(const char*) override { return 0; }
    uint32_t HasError() override { return 0; }
    uint16_t GetErrorText(char*) override { return 0; }
    uint16_t GetErrorCode() override { return 0; }
    void ClearError() override {}
    void GetText(char*) override {}
    VObject* Impl() override { return this; }
    void OnMessage(uint32_t, void*) override {}

private:
    std::map<int32_t, VRtti*> records_;
    // Records taken out of records_ by Forget, owned here until the destructor runs.
    std::map<int32_t, VRtti*> forgotten_;
};
