// The program tests' helpers that need no application object in the test process: profile
// sections and values, and test copies of the program folder run as child processes.
#include "support.h"

#include <string.h>

#include "testkit.h"

namespace apptest {

// Reads and writes profile files for the tests, and builds a runnable copy of the program folder
// from which child processes are started. A ProgramFolder must exist before a ProgramRun, which
// takes its executable, working folder and probe log path from it. The run's two waits answer null
// or false at once when the process did not start.
Entries ReadSection(const std::string& file, const char* section) {
    std::vector<char> buffer(32768, '\0');
    DWORD length = GetPrivateProfileSectionA(section, buffer.data(), DWORD(buffer.size()), file.c_str());
    Entries entries;
    for (const char* entry = buffer.data(); entry < buffer.data() + length && *entry;
         entry += strlen(entry) + 1) {
        std::string text = entry;
        size_t equals = text.find('=');
        if (equals == std::string::npos)
            entries.emplace_back(text, "");
        else
            entries.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    }
    return entries;
}

std::string ReadValue(const std::string& file, const char* section, const char* key) {
    char value[1024] = "";
    GetPrivateProfileStringA(section, key, "<missing>", value, sizeof value, file.c_str());
    return value;
}

void WriteValue(const std::string& file, const char* section, const char* key, const char* value) {
    WritePrivateProfileStringA(section, key, value, file.c_str());
}

namespace {

// False when nothing matches the pattern or a copy failed; existing targets are overwritten.
bool CopyFolderFiles(const std::string& from, const std::string& to, const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // CopyFileA stands before "&& copied", so one failed copy does not keep the later files
        // from being tried.
        copied = CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(),
                           FALSE) &&
                 copied;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

} // namespace

ProgramFolder::ProgramFolder() : folder_("program"), path_(folder_.Path()) {
    CopyFolderFiles(TESSARUN_BIN_DIR, path_, "*.dll");
    CopyFolderFiles(TESSARUN_BIN_DIR, path_, "Tessarun.exe");
    // The list is extended in memory and written to the copy, so the one in TESSARUN_BIN_DIR keeps
    // its contents. The added line names appprobe.dll where it lies in the test folder.
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    list += std::string(TESSARUN_TEST_DIR) + "\\appprobe.dll\r\n";
    testkit::WriteFileBytes(File("Tesrun32.osc"), list);
}

ProgramRun::ProgramRun(const ProgramFolder& folder) {
    // Set in the test process for the child to inherit, and deleted after Start so that later
    // children do not get this run's log path.
    SetEnvironmentVariableA("TESSARUN_PROBE_LOG", folder.ProbeLog().c_str());
    testkit::ChildProcess::Options options;
    options.folder = folder.Path();
    process_.Start("\"" + folder.File("Tessarun.exe") + "\"", options);
    SetEnvironmentVariableA("TESSARUN_PROBE_LOG", nullptr);
}

ProgramRun::~ProgramRun() = default;

HWND ProgramRun::WaitForMainWindow(DWORD milliseconds) {
    if (!Started()) return nullptr;
    HWND main = testkit::WaitForTopWindow("Tessarun", milliseconds, ProcessId());
    // Start-up goes on after the main window shows; it is over once the program waits for input.
    if (main) WaitForInputIdle(process_.Handle(), milliseconds);
    return main;
}

bool ProgramRun::WaitForExit(DWORD milliseconds, DWORD* exitCode) {
    return Started() && process_.WaitForExit(milliseconds, exitCode);
}

} // namespace apptest
