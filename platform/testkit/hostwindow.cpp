// The host window of control tests and the search for the windows of a process.
#include "hostwindow.h"

#include "testkit.h"

namespace testkit {

namespace {

const char kHostClass[] = "TestkitHostWindow";

void RegisterHostClass(WNDPROC procedure) {
    WNDCLASSA host = {};
    // A window class can be registered once per process under a name, so every HostWindow after
    // the first finds it here and shares the same procedure.
    if (GetClassInfoA(GetModuleHandleA(nullptr), kHostClass, &host)) return;
    host.lpfnWndProc = procedure;
    host.hInstance = GetModuleHandleA(nullptr);
    host.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    host.lpszClassName = kHostClass;
    RegisterClassA(&host);
}

// The search criteria and the result, passed through EnumWindows by address. A null caption
// matches any caption.
struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // TRUE continues the enumeration and FALSE stops it, so the first matching top-level window
    // wins.
    if (owner != search->processId || ClassName(window) != search->className) return TRUE;
    if (search->caption && WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HostWindow::HostWindow(const std::string& caption, RECT area) {
    RegisterHostClass(Procedure);
    // The area gives the outer frame in screen coordinates, and its edges become a size: left 100
    // and right 500 make a width of 400. Passing this lets Procedure tie the window to its object.
    window_ = CreateWindowExA(0, kHostClass, caption.c_str(), WS_OVERLAPPEDWINDOW, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
}

HostWindow::~HostWindow() {
    // window_ is already null if the window was destroyed earlier, because Procedure clears it on
    // WM_NCDESTROY.
    if (window_) DestroyWindow(window_);
    PumpMessages(0);
}

// The control fills the client area less the margin on each side: a 400 by 300 client with margin
// 10 gives 380 by 280 at (10, 10). For a child window the menu argument carries the id, which
// returns in its WM_COMMAND.
HWND HostWindow::AddControl(const char* className, int id, DWORD style, int margin) {
    RECT client = {};
    GetClientRect(window_, &client);
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, margin, margin,
                           client.right - 2 * margin, client.bottom - 2 * margin, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                           nullptr);
}

std::vector<HostWindow::Command> HostWindow::TakeCommands() {
    std::vector<Command> taken;
    // The swap empties the list, so each command is handed out once.
    taken.swap(commands_);
    return taken;
}

LRESULT CALLBACK HostWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE find no object here and get the default handling.
    auto* host = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // lParam is the control's window; commands from menus and accelerators have 0 there and are
    // not recorded.
    if (host && message == WM_COMMAND && lParam) {
        Command command{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)};
        // The handler runs before the command is recorded, so a TakeCommands call inside it does
        // not yet return this one.
        if (host->handler_) host->handler_(command);
        host->commands_.push_back(command);
        return 0;
    }
    if (message == WM_NCDESTROY && host) {
        host->window_ = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND FindProcessWindow(DWORD processId, const char* className, const char* caption) {
    WindowSearch search{processId, className, caption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForProcessWindow(DWORD processId, const char* className, const char* caption, DWORD milliseconds) {
    HWND window = nullptr;
    // The lambda stores each search's result in the outer variable, so after a time-out the last
    // one, null, is returned.
    WaitUntil([&] { return (window = FindProcessWindow(processId, className, caption)) != nullptr; },
              milliseconds);
    return window;
}

} // namespace testkit
