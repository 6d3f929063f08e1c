// The nested wait texts and the wait cursor.
#include "wait.h"

#include <windows.h>

#include "framework/application.h"
#include "objserver/vstring.h"
#include "winlib/frame.h"
#include "winlib/gadgetwindow.h"

// Runs a stack of waits linked through the objects themselves, with innermost_ as its top.
// Construction pushes a wait and shows it; destruction pops it and shows the one below, or hides
// when none is left. The links hold only if waits end in reverse order of their creation, and the
// shared statics have no lock.
SWait* SWait::innermost_ = nullptr;
bool SWait::cursorShown_ = false;

namespace {

SApplication* Application() {
    return dynamic_cast<SApplication*>(GetApplicationObject());
}

// The main frame's client window, which takes the cursor; none without a main frame.
HWND ClientWindow(SApplication& application) {
    auto* frame = dynamic_cast<TFrameWindow*>(application.GetMainWindow());
    TWindow* client = frame ? frame->GetClientWindow() : nullptr;
    return client ? client->GetHandle() : nullptr;
}

void SetClientCursor(SApplication& application, LPCSTR cursorId) {
    HCURSOR cursor = LoadCursorA(nullptr, cursorId);
    if (HWND client = ClientWindow(application)) {
        // The class cursor lasts through later mouse moves, but shows only at the next one, hence
        // SetCursor below when the pointer is already over the client.
        SetClassLongPtrA(client, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
        POINT pointer;
        if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == client) SetCursor(cursor);
    }
}

void SetStatusText(SApplication& application, const char* text) {
    TStatusBar* bar = application.GetStatusBar();
    if (!bar) return;
    bar->SetText(text);
    // Paints at once, since a long operation may not return to the message loop.
    if (bar->GetHandle()) UpdateWindow(bar->GetHandle());
}

} // namespace

void ShowStatusNotice(const char* text) {
    if (SApplication* application = Application()) SetStatusText(*application, text ? text : "");
}

SWait::SWait(const char* text) : text_(text ? text : "") {
    Push();
}

SWait::SWait(VString* text) : text_(text ? text->GetText() : "") {
    Push();
}

void SWait::Push() {
    previous_ = innermost_;
    innermost_ = this;
    Show();
}

SWait::~SWait() {
    innermost_ = previous_;
    if (innermost_)
        innermost_->Show();
    else
        Hide();
}

void SWait::SetText(const char* text) {
    // Null keeps the old text, so a bare SetText() after Hide() restores both text and cursor.
    if (text) text_ = text;
    Show();
}

void SWait::Show() {
    SApplication* application = Application();
    if (!application) return;
    SetStatusText(*application, text_.c_str());
    if (!cursorShown_) {
        SetClientCursor(*application, IDC_WAIT);
        cursorShown_ = true;
    }
}

void SWait::Hide() {
    SApplication* application = Application();
    // A repeated Hide() stops here and so leaves a notice set since then in place.
    if (!application || !cursorShown_) return;
    SetStatusText(*application, "");
    SetClientCursor(*application, IDC_ARROW);
    cursorShown_ = false;
}
