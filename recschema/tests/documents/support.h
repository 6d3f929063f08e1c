// Helpers of the documents' tests: the class servers registered for the whole program, a
// project folder with its store and the program's profile file, property access, and the
// transformation folder of the registry.
#pragma once

#include "../support.h"
#include "dbstore/dbstore.h"
#include "framework/transformfolder.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "registryvalue.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace docs {

// Registers the database store, the transformation library and the record schema through a
// list file of this program (once, in main) and unregisters them at the end.
void RegisterServers();
void UnregisterServers();

// Objects deleted at scope end, new objects by class id and string properties come from the
// record schema's own test helpers.
using rstest::Create;
using rstest::GetReal;
using rstest::GetText;
using rstest::Owned;
using rstest::SetText;

// 32-bit values, written reals and object ids.
uint32_t U32(VRtti* object, uint32_t classId, uint16_t index);
bool SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value);
bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value);
int32_t IdOf(VObject* object);

// A new string (one reference, the caller's).
VString* NewString(const char* text);

// A project folder ("Job.dir") with a store created in it, and the program's profile file
// beside it. Reopen closes the store and opens it again, so every object is read back from
// its tables.
class StoreTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Reopen();
    // Writes one key of the profile file.
    void Profile(const char* section, const char* key, const char* value);

    VObject* NewObject(uint32_t classId, void* record = nullptr) { return db->CreateObject(classId, record); }
    VObject* NewContainer(uint32_t classId, void* record = nullptr) {
        return db->CreateContainer(classId, record);
    }
    // The ids of a container's members in the order of its active index.
    std::vector<int32_t> Members(VDBContainerBase* container);

    testkit::TempFolder folder{"rsdoc"};
    std::string storeFolder;
    std::string profileFile;
    Owned<VDB> db = Create<VDB>(ClassId::VDB);
};

// The registry's transformation folder ("XFMDir") set for the span of a test and restored
// after it.
class TransformFolderSetting : public testkit::ScopedRegistryText {
public:
    explicit TransformFolderSetting(const std::string& folder)
        : ScopedRegistryText(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder.c_str()) {}
};

} // namespace docs
