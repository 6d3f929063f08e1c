// A test application on the framework: a decorated MDI frame with a tool bar and a status
// bar. Started as "fwmdiapp <report file> <action>", it writes what it found at start into
// the report, opens two MDI children, does the action (move, maximise, hidebar or none) and
// closes its main window, so that the profile beside it keeps what the next start restores.
#include "framework/application.h"
#include "framework/mdiframe.h"

#include "winlib/gadgetwindow.h"
#include "winlib/mdi.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "../framework_tests_ids.h"

namespace {

// InitMainWindow builds the frame and the two Create methods supply its bars. The work waits for
// the first idle call, which writes the report, does the action and asks the frame to close.
class TestApplication : public SApplication {
public:
    TestApplication(const char* report, const char* action)
        : SApplication("FieldOffice"), report_(report), action_(action) {}

    void InitMainWindow() override {
        client_ = new TMDIClient;
        auto* frame =
            new SDecoratedMDIFrame("Field Office", IDM_MAIN, *client_, true, nullptr, CM_MRUPLACEHOLDER, 4);
        SetMainWindow(frame);
    }
    TControlBar* CreateControlBar(TDecoratedFrame* frame) override {
        auto* bar = new TControlBar(frame);
        bar->Insert(new TButtonGadget(IDB_NEWPROJECT, CM_NEWPROJECT));
        bar->Insert(new TSeparatorGadget(5));
        bar->Insert(new TButtonGadget(IDB_OPENPROJECT, CM_OPENPROJECT));
        frame->Insert(*bar, TDecoratedFrame::Top);
        return bar;
    }
    TStatusBar* CreateStatusBar(TDecoratedFrame* frame) override {
        auto* bar = new TStatusBar(frame, TGadget::Recessed,
                                   TStatusBar::CapsLock | TStatusBar::Overtype | TStatusBar::SizeGrip);
        frame->Insert(*bar, TDecoratedFrame::Bottom);
        return bar;
    }
    bool IdleAction(long idleCount) override {
        SApplication::IdleAction(idleCount);
        if (!done_) {
            // Set before the work starts, so that an idle call arriving during Report or Act can't
            // run them again.
            done_ = true;
            Report();
            Act();
        }
        return false;
    }

private:
    void Report() {
        HWND frame = GetMainWindow()->GetHandle();
        RECT place;
        // Measured before the children are made and before Act moves anything, so the report shows
        // the place the frame started with.
        GetWindowRect(frame, &place);
        new TMDIChild(*client_, "Job 1");
        new TMDIChild(*client_, "Job 2");
        for (TWindow* child : client_->Children())
            child->Create();
        FILE* file = fopen(report_.c_str(), "wb");
        // Without a report file the children exist all the same, and Act still runs and closes the
        // program.
        if (!file) return;
        // Written as left, top, width and height, the form MoveWindow takes: a frame at 30,40 to
        // 530,390 gives "30,40,500,350", the numbers of the move action.
        fprintf(file, "place=%ld,%ld,%ld,%ld\n", place.left, place.top, place.right - place.left,
                place.bottom - place.top);
        fprintf(file, "zoomed=%d\n", IsZoomed(frame) ? 1 : 0);
        fprintf(file, "controlbar=%d\n",
                GetControlBar() && IsWindowVisible(GetControlBar()->GetHandle()) ? 1 : 0);
        fprintf(file, "statusbar=%d\n",
                GetStatusBar() && IsWindowVisible(GetStatusBar()->GetHandle()) ? 1 : 0);
        fprintf(file, "children=%u\n", unsigned(client_->GetMDIChildren().size()));
        fprintf(file, "name=%s\n", GetName());
        fprintf(file, "profile=%s\n", GetProfile().GetFileName().c_str());
        fclose(file);
    }
    // An action that matches no name, such as "none", changes nothing and goes straight to
    // closing.
    void Act() {
        HWND frame = GetMainWindow()->GetHandle();
        if (action_ == "move")
            MoveWindow(frame, 30, 40, 500, 350, TRUE);
        else if (action_ == "maximise")
            ShowWindow(frame, SW_MAXIMIZE);
        else if (action_ == "hidebar")
            ToggleBar(GetControlBar());
        // Posted, not sent, so that IdleAction returns to the message loop before the frame
        // handles the close.
        PostMessageA(frame, WM_CLOSE, 0, 0);
    }

    std::string report_, action_;
    TMDIClient* client_ = nullptr;
    bool done_ = false;
};

} // namespace

int OwlMain(int argc, char* argv[]) {
    // argv[0] is the program, so the report file and the action make three; with fewer, the exit
    // code is 2 and no window is made.
    if (argc < 3) return 2;
    TestApplication application(argv[1], argv[2]);
    return application.Run();
}
