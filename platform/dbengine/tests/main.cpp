// The engine's test program. Started with "--open-child", "--crash-child" or
// "--transaction-child" it is instead the child process of the second-open, crash and
// transaction tests (see exclusive_test.cpp, crash_test.cpp, transaction_test.cpp).
#include "child_modes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc >= 3 && strcmp(argv[1], "--open-child") == 0) return enginetest::OpenChild(argv[2]);
    if (argc >= 5 && strcmp(argv[1], "--crash-child") == 0)
        return enginetest::CrashChild(argv[2], atoi(argv[3]), argv[4]);
    if (argc >= 5 && strcmp(argv[1], "--transaction-child") == 0)
        return enginetest::TransactionChild(argv[2], argv[3], argv[4]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
