// The progress object on the program's own main frame: its text and gauge in the status bar,
// the caller's string left as it was, Esc answered from another thread, the messages it drops
// and those it lets through, the status bar given back in order, and nested objects.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "mainframe.h"
#include "objserver/vstring.h"
#include "progress.h"
#include "progressids.h"
#include "boxanswerer.h"
#include "testapp.h"
#include "testkit.h"
#include "winlib/gadgetwindow.h"

namespace {

// Runs SProgress on the real main frame of this process and compares the frame and its status bar
// before, during and after the object's life. Input is posted first and stays in the queue until a
// Progress call takes it out, so the order of posting, calling and checking matters. A
// confirmation box blocks that call, so a BoxWatcher has to exist beforehand to answer it. Small
// helpers read the live windows, and a last test runs in a child process whose exit code tells
// which check failed.
const char kEscNote[] = " (ESC to cancel)";
const char kCancelQuestion[] = "Are you sure you want to cancel this operation?";

TStatusBar& Bar() {
    return *App().GetStatusBar();
}

std::string PaneText() {
    return Bar().GetPaneText();
}

HWND Gauge() {
    return GetDlgItem(Bar().GetHandle(), IDC_PROGRESSGAUGE);
}

int GaugeValue() {
    // -1 tells a missing gauge from one that stands at 0.
    return Gauge() ? int(SendMessageA(Gauge(), PBM_GETPOS, 0, 0)) : -1;
}

// Progress takes over one reference to the string, so a test may pass the result straight in
// without releasing it.
VString* NewText(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

std::vector<HWND> FrameChildren() {
    std::vector<HWND> children;
    for (HWND child = GetWindow(MainFrame(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

bool AllChildrenEnabled(bool enabled) {
    // IsWindowEnabled answers some nonzero value for true, so it is made a bool before the
    // comparison.
    for (HWND child : FrameChildren())
        if ((IsWindowEnabled(child) != 0) != enabled) return false;
    // A frame without children gives false for either argument, so the check cannot pass for want
    // of windows.
    return !FrameChildren().empty();
}

HCURSOR FrameCursor() {
    // The cursor of the window class, not the one on the screen, so the position of the mouse does
    // not matter.
    return reinterpret_cast<HCURSOR>(GetClassLongPtrA(MainFrame(), GCLP_HCURSOR));
}

void PostEscape() {
    // The lParam is a repeat count of 1 with scan code 1, the Esc key. Nothing happens until a
    // Progress call reads the queue.
    PostMessageA(MainFrame(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
}

// A window that notes the messages it receives.
class Recorder {
public:
    Recorder() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ProgressRecorder";
        RegisterClassA(&windowClass);
        // Visible, because a hidden window gets no WM_PAINT.
        window = CreateWindowExA(0, "ProgressRecorder", "Recorder", WS_OVERLAPPED | WS_VISIBLE, 600, 100, 200,
                                 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Paints now and then clears the list, so a WM_PAINT noted later comes from the test's own
        // InvalidateRect.
        UpdateWindow(window);
        received.clear();
    }
    // Destroying the window still sends it messages; the list they are added to is alive until
    // this body has ended.
    ~Recorder() { DestroyWindow(window); }
    bool Received(UINT message) const {
        for (UINT m : received)
            if (m == message) return true;
        return false;
    }

    HWND window = nullptr;
    std::vector<UINT> received;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until the constructor has stored the pointer, so messages sent during creation are
        // not noted.
        auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self) self->received.push_back(message);
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// What a Progress call shows in the pane, by kind of object and text.
struct PaneCase {
    const char* name;
    bool cancellable;
    const char* text; // null: no string
    std::string pane;
};

class ProgressPane : public testing::TestWithParam<PaneCase> {};

TEST_P(ProgressPane, ShowsTheTextAndKeepsTheCallersString) {
    const PaneCase& step = GetParam();
    SProgress progress(step.cancellable, true);
    VString* text = step.text ? NewText(step.text) : nullptr;
    if (text) text->AddRef(); // the caller keeps the string
    EXPECT_FALSE(progress.GetProgress()->Progress(text, 40));
    EXPECT_EQ(PaneText(), step.pane);
    EXPECT_EQ(GaugeValue(), 40);
    if (text) {
        EXPECT_STREQ(text->GetText(), step.text);
        // The string goes from 1 reference to 2 with AddRef and back to 1 when Progress gives up
        // its own; the Release below frees it.
        EXPECT_EQ(text->GetRefCount(), 1);
        text->Release();
    }
}

// The case names become part of the test names, so they must be unique and hold only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Progress, ProgressPane,
    testing::Values(PaneCase{"Cancellable", true, "Reducing field book FB1",
                             std::string("Reducing field book FB1") + kEscNote},
                    PaneCase{"NotCancellable", false, "Loading field book FB1", "Loading field book FB1"},
                    PaneCase{"CancellableWithoutText", true, nullptr, kEscNote},
                    PaneCase{"WithoutText", false, nullptr, ""}),
    [](const testing::TestParamInfo<PaneCase>& info) { return std::string(info.param.name); });

TEST(Progress, WhileItLivesTheGaugeStandsAfterThePaneAndTheRestIsOut) {
    std::vector<TGadget*> before = Bar().Gadgets();
    int count = Bar().GetNumModeIndicators();
    unsigned set = Bar().GetModeIndicators();
    // The checks below use before[0] and the gadgets after it, so without at least two there would
    // be nothing to set aside.
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(set, unsigned(TStatusBar::CapsLock | TStatusBar::Overtype | TStatusBar::SizeGrip));
    {
        SProgress progress(true, true);
        ASSERT_EQ(Bar().Gadgets().size(), 2u);
        EXPECT_EQ(Bar().Gadgets()[0], before[0]);
        EXPECT_EQ(Bar().Gadgets()[1]->GetId(), IDC_PROGRESSGAUGE);
        EXPECT_EQ(Bar().Gadgets()[1]->GetDesiredSize().cx, 100);
        EXPECT_EQ(Bar().Gadgets()[1]->GetDesiredSize().cy, before[0]->GetDesiredSize().cy);
        // With gadgets a, b, c the bar now shows a and the gauge, while the object holds b and c
        // in their old order for putting back.
        EXPECT_EQ(progress.Gadgets(), std::vector<TGadget*>(before.begin() + 1, before.end()));
        EXPECT_EQ(Bar().GetNumModeIndicators(), 0);
        EXPECT_EQ(Bar().GetModeIndicators(), 0u);
        ASSERT_NE(Gauge(), nullptr);
        EXPECT_EQ(testkit::ClassName(Gauge()), PROGRESS_CLASSA);
        EXPECT_NE(GetWindowLongA(Gauge(), GWL_STYLE) & PBS_SMOOTH, 0);
        // PBM_GETRANGE answers the upper limit for FALSE and the lower one for TRUE, so the range
        // is 0 to 100.
        EXPECT_EQ(SendMessageA(Gauge(), PBM_GETRANGE, FALSE, 0), 100);
        EXPECT_EQ(SendMessageA(Gauge(), PBM_GETRANGE, TRUE, 0), 0);
        EXPECT_TRUE(AllChildrenEnabled(false));
        // LoadCursorA gives the same shared handle for a system cursor each time, so handles can
        // be compared.
        EXPECT_EQ(FrameCursor(), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_FALSE(progress.GetProgress()->Progress(NewText("Reducing field book FB1"), 60));
        testkit::SaveScreenshot(MainFrame(), "tessarun_progress");
    }
    // Compares the pointers, so the same gadget objects must be back in the same order.
    EXPECT_EQ(Bar().Gadgets(), before);
    EXPECT_EQ(Gauge(), nullptr);
    EXPECT_EQ(Bar().GetNumModeIndicators(), count);
    EXPECT_EQ(Bar().GetModeIndicators(), set);
    EXPECT_EQ(PaneText(), "");
    EXPECT_TRUE(AllChildrenEnabled(true));
    EXPECT_EQ(FrameCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST(Progress, EscAnsweredNoGoesOnAndYesCancelsForGood) {
    SProgress progress(true, true);
    {
        // Each answerer lives in its own block, so the one that says No is gone before the second
        // Esc is posted.
        testkit::BoxWatcher answerer(IDNO);
        PostEscape();
        EXPECT_FALSE(progress.GetProgress()->Progress(NewText("Importing survey.raw"), 10));
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{kCancelQuestion});
    }
    {
        testkit::BoxWatcher answerer(IDYES);
        PostEscape();
        EXPECT_TRUE(progress.GetProgress()->Progress(NewText("Importing survey.raw"), 20));
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{kCancelQuestion});
    }
    // No Esc is waiting and no answerer runs here: the call must answer true from the remembered
    // cancellation, without a new question.
    EXPECT_TRUE(progress.GetProgress()->Progress(NewText("Importing survey.raw"), 30));
    EXPECT_TRUE(progress.IsCancelled());
}

TEST(Progress, ANonCancellableObjectDropsEscWithoutAsking) {
    // If a box came up after all, the watcher would close it and note its text, so the test would
    // fail on the last check instead of hanging.
    testkit::BoxWatcher answerer(IDYES);
    SProgress progress(false, true);
    PostEscape();
    EXPECT_FALSE(progress.GetProgress()->Progress(NewText("Loading field book FB1"), 50));
    MSG left;
    // Looks without removing: the Esc must have been taken out of the queue by Progress, not left
    // for the program to handle later.
    EXPECT_FALSE(PeekMessageA(&left, MainFrame(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_TRUE(answerer.Texts().empty());
}

TEST(Progress, InputIsLostWhilePaintAndTimerMessagesGetThrough) {
    Recorder recorder;
    SProgress progress(true, false);
    PostMessageA(recorder.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageA(recorder.window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    PostMessageA(recorder.window, WM_KEYDOWN, 'A', 0x001E0001);
    PostMessageA(recorder.window, WM_CHAR, 'a', 0x001E0001);
    PostMessageA(MainFrame(), WM_COMMAND, 602, 0);
    // A posted WM_TIMER needs no running timer, so the test does not depend on elapsed time.
    PostMessageA(recorder.window, WM_TIMER, 7, 0);
    // WM_PAINT is not posted but made by the system for an invalid window once no other messages
    // wait, so receiving it shows that Progress read past the dropped input.
    InvalidateRect(recorder.window, nullptr, TRUE);
    EXPECT_FALSE(progress.GetProgress()->Progress(NewText("Exporting survey.txt"), 0));
    EXPECT_TRUE(recorder.Received(WM_TIMER));
    EXPECT_TRUE(recorder.Received(WM_PAINT));
    for (UINT dropped : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(WM_KEYDOWN), UINT(WM_CHAR)})
        EXPECT_FALSE(recorder.Received(dropped)) << dropped;
    MSG left;
    // The null window takes in all windows of this thread, including the WM_COMMAND posted to the
    // main frame.
    EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_NOREMOVE)) << "the queue is empty";
    EXPECT_EQ(Gauge(), nullptr) << "no gauge asked for";
}

TEST(Progress, AQuitMessageIsPostedAgain) {
    SProgress progress(false, false);
    // Progress meets WM_QUIT while it empties the queue. If it kept the message, the program's
    // main loop would never learn that it should end.
    PostQuitMessage(7);
    EXPECT_FALSE(progress.GetProgress()->Progress(NewText("Reducing field book FB1"), 0));
    MSG quit = {};
    // Removed here, so that the quit does not reach the tests that follow; the exit code 7 must
    // have survived the second posting.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

TEST(Progress, NestedObjectsLeaveTheOuterOneInCharge) {
    std::vector<TGadget*> before = Bar().Gadgets();
    {
        SProgress outer(true, true);
        EXPECT_EQ(SProgress::Outermost(), &outer);
        {
            // The inner object differs in being non-cancellable: its text shows without the Esc
            // note, yet its 70 appears on the outer object's gauge.
            SProgress inner(false, true);
            EXPECT_EQ(SProgress::Outermost(), &outer);
            EXPECT_EQ(Bar().Gadgets().size(), 2u) << "one gauge, the outer one's";
            EXPECT_FALSE(inner.GetProgress()->Progress(NewText("Reloading field book FB1"), 70));
            EXPECT_EQ(PaneText(), "Reloading field book FB1");
            EXPECT_EQ(GaugeValue(), 70);
        }
        // The end of the inner object must not enable the children or restore the bar and cursor;
        // that waits for the outer one.
        EXPECT_TRUE(AllChildrenEnabled(false));
        EXPECT_EQ(Bar().Gadgets().size(), 2u);
        EXPECT_EQ(FrameCursor(), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_FALSE(outer.GetProgress()->Progress(NewText("Importing survey.raw"), 90));
        EXPECT_EQ(PaneText(), std::string("Importing survey.raw") + kEscNote);
        EXPECT_EQ(GaugeValue(), 90);
    }
    EXPECT_EQ(SProgress::Outermost(), nullptr);
    EXPECT_EQ(Bar().Gadgets(), before);
    EXPECT_TRUE(AllChildrenEnabled(true));
    EXPECT_EQ(PaneText(), "");
}

// In a child run of the test program without any application object (see main.cpp).
TEST(Progress, WithoutAStatusBarEveryCallAnswersFalseAtOnce) {
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(
        testkit::StartProcess("\"" + testkit::ThisProgram() + "\" --progress-without-application", &child));
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    // A start value other than 0, so that a failed query of the exit code cannot pass for success.
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    EXPECT_EQ(code, 0u);
}

} // namespace

// The child run: a progress object with no application answers false and consumes the text.
int ProgressWithoutApplication() {
    VString* text = SvrCreateStringW("Reducing field book FB1", 0, -1);
    // The second reference keeps the string alive past Progress, so that its count and text can
    // still be checked.
    text->AddRef();
    // Each check adds its own bit: 1 for true with a text, 2 for a wrong reference count, 4 for
    // true without a text, 8 for a changed text. An exit code of 10 thus means a wrong count and a
    // changed text.
    int failures = 0;
    {
        SProgress progress(true, true);
        failures += progress.GetProgress()->Progress(text, 50) ? 1 : 0;
        failures += text->GetRefCount() == 1 ? 0 : 2;
        failures += progress.GetProgress()->Progress(nullptr, 0) ? 4 : 0;
    }
    // Checked after the object's block has ended, so a change made by its destructor would show
    // too.
    failures += strcmp(text->GetText(), "Reducing field book FB1") == 0 ? 0 : 8;
    text->Release();
    return failures;
}
