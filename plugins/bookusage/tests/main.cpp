// The field book usage dialog's test program: the store, the schema and the usage library are
// registered once for all tests.
#include <gtest/gtest.h>

#include <string>

#include "objserver/objserver.h"
#include "testkit.h"

int main(int argc, char** argv) {
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\bookusage_" + std::to_string(GetCurrentProcessId()) + ".lst";
    if (!testkit::WriteFileBytes(list, "geoxform.dll\r\ndbstore.dll\r\nrecschema.dll\r\nbookusage.dll\r\n"))
        return 2;
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
