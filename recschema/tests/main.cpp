// The record schema's test program: the database store and the record schema are registered
// once, through a list file, for every test.
#include "support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rstest::RegisterSchema();
    int result = RUN_ALL_TESTS();
    rstest::UnregisterSchema();
    return result;
}
