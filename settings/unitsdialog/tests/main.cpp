// The unit settings' test program: unitsdialog.dll is registered once, through a list file,
// for every test.
#include "support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    udtest::RegisterUnitsDialog();
    int result = RUN_ALL_TESTS();
    udtest::UnregisterUnitsDialog();
    return result;
}
