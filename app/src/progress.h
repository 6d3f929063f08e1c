// SProgress: the progress object of a long operation, made on the stack of the command that
// runs it. While it lives the main frame's status bar shows the operation's text, and with a
// gauge its percentage, in place of the status bar's other gadgets; the main window's child
// windows are disabled under the wait cursor, and every queued message but paint and timer
// messages is dropped, so no command can start. A cancellable object asks on Esc whether to
// cancel; once confirmed, every Progress call answers true.
//
// Progress objects nest: while one lives, a new one leaves the status bar, the windows and the
// cursor alone, shows its text in the text pane and its percentage in the outer gauge (when
// there is one), and restores nothing at its end, so the program stays inert until the
// outermost ends. Without an application status bar every Progress answers false.
//
// Window thread only.
#pragma once

#include <stdint.h>

#include "app/progress.h"
#include "winlib/gadgetlist.h"

class TControlGadget;
class TGauge;
class TStatusBar;
class TWindow;

// The percentage of done out of total, computed in floating point and truncated, at most 100
// (100 for no total).
uint16_t ProgressPercentage(uint32_t done, uint32_t total);

class SProgress : public TGadgetList {
public:
    SProgress(bool cancellable, bool withGauge);
    ~SProgress();
    SProgress(const SProgress&) = delete;
    SProgress& operator=(const SProgress&) = delete;

    // The one VProgress operation; consumes the text's reference.
    bool Progress(VString* text, uint16_t percent);
    // The interface that plug-ins are given.
    VProgress* GetProgress() { return &part_; }
    // Takes every queued message of the thread: Esc asks to cancel (cancellable objects only),
    // paint and timer messages are dispatched, all else is dropped; WM_QUIT is posted again.
    void PumpMessages();

    bool IsCancelled() const { return cancelled_; }
    // The progress object that made the status bar and the windows inert, or none.
    static SProgress* Outermost();

private:
    class Part : public VProgress {
    public:
        explicit Part(SProgress& owner) : owner_(owner) {}
        bool Progress(VString* text, uint16_t percent) override { return owner_.Progress(text, percent); }

    private:
        SProgress& owner_;
    };

    void TakeStatusBar();
    void GiveStatusBarBack();
    void EnableChildren(bool enable);
    void SetCursors(const char* cursorId);

    TStatusBar* statusBar_ = nullptr; // none: the application has no status bar
    TGauge* gauge_ = nullptr;         // while shown (the outer one's in a nested object)
    bool cancelled_ = false;          // set when the user confirmed; never cleared
    bool cancellable_;
    TWindow* mainWindow_ = nullptr; // set only with a status bar
    int savedModeCount_ = 0;
    unsigned savedModeSet_ = 0;
    bool withGauge_;
    Part part_;
    TControlGadget* gaugeGadget_ = nullptr; // owned by the status bar while inserted
    SProgress* outer_ = nullptr;            // the living progress object around this one
    bool nested_ = false;
};
