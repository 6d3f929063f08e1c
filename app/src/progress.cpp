// The progress object: the status bar taken over and given back, the inert windows and the
// message pump of a long operation.
#include "progress.h"

#include <windows.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/messagebox.h"
#include "objserver/vstring.h"
#include "progressids.h"
#include "winlib/controlgadget.h"
#include "winlib/frame.h"
#include "winlib/gadgetwindow.h"

namespace {

// Drives the display and message handling of long operations through a chain of progress objects,
// linked by outer_ with gInnermost at its head. The first object to find a status bar takes it
// over and makes the main window's children inert; objects made inside it borrow its status bar
// and gauge. A Progress call shows the text and percentage, then pumps messages, which is where
// Esc can set cancelled_. The destructor unlinks the object and undoes a takeover, so objects must
// end in the reverse order of their making.
SProgress* gInnermost = nullptr;

const int kGaugeWidth = 100;

SApplication* Application() {
    return dynamic_cast<SApplication*>(GetApplicationObject());
}

std::string ProgramText(unsigned id) {
    SApplication* application = Application();
    return application ? application->LoadString(id) : std::string();
}

} // namespace

// Answers the end of the outer_ chain, or null when no progress object is living.
SProgress* SProgress::Outermost() {
    SProgress* progress = gInnermost;
    while (progress && progress->outer_)
        progress = progress->outer_;
    return progress;
}

SProgress::SProgress(bool cancellable, bool withGauge)
    : cancellable_(cancellable), withGauge_(withGauge), part_(*this), outer_(gInnermost) {
    // Linked in before the status bar is looked up, so the destructor can unlink in every case.
    gInnermost = this;
    // Inside another progress object: show through its status bar and gauge, touch nothing.
    for (SProgress* outer = outer_; outer; outer = outer->outer_)
        if (outer->statusBar_) {
            // Tells the destructor to leave the borrowed status bar, windows and cursor alone.
            nested_ = true;
            statusBar_ = outer->statusBar_;
            mainWindow_ = outer->mainWindow_;
            gauge_ = withGauge_ ? outer->gauge_ : nullptr;
            return;
        }
    SApplication* application = Application();
    statusBar_ = application ? application->GetStatusBar() : nullptr;
    if (!statusBar_) return;
    mainWindow_ = application->GetMainWindow();
    TakeStatusBar();
    // Let the windows catch up before they go inert.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageA has removed WM_QUIT, so it is posted again for the main loop. Leaving
            // the loop is essential: the next peek would fetch it again without end.
            PostQuitMessage(int(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    EnableChildren(false);
    SetCursors(IDC_WAIT);
}

SProgress::~SProgress() {
    gInnermost = outer_;
    if (nested_ || !statusBar_) return;
    EnableChildren(true);
    SetCursors(IDC_ARROW);
    GiveStatusBarBack();
}

void SProgress::TakeStatusBar() {
    savedModeCount_ = statusBar_->GetNumModeIndicators();
    savedModeSet_ = statusBar_->GetModeIndicators();
    statusBar_->SetNumModeIndicators(0);
    statusBar_->SetModeIndicators(0);
    std::vector<TGadget*> gadgets = statusBar_->Gadgets();
    TGadget* pane = gadgets.empty() ? nullptr : gadgets.front();
    // Starts at 1 because the first gadget stays as the text pane; the others wait in this
    // object's own gadget list.
    for (size_t i = 1; i < gadgets.size(); ++i)
        Append(statusBar_->Remove(gadgets[i]));
    if (withGauge_ && pane) {
        int height = pane->GetDesiredSize().cy;
        gauge_ = new TGauge(nullptr, IDC_PROGRESSGAUGE, 0, 0, kGaugeWidth, height);
        gauge_->SetRange(0, 100);
        gaugeGadget_ = new TControlGadget(gauge_, TSize(kGaugeWidth, height));
        statusBar_->Insert(gaugeGadget_, pane);
    }
    statusBar_->LayoutSession();
    if (statusBar_->GetHandle()) UpdateWindow(statusBar_->GetHandle());
}

// Undoes TakeStatusBar in reverse: the gauge goes, the gadgets return, then the saved mode
// indicators, and the layout is redone last.
void SProgress::GiveStatusBarBack() {
    statusBar_->SetText("");
    if (gaugeGadget_) {
        delete statusBar_->Remove(gaugeGadget_);
        gaugeGadget_ = nullptr;
        gauge_ = nullptr;
    }
    for (TGadget* gadget : TakeAll())
        statusBar_->Insert(gadget);
    statusBar_->SetNumModeIndicators(savedModeCount_);
    statusBar_->SetModeIndicators(savedModeSet_);
    statusBar_->LayoutSession();
}

// Switching the direct children is enough, as Windows gives no mouse or keyboard input to windows
// inside a disabled parent.
void SProgress::EnableChildren(bool enable) {
    if (!mainWindow_ || !mainWindow_->GetHandle()) return;
    for (HWND child = GetWindow(mainWindow_->GetHandle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, enable);
}

void SProgress::SetCursors(const char* cursorId) {
    if (!mainWindow_ || !mainWindow_->GetHandle()) return;
    HCURSOR cursor = LoadCursorA(nullptr, cursorId);
    // The class cursor governs later mouse moves over the window; SetCursor below changes the
    // pointer at once.
    SetClassLongPtrA(mainWindow_->GetHandle(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
}

bool SProgress::Progress(VString* text, uint16_t percent) {
    if (!statusBar_) {
        // The reference is consumed on this path too, so callers do the same with or without a
        // status bar.
        if (text) text->Release();
        return false;
    }
    // The caller's own text stays as it is: a shared string is copied before the note goes on.
    if (cancellable_ && SvrForkString(&text)) text->Append(ProgramText(IDS_ESCTOCANCEL).c_str());
    statusBar_->SetText(text ? text->GetText() : "");
    if (statusBar_->GetHandle()) UpdateWindow(statusBar_->GetHandle());
    if (gauge_) gauge_->SetValue(percent);
    PumpMessages();
    if (text) text->Release();
    // Read after the pump, so an Esc confirmed during this call is already reported by it.
    return cancelled_;
}

void SProgress::PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        switch (message.message) {
        case WM_QUIT:
            // The end of the program is only put off until the operation is over.
            PostQuitMessage(int(message.wParam));
            return;
        case WM_KEYDOWN:
            if (cancellable_ && message.wParam == VK_ESCAPE &&
                SMessageBox(mainWindow_ ? mainWindow_->GetHandle() : nullptr,
                            ProgramText(IDS_CONFIRMCANCEL).c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
                cancelled_ = true;
            break;
        case WM_PAINT:
        // WM_PAINT stays pending until the window is painted, so dropping it would make the loop
        // above fetch it forever.
        case WM_TIMER:
            TranslateMessage(&message);
            DispatchMessageA(&message);
            break;
        default:
            break;
        }
    }
}

uint16_t ProgressPercentage(uint32_t done, uint32_t total) {
    if (total == 0) return 100;
    // 1 of 3 gives 33.3 and returns 33; 5 of 4 gives 125 and returns 100. Integer arithmetic in 32
    // bits would overflow at done * 100 for large counts.
    long double share = static_cast<long double>(done) / total * 100.0L;
    return share >= 100.0L ? 100 : static_cast<uint16_t>(share);
}
