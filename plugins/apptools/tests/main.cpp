// The utility library's test program: the utility library and the test class server are
// registered once for all tests. Started with "--without-apptools" it is the child run of the
// class-server test instead.
#include <gtest/gtest.h>

#include <string.h>

#include "objserver/objserver.h"
#include "support.h"

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], apptest::kWithoutUtilityLibrary) == 0)
        return int(apptest::RunWithoutUtilityLibrary());
    apptest::RegisterStandardServers();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
