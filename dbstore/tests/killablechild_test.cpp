// The kill from the host finds its child by a token that is one whole argument of the child's
// command line, so it never ends another process whose command line holds the token in part
// (a child of the same program whose token the token begins, or the child of another test
// program), and every child is gone when its test ends.
#include "child_modes.h"
#include "killablechild.h"
#include "support.h"

#include <string>

namespace dbtest {

int IdleChild(const char* reportFile) {
    if (!testkit::WriteFileBytes(reportFile, "ready\n")) return 2;
    testkit::AwaitKill();
}

} // namespace dbtest

using namespace dbtest;

namespace {

struct CommandLineCase {
    const char* name;
    std::string commandLine; // as /proc gives it: each argument ended by a zero byte
    const char* argument;
    bool holds;
    friend void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }
};

std::string Arguments(std::initializer_list<const char*> arguments, size_t padding = 0) {
    std::string line;
    for (const char* argument : arguments)
        line += std::string(argument) + '\0';
    return line + std::string(padding, '\0');
}

class HostCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(HostCommandLine, HoldsAnArgumentOnlyAsAWholeArgument) {
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(HostCommandLineHoldsArgument(c.commandLine, c.argument), c.holds);
}

const char kProgram[] = "Z:\\build\\tests\\dbstore_tests.exe";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostCommandLine,
    testing::Values(
        CommandLineCase{"Last", Arguments({kProgram, "--loop-child", "C:\\p", "r-loop-1"}), "r-loop-1", true},
        CommandLineCase{"LastWithWinesPadding", Arguments({kProgram, "--idle-child", "r-loop-1"}, 24),
                        "r-loop-1", true},
        CommandLineCase{"InTheMiddle", Arguments({kProgram, "r-loop-1", "C:\\p"}), "r-loop-1", true},
        CommandLineCase{"LastWithoutItsZero", std::string(kProgram) + '\0' + "r-loop-1", "r-loop-1", true},
        CommandLineCase{"TheBeginningOfALongerToken", Arguments({kProgram, "--loop-child", "r-loop-10"}),
                        "r-loop-1", false},
        CommandLineCase{"TheEndOfALongerToken", Arguments({kProgram, "--loop-child", "rr-loop-1"}),
                        "r-loop-1", false},
        CommandLineCase{"InAPath", Arguments({kProgram, "C:\\r-loop-1\\survey.dir", "x"}), "r-loop-1", false},
        CommandLineCase{"AcrossTwoArguments", Arguments({kProgram, "r-loop", "1"}), "r-loop 1", false},
        CommandLineCase{"AnEndedProcess", std::string(), "r-loop-1", false},
        CommandLineCase{"AnEmptyToken", Arguments({kProgram, ""}), "", false}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

bool Ready(const std::string& report, const KillableChild& child) {
    return testkit::WaitUntil([&] { return testkit::ReadFileBytes(report) == "ready\n" || !child.Running(); },
                              60000) &&
           child.Running();
}

// The child with the longer token starts first, so the host lists its process first.
TEST(KillFromOutside, EndsTheChildWhoseTokenBeginsAnothersAndOnlyIt) {
    testkit::TempFolder folder("dbi");
    std::string longerReport = folder.File("longer.txt"), shorterReport = folder.File("shorter.txt");
    KillableChild longer("--idle-child \"" + longerReport + "\"", "idle-10");
    KillableChild shorter("--idle-child \"" + shorterReport + "\"", "idle-1");
    ASSERT_TRUE(Ready(longerReport, longer)) << longer.Output();
    ASSERT_TRUE(Ready(shorterReport, shorter)) << shorter.Output();
    if (HostProcessesWithArgument(shorter.Token()).empty())
        GTEST_SKIP() << "no host processes to see (not Wine)";
    EXPECT_EQ(HostProcessesWithArgument(longer.Token()).size(), 1u);
    EXPECT_EQ(HostProcessesWithArgument(shorter.Token()).size(), 1u);

    ASSERT_TRUE(shorter.KillFromOutside());
    EXPECT_TRUE(shorter.KilledByHost());
    EXPECT_TRUE(HostProcessesWithArgument(shorter.Token()).empty());
    EXPECT_TRUE(longer.Running());
    EXPECT_EQ(HostProcessesWithArgument(longer.Token()).size(), 1u);

    ASSERT_TRUE(longer.KillFromOutside());
    EXPECT_TRUE(longer.KilledByHost());
    EXPECT_TRUE(HostProcessesWithArgument(longer.Token()).empty());
}

// A test that stops half-way (a failed assertion returns) leaves no child running.
TEST(KillFromOutside, AChildStillRunningEndsWithItsTest) {
    testkit::TempFolder folder("dbi");
    std::string report = folder.File("report.txt");
    HANDLE process = nullptr;
    std::string token;
    {
        KillableChild child("--idle-child \"" + report + "\"", "idle-left");
        ASSERT_TRUE(Ready(report, child)) << child.Output();
        token = child.Token();
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), child.Handle(), GetCurrentProcess(), &process,
                                    SYNCHRONIZE, FALSE, 0));
    }
    EXPECT_EQ(WaitForSingleObject(process, 0), DWORD(WAIT_OBJECT_0));
    CloseHandle(process);
    // Wine signals a process ended before its Unix process has quite gone.
    EXPECT_TRUE(testkit::WaitUntil([&] { return HostProcessesWithArgument(token).empty(); }, 30000));
}

} // namespace
