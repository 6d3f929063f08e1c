// The field book settings' test program: the store, the schema and the settings library are
// registered once for all tests.
#include <gtest/gtest.h>

#include <string>

#include "objserver/objserver.h"
#include "testkit.h"

int main(int argc, char** argv) {
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\booksettings_" + std::to_string(GetCurrentProcessId()) + ".lst";
    if (!testkit::WriteFileBytes(list,
                                 "geoxform.dll\r\ndbstore.dll\r\nrecschema.dll\r\nbooksettings.dll\r\n"))
        return 2;
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
