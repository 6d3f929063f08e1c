// Helpers of the documents' tests.
#include "support.h"

#include "objtestkit.h"
#include "recschema/fieldbook.h"

#include <windows.h>

#include <vector>

namespace docs {

// Sets up what the documents' tests stand on: class servers for the program, then a folder, a
// store and a profile file per test. The process id in the list file's name keeps programs running
// at the same time apart.
void RegisterServers() {
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\rsdocs_" + std::to_string(GetCurrentProcessId()) + ".lst";
    // The store first: the schema's classes derive from its public classes.
    objtest::RegisterClassServers(list, {"dbstore.dll", "geoxform.dll", "recschema.dll"});
}

void UnregisterServers() {
    SvrUnregisterClient();
}

uint32_t U32(VRtti* object, uint32_t classId, uint16_t index) {
    // A start value other than 0, so that a read that writes nothing cannot pass for a stored 0.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value)) << classId << ":" << index;
    return value;
}

bool SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value) {
    return SvrSetPropValue(object, classId, index, &value);
}

bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    return SvrSetPropValue(object, classId, index, &value);
}

int32_t IdOf(VObject* object) {
    // Stays the answer for a null object.
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

VString* NewString(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

void StoreTest::SetUp() {
    ASSERT_NE(db, nullptr);
    storeFolder = folder.File("Job.dir");
    profileFile = folder.File("Tessarun.INI");
    // The folder has to exist before the store is created in it.
    ASSERT_TRUE(CreateDirectoryA(storeFolder.c_str(), nullptr));
    ASSERT_TRUE(db->Create(storeFolder.c_str()));
}

void StoreTest::TearDown() {
    // TearDown also runs after a failed SetUp, when db may be null.
    if (db) {
        EXPECT_TRUE(db->Close());
    }
    // Windows keeps a profile file it read in a cache; forget it before the folder goes.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, profileFile.c_str());
}

void StoreTest::Reopen() {
    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(storeFolder.c_str()));
}

void StoreTest::Profile(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, profileFile.c_str()));
}

std::vector<int32_t> StoreTest::Members(VDBContainerBase* container) {
    std::vector<int32_t> ids;
    // The limit of 1000 ends the walk even if the links never reach the null id.
    for (int32_t id = container->FirstId(); id != kNullObjectId && ids.size() < 1000;
         id = container->NextId())
        ids.push_back(id);
    return ids;
}

} // namespace docs
