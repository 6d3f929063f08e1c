// The "Overwrite File?" dialog; see overwritedlg.h.
#include "overwritedlg.h"

#include "../resource.h"

// Asks whether to overwrite by putting the file's path into the dialog's label, and adds a rename
// button to what SDialog handles; its label helper serves other dialogs too.
const TResponse Overwrite::Responses[] = {
    OnCommand<&Overwrite::CmRename>(IDC_OVERWRITE_RENAME),
};

std::string FillLabelTemplate(const std::string& templateText, size_t templateLimit, const char* value) {
    std::string text = templateText.substr(0, templateLimit);
    const size_t at = text.find("%s");
    // A cut that falls inside the "%s" leaves nothing to replace, and the value is then not shown.
    if (at != std::string::npos) text.replace(at, 2, value ? value : "");
    return text;
}

Overwrite::Overwrite(TWindow* parent, const char* fileName)
    : SDialog(parent, IDD_OVERWRITE, true), fileName_(fileName) {}

bool Overwrite::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void Overwrite::SetupWindow() {
    SDialog::SetupWindow();
    const std::string label = FillLabelTemplate(GetItemText(IDC_OVERWRITE_LABEL), 100, fileName_);
    SetDlgItemTextA(GetHandle(), IDC_OVERWRITE_LABEL, label.c_str());
}

void Overwrite::CmRename() {
    EndModal(IDC_OVERWRITE_RENAME);
}
