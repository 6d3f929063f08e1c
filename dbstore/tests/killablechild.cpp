// Children of the store's test program killed from the host, found by a token of their own.
#include "killablechild.h"

#include "support.h"

#include <ntsecapi.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

namespace dbtest {

namespace {

// Wine numbers its processes per prefix, so the test programs of two prefixes on one machine
// often have the same process id; a number drawn once per run tells their children apart.
const std::string& RunNumber() {
    static const std::string number = [] {
        uint32_t random[2] = {};
        if (!RtlGenRandom(random, sizeof random)) {
            LARGE_INTEGER now = {};
            QueryPerformanceCounter(&now);
            random[0] = now.LowPart;
            random[1] = now.HighPart ^ GetCurrentProcessId();
        }
        char text[20];
        snprintf(text, sizeof text, "%08lx%08lx", static_cast<unsigned long>(random[0]),
                 static_cast<unsigned long>(random[1]));
        return std::string(text);
    }();
    return number;
}

// Starts a host shell that lets go of this program's output and sends SIGKILL to the Unix
// process; the shell's command line holds the name, so that its end can be seen in /proc
// (Wine gives no process handle for a program of the host).
bool StartHostKill(long unixProcess, const std::string& name) {
    PROCESS_INFORMATION info = {};
    bool started =
        testkit::StartProcess("Z:\\bin\\sh -c \"exec </dev/null >/dev/null 2>&1; kill -KILL $1\" " + name +
                                  " " + std::to_string(unixProcess),
                              &info);
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    return started;
}

} // namespace

bool HostCommandLineHoldsArgument(const std::string& commandLine, const std::string& argument) {
    if (argument.empty()) return false;
    for (size_t begin = 0; begin < commandLine.size();) {
        size_t end = commandLine.find('\0', begin);
        if (end == std::string::npos) end = commandLine.size();
        if (commandLine.compare(begin, end - begin, argument) == 0) return true;
        begin = end + 1;
    }
    return false;
}

std::vector<long> HostProcessesWithArgument(const std::string& argument) {
    std::vector<long> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        long pid = atol(entry.cFileName);
        if (pid <= 0) continue;
        std::string line = testkit::ReadFileBytes("Z:\\proc\\" + std::to_string(pid) + "\\cmdline");
        if (HostCommandLineHoldsArgument(line, argument)) found.push_back(pid);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

KillableChild::KillableChild(const std::string& arguments, const std::string& name)
    : token_(RunNumber() + "-" + name) {
    testkit::ChildProcess::Options options;
    options.captureOutput = true; // into a pipe of this test's, not the test runner's
    process_.Start(testkit::ThisProgramWith(arguments + " " + token_), options);
}

KillableChild::~KillableChild() {
    if (!Started()) return;
    DWORD id = process_.Id();
    process_.Terminate(98);
    EXPECT_FALSE(process_.Running()) << "the child " << token_ << " did not end";
    // A child killed while it registered its classes leaves its list file.
    DeleteFileA(ClassListFile(id).c_str());
}

bool KillableChild::KillFromOutside() {
    if (!Running()) return false;
    std::vector<long> found = HostProcessesWithArgument(token_);
    std::string killer = token_ + "-kill";
    killedByHost_ = found.size() == 1 && StartHostKill(found[0], killer);
    if (!killedByHost_) TerminateProcess(process_.Handle(), 99);
    bool ended = WaitForSingleObject(process_.Handle(), 30000) == WAIT_OBJECT_0;
    // The kill was sent once the child ended: the shell is past its start, and gone once its
    // command line is.
    if (killedByHost_) {
        EXPECT_TRUE(testkit::WaitUntil([&] { return HostProcessesWithArgument(killer).empty(); }, 30000))
            << "the host's kill of " << token_ << " did not end";
    }
    return ended;
}

} // namespace dbtest
