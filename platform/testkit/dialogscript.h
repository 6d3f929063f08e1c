// The parent window of a dialog that a test drives: it runs one step of the test's script each
// time the dialog's modal loop goes idle, and posts the dialog something to take after each
// step, so that the loop comes back for the next. A script that runs out can close the dialog
// with Cancel, so that nothing is left open. Header-only, for the tests of the modules that
// link the window class library.
#pragma once

#include "testkit.h"
#include "winlib/window.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace testkit {

class DialogScriptOwner : public TWindow {
public:
    // An overlapped, visible owner window at the given place, created at once.
    DialogScriptOwner(const char* title, int x, int y, int width, int height) : TWindow(nullptr, title) {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = x;
        Attr.Y = y;
        Attr.W = width;
        Attr.H = height;
        Create();
    }
    bool Find(TEventInfo& event) override { return event.Search(this, Responses) || TWindow::Find(event); }

    std::vector<std::function<void(HWND dialog)>> steps;
    size_t next = 0;   // the step that runs at the next idle
    int idleCalls = 0; // idle messages of the dialog's loop seen
    bool cancelWhenDone = false;

private:
    void EvEnterIdle(UINT source, HWND dialog) {
        if (source != MSGF_DIALOGBOX) return;
        ++idleCalls;
        if (next < steps.size())
            steps[next++](dialog);
        else if (cancelWhenDone)
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (IsWindow(dialog)) ::PostMessageA(dialog, WM_NULL, 0, 0);
    }
    static inline const TResponse Responses[] = {
        On<WM_ENTERIDLE, &DialogScriptOwner::EvEnterIdle>(),
    };
};

// Presses a dialog's button the way a click does: a command from the button.
inline void PostCommand(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// Presses the button (as its WM_COMMAND) and waits until the dialog has gone, closed or
// hidden; answers whether it went within the time.
inline bool PressAndWaitGone(HWND dialog, int id, DWORD timeoutMilliseconds = 5000) {
    PostCommand(dialog, id);
    return WaitUntilGone(dialog, timeoutMilliseconds);
}

} // namespace testkit
