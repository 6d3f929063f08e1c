// The field book settings' test program: the store, the schema, the Helmert dialog and the
// settings library are registered once for all tests.
#include <gtest/gtest.h>

#include <string>

#include "objserver/objserver.h"
#include "objtestkit.h"

int main(int argc, char** argv) {
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\booksettings_" + std::to_string(GetCurrentProcessId()) + ".lst";
    if (!objtest::RegisterClassServers(
            list, {"geoxform.dll", "dbstore.dll", "recschema.dll", "coordsysmgr.dll", "booksettings.dll"}))
        return 2;
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
