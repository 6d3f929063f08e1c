// Message boxes and dialog boxes that a test answers: a watcher thread waits for the box,
// records what it shows and presses one of its buttons, so no test waits for a person.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

// What a box showed.
struct SeenBox {
    std::string caption;
    std::string text; // the static text (the one holding the fragment looked for, if any)
    bool topmost = false;
    bool hasIcon = false;
    std::vector<std::pair<int, std::string>> buttons; // id and text, in window order
};

// Which box: a visible dialog box (class "#32770") of the process (0: this one) whose caption
// equals caption and one of whose static texts holds fragment; an empty field matches any.
struct BoxQuery {
    std::string caption;
    std::string fragment;
    DWORD processId = 0;
    // When set, the answerer keeps a screenshot of the box over its owner's window under this
    // name before it presses the button.
    std::string screenshot;
};

HWND FindBox(const BoxQuery& query);
// A box of this process showing the fragment.
inline HWND FindBox(const std::string& fragment) {
    return FindBox(BoxQuery{std::string(), fragment, 0});
}
SeenBox InspectBox(HWND box, const std::string& fragment = std::string());

// Waits on a thread of its own for the box, records it and presses the button (as its
// WM_COMMAND); join before reading what was seen.
class BoxAnswerer {
public:
    BoxAnswerer(const BoxQuery& query, int button, DWORD timeoutMilliseconds = 20000);
    // A box of this process showing the fragment.
    BoxAnswerer(const std::string& fragment, int button)
        : BoxAnswerer(BoxQuery{std::string(), fragment, 0}, button) {}
    ~BoxAnswerer() { Join(); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    bool Found() {
        Join();
        return found_;
    }
    const SeenBox& Seen() {
        Join();
        return seen_;
    }

private:
    std::thread thread_;
    std::atomic<bool> found_{false};
    SeenBox seen_;
};

// Which boxes a BoxWatcher answers, and how.
struct BoxRule {
    // Every dialog box of this process (the converters' and the reducer's own as well), or
    // message boxes only (a dialog with the message text 0xFFFF).
    bool anyDialog = false;
    // The button pressed; OK where the box has no such button.
    int button = IDOK;
    // A box whose text holds the fragment (when given) gets fragmentButton instead.
    std::string fragment;
    int fragmentButton = IDOK;
    // Left alone: a dialog with this caption (when given), and the window except (when given:
    // the dialog whose button brings the boxes up).
    std::string ignoredCaption;
    HWND except = nullptr;
};

// Answers the boxes of this process by the rule, from a thread of its own, while it lives,
// and keeps the boxes' texts in order (a box's message text, or else its last static text).
class BoxWatcher {
public:
    explicit BoxWatcher(BoxRule rule = BoxRule());
    // Message boxes, by the button.
    explicit BoxWatcher(int button) : BoxWatcher(ButtonRule(button)) {}
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    std::vector<std::string> Texts();
    // The first box's text; "" when none came.
    std::string First();

private:
    static BoxRule ButtonRule(int button) {
        BoxRule rule;
        rule.button = button;
        return rule;
    }
    void Watch();
    void Answer(HWND box);

    BoxRule rule_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};

} // namespace testkit
