// Helpers of the object server's tests.
#include "support.h"

#include "childprocess.h"
#include "testkit.h"

#include <gtest/gtest.h>
#include <string.h>

namespace ostest {

namespace {
bool gChild = false;
std::vector<std::string> gScratchFiles;
// Two minutes, after which RunScenario reports the child as timed out.
constexpr DWORD kScenarioMilliseconds = 120000;

// The folder (with a trailing "\") of list files and copied libraries.
std::string ScratchFolder() {
    std::string folder = std::string(TESSARUN_TEST_DIR) + "\\objserver_scratch";
    // The answer is ignored because the folder usually exists already from an earlier call.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}
} // namespace

std::string TestModule(const std::string& name) {
    return std::string(TESSARUN_TEST_DIR) + "\\" + name;
}

// The process id keeps a parent and its children from using the same file: process 4321 gets
// "4321_list.txt" for "list.txt". The file is not created here, only noted for RemoveScratchFiles.
std::string ScratchFile(const std::string& name) {
    std::string path = ScratchFolder() + std::to_string(GetCurrentProcessId()) + "_" + name;
    gScratchFiles.push_back(path);
    return path;
}

// Windows does not delete a DLL that is still loaded, so copied libraries must be unloaded before
// this runs. The names are forgotten whether or not deleting succeeded.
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
    testkit::ChildResult child = testkit::RunChild(
        testkit::ThisProgramWith("--child --gtest_filter=" + filter), kScenarioMilliseconds);
    ASSERT_TRUE(child.started) << "cannot start the scenario " << filter;
    EXPECT_FALSE(child.timedOut) << "scenario " << filter << " did not end:\n" << child.output;
    EXPECT_EQ(child.exitCode, 0u) << "scenario " << filter << ":\n" << child.output;
    // A filter that matches no test still ends with exit code 0, so a misspelled name would pass
    // unnoticed. Asking for the test's own OK line rules that out.
    EXPECT_NE(child.output.find("[       OK ] " + filter), std::string::npos)
        << "scenario " << filter << " did not pass:\n"
        << child.output;
}

VClassServer* ServerNamed(const std::string& moduleName) {
    for (VClassServer* server = SvrFirstClassServer(); server; server = server->GetNext()) {
        std::string file = server->GetFileName();
        // The length check comes first because the subtraction is unsigned and would wrap for a
        // shorter file name. Only the end is compared, ignoring case, so a full path matches its
        // module name.
        if (file.size() >= moduleName.size() &&
            lstrcmpiA(file.c_str() + file.size() - moduleName.size(), moduleName.c_str()) == 0)
            return server;
    }
    return nullptr;
}

bool ModuleLoaded(const std::string& moduleName) {
    // This only looks the module up and does not add a reference, so asking does not keep the
    // library loaded.
    return GetModuleHandleA(moduleName.c_str()) != nullptr;
}

} // namespace ostest
