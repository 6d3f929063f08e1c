// The class-id registry against the program: every class that the class servers of the
// program folder's list "Tesrun32.osc" register stands in ClassId::kRegistry under its id, with
// the interface name its descriptor gives and the library that registers it, and every row of
// the registry is registered. A class id written into a class server but not into the registry,
// a row whose name or library is wrong, or a row that no server registers fails here.
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"

#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>

#include <iterator>
#include <string>

namespace {

// Build check: no id and no name stands twice in the registry.
constexpr bool SameText(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool RegistryRowsAreDistinct() {
    const size_t count = std::size(ClassId::kRegistry);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (ClassId::kRegistry[i].id == ClassId::kRegistry[j].id ||
                SameText(ClassId::kRegistry[i].name, ClassId::kRegistry[j].name))
                return false;
    return true;
}
static_assert(RegistryRowsAreDistinct(), "a class id or interface name stands twice in the registry");

// The program as it starts: every class server of the program folder's list.
class ProgramServers : public ::testing::Environment {
public:
    void SetUp() override { SvrRegisterClient("Tesrun32.osc"); }
    void TearDown() override { SvrUnregisterClient(); }
};

::testing::Environment* const gServers = ::testing::AddGlobalTestEnvironment(new ProgramServers);

const ClassId::Entry* RegistryRow(uint32_t id) {
    for (const ClassId::Entry& row : ClassId::kRegistry)
        if (row.id == id) return &row;
    return nullptr;
}

// The library that registered the class, as the registry names it: the file name of its class
// server without folder and ".dll", in lower case; the object server for the root classes,
// which belong to no class server.
std::string RegisteringLibrary(VMetaClass* meta) {
    VClassServer* server = meta->GetClassServer();
    if (!server) return "objserver";
    std::string file = server->GetFileName();
    size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) file.erase(0, slash + 1);
    for (char& c : file)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dll") == 0) file.erase(file.size() - 4);
    return file;
}

std::string Hex(uint32_t id) {
    char text[16];
    snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(id));
    return text;
}

TEST(ClassRegistry, EveryRegisteredClassStandsInTheRegistry) {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        const uint32_t id = meta->GetId();
        const ClassId::Entry* row = RegistryRow(id);
        if (!row) {
            ADD_FAILURE() << meta->GetName() << " (" << Hex(id) << ", registered by "
                          << RegisteringLibrary(meta) << ") is not in the registry";
            continue;
        }
        EXPECT_STREQ(meta->GetName(), row->name) << Hex(id);
        EXPECT_EQ(RegisteringLibrary(meta), row->deliverable) << row->name;
    }
}

TEST(ClassRegistry, EveryRowIsRegisteredUnderItsName) {
    for (const ClassId::Entry& row : ClassId::kRegistry) {
        VMetaClass* meta = SvrGetMetaClass(row.id);
        if (!meta) {
            ADD_FAILURE() << row.name << " (" << Hex(row.id) << ") is registered by no class server";
            continue;
        }
        EXPECT_STREQ(meta->GetName(), row.name) << Hex(row.id);
    }
}

} // namespace
