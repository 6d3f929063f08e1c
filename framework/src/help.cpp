// Context help: the help file and the help keys.
#include "framework/help.h"

#include "winlib/application.h"

#include "pathname.h"

namespace {

SHelp::HelpEngine helpEngine = ::WinHelpA;

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

SHelp::HelpEngine SHelp::SetHelpEngine(HelpEngine engine) {
    HelpEngine previous = helpEngine;
    helpEngine = engine ? engine : ::WinHelpA;
    return previous;
}

void SHelp::SetHelpFile() {
    // The program's application mixes SHelp in; its help file serves the whole program.
    std::string name;
    HINSTANCE instance = TModule::CurrentInstance();
    TApplication* application = GetApplicationObject();
    if (SHelp* applicationHelp = dynamic_cast<SHelp*>(application)) {
        name = applicationHelp->helpFile_;
        instance = application->GetInstance();
    }
    if (name.empty()) {
        char path[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) name = ReplaceExtension(path, ".HLP");
    }
    DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(name.c_str());
    helpFile_ = attributes == INVALID_FILE_ATTRIBUTES ? std::string() : name;
}

bool SHelp::WinHelp(HWND window, UINT command, ULONG_PTR data) {
    if (helpFile_.empty()) return false;
    bool done = helpEngine(window, helpFile_.c_str(), command, data) != 0;
    if (command == HELP_QUIT) {
        if (done) helpShown_ = false;
    } else {
        helpShown_ = done;
    }
    return done;
}

void SHelp::CloseHelp(HWND window) {
    if (helpShown_) WinHelp(window, HELP_QUIT, 0);
}

bool SHelp::PreProcessMsg(HWND window, const MSG& message, DWORD context) {
    switch (message.message) {
    case WM_COMMAND:
        // A command chosen in help mode or with F1 held asks for help on the command.
        if (!inHelpMode_ && !KeyDown(VK_F1)) return false;
        inHelpMode_ = false;
        WinHelp(window, HELP_CONTEXT, LOWORD(message.wParam));
        return true;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_INITMENU:
        if (!inHelpMode_) return false;
        SetCursor(helpCursor_);
        return true;
    case WM_KEYDOWN:
        if (message.wParam == VK_F1 && !KeyDown(VK_SHIFT)) {
            if (context)
                WinHelp(window, HELP_CONTEXT, context);
            else
                WinHelp(window, HELP_INDEX, 0);
            return true;
        }
        if (message.wParam == VK_F1) {
            if (!helpModeAllowed_) return false;
            inHelpMode_ = true;
            helpCursor_ = LoadCursorA(nullptr, IDC_HELP);
            SetCursor(helpCursor_);
            return true;
        }
        if (message.wParam == VK_ESCAPE && inHelpMode_) {
            // The help cursor is the system's shared one: nothing to destroy.
            helpCursor_ = nullptr;
            inHelpMode_ = false;
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            return true;
        }
        return false;
    case WM_ENTERIDLE:
        // F1 on a highlighted menu command: choose it, and its command asks for help.
        if (message.wParam != MSGF_MENU || !KeyDown(VK_F1)) return false;
        inHelpMode_ = true;
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    }
    return false;
}
