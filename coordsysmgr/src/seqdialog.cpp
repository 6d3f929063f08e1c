// The new-system dialog declared in seqdialog.h.
#include "seqdialog.h"

#include "filelisting.h"
#include "framework/messagebox.h"
#include "objecttext.h"
#include "resource_ids.h"
#include "seldialog.h"
#include "winlib/module.h"

// Gathers a name and an optional system to copy for a new entry in file_, passing both back
// through the caller's pointers. CmCopyFrom fills the copy slot as soon as its own dialog ends
// with OK, while CanClose writes the name on each attempt to close with OK, even one it then
// refuses. The file is only read here, to name the destination and to find systems of the same
// name.
const TResponse SeqDialog::Responses[] = {
    OnCommand<&SeqDialog::CmCopyFrom>(IDC_SEQ_COPYFROM),
};

SeqDialog::SeqDialog(TWindow* parent, std::string* name, VXFormStream* file, VTransformSequence** copySource,
                     VFmtParseAll* units, const std::string& folder)
    : SDialog(parent, IDD_SEQUENCE, false, &GetCurrentModule()), name_(name), file_(file),
      copySource_(copySource), units_(units), folder_(folder) {}

bool SeqDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void SeqDialog::SetupWindow() {
    SDialog::SetupWindow();
    ::SendDlgItemMessageA(GetHandle(), IDC_SEQ_NAME, EM_LIMITTEXT, kNameLimit + 1, 0);
    SetDlgItemTextA(GetHandle(), IDC_SEQ_DESTINATION,
                    (GetModule()->LoadString(IDS_DESTINATION) + StreamName(file_)).c_str());
    SetDlgItemTextA(GetHandle(), IDC_SEQ_SOURCE, "");
}

void SeqDialog::CmCopyFrom() {
    VTransformSequence* chosen = *copySource_;
    bool noMessage = false;
    SelDialog dialog(this, units_, &chosen, folder_, &showUserOnly_, &noMessage, false);
    // From here the earlier choice no longer exists, since the copy dialog destroys it on OK. The
    // caller's slot must therefore take the new pointer at once, not when this dialog closes.
    if (dialog.Execute() != IDOK) return;
    *copySource_ = chosen;
    std::string source;
    // After "None" the pointer is null and the source line is emptied.
    if (chosen != nullptr)
        source = GetModule()->LoadString(IDS_SOURCE) +
                 TextProperty(chosen, ClassId::VTransformSequence, SequenceProp::OriginFile) + ": " +
                 SequenceName(chosen);
    SetDlgItemTextA(GetHandle(), IDC_SEQ_SOURCE, source.c_str());
}

bool SeqDialog::CanClose() {
    *name_ = GetItemText(IDC_SEQ_NAME).substr(0, kNameLimit);
    // The comparison uses the name already cut to the limit, so a 41st typed character plays no
    // part. The loop goes on after a Yes: two systems of that name ask twice, and one No keeps the
    // dialog open.
    for (uint16_t i = 0; i < file_->SequenceCount(); ++i) {
        VTransformSequence* system = file_->GetSequence(i);
        if (system == nullptr || SequenceName(system) != *name_) continue;
        if (SMessageBox(GetHandle(), GetModule()->LoadString(IDS_REPLACE_SYSTEM).c_str(),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (name_->empty()) {
        SWarningBox(GetHandle(), GetModule()->LoadString(IDS_INVALID_SYSTEM_NAME).c_str());
        return false;
    }
    return true;
}
