// The test program's entry: one started application object for the in-process tests, made
// after the test program's own profile and help file are set up, and shut down at the end.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "objserver/objserver.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"
#include "winlib/window.h"

namespace {

TestVantorApp* application = nullptr;

// The help file that makes the help commands available: the program's path with ".HLP".
std::string OwnHelpFile() {
    std::string program = testkit::ThisProgram();
    return program.substr(0, program.find_last_of('.')) + ".HLP";
}

class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        DeleteFileA(apptest::OwnProfile().c_str());
        testkit::WriteFileBytes(OwnHelpFile(), "help");
        application = new TestVantorApp;
        application->InitInstance();
    }
    void TearDown() override {
        application->CanClose();
        application->TermInstance(0);
        delete application;
        application = nullptr;
        DeleteFileA(OwnHelpFile().c_str());
    }
};

} // namespace

bool TestVantorApp::ListFieldBooks(std::vector<std::string>& names, int& page, size_t most) {
    if (!listFieldBooks) return VantorApp::ListFieldBooks(names, page, most);
    names.assign(fieldBooks.begin(), fieldBooks.begin() + std::min(most, fieldBooks.size()));
    page = currentPage;
    return true;
}

bool TestVantorApp::TransferEntry(VDirectory* from, const std::string& name, VDirectory* to,
                                  const std::string& newName, bool copy) {
    if (!failTransferOf.empty() && _stricmp(name.c_str(), failTransferOf.c_str()) == 0) return false;
    return VantorApp::TransferEntry(from, name, to, newName, copy);
}

// The program's class-server list with the stand-in libraries in place of the libraries they
// stand in for (each at the place of the first of its libraries). The tests of the real
// converters keep the import and export plug-in.
std::vector<std::string> TestServerList() {
    struct Replacement {
        const char* library;
        const char* standIn;
    };
    static const Replacement kReplaced[] = {
        {"bookedit.dll", "appstandins.dll"},     {"reducer.dll", "appstandins.dll"},
        {"booksettings.dll", "appstandins.dll"}, {"bookusage.dll", "appstandins.dll"},
        {"unitsdialog.dll", "appstandins.dll"},  {"fmtdefs.dll", "appstandins.dll"},
        {"coordsysmgr.dll", "appstandins.dll"},
#ifndef TESSARUN_REAL_CONVERTERS
        {"xchange.dll", "appconverters.dll"},
#endif
    };
    std::string program = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    std::vector<std::string> lines, listed;
    size_t start = 0;
    while (start < program.size()) {
        size_t end = program.find('\n', start);
        if (end == std::string::npos) end = program.size();
        std::string line = program.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const char* standIn = nullptr;
        for (const Replacement& replacement : kReplaced)
            if (_stricmp(line.c_str(), replacement.library) == 0) standIn = replacement.standIn;
        if (standIn) {
            if (std::find(listed.begin(), listed.end(), standIn) != listed.end()) continue;
            listed.push_back(standIn);
            line = std::string(TESSARUN_TEST_DIR) + "\\" + standIn;
        }
        lines.push_back(line);
    }
    return lines;
}

void TestVantorApp::RegisterClassServers() {
    std::string list;
    for (const std::string& line : TestServerList())
        list += line + "\r\n";
    std::string path =
        std::string(TESSARUN_TEST_DIR) + "\\app_" + std::to_string(GetCurrentProcessId()) + ".lst";
    if (!testkit::WriteFileBytes(path, list)) return;
    SvrRegisterClient(testkit::ObjectServerListName(path).c_str());
    DeleteFileA(path.c_str());
}

TestVantorApp& App() {
    return *application;
}

HWND MainFrame() {
    return application->GetMainWindow()->GetHandle();
}

#ifndef TESSARUN_REAL_CONVERTERS
int ProgressWithoutApplication();
#endif

int main(int argc, char** argv) {
#ifndef TESSARUN_REAL_CONVERTERS
    // The progress test's child run.
    if (argc >= 2 && strcmp(argv[1], "--progress-without-application") == 0)
        return ProgressWithoutApplication();
#endif
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
    return RUN_ALL_TESTS();
}
