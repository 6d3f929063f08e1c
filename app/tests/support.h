// Helpers of the program's tests: the test program's own profile, profile sections in file
// order, menu item states, and test copies of the program folder run as child processes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "childprocess.h"
#include "hostwindow.h"
#include "testkit.h"

namespace apptest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The test program's profile (its path with ".INI"), which the application objects of the
// in-process tests use.
std::string OwnProfile();
// The key=value pairs of a profile section in file order.
Entries ReadSection(const std::string& file, const char* section);
std::string ReadValue(const std::string& file, const char* section, const char* key);
void WriteValue(const std::string& file, const char* section, const char* key, const char* value);

struct MenuItem {
    UINT id;
    bool enabled;
    bool checked;
    std::string text;
};
// The command items of a menu and its submenus, in menu order (separators and popups left out).
std::vector<MenuItem> MenuItems(HMENU menu);
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id);
// Sends WM_INITMENUPOPUP to the window for every popup of its menu, submenus included, so
// that the command enablers set the items.
void InitMenuPopups(HWND window, HMENU menu);
// Whether the command's item of the main window's menu is enabled, its enablers asked first.
bool MenuItemEnabled(UINT command);

// A copy of the program folder in a temporary folder: the program, its libraries and its
// class-server list, with the probe class server appended to the list.
class ProgramFolder {
public:
    ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const char* name) const { return path_ + "\\" + name; }
    std::string Profile() const { return File("Tessarun.INI"); }
    std::string ProbeLog() const { return File("probe.log"); }

private:
    testkit::TempFolder folder_;
    std::string path_;
};

// One run of the copied program, started in its folder; ended at destruction if it is still
// running.
class ProgramRun {
public:
    explicit ProgramRun(const ProgramFolder& folder);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return process_.Started(); }
    DWORD ProcessId() const { return process_.Id(); }
    // The visible main window "Tessarun", once it is up.
    HWND WaitForMainWindow(DWORD milliseconds = 20000);
    // Waits until the process ends; false on time-out.
    bool WaitForExit(DWORD milliseconds, DWORD* exitCode);
    // Waits until the program waits for input with none pending (a command posted now is taken).
    bool WaitForIdle(DWORD milliseconds = 20000) {
        return Started() && WaitForInputIdle(process_.Handle(), milliseconds) == 0;
    }
    // Ends the process at once, as a power cut or the task manager would: nothing of the
    // program's own runs after it.
    void Kill() { process_.Terminate(); }

private:
    testkit::ChildProcess process_;
};

} // namespace apptest
