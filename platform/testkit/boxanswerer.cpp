// Finding, reading and answering the boxes a test makes appear.
#include "boxanswerer.h"

#include "testkit.h"

namespace testkit {

namespace {

struct BoxSearch {
    const BoxQuery* query;
    DWORD processId;
    HWND found;
};

bool IsIcon(HWND control) {
    return (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

bool ShowsFragment(HWND box, const std::string& fragment) {
    if (fragment.empty()) return true;
    for (const ChildInfo& child : Children(box))
        if (child.className == "Static" && child.text.find(fragment) != std::string::npos) return true;
    return false;
}

BOOL CALLBACK MatchBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->processId || !IsWindowVisible(window)) return TRUE;
    if (ClassName(window) != "#32770") return TRUE;
    if (!search->query->caption.empty() && WindowText(window) != search->query->caption) return TRUE;
    if (!ShowsFragment(window, search->query->fragment)) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK PaintChild(HWND child, LPARAM) {
    SendMessageA(child, WM_PAINT, 0, 0);
    return TRUE;
}

// The box and its controls paint themselves on their own thread (a sent WM_PAINT is taken
// there at once) before the answerer's picture is taken.
void PaintNow(HWND box) {
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    SendMessageA(box, WM_NCPAINT, 1, 0);
    SendMessageA(box, WM_PAINT, 0, 0);
    EnumChildWindows(box, PaintChild, 0);
}

} // namespace

HWND FindBox(const BoxQuery& query) {
    BoxSearch search{&query, query.processId ? query.processId : GetCurrentProcessId(), nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SeenBox InspectBox(HWND box, const std::string& fragment) {
    SeenBox seen;
    seen.caption = WindowText(box);
    seen.topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    for (const ChildInfo& child : Children(box)) {
        if (child.className == "Button") {
            seen.buttons.emplace_back(child.id, child.text);
        } else if (child.className == "Static" && IsIcon(child.window)) {
            seen.hasIcon = true;
        } else if (child.className == "Static" && seen.text.empty() && !child.text.empty() &&
                   (fragment.empty() || child.text.find(fragment) != std::string::npos)) {
            seen.text = child.text;
        }
    }
    return seen;
}

BoxAnswerer::BoxAnswerer(const BoxQuery& query, int button, DWORD timeoutMilliseconds) {
    thread_ = std::thread([this, query, button, timeoutMilliseconds] {
        HWND box = nullptr;
        if (!WaitUntil([&] { return (box = FindBox(query)) != nullptr; }, timeoutMilliseconds)) return;
        seen_ = InspectBox(box, query.fragment);
        found_ = true;
        if (!query.screenshot.empty()) {
            PaintNow(box);
            HWND owner = GetWindow(box, GW_OWNER);
            SaveScreenshot(owner ? std::vector<HWND>{GetAncestor(owner, GA_ROOT), box}
                                 : std::vector<HWND>{box},
                           query.screenshot);
        }
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

namespace {

struct MessageBoxSearch {
    const std::string* ignoredCaption;
    HWND found;
};

// A message box is a dialog with the message text 0xFFFF.
BOOL CALLBACK MatchMessageBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MessageBoxSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    if (ClassName(window) != "#32770" || !GetDlgItem(window, 0xFFFF)) return TRUE;
    if (!search->ignoredCaption->empty() && WindowText(window) == *search->ignoredCaption) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

MessageBoxWatcher::MessageBoxWatcher(int button, std::string ignoredCaption)
    : button_(button), ignoredCaption_(std::move(ignoredCaption)), thread_(&MessageBoxWatcher::Watch, this) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<std::string> MessageBoxWatcher::Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

void MessageBoxWatcher::Watch() {
    while (!stop_) {
        MessageBoxSearch search{&ignoredCaption_, nullptr};
        auto found = [&] {
            EnumWindows(MatchMessageBox, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr || stop_;
        };
        if (!WaitUntil(found, 100) || !search.found) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            texts_.push_back(WindowText(GetDlgItem(search.found, 0xFFFF)));
        }
        PostMessageA(search.found, WM_COMMAND, button_, 0);
        // The box goes before the next is looked for.
        WaitUntilGone(search.found, 2000);
    }
}

} // namespace testkit
