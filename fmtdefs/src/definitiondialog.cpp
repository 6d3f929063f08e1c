// The definitions dialogs' base; see definitiondialog.h.
#include "definitiondialog.h"

const TResponse DefinitionDialog::Responses[] = {
    On<WM_ENTERIDLE, &DefinitionDialog::EvEnterIdle>(),
};

bool DefinitionDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void DefinitionDialog::EvEnterIdle(UINT source, HWND dialog) {
    // Only the loops of dialogs of the window class library: a message box's idle stays with
    // its owner.
    if (!TWindow::FromHandle(dialog)) return;
    HWND parent = Parent() ? Parent()->GetHandle() : nullptr;
    if (parent) ::SendMessageA(parent, WM_ENTERIDLE, source, reinterpret_cast<LPARAM>(dialog));
}
