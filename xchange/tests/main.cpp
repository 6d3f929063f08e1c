// The plug-in's test program: the database store, the transformation library, the record
// schema and the plug-in are registered once, through a list file, for every test.
#include "xcsupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    xctest::RegisterServers();
    int result = RUN_ALL_TESTS();
    rdtest::UnregisterServers();
    return result;
}
