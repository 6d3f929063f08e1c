// The store's test program. Started with "--kill-child" it is instead the child process of the
// killed-process test (crash_test.cpp).
#include "child_modes.h"
#include "support.h"

#include <string.h>

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "--kill-child") == 0) return dbtest::KillChild(argv[2], argv[3]);
    dbtest::RegisterClasses();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
