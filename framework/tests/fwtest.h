// Helpers of the framework's tests: a help engine that records its calls instead of
// starting the help program, a watcher thread that answers a message box, and a help file
// beside the test program while a test needs one.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/help.h"
#include "testkit.h"

namespace fwtest {

struct HelpCall {
    std::string file;
    UINT command;
    ULONG_PTR data;
    bool operator==(const HelpCall& other) const {
        return file == other.file && command == other.command && data == other.data;
    }
};

// Records every help call while it lives; answers success.
class HelpRecorder {
public:
    HelpRecorder() { previous_ = SHelp::SetHelpEngine(Record); }
    ~HelpRecorder() {
        SHelp::SetHelpEngine(previous_);
        Calls().clear();
    }
    static std::vector<HelpCall>& Calls() {
        static std::vector<HelpCall> calls;
        return calls;
    }

private:
    static BOOL WINAPI Record(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
        Calls().push_back({file ? file : "", command, command == HELP_PARTIALKEY ? 0 : data});
        return TRUE;
    }
    SHelp::HelpEngine previous_;
};

// "<test program>.HLP" exists while the object lives.
class ProgramHelpFile {
public:
    ProgramHelpFile() : path_(testkit::ThisProgram()) {
        path_ = path_.substr(0, path_.find_last_of('.')) + ".HLP";
        testkit::WriteFileBytes(path_, "help");
    }
    ~ProgramHelpFile() { DeleteFileA(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct SeenBox {
    std::string caption;
    std::string text;
};

// A visible dialog box of this process whose static text contains the fragment.
inline HWND FindBox(const std::string& fragment) {
    struct Search {
        std::string fragment;
        HWND found;
    } search{fragment, nullptr};
    struct Match {
        static BOOL CALLBACK Window(HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
            if (testkit::ClassName(window) != "#32770") return TRUE;
            for (const testkit::ChildInfo& child : testkit::Children(window))
                if (child.className == "Static" && child.text.find(s->fragment) != std::string::npos) {
                    s->found = window;
                    return FALSE;
                }
            return TRUE;
        }
    };
    EnumWindows(Match::Window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits on a thread of its own for a box showing the fragment, records it and presses the
// button; join before reading what was seen.
class BoxAnswerer {
public:
    BoxAnswerer(const std::string& fragment, int button) {
        thread_ = std::thread([this, fragment, button] {
            for (int i = 0; i < 500 && !found_; ++i) {
                if (HWND box = FindBox(fragment)) {
                    seen_.caption = testkit::WindowText(box);
                    for (const testkit::ChildInfo& child : testkit::Children(box))
                        if (child.className == "Static" && child.text.find(fragment) != std::string::npos)
                            seen_.text = child.text;
                    found_ = true;
                    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                    return;
                }
                Sleep(20);
            }
        });
    }
    ~BoxAnswerer() { Join(); }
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

} // namespace fwtest
