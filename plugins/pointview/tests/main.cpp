// The reduced point view's test program: the store, the schema, the utility library and the
// view's library are registered once for all tests. Started with "--without-apptools" it is
// the child run of the class-server test instead.
#include <gtest/gtest.h>

#include <string.h>

#include "objserver/objserver.h"
#include "support.h"

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], pvtest::kWithoutUtilityLibrary) == 0)
        return int(pvtest::RunWithoutUtilityLibrary());
    pvtest::RegisterServers();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
