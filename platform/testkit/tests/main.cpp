// The test runner's own test program. Started with "--access-violation" it is instead the
// child of the crash tests: it prints a line, then reads address zero; with
// "--access-violation-unreported" it first takes away the report of the test programs, as
// any other program of the build would crash.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc > 1 && strncmp(argv[1], "--access-violation", 18) == 0) {
        if (strcmp(argv[1], "--access-violation-unreported") == 0) SetUnhandledExceptionFilter(nullptr);
        printf("about to read address zero\n");
        volatile int* nowhere = nullptr;
        return *nowhere;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
