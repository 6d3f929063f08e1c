// The kit's waits and its box watcher, on windows of this process: a thread's answer to a sent
// message marks where it takes messages again, a window painted on demand has no update left,
// and the watcher presses the buttons its rule names in the boxes it is meant for only.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "boxanswerer.h"
#include "testkit.h"

namespace {

// Holds a window's thread still, or opens boxes and a hand-built dialog, to see what the kit makes
// of them. The window's thread stands on an event until the test lets it go, so the test chooses
// when sent messages can be taken. MessageBoxA blocks the test's thread until a button is pressed,
// so its return value shows what the watcher pressed. The dialog has no loop of its own: its
// messages run while a box is open or the test pumps.
const char kPaintClass[] = "TestkitPaintCounter";
// Raised on the window's thread and read on the test's, hence atomic. It is not reset between
// tests, so a test compares with a count taken earlier.
std::atomic<int> paints{0};

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint empties the update region. Without it the window would stay marked for
        // painting and WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        ++paints;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of a thread of its own, which waits for the go before it takes any message.
class OtherThreadWindow {
public:
    OtherThreadWindow() {
        WNDCLASSA type = {};
        type.lpfnWndProc = CountPaints;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = kPaintClass;
        RegisterClassA(&type);
        // Manual reset: once set it stays set, so it does not matter whether Go comes before or
        // after the thread starts its wait, or that the destructor sets it again.
        go_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // The window is made inside the thread because sent messages are taken by the thread that
        // created the window.
        thread_ = std::thread([this, made] {
            window_ = CreateWindowExA(0, kPaintClass, "Painted", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                      200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            threadId_ = GetCurrentThreadId();
            SetEvent(made);
            // This wait dispatches nothing, so messages sent to the window stay unanswered until
            // the go.
            WaitForSingleObject(go_, 20000);
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0)
                DispatchMessageA(&message);
            DestroyWindow(window_);
        });
        WaitForSingleObject(made, 20000);
        CloseHandle(made);
    }
    ~OtherThreadWindow() {
        // The go comes first, for a thread still waiting for it; the posted WM_QUIT stays queued
        // until GetMessageA reads it and the loop ends. The event is closed after the join.
        SetEvent(go_);
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(go_);
    }
    HWND Handle() const { return window_; }
    void Go() { SetEvent(go_); }

private:
    HANDLE go_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;
};

TEST(Waits, AThreadAnswersASentMessageOnlyOnceItTakesMessagesAgain) {
    OtherThreadWindow other;
    ASSERT_NE(other.Handle(), nullptr);
    EXPECT_FALSE(testkit::WaitUntilAnswering(other.Handle(), 200))
        << "the thread does not wait for messages yet";
    other.Go();
    EXPECT_TRUE(testkit::WaitUntilAnswering(other.Handle(), 20000));
}

TEST(Waits, AWindowOfAnotherThreadPaintsOnDemandAndKeepsNoUpdate) {
    OtherThreadWindow other;
    ASSERT_NE(other.Handle(), nullptr);
    other.Go();
    ASSERT_TRUE(testkit::WaitUntilAnswering(other.Handle(), 20000));
    // The window's first paint may or may not have been counted by now, so the test asks for more
    // paints than before, not for an exact number.
    const int before = paints;
    ASSERT_TRUE(testkit::PaintNow(other.Handle()));
    EXPECT_GT(paints.load(), before);
    EXPECT_FALSE(GetUpdateRect(other.Handle(), nullptr, FALSE)) << "nothing is left to paint";
}

// ---- the box watcher ----------------------------------------------------------------------------

// A plain dialog (no message text), with an OK button and a label, that keeps the commands it
// is sent.
struct PlainDialog {
    std::vector<int> commands;
    HWND window = nullptr;

    PlainDialog() {
        // DLGTEMPLATE, no menu, default class, caption "Plain", then two items.
        alignas(4) static WORD layout[64];
        WORD* at = layout;
        auto put = [&](WORD value) { *at++ = value; };
        // Each item of a dialog template must start on a four-byte boundary. The header and
        // "Plain" take 5 + 6 + 6 = 17 words, so one zero word goes in before the first item; the
        // second starts at word 38 and needs none.
        auto align = [&] {
            if ((reinterpret_cast<ULONG_PTR>(at) & 3) != 0) put(0);
        };
        auto text = [&](const char* value) {
            do
                put(WORD(*value));
            while (*value++);
        };
        // No DS_SETFONT, so no font size and name follow the caption.
        const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
        for (WORD value : {LOWORD(style), HIWORD(style), WORD(0), WORD(0), WORD(2)})
            put(value);
        for (WORD value : {10, 10, 120, 60, 0, 0}) // place and size, no menu, the dialog class
            put(value);
        text("Plain");
        auto item = [&](DWORD itemStyle, WORD id, WORD kind, const char* caption, short y) {
            align();
            for (WORD value : {LOWORD(itemStyle), HIWORD(itemStyle), WORD(0), WORD(0)})
                put(value);
            for (WORD value : {WORD(10), WORD(y), WORD(80), WORD(14), id, WORD(0xFFFF), kind})
                put(value);
            text(caption);
            put(0);
        };
        item(WS_CHILD | WS_VISIBLE | SS_LEFT, 100, 0x0082, "a label", 8);
        item(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, IDOK, 0x0080, "OK", 30);
        // The dialog keeps this object's address, so the object must stay where it is while the
        // dialog exists.
        window =
            CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(layout),
                                       nullptr, Procedure, reinterpret_cast<LPARAM>(this));
    }
    ~PlainDialog() {
        if (window) DestroyWindow(window);
        testkit::DispatchPending();
    }
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<PlainDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (message == WM_COMMAND && self) {
            // Taken away as a dialog's OK takes it, so a watcher sees it go.
            self->commands.push_back(LOWORD(wParam));
            ShowWindow(dialog, SW_HIDE);
            return TRUE;
        }
        return message == WM_INITDIALOG;
    }
};

struct RuleCase {
    const char* name;
    testkit::BoxRule rule;
    UINT type;         // of the message box
    int expected;      // what MessageBox answers
    int otherExpected; // what the second box (without the fragment) answers
};

testkit::BoxRule Rule(int button, const char* fragment = "", int fragmentButton = IDOK) {
    testkit::BoxRule rule;
    rule.button = button;
    rule.fragment = fragment;
    rule.fragmentButton = fragmentButton;
    return rule;
}

// The fragment "overwrite" is in the first box's text and not in the second's: with the
// FragmentButton rule the first is answered IDNO and the second IDYES. The last case asks for No
// in a box that has just OK.
const RuleCase kRuleCases[] = {
    {"Button", Rule(IDNO), MB_YESNO, IDNO, IDNO},
    {"FragmentButton", Rule(IDYES, "overwrite", IDNO), MB_YESNO, IDNO, IDYES},
    {"OkWhereTheBoxHasNoSuchButton", Rule(IDNO), MB_OK, IDOK, IDOK},
};

class BoxWatcherRule : public testing::TestWithParam<RuleCase> {};

TEST_P(BoxWatcherRule, PressesTheButtonItNamesAndKeepsTheTexts) {
    const RuleCase& c = GetParam();
    testkit::BoxWatcher watcher(c.rule);
    EXPECT_EQ(MessageBoxA(nullptr, "The file exists: overwrite it?", "Watched", c.type), c.expected);
    EXPECT_EQ(MessageBoxA(nullptr, "Another question.", "Watched", c.type), c.otherExpected);
    EXPECT_EQ(watcher.Texts(),
              (std::vector<std::string>{"The file exists: overwrite it?", "Another question."}));
    EXPECT_EQ(watcher.First(), "The file exists: overwrite it?");
}

INSTANTIATE_TEST_SUITE_P(Testkit, BoxWatcherRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BoxWatcher, LeavesDialogsAloneUnlessTheRuleTakesEveryDialog) {
    PlainDialog plain;
    ASSERT_NE(plain.window, nullptr);
    {
        testkit::BoxWatcher messageBoxesOnly(IDOK);
        EXPECT_EQ(MessageBoxA(nullptr, "Only this.", "Watched", MB_OK), IDOK);
        EXPECT_EQ(messageBoxesOnly.Texts(), std::vector<std::string>{"Only this."});
    }
    // A press still queued for the dialog would be dispatched here, before the check that none
    // came.
    testkit::DispatchPending();
    EXPECT_TRUE(plain.commands.empty());

    testkit::BoxRule rule;
    rule.anyDialog = true;
    testkit::BoxWatcher every(rule);
    EXPECT_TRUE(testkit::PumpUntil([&] { return !plain.commands.empty(); }, 20000));
    EXPECT_EQ(plain.commands, std::vector<int>{IDOK});
    EXPECT_EQ(every.First(), "a label") << "a dialog without a message text shows its last static text";
}

TEST(BoxWatcher, LeavesTheExceptedDialogAndTheIgnoredCaptionAlone) {
    PlainDialog plain;
    ASSERT_NE(plain.window, nullptr);
    testkit::BoxRule rule;
    rule.anyDialog = true;
    rule.except = plain.window;
    rule.ignoredCaption = "Ignored";
    {
        testkit::BoxWatcher watcher(rule);
        // MessageBoxA blocks, so the box to be ignored gets its own thread. It is found open
        // before the watched box is shown, so the watcher has both before it.
        std::thread ignored([] { MessageBoxA(nullptr, "Left alone.", "Ignored", MB_OK); });
        HWND left = nullptr;
        ASSERT_TRUE(
            testkit::WaitUntil([&] { return (left = testkit::FindBox("Left alone.")) != nullptr; }, 20000));
        EXPECT_EQ(MessageBoxA(nullptr, "Answered.", "Watched", MB_OK), IDOK);
        EXPECT_EQ(watcher.Texts(), std::vector<std::string>{"Answered."});
        // Nothing else in the test answers this box; without the command its thread would not end
        // and the join would keep waiting.
        PostMessageA(left, WM_COMMAND, IDOK, 0);
        ignored.join();
    }
    testkit::DispatchPending();
    EXPECT_TRUE(plain.commands.empty());
}

} // namespace
