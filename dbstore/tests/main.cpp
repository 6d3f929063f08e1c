// The store's test program. Started with "--kill-child", "--block-child", "--loop-child" or
// "--idle-child" it is instead the child process of the killed-process tests (crash_test.cpp,
// block_test.cpp, killablechild_test.cpp).
#include "child_modes.h"
#include "support.h"

#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "--kill-child") == 0) return dbtest::KillChild(argv[2], argv[3]);
    if (argc >= 5 && strcmp(argv[1], "--block-child") == 0) {
        dbtest::RegisterClasses();
        return dbtest::BlockChild(argv[2], argv[3], argv[4]);
    }
    if (argc >= 6 && strcmp(argv[1], "--loop-child") == 0) {
        dbtest::RegisterClasses();
        return dbtest::LoopChild(argv[2], atoi(argv[3]), argv[4], argv[5]);
    }
    if (argc >= 3 && strcmp(argv[1], "--idle-child") == 0) return dbtest::IdleChild(argv[2]);
    dbtest::RegisterClasses();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SvrUnregisterClient();
    return result;
}
