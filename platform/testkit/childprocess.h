// Child processes of a test: a program started with a command line, waited for with a
// time-out, its output collected when asked, and ended at destruction if it is still running,
// so a test that fails half-way leaves no process behind. Every child starts inside one job of
// the test program that ends whatever is left of them when the program ends, however it ends:
// under Wine a child holds the program's standard error (Wine hands its own on to every
// process it starts, whatever handles the child was given), and the test runner waits for that
// to close.
#pragma once

#include <windows.h>

#include <string>

namespace testkit {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    struct Options {
        std::string folder;         // working folder; empty: this process's
        bool captureOutput = false; // standard output and error go into Output()
    };
    // Starts the command line; false (and nothing started) when the program cannot be run.
    bool Start(const std::string& commandLine, const Options& options);
    bool Start(const std::string& commandLine) { return Start(commandLine, Options()); }

    bool Started() const { return process_.hProcess != nullptr; }
    bool Running() const;
    DWORD Id() const { return process_.dwProcessId; }
    HANDLE Handle() const { return process_.hProcess; }

    // Waits until the process ends, collecting its output meanwhile; false on time-out. The
    // exit code is written when the process has ended.
    bool WaitForExit(DWORD timeoutMilliseconds, DWORD* exitCode = nullptr);
    // Ends a running process with the exit code and waits for it to be gone.
    void Terminate(UINT exitCode = 99);
    // The output collected so far (with captureOutput).
    const std::string& Output();

private:
    void Drain();
    void Close();

    PROCESS_INFORMATION process_ = {};
    HANDLE output_ = nullptr;
    std::string collected_;
};

// What a child run to its end did.
struct ChildResult {
    bool started = false;
    bool timedOut = false; // ended by the runner after the time-out (exit code 99)
    DWORD exitCode = 0xFFFFFFFF;
    std::string output; // standard output and error together
};
// Runs the command line to its end, at most for the time given.
ChildResult RunChild(const std::string& commandLine, DWORD timeoutMilliseconds,
                     const std::string& folder = std::string());

// CreateProcessA with the process held in the test program's job before its first instruction
// runs (a program of the host, which Wine starts without a process handle, is left as it is).
// False, with nothing left running, when the process cannot be started or held.
bool CreateChildProcess(const std::string& commandLine, BOOL inheritHandles, const char* folder,
                        STARTUPINFOA* startup, PROCESS_INFORMATION* info);

// This test program quoted, then the arguments: the command line of a child of itself.
std::string ThisProgramWith(const std::string& arguments);

} // namespace testkit
