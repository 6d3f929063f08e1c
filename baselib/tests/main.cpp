// The run-time library's test program. Started with "--assert-child" it is the child process
// of the assertion-box tests instead: it asks one assertion and exits with 10 + the answer.
#include "baselib/sharedheap.h"

#include <gtest/gtest.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--assert-child") == 0)
        return 10 + _XebAssert("child.cpp", 12, "child %s", "check");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
