// The test runner's own test program. Started with "--access-violation" it is instead the
// child of the crash tests: it prints a line, then reads address zero; with
// "--access-violation-unreported" it first takes away the report of the test programs, as
// any other program of the build would crash. With "--parent-of-idle" and "--idle" it is the
// program, and that program's child, of the child job test (childjob_test.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

namespace testkit_child {
int ParentOfIdle(const char* childReport, const char* report);
int Idle(const char* report);
} // namespace testkit_child

int main(int argc, char** argv) {
    if (argc >= 4 && strcmp(argv[1], "--parent-of-idle") == 0)
        return testkit_child::ParentOfIdle(argv[2], argv[3]);
    if (argc >= 3 && strcmp(argv[1], "--idle") == 0) return testkit_child::Idle(argv[2]);
    if (argc > 1 && strncmp(argv[1], "--access-violation", 18) == 0) {
        if (strcmp(argv[1], "--access-violation-unreported") == 0) SetUnhandledExceptionFilter(nullptr);
        printf("about to read address zero\n");
        volatile int* nowhere = nullptr;
        return *nowhere;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
