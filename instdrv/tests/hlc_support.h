// The client side of the older C interface's tests: a client folder with test driver
// libraries, a module in it that registers, and the recorded calls of a driver library held
// loaded by the test.
#pragma once

#include "drivers/testdriver.h"
#include "instdrv/hlc.h"
#include "testkit.h"

#include <windows.h>
#include <string.h>

#include <string>

namespace instdrv_test {

inline std::string TestProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return path;
}

class ClientFolder {
public:
    ClientFolder() : folder_("hlc") {
        // The registering module: any library of the client folder.
        Place("cdvhelper.dll", "client.dll");
        module_ = LoadLibraryA(File("client.dll").c_str());
    }
    ~ClientFolder() {
        for (HMODULE held : held_)
            FreeLibrary(held);
        if (module_) FreeLibrary(module_);
    }
    bool Place(const char* built, const char* name) {
        return CopyFileA((TestProgramFolder() + "\\" + built).c_str(), File(name).c_str(), FALSE) != FALSE;
    }
    // Keeps a placed driver library loaded and answers its record of calls.
    TestDriverCalls* Hold(const char* name) {
        HMODULE module = LoadLibraryA(File(name).c_str());
        if (!module) return nullptr;
        held_.push_back(module);
        auto recorded = reinterpret_cast<TestDriverRecordedProc>(
            reinterpret_cast<void*>(GetProcAddress(module, "TestDriverRecorded")));
        return recorded ? recorded() : nullptr;
    }
    std::string File(const std::string& name) const { return folder_.File(name); }
    std::string Settings() const { return testkit::ReadFileBytes(File("VORIDIR.INI")); }
    HINSTANCE module() const { return module_; }

private:
    testkit::TempFolder folder_;
    HMODULE module_ = nullptr;
    std::vector<HMODULE> held_;
};

} // namespace instdrv_test
