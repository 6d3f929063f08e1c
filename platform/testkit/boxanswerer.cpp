// Finding, reading and answering the boxes a test makes appear.
#include "boxanswerer.h"

#include "testkit.h"

namespace testkit {

namespace {

// Carries the search through the LPARAM of EnumWindows. It only borrows the query, which is enough
// because EnumWindows returns before FindBox does.
struct BoxSearch {
    const BoxQuery* query;
    DWORD processId;
    HWND found;
};

// The type of a static control is a number in its low style bits and not a set of flags, so it is
// masked out and compared whole: testing the bits of SS_ICON (3) would also hit SS_CENTER (1). The
// style means this only for a "Static" window, so callers check the class first.
bool IsIcon(HWND control) {
    return (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

bool ShowsFragment(HWND box, const std::string& fragment) {
    // An empty fragment matches before the children are looked at, so even a box without static
    // text passes.
    if (fragment.empty()) return true;
    for (const ChildInfo& child : Children(box))
        if (child.className == "Static" && child.text.find(fragment) != std::string::npos) return true;
    return false;
}

// TRUE goes on to the next window and FALSE ends the search at the first match. The cheap tests on
// process and visibility come first, so captions and child texts are read for few windows.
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

} // namespace

HWND FindBox(const BoxQuery& query) {
    BoxSearch search{&query, query.processId ? query.processId : GetCurrentProcessId(), nullptr};
    // The result of EnumWindows is not used, since it is FALSE also when MatchBox stops on a
    // match; found tells the outcome and stays null without one.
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
            // Icons are sorted out before texts, so an icon's own window text never ends up as the
            // box's text.
            seen.hasIcon = true;
        } else if (child.className == "Static" && seen.text.empty() && !child.text.empty() &&
                   (fragment.empty() || child.text.find(fragment) != std::string::npos)) {
            seen.text = child.text;
        }
    }
    return seen;
}

// The constructor returns at once, so the test can go on to the call that brings up the box and
// blocks until it is answered. The query is copied into the thread because the caller's may be a
// temporary. The thread starts in the body, when found_ and seen_ are already initialised, though
// thread_ is declared before them.
BoxAnswerer::BoxAnswerer(const BoxQuery& query, int button, DWORD timeoutMilliseconds) {
    thread_ = std::thread([this, query, button, timeoutMilliseconds] {
        HWND box = nullptr;
        // On a timeout the thread just ends: found_ stays false, seen_ stays empty and no button
        // is pressed.
        if (!WaitUntil([&] { return (box = FindBox(query)) != nullptr; }, timeoutMilliseconds)) return;
        seen_ = InspectBox(box, query.fragment);
        found_ = true;
        if (!query.screenshot.empty()) {
            // The box paints itself on its own thread before the picture is taken.
            PaintNow(box);
            HWND owner = GetWindow(box, GW_OWNER);
            // The owner's top-level window comes first and the box after it; a box without an
            // owner is pictured alone.
            SaveScreenshot(owner ? std::vector<HWND>{GetAncestor(owner, GA_ROOT), box}
                                 : std::vector<HWND>{box},
                           query.screenshot);
        }
        // The press is posted and not sent, so this thread does not wait for whatever the button
        // sets off. It comes last because the box may be gone right after it.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

namespace {

struct WatchedSearch {
    const BoxRule* rule;
    HWND found;
};

BOOL CALLBACK MatchWatched(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WatchedSearch*>(data);
    const BoxRule& rule = *search->rule;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || window == rule.except || !IsWindowVisible(window)) return TRUE;
    if (ClassName(window) != "#32770") return TRUE;
    if (!rule.anyDialog && !GetDlgItem(window, 0xFFFF)) return TRUE;
    if (!rule.ignoredCaption.empty() && WindowText(window) == rule.ignoredCaption) return TRUE;
    search->found = window;
    return FALSE;
}

// The message text of a message box; of another dialog, its last static text.
std::string ShownText(HWND box) {
    if (HWND message = GetDlgItem(box, 0xFFFF)) return WindowText(message);
    std::string text;
    for (const ChildInfo& child : Children(box))
        if (child.className == "Static" && !child.text.empty()) text = child.text;
    return text;
}

} // namespace

// The thread begins to run Watch during construction. That works because thread_ is the last
// member declared, so the rule, the flag, the mutex and the texts exist by then; keep it last.
BoxWatcher::BoxWatcher(BoxRule rule) : rule_(std::move(rule)), thread_(&BoxWatcher::Watch, this) {}

// Watch sees the flag at its next look, but an answer under way is finished first, so the join can
// take as long as its wait for the box to go.
BoxWatcher::~BoxWatcher() {
    stop_ = true;
    thread_.join();
}

// Returns a copy made under the lock, since the watcher may add a text at any moment.
std::vector<std::string> BoxWatcher::Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

std::string BoxWatcher::First() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_.empty() ? std::string() : texts_.front();
}

void BoxWatcher::Watch() {
    while (!stop_) {
        // Every round starts with an empty search, so a box found earlier cannot be answered again
        // by its old handle.
        WatchedSearch search{&rule_, nullptr};
        auto found = [&] {
            EnumWindows(MatchWatched, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr || stop_;
        };
        // The wait also ends when stop_ is set, with nothing found, so found is checked once more
        // before answering.
        if (WaitUntil(found, 100) && search.found) Answer(search.found);
    }
}

// The text is read before the button is pressed, while the box is sure to be worth reading, and
// the lock is held only to store it, so Texts and First need not wait for the box to close. A box
// still up after the final wait would be found and recorded again.
void BoxWatcher::Answer(HWND box) {
    std::string text = ShownText(box);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        texts_.push_back(text);
    }
    // With button IDNO, fragment "replace" and fragmentButton IDYES, a box asking to replace a
    // file gets IDYES and others IDNO; a box that lacks the button chosen gets IDOK.
    int button = rule_.button;
    if (!rule_.fragment.empty() && text.find(rule_.fragment) != std::string::npos)
        button = rule_.fragmentButton;
    if (!GetDlgItem(box, button)) button = IDOK;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    // The box goes before the next is looked for.
    WaitUntilGone(box, 2000);
}

} // namespace testkit
