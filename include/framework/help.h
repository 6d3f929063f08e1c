// SHelp: context help of a module: its help file, F1 help for a context, help on a menu
// command chosen while F1 is held, and the Shift+F1 help mode where it is allowed.
//
// The help file is the module's own path with the extension ".HLP" (the application's help
// file for the program's application), kept only when that file exists; without it every
// help call does nothing.
#pragma once

#include <windows.h>

#include <string>

class SHelp {
public:
    SHelp() = default;

    // Finds the help file (see above).
    void SetHelpFile();
    const std::string& GetHelpFile() const { return helpFile_; }
    bool HelpShown() const { return helpShown_; }
    bool InHelpMode() const { return inHelpMode_; }

    // The Windows help engine on the help file; false when there is none or the call fails.
    bool WinHelp(HWND window, UINT command, ULONG_PTR data);
    // Quits the help engine when help was shown.
    void CloseHelp(HWND window);
    // The help keys and help-mode messages of a message loop; true when it took the message.
    bool PreProcessMsg(HWND window, const MSG& message, DWORD context);

    // The help engine that WinHelp calls (WinHelpA unless replaced); answers the previous one.
    using HelpEngine = BOOL(WINAPI*)(HWND, LPCSTR, UINT, ULONG_PTR);
    static HelpEngine SetHelpEngine(HelpEngine engine);

protected:
    std::string helpFile_;
    bool helpShown_ = false;
    bool helpModeAllowed_ = false;
    bool inHelpMode_ = false;
    DWORD helpContext_ = 0;
    HCURSOR helpCursor_ = nullptr;
};
