// The project application's settings, its idle auto-update and the stamping of user input.
#include "projectapp.h"

#include <stdio.h>
#include <string.h>

#include "baselib/directory.h"

namespace {

// Ties the user's input to the writing of the open project. ProcessMsg stamps lastInput_ from
// clock_, and IdleAction flushes once the stamp is old enough, then sets it to 0, which means no
// input since the last flush.
const char kAutoUpdateDelta[] = "AutoUpdateDelta";

// The messages that count as the user's input for the auto-update delay.
bool IsUserInput(UINT message) {
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_HOTKEY:
        return true;
    default:
        return false;
    }
}

std::string CurrentDirectory() {
    char folder[MAX_PATH] = {};
    DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    // When the buffer is too small the call returns the size it needs, so a length of sizeof
    // folder or more means nothing usable was copied.
    if (length == 0 || length >= sizeof folder) return std::string();
    return folder;
}

} // namespace

SProjectApplication::SProjectApplication(const char* name)
    : SApplication(name), clock_([] { return time(nullptr); }) {
    // ReadShort fills a short, so a local takes the value; if the read fails, the default delay
    // stays.
    short delta = 0;
    if (GetProfile().ReadShort(GetAppName().c_str(), kAutoUpdateDelta, delta)) autoUpdateDelta_ = delta;
    std::string current = CurrentDirectory();
    // A root folder comes with its own "\".
    if (!current.empty() && current.back() == '\\') current.pop_back();
    // "C:\" becomes "C:\Data", and "C:\Work" becomes "C:\Work\Data".
    dataFolder_ = current + "\\Data";
    EnsureFolder(dataFolder_);
}

SProjectApplication::~SProjectApplication() {
    GetProfile().WriteLong(GetAppName().c_str(), kAutoUpdateDelta, autoUpdateDelta_);
}

bool SProjectApplication::EnsureFolder(const std::string& path) {
    VDirectory* folder = XebOpenDirectory(path.c_str(), XEB_OPEN_CREATE);
    if (!folder) return false;
    folder->Destroy();
    return true;
}

void SProjectApplication::SetProgramFolder(const std::string& folder) {
    // Cuts a path longer than 255 characters and still ends it with a null.
    snprintf(programFolder_, sizeof programFolder_, "%s", folder.c_str());
}

void SProjectApplication::SetClock(Clock clock) {
    // An empty function brings back the system time, so clock_ can be called without a check.
    clock_ = clock ? std::move(clock) : Clock([] { return time(nullptr); });
}

bool SProjectApplication::CanClose() {
    // The base is asked first, so a refusal leaves the project open.
    if (!SApplication::CanClose()) return false;
    CloseProject(false);
    return true;
}

bool SProjectApplication::ProcessMsg(MSG& message) {
    if (IsUserInput(message.message)) lastInput_ = clock_();
    return SApplication::ProcessMsg(message);
}

bool SProjectApplication::IdleAction(long idleCount) {
    time_t now = clock_();
    SApplication::IdleAction(idleCount);
    if (!companionFolder_) return false;
    // No input since the last auto-update: nothing new to write.
    if (lastInput_ == 0) return true;
    // With a delay of 15 and input at second 100, second 114 still waits and second 115 flushes;
    // newer input restarts the wait.
    if (difftime(now, lastInput_) < autoUpdateDelta_) return true;
    FlushProject(0);
    lastInput_ = 0;
    return false;
}
