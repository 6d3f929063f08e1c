// The export dialog.
#include "exportdialog.h"

#include "exportids.h"
#include "framework/profile.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "winlib/enabler.h"

namespace {

// Lets the user pick the source of an export and one of the conversions offered for it. Set-up
// checks a source button and fills the combo box, and a click on either source button fills it
// again; each refill also points current_ at the text remembered for that source. A new choice in
// the combo box changes only that text in memory. OK copies the source and conversion into members
// for the caller and is the one place here that writes the profile, so a cancelled dialog leaves
// the stored choices as they were.
const char kFieldBookExport[] = "FBExport";
const char kReducedExport[] = "REDExport";
const char kExportSource[] = "ExportSource";
const char kFromFieldBook[] = "FromFieldBook";
const char kFromReduced[] = "FromREDCoord";
const char kFirstFieldBookConversion[] = "VQX 57 Files (*.VQX)";
const char kFirstReducedConversion[] = "VQX-57 Reduced Coordinate Files (*.VQX)";

// Serves as the filter for ForEachFileType in Refill: an exporter class that is none of these
// kinds is not offered for the field book.
bool IsFieldBookExporter(VMetaClass* meta) {
    return meta->IsKindOf(ClassId::VExpVQX) || meta->IsKindOf(ClassId::VExpVQX57) ||
           meta->IsKindOf(ClassId::VExpTDF);
}

bool IsReducedExporter(VMetaClass* meta) {
    return meta->IsKindOf(ClassId::VExpRED41) || meta->IsKindOf(ClassId::VExpRED57) ||
           meta->IsKindOf(ClassId::VExpRedTDF);
}

} // namespace

const TResponse ExportDialog::Responses[] = {
    OnChildNotify<&ExportDialog::BnFieldBook>(IDC_FROMFIELDBOOK, BN_CLICKED),
    OnChildNotify<&ExportDialog::BnReduced>(IDC_FROMREDUCED, BN_CLICKED),
    OnChildNotify<&ExportDialog::CbnSelChange>(IDC_EXPORTCONVERSION, CBN_SELCHANGE),
    OnCommandEnable<&ExportDialog::CeFieldBook>(IDC_FROMFIELDBOOK),
    OnCommandEnable<&ExportDialog::CeReduced>(IDC_FROMREDUCED),
};

ExportDialog::ExportDialog(TWindow* parent, SProfile& profile, const std::string& section,
                           const std::string& folder, bool fieldBookHasRecords, bool reducedPointsExist)
    : SDialog(parent, IDD_EXPORT, true), profile_(profile), section_(section), folder_(folder),
      fieldBookHasRecords_(fieldBookHasRecords), reducedPointsExist_(reducedPointsExist),
      fieldBookSession_(kFirstFieldBookConversion), reducedSession_(kFirstReducedConversion) {
    // An empty stored text counts as nothing remembered, so the session keeps the default text it
    // was constructed with.
    std::string stored = profile_.ReadString(section_.c_str(), kFieldBookExport);
    if (!stored.empty()) fieldBookSession_.AssignTrimmed(stored);
    stored = profile_.ReadString(section_.c_str(), kReducedExport);
    if (!stored.empty()) reducedSession_.AssignTrimmed(stored);
}

ExportDialog::~ExportDialog() = default;

bool ExportDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

HWND ExportDialog::Combo() const {
    return ::GetDlgItem(GetHandle(), IDC_EXPORTCONVERSION);
}

// Without reduced points the field book is the source, whatever was chosen last.
void ExportDialog::SetupWindow() {
    SDialog::SetupWindow();
    // Only the exact text "FromREDCoord" selects the reduced points, so a missing or unknown
    // stored value also falls back to the field book.
    bool reduced =
        reducedPointsExist_ && profile_.ReadString(section_.c_str(), kExportSource) == kFromReduced;
    Choose(reduced ? ExportSource::ReducedPoints : ExportSource::FieldBook);
    RunControlEnablers();
}

void ExportDialog::CleanupWindow() {
    // The items are cleared while the combo box still exists, before the base class cleans up.
    ClearConversionItems(Combo());
    SDialog::CleanupWindow();
}

// The button is checked first because Refill reads the source back from the buttons and takes no
// argument.
void ExportDialog::Choose(ExportSource source) {
    ::CheckRadioButton(GetHandle(), IDC_FROMFIELDBOOK, IDC_FROMREDUCED,
                       source == ExportSource::ReducedPoints ? IDC_FROMREDUCED : IDC_FROMFIELDBOOK);
    Refill();
}

void ExportDialog::Refill() {
    bool reduced = ::IsDlgButtonChecked(GetHandle(), IDC_FROMREDUCED) == BST_CHECKED;
    current_ = reduced ? &reducedSession_ : &fieldBookSession_;
    HWND combo = Combo();
    // Without this the conversions of the previously chosen source would stay in the list beside
    // the new ones.
    ClearConversionItems(combo);
    ForEachFileType(folder_.c_str(), reduced ? IsReducedExporter : IsFieldBookExporter,
                    [&](const FileTypeEntry& entry) { AddConversionItem(combo, entry); });
    // With no match nothing is selected here, and CmOk does nothing until the user picks an item.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting the remembered item does not run
    // CbnSelChange.
    int found = current_->FindIn(combo);
    if (found != -1) ::SendMessageA(combo, CB_SETCURSEL, WPARAM(found), 0);
}

void ExportDialog::BnFieldBook() {
    Refill();
}

void ExportDialog::BnReduced() {
    Refill();
}

void ExportDialog::CbnSelChange() {
    HWND combo = Combo();
    int index = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // The index is -1 when nothing is selected, and current_ is null until the first Refill.
    if (index >= 0 && current_) current_->AssignTrimmed(ComboItemText(combo, index));
}

void ExportDialog::CeFieldBook(TCommandEnabler& enabler) {
    enabler.Enable(fieldBookHasRecords_);
}

void ExportDialog::CeReduced(TCommandEnabler& enabler) {
    enabler.Enable(reducedPointsExist_);
}

// Without a chosen conversion the dialog stays open.
void ExportDialog::CmOk() {
    bool reduced = ::IsDlgButtonChecked(GetHandle(), IDC_FROMREDUCED) == BST_CHECKED;
    HWND combo = Combo();
    const SelectedConversion* chosen =
        ConversionOfItem(combo, int(::SendMessageA(combo, CB_GETCURSEL, 0, 0)));
    if (!chosen) return;
    source_ = reduced ? ExportSource::ReducedPoints : ExportSource::FieldBook;
    // A copy is needed because chosen points at data belonging to a combo box item, which
    // CleanupWindow clears, while the caller reads the selection after the dialog has closed.
    selection_ = *chosen;
    // Both texts are stored, so a conversion picked under one source survives switching to the
    // other before OK.
    profile_.WriteString(section_.c_str(), kFieldBookExport, fieldBookSession_.Text().c_str());
    profile_.WriteString(section_.c_str(), kReducedExport, reducedSession_.Text().c_str());
    profile_.WriteString(section_.c_str(), kExportSource, reduced ? kFromReduced : kFromFieldBook);
    SDialog::CmOk();
}
