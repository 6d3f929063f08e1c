// Frames route commands from the focus window up to the frame and then to the application;
// menu enabling follows the same chain and disables what no one handles.
#include "winlib/application.h"
#include "winlib/enabler.h"
#include "winlib/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winlib_tests_ids.h"

namespace {

std::vector<std::string> calls;

class Pane : public TWindow {
public:
    explicit Pane(TWindow* parent) : TWindow(parent, "pane") {}
    bool Find(TEventInfo& event) override;

private:
    void CmFirst() { calls.push_back("pane first"); }
    static const TResponse Responses[];
};
const TResponse Pane::Responses[] = {OnCommand<&Pane::CmFirst>(CM_FIRST)};
bool Pane::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

class Frame : public TFrameWindow {
public:
    Frame() : TFrameWindow(nullptr, "Routing", new Pane(nullptr)) {
        Attr.Menu = IDM_TEST;
        Attr.W = 300;
        Attr.H = 200;
    }
    bool Find(TEventInfo& event) override;

private:
    void CmFirst() { calls.push_back("frame first"); }
    void CmSecond() { calls.push_back("frame second"); }
    static const TResponse Responses[];
};
const TResponse Frame::Responses[] = {OnCommand<&Frame::CmFirst>(CM_FIRST),
                                      OnCommand<&Frame::CmSecond>(CM_SECOND)};
bool Frame::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TFrameWindow::Find(event);
}

class RoutingApplication : public TApplication {
public:
    RoutingApplication() : TApplication("Routing") {}
    bool Find(TEventInfo& event) override;

private:
    void CmThird() { calls.push_back("application third"); }
    void CeSecond(TCommandEnabler& enabler) { enabler.Enable(false); }
    static const TResponse Responses[];
};
const TResponse RoutingApplication::Responses[] = {OnCommand<&RoutingApplication::CmThird>(CM_THIRD),
                                                   OnCommandEnable<&RoutingApplication::CeSecond>(CM_SECOND)};
bool RoutingApplication::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TApplication::Find(event);
}

TEST(FrameRouting, FocusWindowFirstThenTheFrameThenTheApplication) {
    RoutingApplication application;
    auto* frame = new Frame;
    application.SetMainWindow(frame);
    ASSERT_TRUE(frame->Create());
    HWND pane = frame->GetClientWindow()->GetHandle();
    ASSERT_TRUE(IsChild(frame->GetHandle(), pane));
    SetFocus(pane);
    calls.clear();
    for (UINT id : {CM_FIRST, CM_SECOND, CM_THIRD})
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"pane first", "frame second", "application third"}));
    // The client fills the frame.
    EXPECT_EQ(frame->GetClientWindow()->GetWindowRect().Size(), frame->GetClientRect().Size());

    // The menu: handled commands are enabled unless an enabler says otherwise.
    HMENU popup = GetSubMenu(GetMenu(frame->GetHandle()), 0);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(popup), 0);
    auto enabled = [&](UINT id) { return !(GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED); };
    EXPECT_TRUE(enabled(CM_FIRST));
    EXPECT_FALSE(enabled(CM_SECOND)) << "the application's enabler";
    EXPECT_TRUE(enabled(CM_THIRD));
}

} // namespace

namespace {

// A frame made without a client takes a window made elsewhere as its client afterwards: the
// window is laid out over the frame's client area and stays its maker's.
TEST(FrameClient, AWindowMadeElsewhereBecomesTheClientAfterConstruction) {
    TFrameWindow frame(nullptr, "Client later");
    frame.Attr.W = 320;
    frame.Attr.H = 240;
    ASSERT_TRUE(frame.Create());
    HWND outside = CreateWindowExA(0, "STATIC", "view", WS_CHILD, 0, 0, 10, 10, frame.GetHandle(), nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(outside);
    auto* alias = new TWindow(outside);
    EXPECT_EQ(frame.SetClientWindow(alias), nullptr);
    EXPECT_EQ(frame.GetClientWindow(), alias);
    RECT client, placed;
    GetClientRect(frame.GetHandle(), &client);
    GetWindowRect(outside, &placed);
    EXPECT_EQ(placed.right - placed.left, client.right);
    EXPECT_EQ(placed.bottom - placed.top, client.bottom);
    EXPECT_TRUE(IsWindowVisible(outside) || !IsWindowVisible(frame.GetHandle()));
    EXPECT_EQ(frame.SetClientWindow(nullptr), alias);
    delete alias; // an alias leaves the window alone
    EXPECT_TRUE(IsWindow(outside));
}

} // namespace
