// The children that a test program starts end with it, however it ends: a program that ends
// without ending its child (a crash, a test runner's time-out) takes the child with it, so
// nothing is left holding the output that the test runner reads.
#include "childprocess.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace testkit_child {

// Starts a child that waits to be killed, writes its process id into the report file once the
// child is there, and ends at once without ending the child.
int ParentOfIdle(const char* childReport, const char* report) {
    testkit::ChildProcess child;
    if (!child.Start(testkit::ThisProgramWith("--idle \"" + std::string(childReport) + "\""))) return 2;
    if (!testkit::WaitUntil([&] { return !testkit::ReadFileBytes(childReport).empty() || !child.Running(); },
                            60000) ||
        !child.Running())
        return 3;
    if (!testkit::WriteFileBytes(report, std::to_string(child.Id()) + "\n")) return 4;
    TerminateProcess(GetCurrentProcess(), 7); // no destructor runs
    return 5;
}

int Idle(const char* report) {
    if (!testkit::WriteFileBytes(report, "ready\n")) return 2;
    testkit::AwaitKill();
}

} // namespace testkit_child

namespace {

TEST(ChildJob, AChildEndsWithTheProgramThatStartedIt) {
    testkit::TempFolder folder("job");
    std::string childReport = folder.File("child.txt"), report = folder.File("report.txt");
    testkit::ChildResult parent = testkit::RunChild(
        testkit::ThisProgramWith("--parent-of-idle \"" + childReport + "\" \"" + report + "\""), 120000);
    ASSERT_TRUE(parent.started);
    ASSERT_EQ(parent.exitCode, 7u) << parent.output;
    DWORD id = strtoul(testkit::ReadFileBytes(report).c_str(), nullptr, 10);
    ASSERT_NE(id, 0u);
    HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    if (!child) return; // gone already
    DWORD waited = WaitForSingleObject(child, 30000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(child, 99);
    CloseHandle(child);
    EXPECT_EQ(waited, DWORD(WAIT_OBJECT_0)) << "the child outlived the program that started it";
}

} // namespace
