// Helpers of the utility library's tests.
#include "support.h"

#include "objserver/objserver.h"
#include "servers/apptest_views.h"
#include "objtestkit.h"
#include "testkit.h"

namespace apptest {

// The list file's name holds the process id, so the test program and its child run, which share
// the folder, do not write to the same list.
void RegisterServers(const std::vector<std::string>& libraries) {
    std::string folder = std::string(TESSARUN_TEST_DIR) + "\\apptools_scratch";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string list = folder + "\\" + std::to_string(GetCurrentProcessId()) + "_classes.lst";
    objtest::RegisterClassServers(list, libraries);
    // Removes the folder only when it is empty, so another process's list in it survives.
    RemoveDirectoryA(folder.c_str());
}

std::string TestServerPath() {
    return std::string(TESSARUN_TEST_DIR) + "\\apptest_views.dll";
}

void RegisterStandardServers() {
    RegisterServers({"apptools.dll", TestServerPath()});
}

DWORD RunWithoutUtilityLibrary() {
    RegisterServers({TestServerPath()});
    // Creation is tried only after the class was found to be unregistered; both must fail.
    bool missing =
        SvrGetMetaClass(kTestViewClass) == nullptr && SvrCreateObject(kTestViewClass, nullptr) == nullptr;
    SvrUnregisterClient();
    return missing ? kViewClassMissing : 1;
}

} // namespace apptest
