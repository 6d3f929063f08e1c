// A program that crashes under the test runner ends at once with the exception code as its
// exit code: no debugger is started and nothing waits for one. A test program also says so in
// its error output, after what it printed.
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const DWORD kEndsWithin = 20000; // milliseconds; a debugger that waits would never end it
const char kPrinted[] = "about to read address zero";
const char kReport[] = "unhandled exception 0xC0000005 at address ";

struct CrashCase {
    const char* name;
    const char* option;
    bool reported;
};

class CrashingProgram : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashingProgram, EndsAtOnceWithItsExceptionCode) {
    testkit::TempFolder folder("crash");
    std::string output = folder.File("output.txt");
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE file = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::string line = "\"" + testkit::ThisProgram() + "\" " + GetParam().option;
    PROCESS_INFORMATION child = {};
    BOOL started =
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    CloseHandle(file);
    ASSERT_TRUE(started);

    DWORD waited = WaitForSingleObject(child.hProcess, kEndsWithin);
    if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 99);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(waited, DWORD(WAIT_OBJECT_0)) << "the crashed program did not end";
    EXPECT_EQ(code, DWORD(EXCEPTION_ACCESS_VIOLATION));

    std::string text = testkit::ReadFileBytes(output);
    size_t printed = text.find(kPrinted);
    size_t reported = text.find(kReport);
    EXPECT_NE(printed, std::string::npos) << text;
    EXPECT_EQ(reported != std::string::npos, GetParam().reported) << text;
    if (GetParam().reported) {
        EXPECT_LT(printed, reported) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Runner, CrashingProgram,
                         testing::Values(CrashCase{"TestProgram", "--access-violation", true},
                                         CrashCase{"OtherProgram", "--access-violation-unreported", false}),
                         [](const testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

} // namespace
