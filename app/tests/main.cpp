// The test program's entry: one started application object for the in-process tests, made
// after the test program's own profile and help file are set up, and shut down at the end.
#include <gtest/gtest.h>

#include <string.h>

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
    if (!listFieldBooks) return false;
    names.assign(fieldBooks.begin(), fieldBooks.begin() + std::min(most, fieldBooks.size()));
    page = currentPage;
    return true;
}

bool TestVantorApp::TransferEntry(VDirectory* from, const std::string& name, VDirectory* to,
                                  const std::string& newName, bool copy) {
    if (!failTransferOf.empty() && _stricmp(name.c_str(), failTransferOf.c_str()) == 0) return false;
    return VantorApp::TransferEntry(from, name, to, newName, copy);
}

TestVantorApp& App() {
    return *application;
}

HWND MainFrame() {
    return application->GetMainWindow()->GetHandle();
}

int ProgressWithoutApplication();

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "--progress-without-application") == 0)
        return ProgressWithoutApplication();
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
    return RUN_ALL_TESTS();
}
