// Send/Receive with a stand-in instrument library copied as "instdrv.dll" into a program
// folder of the test's own: the stored paths handed over whole, none handed over when the
// profile has none, the returned paths stored, and a factory that fails writing nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace apptest {
namespace {

// Each test sends the main frame one command, then checks the calls logged inside the loaded
// library copy and the two path keys in the application's profile. The fixture loads that copy
// first, so the command and the test share one module and one state object. Answers and failures
// are set through comms before the command, and the log is read after it. The last test puts
// another library in place and needs a second thread to close its window.
const char kJobSettings[] = "FBSettings::JobSettings";

class SendReceiveTest : public testing::Test {
protected:
    // The old folder is saved before the first assertion, because TearDown runs even after a
    // failed one and restores whatever savedFolder holds.
    void SetUp() override {
        savedFolder = App().GetProgramFolder();
        std::string copy = folder.File("instdrv.dll");
        ASSERT_TRUE(
            CopyFileA((std::string(TESSARUN_TEST_DIR) + "\\appcomms.dll").c_str(), copy.c_str(), FALSE));
        // Windows keeps one module per full path and counts its loads, so a later load of this
        // file reaches the same globals comms points at.
        library = LoadLibraryA(copy.c_str());
        ASSERT_TRUE(library);
        auto access = reinterpret_cast<CommsStandInAccess>(
            reinterpret_cast<void*>(GetProcAddress(library, "CommsStandIn")));
        ASSERT_TRUE(access);
        comms = access();
        App().SetProgramFolderForTest(folder.Path());
        Forget();
    }
    void TearDown() override {
        App().SetProgramFolderForTest(savedFolder);
        Forget();
        // The module goes before its file, since Windows does not delete a DLL that is still
        // mapped. From here on comms points at nothing.
        if (library) FreeLibrary(library);
        DeleteFileA(folder.File("instdrv.dll").c_str());
    }
    // A null value makes WritePrivateProfileStringA remove the key, so a test starts with both
    // keys absent, not empty.
    void Forget() {
        for (const char* key : {"SendReceiveDirectory", "SendReceiveDevice"})
            WritePrivateProfileStringA(kJobSettings, key, nullptr, App().GetProfile().GetFileName().c_str());
    }
    std::string Stored(const char* key) {
        return ReadValue(App().GetProfile().GetFileName(), kJobSettings, key);
    }
    // SendMessage returns once the handler has finished, so results can be checked right after it.
    void Command(UINT id) { SendMessageA(MainFrame(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    testkit::TempFolder folder{"sr"};
    std::string savedFolder;
    HMODULE library = nullptr;
    CommsStandInState* comms = nullptr;
};

TEST_F(SendReceiveTest, AnEmptyProfileHandsNothingOverAndStoresThePathsReturned) {
    comms->directoryReturned = L"C:\\Jobs\\North";
    comms->deviceReturned = L"\\Devices\\Collector\\JOBS";
    Command(CM_SENDRECEIVE);
    // Neither setter is listed because both keys are absent, and the one Release matches the
    // reference that Create hands out.
    EXPECT_EQ(comms->calls, (std::vector<std::string>{"Create", "RunImportExport", "GetDevicePath",
                                                      "GetPCDirectory", "Release"}));
    EXPECT_EQ(comms->parent, MainFrame());
    EXPECT_EQ(Stored("SendReceiveDirectory"), "C:\\Jobs\\North");
    EXPECT_EQ(Stored("SendReceiveDevice"), "\\Devices\\Collector\\JOBS");
}

TEST_F(SendReceiveTest, StoredPathsArriveUnchangedAndA260CharacterOneWhole) {
    // The root's 3 characters and 257 more make 260, which is MAX_PATH. A buffer of that size
    // holds 259 and the terminator, so it would lose the last one.
    std::string longPath = "C:\\" + std::string(257, 'd');
    ASSERT_EQ(longPath.size(), 260u);
    App().GetProfile().WriteString(kJobSettings, "SendReceiveDirectory", longPath.c_str());
    App().GetProfile().WriteString(kJobSettings, "SendReceiveDevice", "\\Devices\\Card");
    comms->failGetters = true;
    Command(CM_SENDRECEIVE);
    EXPECT_EQ(comms->calls,
              (std::vector<std::string>{"Create", "SetPCDirectory", "SetDevicePath", "RunImportExport",
                                        "GetDevicePath", "GetPCDirectory", "Release"}));
    EXPECT_EQ(comms->directoryGiven, std::wstring(longPath.begin(), longPath.end()));
    EXPECT_EQ(comms->deviceGiven, L"\\Devices\\Card");
    // Failing getters leave the stored values as they were.
    EXPECT_EQ(Stored("SendReceiveDirectory"), longPath);
    EXPECT_EQ(Stored("SendReceiveDevice"), "\\Devices\\Card");
}

TEST_F(SendReceiveTest, AFailingFactoryWritesNothing) {
    comms->failCreate = true;
    comms->directoryReturned = L"C:\\Jobs";
    Command(CM_SENDRECEIVE);
    EXPECT_EQ(comms->calls, (std::vector<std::string>{"Create"}));
    EXPECT_EQ(Stored("SendReceiveDirectory"), "<missing>");
    EXPECT_EQ(Stored("SendReceiveDevice"), "<missing>");
}

TEST_F(SendReceiveTest, WithoutTheLibraryTheCommandEndsQuietly) {
    // The copy is still loaded here, so loading by bare name would find it; the empty call log
    // shows that the folder decides.
    App().SetProgramFolderForTest(folder.Path() + "\\missing");
    Command(CM_SENDRECEIVE);
    EXPECT_TRUE(comms->calls.empty());
    EXPECT_EQ(Stored("SendReceiveDirectory"), "<missing>");
}

TEST_F(SendReceiveTest, TheInstrumentLibraryOpensTheTransferWindow) {
    // The program folder's own instrument library, copied into a program folder of the test's,
    // where it keeps its settings file.
    testkit::TempFolder program{"srl"};
    ASSERT_TRUE(CopyFileA((std::string(TESSARUN_BIN_DIR) + "\\instdrv.dll").c_str(),
                          program.File("instdrv.dll").c_str(), FALSE));
    App().SetProgramFolderForTest(program.Path());
    std::atomic<bool> opened{false};
    // The command does not return while the window is open, so this thread has to close it. If no
    // window appears in 30 seconds, opened stays false.
    std::thread closer([&] {
        HWND window = testkit::WaitForTopWindow("Download / Upload", 30000);
        if (!window) return;
        opened = true;
        testkit::PumpUntil([&] { return IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE; }, 30000);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(CM_SENDRECEIVE);
    closer.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(comms->calls.empty());
    // The panes' final paths are stored: the device root, and a PC path from the desktop.
    EXPECT_EQ(Stored("SendReceiveDevice"), "\\Devices");
    EXPECT_EQ(Stored("SendReceiveDirectory").substr(0, 1), "\\");
}

} // namespace
} // namespace apptest
