// Helpers of the database store's tests: the object server with dbstore.dll and the test
// class server registered, a database object on a project folder in a temporary directory,
// typed property access on the test records, key lists, a hook that records messages, and a
// look at a closed project folder through the engine itself.
#pragma once

#include "testclasses.h"
#include "testkit.h"

#include "folderview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dbtest {

// Registers dbstore.dll and dbtest_classes.dll with the object server (once per process),
// through a list file of the process's own, removed once it is read.
void RegisterClasses();
std::string ClassListFile(DWORD processId);

// A database object and a fresh project folder, removed at the end.
class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    VDB* operator->() const { return db_; }
    VDB* Db() const { return db_; }
    const std::string& Folder() const { return folder_.Path(); }
    // Close and Open again, both asserted.
    void Reopen();

private:
    testkit::TempFolder folder_{"dbs"};
    VDB* db_ = nullptr;
};

int32_t IdOf(VObject* object);
VDB* DatabaseOf(VObject* object);
VRtti* AsRtti(VObject* object);
VDBContainerBase* AsList(VObject* object);

// "(null)" for a null string.
std::string TextOf(VObject* record, uint16_t prop);
bool SetText(VObject* record, uint16_t prop, const char* text);
double HeightOf(VObject* record);
uint32_t UIntOf(VObject* record, uint16_t prop);
bool SetUInt(VObject* record, uint16_t prop, uint32_t value);
bool SetHeight(VObject* record, double height);

// A new test record with its keys and height set through the object server (so marked changed).
VObject* NewRecord(VDB* db, const char* pointId, const char* fbName, uint32_t recNum, double height = 1.5);
VObject* NewList(VDB* db, TestKeySet keySet = ksPoints);

// An object fetched from the store, given back at the end.
class Fetched {
public:
    Fetched(VDB* db, int32_t id);
    ~Fetched();
    Fetched(const Fetched&) = delete;
    Fetched& operator=(const Fetched&) = delete;
    operator VObject*() const { return object_; }
    VObject* operator->() const { return object_; }

private:
    VDB* db_;
    VObject* object_;
};

// A run-time library list of key descriptors that frees them at the end.
class KeyList {
public:
    KeyList();
    ~KeyList();
    KeyList(const KeyList&) = delete;
    KeyList& operator=(const KeyList&) = delete;
    KeyList& Add(const char* name, uint16_t field, uint16_t prop, uint32_t type, uint16_t size);
    VLinkList* List() const { return list_; }

private:
    VLinkList* list_;
};

// Records every message of the given kinds while it lives.
class MessageLog final : public VServerHook {
public:
    explicit MessageLog(std::vector<uint32_t> messages);
    ~MessageLog();
    void OnMessage(uint32_t message, void* data) override;
    // The objects of the message, in order.
    std::vector<void*> Of(uint32_t message) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<uint32_t> messages_;
    std::vector<std::pair<uint32_t, void*>> calls_;
};

} // namespace dbtest
