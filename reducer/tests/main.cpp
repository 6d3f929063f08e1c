// The reducer's test program: the database store, the transformation library, the record
// schema and the reducer are registered once, through a list file, for every test.
#include "projectfolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rdtest::RegisterServers();
    int result = RUN_ALL_TESTS();
    rdtest::UnregisterServers();
    return result;
}
