// The standard-system note declared in msgdialog.h.
#include "msgdialog.h"

#include "resource_ids.h"
#include "winlib/module.h"

// Shows the standard-system note and copies its check box into the caller's flag at each click,
// not on closing. The choice therefore holds however the dialog ends, and the flag must outlive
// the dialog.
const TResponse MsgDialog::Responses[] = {
    OnChildNotify<&MsgDialog::EvCheckClicked>(IDC_MESSAGE_CHECK, BN_CLICKED),
};

MsgDialog::MsgDialog(TWindow* parent, bool* showCopyMessage)
    : SDialog(parent, IDD_MESSAGE, false, &GetCurrentModule()), showCopyMessage_(showCopyMessage) {}

bool MsgDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void MsgDialog::SetupWindow() {
    SDialog::SetupWindow();
    SetDlgItemTextA(GetHandle(), IDC_MESSAGE_TEXT, GetModule()->LoadString(IDS_STANDARD_SYSTEM).c_str());
    // Box and flag are opposites: true shows an unchecked box.
    CheckDlgButton(GetHandle(), IDC_MESSAGE_CHECK, *showCopyMessage_ ? BST_UNCHECKED : BST_CHECKED);
}

void MsgDialog::EvCheckClicked() {
    *showCopyMessage_ = IsDlgButtonChecked(GetHandle(), IDC_MESSAGE_CHECK) != BST_CHECKED;
}
