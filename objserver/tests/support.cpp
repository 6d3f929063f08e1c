// Helpers of the object server's tests.
#include "support.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>

namespace ostest {

namespace {
bool gChild = false;
std::vector<std::string> gScratchFiles;
constexpr DWORD kScenarioMilliseconds = 120000;

// The folder (with a trailing "\") of list files and copied libraries.
std::string ScratchFolder() {
    std::string folder = std::string(TESSARUN_TEST_DIR) + "\\objserver_scratch";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}
} // namespace

std::string TestModule(const std::string& name) {
    return std::string(TESSARUN_TEST_DIR) + "\\" + name;
}

std::string ScratchFile(const std::string& name) {
    std::string path = ScratchFolder() + std::to_string(GetCurrentProcessId()) + "_" + name;
    gScratchFiles.push_back(path);
    return path;
}

void RemoveScratchFiles() {
    for (const std::string& path : gScratchFiles)
        DeleteFileA(path.c_str());
    gScratchFiles.clear();
}

std::string WriteList(const std::string& name, const std::vector<std::string>& lines) {
    std::string path = ScratchFile(name);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    EXPECT_TRUE(testkit::WriteFileBytes(path, text));
    return testkit::ObjectServerListName(path);
}

bool IsChild() {
    return gChild;
}
void SetChild(bool child) {
    gChild = child;
}

void RunScenario(const std::string& filter) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string line = "\"" + testkit::ThisProgram() + "\" --child --gtest_filter=" + filter;
    PROCESS_INFORMATION process = {};
    BOOL started =
        CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        FAIL() << "cannot start " << line;
    }
    // The child's output is collected while it runs; a child that does not end in time (a
    // crash waiting for a debugger) is ended.
    std::string output;
    auto drain = [&] {
        char buffer[4096];
        DWORD available = 0, got = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            output.append(buffer, got);
    };
    DWORD begin = GetTickCount();
    bool timedOut = false;
    while (WaitForSingleObject(process.hProcess, 50) != WAIT_OBJECT_0) {
        drain();
        if (GetTickCount() - begin > kScenarioMilliseconds) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, INFINITE);
            timedOut = true;
            break;
        }
    }
    drain();
    CloseHandle(readEnd);
    EXPECT_FALSE(timedOut) << "scenario " << filter << " did not end:\n" << output;
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(exitCode, 0u) << "scenario " << filter << ":\n" << output;
    EXPECT_NE(output.find("[       OK ] " + filter), std::string::npos)
        << "scenario " << filter << " did not pass:\n"
        << output;
}

uint32_t MemoryStream::Read(void* buffer, uint32_t length) {
    size_t available = bytes_.size() - position_;
    if (length > available) askedBeyond_ += length - available;
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(length, available));
    memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool MemoryStream::Write(const void* buffer, uint32_t length) {
    if (failWrites) return false;
    bytes_.append(static_cast<const char*>(buffer), length);
    return true;
}

std::vector<uint32_t> RecordingHook::Messages() const {
    std::vector<uint32_t> messages;
    for (const Call& call : calls)
        messages.push_back(call.message);
    return messages;
}

std::vector<void*> RecordingHook::DataOf(uint32_t message) const {
    std::vector<void*> data;
    for (const Call& call : calls)
        if (call.message == message) data.push_back(call.data);
    return data;
}

VClassServer* ServerNamed(const std::string& moduleName) {
    for (VClassServer* server = SvrFirstClassServer(); server; server = server->GetNext()) {
        std::string file = server->GetFileName();
        if (file.size() >= moduleName.size() &&
            lstrcmpiA(file.c_str() + file.size() - moduleName.size(), moduleName.c_str()) == 0)
            return server;
    }
    return nullptr;
}

bool ModuleLoaded(const std::string& moduleName) {
    return GetModuleHandleA(moduleName.c_str()) != nullptr;
}

} // namespace ostest
