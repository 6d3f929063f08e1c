// Helpers of the utility library's tests.
#include "support.h"

#include "objserver/objserver.h"
#include "servers/apptest_views.h"
#include "objtestkit.h"
#include "testkit.h"

namespace apptest {

void RegisterServers(const std::vector<std::string>& libraries) {
    std::string folder = std::string(TESSARUN_TEST_DIR) + "\\apptools_scratch";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string list = folder + "\\" + std::to_string(GetCurrentProcessId()) + "_classes.lst";
    objtest::RegisterClassServers(list, libraries);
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
    bool missing =
        SvrGetMetaClass(kTestViewClass) == nullptr && SvrCreateObject(kTestViewClass, nullptr) == nullptr;
    SvrUnregisterClient();
    return missing ? kViewClassMissing : 1;
}

MessageBoxWatcher::MessageBoxWatcher(int button)
    : button_(button), thread_(&MessageBoxWatcher::Watch, this) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<std::string> MessageBoxWatcher::Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

namespace {

struct BoxSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A message box is a dialog with the static text 0xFFFF (the print progress dialog's
    // labels have the id -1, which differs, but it is left out by its caption all the same).
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        testkit::ClassName(window) == "#32770" && GetDlgItem(window, 0xFFFF) &&
        testkit::WindowText(window) != "Print Progress") {
        reinterpret_cast<BoxSearch*>(data)->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void MessageBoxWatcher::Watch() {
    while (!stop_) {
        BoxSearch search;
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                texts_.push_back(testkit::WindowText(GetDlgItem(search.found, 0xFFFF)));
            }
            PostMessageA(search.found, WM_COMMAND, button_, 0);
            // Wait for the box to go before looking again.
            for (int i = 0; i < 200 && IsWindow(search.found) && IsWindowVisible(search.found); ++i)
                Sleep(10);
        }
        Sleep(10);
    }
}

} // namespace apptest
