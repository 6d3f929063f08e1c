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

// Answers every message box of this process (a dialog with the message text 0xFFFF) with the
// button, from a thread of its own, while it lives, and keeps the boxes' texts in order. A
// dialog with the caption ignoredCaption (when given) is left alone.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(int button = IDOK, std::string ignoredCaption = std::string());
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
    std::vector<std::string> Texts();

private:
    void Watch();

    int button_;
    std::string ignoredCaption_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};

} // namespace testkit
