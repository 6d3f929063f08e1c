// The object server's test program. Without arguments it registers a list of the resident
// test class servers once and runs every test but the child scenarios; each scenario test
// runs again in a child process ("--child"), which starts from an empty registry.
#include "support.h"

#include <gtest/gtest.h>
#include <string.h>

int main(int argc, char** argv) {
    bool child = argc > 1 && strcmp(argv[1], "--child") == 0;
    ostest::SetChild(child);
    // A child that crashes ends at once instead of waiting for a debugger.
    if (child) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    if (!child) {
        std::string filter = testing::GTEST_FLAG(filter);
        filter += filter.find('-') == std::string::npos ? "-InChild*" : ":InChild*";
        testing::GTEST_FLAG(filter) = filter;
        SvrRegisterClient(ostest::WriteList("main.lst", {ostest::TestModule("ostest_props.dll"),
                                                         ostest::TestModule("ostest_derived.dll")})
                              .c_str());
    }
    int result = RUN_ALL_TESTS();
    ostest::RemoveScratchFiles();
    return result;
}
