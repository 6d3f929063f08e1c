// Windows of a test: a hidden top-level host for the controls a test makes, which records
// the notifications its children send it, and the search for another process's windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// A top-level window of its own class, hidden (the messages work the same, and Wine takes
// seconds to take a shown window away). Every WM_COMMAND from a child control is recorded;
// a handler given to OnCommand runs first and may answer the notification.
class HostWindow {
public:
    struct Command {
        int id;   // control id
        int code; // notification code
        HWND control;
    };
    explicit HostWindow(const std::string& caption = "Test host", RECT area = RECT{40, 40, 680, 460});
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return window_; }
    // Makes a child control of the class with the id and style, filling the host's client
    // area less a margin.
    HWND AddControl(const char* className, int id, DWORD style, int margin = 8);

    // The handler sees each child's WM_COMMAND before it is recorded.
    void OnCommand(std::function<void(const Command&)> handler) { handler_ = std::move(handler); }
    // Commands since the last call.
    std::vector<Command> TakeCommands();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<Command> commands_;
    std::function<void(const Command&)> handler_;
};

// A top-level window of the process with the class name (and the caption, when given),
// visible or not; none when absent.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption = nullptr);
// Waits for it, up to the time-out.
HWND WaitForProcessWindow(DWORD processId, const char* className, const char* caption, DWORD milliseconds);

} // namespace testkit
