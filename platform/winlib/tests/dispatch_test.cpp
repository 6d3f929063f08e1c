// Message dispatch of window objects: binding at the first message, response tables with
// typed handlers, the default procedure for the rest, ownership of children and aliases, and
// the application's message loop with idle processing.
#include "winlib/application.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/window.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winlib_tests_ids.h"

namespace {

// Exercises message dispatch with small window and application classes that record what reaches
// them. RecordingWindow logs each message in WindowProc before TWindow handles it, and its Find
// searches its own response table before falling back on the base class, so a test sends a message
// and then compares calls, sizes or return values. Windows made with a parent are set up by the
// parent's Create, so children are constructed before that call. The last tests run a whole
// TApplication loop, which ends when idle processing posts WM_CLOSE to the main window.
class RecordingWindow : public TWindow {
public:
    explicit RecordingWindow(TWindow* parent = nullptr, const char* title = "Recorder")
        : TWindow(parent, title) {}

    bool Find(TEventInfo& event) override;

    std::vector<UINT> messages;
    std::vector<std::string> calls;
    TSize lastSize;
    // CeSecond reads this at the moment an enabler runs, so a test sets it before asking.
    bool secondEnabled = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recorded before the message is handled, so the list is in order of arrival even when
        // handling one message sends others.
        messages.push_back(message);
        return TWindow::WindowProc(message, wParam, lParam);
    }
    void CmFirst() { calls.push_back("first"); }
    void CeSecond(TCommandEnabler& enabler) { enabler.Enable(secondEnabled); }
    void ChildChanged() { calls.push_back("child changed"); }
    void EvSize(UINT, const TSize& size) {
        lastSize = size;
        // Passes the WM_SIZE on, so that taking the size does not keep the default handling from
        // running.
        DefaultProcessing();
    }
    // The result goes back to the sender: 40 and 2 make SendMessage return 42.
    LRESULT EvUser(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam + lParam); }

    static const TResponse Responses[];
};

const TResponse RecordingWindow::Responses[] = {
    OnCommand<&RecordingWindow::CmFirst>(CM_FIRST),
    OnCommandEnable<&RecordingWindow::CeSecond>(CM_SECOND),
    OnChildNotify<&RecordingWindow::ChildChanged>(300, EN_CHANGE),
    On<WM_SIZE, &RecordingWindow::EvSize>(),
    OnMessage<&RecordingWindow::EvUser>(WM_APP + 1),
};

bool RecordingWindow::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

TEST(Dispatch, TheObjectSeesTheWindowsFirstMessages) {
    RecordingWindow window;
    window.Attr.Style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(window.Create());
    // Bound before WM_NCCREATE: nothing of the window's life went past the object.
    const std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE};
    // Must stop the test on a shorter list, because begin() + 4 below would run past its end.
    ASSERT_GE(window.messages.size(), expected.size());
    EXPECT_EQ(std::vector<UINT>(window.messages.begin(), window.messages.begin() + 4), expected);
    EXPECT_EQ(TWindow::FromHandle(window.GetHandle()), &window);
}

TEST(Dispatch, TypedHandlersAndTheDefaultProcedure) {
    RecordingWindow window;
    window.Attr.Style = WS_OVERLAPPEDWINDOW;
    window.Attr.W = 300;
    window.Attr.H = 200;
    ASSERT_TRUE(window.Create());

    // A zero high word and a null lParam are what a menu choice sends.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(CM_FIRST, 0), 0);
    EXPECT_EQ(window.calls, std::vector<std::string>{"first"});
    EXPECT_EQ(window.SendMessage(WM_APP + 1, 40, 2), 42);

    // A command without a handler and a message without an entry reach the default procedure.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(CM_THIRD, 0), 0);
    window.SendMessage(WM_SETTEXT, 0, LPARAM("Renamed by default"));
    EXPECT_EQ(testkit::WindowText(window.GetHandle()), "Renamed by default");

    // The outer size has to differ from the 300 by 200 at creation, or Windows sends no WM_SIZE.
    // The handler gets the client size, which is less than 320 by 240, hence the comparison with
    // the client rectangle.
    SetWindowPos(window.GetHandle(), nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
    TRect client = window.GetClientRect();
    EXPECT_EQ(window.lastSize, TSize(client.Width(), client.Height()));
}

TEST(Dispatch, ChildNotificationsGoToTheParentsTable) {
    RecordingWindow parent;
    parent.Attr.Style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(parent.Create());
    // A bare system control with no TWindow object behind it. For a child window the menu argument
    // is its id, here the 300 that the table's EN_CHANGE entry names.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent.GetHandle(),
                                reinterpret_cast<HMENU>(300), GetModuleHandleA(nullptr), nullptr);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(300, EN_CHANGE), LPARAM(edit));
    // Only a click of a control counts as a command.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(CM_FIRST, EN_SETFOCUS), LPARAM(edit));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(CM_FIRST, BN_CLICKED), LPARAM(edit));
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"child changed", "first"}));
}

// A button that handles its own click.
class SelfClickingButton : public TButton {
public:
    SelfClickingButton(TWindow* parent, int id) : TButton(parent, id, "Self", 0, 0, 60, 20) {}
    bool Find(TEventInfo& event) override;
    int clicks = 0;

private:
    void EvClicked() { ++clicks; }
    static const TResponse Responses[];
};

const TResponse SelfClickingButton::Responses[] = {
    OnOwnNotify<&SelfClickingButton::EvClicked>(BN_CLICKED),
};

bool SelfClickingButton::Find(TEventInfo& event) {
    // The button's own table comes before TButton's, so its click entry is found first.
    return event.Search(this, Responses) || TButton::Find(event);
}

TEST(Dispatch, AControlThatHandlesItsOwnNotificationKeepsItFromTheParent) {
    RecordingWindow parent;
    parent.Attr.Style = WS_OVERLAPPEDWINDOW;
    // Both buttons carry CM_FIRST, for which the parent has a handler, so only the button's own
    // table can make their clicks end differently. They are made with new and never deleted here,
    // as the parent owns them.
    auto* own = new SelfClickingButton(&parent, CM_FIRST);
    auto* plain = new TButton(&parent, CM_FIRST, "Plain", 0, 30, 60, 20);
    ASSERT_TRUE(parent.Create());
    // BM_CLICK makes the button send BN_CLICKED to its parent window in a WM_COMMAND.
    own->SendMessage(BM_CLICK);
    EXPECT_EQ(own->clicks, 1);
    EXPECT_TRUE(parent.calls.empty()) << "the button took its click";
    plain->SendMessage(BM_CLICK);
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"first"})) << "a plain button's click is a command";
    // Another notification of the button still reaches the parent's table.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(CM_FIRST, BN_DOUBLECLICKED), LPARAM(own->GetHandle()));
    // Still 1, because the button's table lists BN_CLICKED and no other notification.
    EXPECT_EQ(own->clicks, 1);
}

TEST(Dispatch, CommandEnablersAnswerThroughTheTable) {
    // Never created: enablers and the handler query work on the response table and need no window.
    RecordingWindow window;
    struct Case {
        UINT id;
        bool enabledFlag;
        bool handled;
    } cases[] = {{CM_SECOND, true, true}, {CM_SECOND, false, true}, {CM_THIRD, true, false}};
    for (const Case& c : cases) {
        window.secondEnabled = c.enabledFlag;
        struct Probe : TCommandEnabler {
            using TCommandEnabler::TCommandEnabler;
            // -1 tells an Enable that was never called from one called with false.
            int enabled = -1;
            void Enable(bool enable) override {
                TCommandEnabler::Enable(enable);
                enabled = enable;
            }
        } probe(c.id);
        // For CM_SECOND the enabler entry calls CeSecond, which answers with secondEnabled;
        // CM_THIRD has no entry, so the probe stays unhandled.
        window.EvCommandEnable(probe);
        EXPECT_EQ(probe.WasHandled(), c.handled) << c.id;
        if (c.handled) {
            EXPECT_EQ(probe.enabled, int(c.enabledFlag));
        }
    }
    EXPECT_TRUE(window.HasCommandHandler(CM_FIRST));
    // CM_SECOND has an enabler entry but no command entry, and an enabler alone does not count as
    // a handler.
    EXPECT_FALSE(window.HasCommandHandler(CM_SECOND));
}

TEST(Dispatch, ChildrenBelongToTheirParentAndAliasesLeaveWindowsAlone) {
    // Lives outside the block so that the handle can still be tested after the parent object is
    // gone.
    HWND childHandle = nullptr;
    {
        RecordingWindow parent;
        parent.Attr.Style = WS_OVERLAPPEDWINDOW;
        auto* child = new RecordingWindow(&parent, "child");
        child->Attr.W = 40;
        child->Attr.H = 40;
        ASSERT_TRUE(parent.Create());
        // The parent's set-up made the child's window.
        childHandle = child->GetHandle();
        ASSERT_TRUE(IsWindow(childHandle));
        EXPECT_EQ(GetParent(childHandle), parent.GetHandle());
        // The child was given no id, so it is found under 0.
        EXPECT_EQ(parent.ChildWithId(0), child);

        HWND parentHandle = parent.GetHandle();
        {
            // An object made from an existing handle is an alias. Its Destroy neither closes the
            // window nor clears its own handle, and FromHandle still answers with the original
            // object after the alias has gone.
            TWindow alias(parentHandle);
            alias.Destroy();
            EXPECT_EQ(alias.GetHandle(), parentHandle);
        }
        EXPECT_TRUE(IsWindow(parentHandle));
        EXPECT_EQ(TWindow::FromHandle(parentHandle), &parent);
    }
    // The end of the block destroyed the parent object, and the child's window went with it.
    EXPECT_FALSE(IsWindow(childHandle));
}

// An application whose main window closes itself from idle processing.
class IdleApplication : public TApplication {
public:
    IdleApplication() : TApplication("IdleTest") {}
    std::vector<long> idleCounts;
    // Starts at -1 so that a status of 0 proves TermInstance was called.
    int termStatus = -1;
    // Counting starts again at 0 after each pause, so a count of 2 can come up more than once;
    // this keeps WM_CLOSE to a single post.
    bool closeAsked = false;

    void InitMainWindow() override {
        auto* window = new RecordingWindow(nullptr, "Idle main");
        window->Attr.Style = WS_OVERLAPPEDWINDOW;
        SetMainWindow(window);
    }
    bool IdleAction(long idleCount) override {
        TApplication::IdleAction(idleCount);
        idleCounts.push_back(idleCount);
        if (idleCount == 2 && !closeAsked) {
            closeAsked = true;
            // Posted and not sent, so this idle call returns before the window closes, and the
            // waiting message keeps the loop from sleeping for good.
            GetMainWindow()->PostMessage(WM_CLOSE);
        }
        // Counts 0 and 1 ask for another call; 2 lets the loop wait for a message.
        return idleCount < 2;
    }
    int TermInstance(int status) override {
        termStatus = status;
        // Run returns this value and not the plain status: 0 + 7 gives the 7 the test expects.
        return TApplication::TermInstance(status) + 7;
    }
};

TEST(Application, RunsTheLoopWithIdleCallsUntilTheMainWindowCloses) {
    IdleApplication application;
    application.SetShowCommand(SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetApplicationObject(), &application);
    EXPECT_EQ(application.Run(), 7);
    EXPECT_EQ(application.termStatus, 0);
    // Idle calls count up from 0 while they ask for more, then the loop waits.
    ASSERT_GE(application.idleCounts.size(), 3u);
    // Only the first three counts are compared, since later pauses may add more.
    EXPECT_EQ(std::vector<long>(application.idleCounts.begin(), application.idleCounts.begin() + 3),
              (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(application.GetMainWindow()->GetHandle(), nullptr);
}

TEST(Application, TheThreeDimensionalControlsLibraryLoads) {
    TApplication application("Ctl3dTest");
    EXPECT_TRUE(application.EnableCtl3d(true));
    EXPECT_TRUE(application.Ctl3dEnabled());
    // GetModuleHandleA finds only modules that are already loaded, so the check does not load the
    // library itself.
    EXPECT_NE(GetModuleHandleA("CTL3D32.DLL"), nullptr);
    EXPECT_TRUE(application.EnableCtl3d(false));
    EXPECT_FALSE(application.Ctl3dEnabled());
}

} // namespace
