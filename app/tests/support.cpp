// The program tests' helpers.
#include "support.h"

#include "testapp.h"

#include <string.h>

#include "testkit.h"

namespace apptest {

std::string OwnProfile() {
    std::string program = testkit::ThisProgram();
    size_t dot = program.find_last_of('.');
    return program.substr(0, dot) + ".INI";
}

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

void CollectItems(HMENU menu, std::vector<MenuItem>& items) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (HMENU popup = GetSubMenu(menu, position)) {
            CollectItems(popup, items);
            continue;
        }
        UINT id = GetMenuItemID(menu, position);
        if (id == 0 || id == UINT(-1)) continue;
        UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
        char text[256] = "";
        GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
        items.push_back({id, !(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0, text});
    }
}

bool CopyFolderFiles(const std::string& from, const std::string& to, const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        copied = CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(),
                           FALSE) &&
                 copied;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return copied;
}

} // namespace

std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    if (menu) CollectItems(menu, items);
    return items;
}

const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

void InitMenuPopups(HWND window, HMENU menu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        HMENU popup = GetSubMenu(menu, position);
        if (!popup) continue;
        SendMessageA(window, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(position, FALSE));
        InitMenuPopups(window, popup);
    }
}

bool MenuItemEnabled(UINT command) {
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
    UINT state = GetMenuState(GetMenu(MainFrame()), command, MF_BYCOMMAND);
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

ProgramFolder::ProgramFolder() : folder_("program"), path_(folder_.Path()) {
    CopyFolderFiles(TESSARUN_BIN_DIR, path_, "*.dll");
    CopyFolderFiles(TESSARUN_BIN_DIR, path_, "Tessarun.exe");
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    list += std::string(TESSARUN_TEST_DIR) + "\\appprobe.dll\r\n";
    testkit::WriteFileBytes(File("Tesrun32.osc"), list);
}

ProgramRun::ProgramRun(const ProgramFolder& folder) {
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
