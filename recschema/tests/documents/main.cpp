// The documents' test program: the database store, the transformation library and the
// record schema are registered once, through a list file, for every test.
#include "support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    docs::RegisterServers();
    int result = RUN_ALL_TESTS();
    docs::UnregisterServers();
    return result;
}
