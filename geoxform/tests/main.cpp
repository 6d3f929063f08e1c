// The library's test program: the plain parts first, then the classes, for which it registers
// geoxform.dll with the object server once.
#include "classsupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    gxtest::RegisterLibrary();
    return RUN_ALL_TESTS();
}
