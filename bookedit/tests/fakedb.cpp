// The tests' in-memory database.
#include "fakedb.h"

#include <string.h>

#include "objserver/objserver.h"
#include "servers/gridtest_objects.h"

// Records are real server objects kept in a map by id. Forgetting one moves it to a second map, so
// lookups fail while its address stays valid, and the destructor frees both maps. Fetching and
// releasing only look up and count; a release frees nothing.
FakeDB::~FakeDB() {
    for (auto& entry : records_)
        SvrDeleteObject(entry.second);
    for (auto& entry : forgotten_)
        SvrDeleteObject(entry.second);
}

VRtti* FakeDB::AddRecord(int32_t id, double offset, int32_t station) {
    auto* record = static_cast<VRtti*>(SvrCreateObject(gridtest::kRecordClass, nullptr));
    if (!record) return nullptr;
    // The database level's block: reserved word, object id, database.
    auto* level = static_cast<unsigned char*>(record->GetDataBlock(0x4401));
    memcpy(level + 4, &id, sizeof id);
    VObject* self = this;
    memcpy(level + 8, &self, sizeof self);
    SvrSetPropValue(record, gridtest::kRecordClass, gridtest::rpOffset, &offset);
    SvrSetPropValue(record, gridtest::kRecordClass, gridtest::rpStation, &station);
    records_[id] = record;
    return record;
}

void FakeDB::Forget(int32_t id) {
    auto found = records_.find(id);
    if (found == records_.end()) return;
    forgotten_[id] = found->second; // freed at the end: an action may still hold the address
    records_.erase(found);
}

VObject* FakeDB::GetObject(int32_t id, uint32_t) {
    auto found = records_.find(id);
    if (found == records_.end()) return nullptr;
    // Reached only when the id was found, so a failed lookup needs no matching release.
    ++fetches;
    return found->second;
}

bool FakeDB::ReleaseObject(VObject* object) {
    if (!object) return false;
    // A null pointer is turned away above and leaves the count alone.
    ++releases;
    return true;
}
