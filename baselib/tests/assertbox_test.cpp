// The assertion box is a real system-modal message box: a watcher thread finds it, reads it
// once it is complete and presses one of its buttons, so no test waits for a person.
#include "baselib/sharedheap.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

const char kCaption[] = "PROGRAM FAILURE";

struct SeenBox {
    std::string text;
    bool topmost = false;
    bool hasIcon = false;
    std::vector<std::pair<int, std::string>> buttons;
};

bool operator==(const SeenBox& a, const SeenBox& b) {
    return a.text == b.text && a.topmost == b.topmost && a.hasIcon == b.hasIcon && a.buttons == b.buttons;
}

SeenBox Inspect(HWND box) {
    SeenBox seen;
    seen.topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    for (const testkit::ChildInfo& child : testkit::Children(box)) {
        LONG style = GetWindowLongA(child.window, GWL_STYLE);
        if (child.className == "Button")
            seen.buttons.emplace_back(child.id, child.text);
        else if (child.className == "Static" && (style & SS_TYPEMASK) == SS_ICON)
            seen.hasIcon = true;
        else if (child.text.find("Line") != std::string::npos)
            seen.text = child.text;
    }
    return seen;
}

const DWORD kBoxWait = 20000; // milliseconds

// Whether the box's thread has handled everything sent before: it has, once it is back in
// the box's modal loop.
bool RoundTrip(HWND box) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, kBoxWait, &result) != 0;
}

// The box as it stands once it is complete. Showing it is the last step of its building and
// the box's thread then runs the box's modal loop: a round trip through that loop, and two
// reads alike on either side of another one, make sure that nothing of its building (the
// buttons it does not use are destroyed while it is built) is still under way.
bool ReadCompleteBox(HWND box, SeenBox* seen) {
    if (!RoundTrip(box)) return false;
    SeenBox first = Inspect(box);
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (!RoundTrip(box)) return false;
        SeenBox again = Inspect(box);
        if (again == first) {
            *seen = again;
            return true;
        }
        first = again;
    }
    return false;
}

// Presses a button of the box as its click reports it to the box, and waits for the box to
// go. A button message (BM_CLICK) would depend on the button keeping the mouse capture from
// its press to its release, which a window of another program taking the activation in
// between breaks; the box would then wait for a person.
bool Press(HWND box, int button) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(box, button)));
    return testkit::WaitUntil([box] { return !IsWindow(box); }, kBoxWait);
}

// Waits for the box of the given process, records what it shows once it is complete and
// presses the button. A box that cannot be read is answered all the same, so that a failed
// read fails the test instead of leaving it waiting.
std::thread PressWhenShown(DWORD processId, int button, SeenBox* seen, std::atomic<bool>* found) {
    return std::thread([=] {
        HWND box = testkit::WaitForTopWindow(kCaption, kBoxWait, processId);
        if (!box) return;
        bool read = ReadCompleteBox(box, seen);
        *found = Press(box, button) && read;
    });
}

struct AnswerCase {
    int button;
    int32_t answer;
};

class AssertBoxAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(AssertBoxAnswers, ButtonGivesTheAnswer) {
    SeenBox seen;
    std::atomic<bool> found{false};
    std::thread watcher = PressWhenShown(GetCurrentProcessId(), GetParam().button, &seen, &found);
    int32_t answer = _XebAssert("geodesy.cpp", 412, "bad value %d in %s", 17, "ellipsoid");
    watcher.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(seen.text, "bad value 17 in ellipsoid\n\nFile: geodesy.cpp\nLine 412");
    EXPECT_TRUE(seen.topmost);
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(seen.buttons, (std::vector<std::pair<int, std::string>>{
                                {IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}));
}

INSTANTIATE_TEST_SUITE_P(RetryAndIgnore, AssertBoxAnswers,
                         testing::Values(AnswerCase{IDRETRY, 1}, AnswerCase{IDIGNORE, 0}));

TEST(AssertBox, NullFormatShowsOnlyFileAndLine) {
    SeenBox seen;
    std::atomic<bool> found{false};
    std::thread watcher = PressWhenShown(GetCurrentProcessId(), IDIGNORE, &seen, &found);
    EXPECT_EQ(_XebAssert("a.cpp", 7, nullptr), 0);
    watcher.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(seen.text, "File: a.cpp\nLine 7");
}

TEST(AssertBox, LongMessageIsCutAtFiveHundredCharacters) {
    SeenBox seen;
    std::atomic<bool> found{false};
    std::thread watcher = PressWhenShown(GetCurrentProcessId(), IDIGNORE, &seen, &found);
    std::string long_text(800, 'x');
    _XebAssert("b.cpp", 1, "%s", long_text.c_str());
    watcher.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(seen.text, std::string(500, 'x') + "\n\nFile: b.cpp\nLine 1");
}

TEST(AssertBox, AbortEndsTheProgramWithExitCodeThree) {
    PROCESS_INFORMATION child;
    ASSERT_TRUE(testkit::StartProcess("\"" + testkit::ThisProgram() + "\" --assert-child", &child));
    SeenBox seen;
    std::atomic<bool> found{false};
    std::thread watcher = PressWhenShown(child.dwProcessId, IDABORT, &seen, &found);
    watcher.join();
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    ASSERT_TRUE(found);
    EXPECT_EQ(seen.text, "child check\n\nFile: child.cpp\nLine 12");
    EXPECT_EQ(code, 3u);
}

} // namespace
