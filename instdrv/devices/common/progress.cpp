// The "Copying" progress window; see progress.h.
#include "progress.h"

#include "instdrv/linksession.h"
#include "../../resource.h"

#include <commctrl.h>

// Shows a copy's text and bar by sending messages to the dialog's controls, so the window must
// exist before SetText or SetPosition has a visible effect. Cancelling only signals the token.
Progress::Progress(TWindow* owner, CancelToken* cancels)
    : SDialog(owner, IDD_PROGRESS, true), token_(cancels) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

Progress::~Progress() {
    if (GetHandle()) DestroyWindow(GetHandle());
}

bool Progress::Find(TEventInfo& event) {
    return SDialog::Find(event);
}

void Progress::CmCancel() {
    if (token_) token_->Cancel();
}

void Progress::SetText(const char* text, int maximum) {
    SetDlgItemTextA(GetHandle(), IDC_PROGRESS_TEXT, text ? text : "");
    // A negative maximum counts as 0, which pins the bar at 0.
    maximum_ = maximum > 0 ? maximum : 0;
    SendDlgItemMessageA(GetHandle(), IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, maximum_);
    // A smaller range pulls the old position in: 80 becomes 50 when the maximum drops to 50.
    SetPosition(position_);
}

void Progress::SetPosition(int value) {
    if (value < 0) value = 0;
    if (value > maximum_) value = maximum_;
    position_ = value;
    SendDlgItemMessageA(GetHandle(), IDC_PROGRESS_BAR, PBM_SETPOS, WPARAM(value), 0);
}
