// The framework's dialog base: its modal loop, help and radio and group helpers.
#include "framework/dialog.h"

#include <vector>

#include "framework/winhelpers.h"

namespace {

const int kHelpButton = IDHELP; // 9, the help button of the system's dialogs
const int kHelpCommand = 3;     // the help command of the system's own dialog templates

bool StartsGroup(HWND control) {
    return (GetWindowLongA(control, GWL_STYLE) & WS_GROUP) != 0;
}

// The control and those after it in window order up to the next one with the group style;
// with wrap, the walk goes on from the first control at the end and stops back at the start.
std::vector<HWND> GroupFrom(HWND first, bool wrap) {
    std::vector<HWND> members;
    if (!first) return members;
    HWND control = first;
    do {
        members.push_back(control);
        HWND next = GetWindow(control, GW_HWNDNEXT);
        if (!next && wrap) next = GetWindow(GetParent(first), GW_CHILD);
        control = next;
    } while (control && control != first && !StartsGroup(control));
    return members;
}

} // namespace

const TResponse SDialog::Responses[] = {
    OnCommand<&SDialog::CmHelp>(kHelpButton),
    OnCommand<&SDialog::CmHelp>(kHelpCommand),
};

SDialog::SDialog(TWindow* parent, TResId resourceId, bool center, TModule* module)
    : TDialog(parent, resourceId, module), center_(center),
      dialogHelpContext_(resourceId.IsInt() ? resourceId.Number() + 10000 : 0) {
    SetHelpFile();
}

SDialog::~SDialog() = default;

bool SDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TDialog::Find(event);
}

void SDialog::CmHelp() {
    if (dialogHelpContext_) WinHelp(GetHandle(), HELP_CONTEXT, dialogHelpContext_);
}

// Every pop-up dialog opens centred on the window it is opened over (the desktop without
// one), so it never stands where its template's origin happens to fall; a dialog that is a
// child window (a pane, a property page) stays where its parent puts it. A dialog with places
// of its own sets them after this.
void SDialog::SetupWindow() {
    TDialog::SetupWindow();
    const bool child = (GetWindowLongA(GetHandle(), GWL_STYLE) & WS_CHILD) != 0;
    if (center_ || !child) CenterWindow(GetHandle(), Parent() ? Parent()->GetHandle() : nullptr);
}

void SDialog::EndModal(int result) {
    CloseHelp(GetHandle());
    if (!modal_) {
        TDialog::EndModal(result);
        return;
    }
    result_ = result;
    endFlag_ = true;
}

int SDialog::Execute() {
    HWND parent = Parent() ? Parent()->GetHandle() : nullptr;
    owner_ = parent ? GetTopLevelWindow(parent) : nullptr;
    if (owner_) ::EnableWindow(owner_, FALSE);
    endFlag_ = false;
    modal_ = true;
    if (!CreateHidden()) {
        modal_ = false;
        if (owner_) ::EnableWindow(owner_, TRUE);
        return -1;
    }
    // A dialog that ended while it was being made is never shown.
    if (!endFlag_) Show(SW_SHOW);
    for (long idleCount = 0; !endFlag_ && GetHandle();) {
        if (idleCount == 0 && parent)
            ::SendMessageA(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(GetHandle()));
        if (!IdleAction(idleCount++))
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (PumpMessages()) idleCount = 0;
    }
    if (GetHandle()) Show(SW_HIDE);
    if (owner_) {
        ::EnableWindow(owner_, TRUE);
        BringWindowToTop(owner_);
    }
    if (GetHandle()) DestroyWindow(GetHandle());
    modal_ = false;
    return result_;
}

bool SDialog::PumpMessages() {
    bool any = false;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        any = true;
        if (message.message == WM_QUIT) {
            // The program is ending: the dialog ends as cancelled and the quit goes on to the
            // outer loop.
            PostQuitMessage(int(message.wParam));
            EndModal(IDCANCEL);
            break;
        }
        if (!GetHelpFile().empty() && SHelp::PreProcessMsg(GetHandle(), message, dialogHelpContext_))
            continue;
        // Virtual, so that a dialog with keys of its own (a property sheet) sees them first.
        if (static_cast<TDialog*>(this)->PreProcessMsg(message)) continue;
        if (NestedDialogTakes(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return any;
}

bool SDialog::NestedDialogTakes(MSG& message) {
    for (HWND window = message.hwnd; window && window != GetHandle(); window = GetParent(window)) {
        TDialog* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(window));
        if (dialog && dialog->PreProcessMsg(message)) return true;
    }
    return false;
}

void SDialog::EnableGroup(int id, bool enable) {
    for (HWND control : GroupFrom(GetDlgItem(id), true))
        ::EnableWindow(control, enable);
}

int SDialog::GetRadioIndex(int id) const {
    std::vector<HWND> group = GroupFrom(GetDlgItem(id), false);
    for (size_t i = 0; i < group.size(); ++i)
        if (::SendMessageA(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return int(i);
    return -1;
}

void SDialog::SetRadioIndex(int id, int index) {
    std::vector<HWND> group = GroupFrom(GetDlgItem(id), false);
    for (size_t i = 0; i < group.size(); ++i)
        ::SendMessageA(group[i], BM_SETCHECK, int(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string SDialog::GetItemText(int id) const {
    return WindowTextOf(GetDlgItem(id));
}
