// The reduced point view's test program: the store, the schema, the utility library and the
// view's library are registered once for all tests.
#include <gtest/gtest.h>

#include "objserver/objserver.h"
#include "support.h"

int main(int argc, char** argv) {
    pvtest::RegisterServers();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
