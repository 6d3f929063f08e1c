// Starting, watching and ending the child processes of a test.
#include "childprocess.h"

#include "testkit.h"

namespace testkit {

namespace {

// The job is made at the first child and its one handle is never closed: the program's end
// closes it, and that ends every process still in it.
HANDLE ChildrenJob() {
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectA(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made &&
            !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(made);
            made = nullptr;
        }
        return made;
    }();
    return job;
}

} // namespace

bool CreateChildProcess(const std::string& commandLine, BOOL inheritHandles, const char* folder,
                        STARTUPINFOA* startup, PROCESS_INFORMATION* info) {
    HANDLE job = ChildrenJob();
    if (!job) return false;
    std::string line = commandLine;
    *info = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, inheritHandles, CREATE_SUSPENDED, nullptr,
                        folder, startup, info)) {
        *info = {};
        return false;
    }
    if (!info->hProcess) return true; // a host program: not a process of Wine's
    // A child of a child of this program is in this program's job and in its parent's too.
    if (!AssignProcessToJobObject(job, info->hProcess)) {
        TerminateProcess(info->hProcess, 99);
        WaitForSingleObject(info->hProcess, 30000);
        CloseHandle(info->hThread);
        CloseHandle(info->hProcess);
        *info = {};
        return false;
    }
    ResumeThread(info->hThread);
    return true;
}

ChildProcess::~ChildProcess() {
    if (Running()) Terminate();
    Close();
}

bool ChildProcess::Start(const std::string& commandLine, const Options& options) {
    if (Started()) return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE writeEnd = nullptr;
    if (options.captureOutput) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(&output_, &writeEnd, &inherit, 0)) return false;
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    const char* folder = options.folder.empty() ? nullptr : options.folder.c_str();
    bool started = CreateChildProcess(commandLine, options.captureOutput, folder, &startup, &process_);
    if (writeEnd) CloseHandle(writeEnd);
    if (!started) {
        Close();
        return false;
    }
    return true;
}

bool ChildProcess::Running() const {
    return Started() && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

void ChildProcess::Drain() {
    if (!output_) return;
    char buffer[4096];
    DWORD available = 0, got = 0;
    while (PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(output_, buffer, sizeof buffer, &got, nullptr) && got > 0)
        collected_.append(buffer, got);
}

bool ChildProcess::WaitForExit(DWORD timeoutMilliseconds, DWORD* exitCode) {
    if (!Started()) return false;
    DWORD begin = GetTickCount();
    // The pipe is emptied while the child runs, so a child with much output never blocks.
    while (WaitForSingleObject(process_.hProcess, output_ ? 50 : timeoutMilliseconds) != WAIT_OBJECT_0) {
        Drain();
        if (GetTickCount() - begin >= timeoutMilliseconds) return false;
    }
    Drain();
    if (exitCode) GetExitCodeProcess(process_.hProcess, exitCode);
    return true;
}

void ChildProcess::Terminate(UINT exitCode) {
    if (!Running()) return;
    TerminateProcess(process_.hProcess, exitCode);
    WaitForSingleObject(process_.hProcess, 30000);
    Drain();
}

const std::string& ChildProcess::Output() {
    Drain();
    return collected_;
}

void ChildProcess::Close() {
    if (process_.hThread) CloseHandle(process_.hThread);
    if (process_.hProcess) CloseHandle(process_.hProcess);
    process_ = {};
    if (output_) CloseHandle(output_);
    output_ = nullptr;
}

ChildResult RunChild(const std::string& commandLine, DWORD timeoutMilliseconds, const std::string& folder) {
    ChildResult result;
    ChildProcess child;
    ChildProcess::Options options;
    options.folder = folder;
    options.captureOutput = true;
    result.started = child.Start(commandLine, options);
    if (!result.started) return result;
    if (!child.WaitForExit(timeoutMilliseconds, &result.exitCode)) {
        // A child that does not end in time (a crash waiting for a debugger) is ended.
        child.Terminate(99);
        result.timedOut = true;
        GetExitCodeProcess(child.Handle(), &result.exitCode);
    }
    result.output = child.Output();
    return result;
}

std::string ThisProgramWith(const std::string& arguments) {
    return "\"" + ThisProgram() + "\" " + arguments;
}

} // namespace testkit
