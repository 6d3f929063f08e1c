// The format definitions' test program: fmtdefs.dll is registered once, through a list file,
// for every test.
#include "support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    fdtest::RegisterDefinitions();
    int result = RUN_ALL_TESTS();
    fdtest::UnregisterDefinitions();
    return result;
}
