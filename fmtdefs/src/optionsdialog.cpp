// The record and field properties; see optionsdialog.h.
#include "optionsdialog.h"

#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"

namespace {

// Whether a section holds a subsection with a name.
bool HasNamedSubSection(HINISECTION section) {
    for (const std::string& name : tdf::SubSectionNames(section))
        if (!name.empty()) return true;
    return false;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    // An empty start fits any text. With no stored terminator name, the search in FillTerminators
    // therefore ends at its first step.
    return text.size() >= start.size() && _strnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

} // namespace

// Edits the record framing and field options held in a document's record and field sections.
// SetupWindow loads the controls, derives the two locks from the named subsections and runs the
// enablers once. The enablers return early for a locked group, so they do not undo the disabling
// done by ShowLocks. Until CmOk the choices live only in the controls; it reads them all, disabled
// ones included, and writes the entries.
const TResponse OptionsDlg::Responses[] = {
    OnCommand<&OptionsDlg::CmFixedLength>(IDC_OPTIONS_FIXED),
    OnCommandEnable<&OptionsDlg::CeRecordFraming>(IDC_OPTIONS_LENGTH),
    OnCommandEnable<&OptionsDlg::CeRecordFraming>(IDC_OPTIONS_TERMINATOR),
    OnCommandEnable<&OptionsDlg::CeFieldOptions>(IDC_OPTIONS_VARIABLE),
    OnCommandEnable<&OptionsDlg::CeFieldOptions>(IDC_OPTIONS_OPTIONAL),
};

bool OptionsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

OptionsDlg::OptionsDlg(TWindow* parent, HINIFILE document)
    : DefinitionDialog(parent, IDD_PROPERTIES), document_(document) {
    terminator_ = new TComboBox(this, IDC_OPTIONS_TERMINATOR);
}

void OptionsDlg::SetupWindow() {
    SDialog::SetupWindow();
    using namespace tdf;
    TdfCreateSection(document_, kDescriptionSection);
    // The current settings are read from the section returned here, so TdfCreateSection has to
    // give back an existing section and not replace it.
    HINISECTION record = TdfCreateSection(document_, kRecordSection);
    HINISECTION field = TdfCreateSection(document_, kFieldSection);
    const int recordId = ReadChoice(record, kRecordId, kRecordIds);
    SetDlgItemTextA(GetHandle(), IDC_OPTIONS_LENGTH, IniReadEntry(record, kRecordFixedLength).c_str());
    // Any framing other than rfTerminated is shown as fixed length, and CmOk stores it as that.
    Check(recordId == rfTerminated ? IDC_OPTIONS_TERMINATED : IDC_OPTIONS_FIXED, true);
    Check(IDC_OPTIONS_MULTILINE, ReadFlag(record, kMultiline) != 0);
    Check(IDC_OPTIONS_TAGGED, ReadFlag(field, kFieldsTagged) != 0);
    Check(IDC_OPTIONS_VARIABLE, ReadFlag(field, kFieldsVariable) != 0);
    Check(IDC_OPTIONS_OPTIONAL, ReadFlag(field, kFieldsOptional) != 0);
    FillTerminators(recordId, IniReadEntry(record, kTerminatedBy));
    // Both locks must be set before ShowLocks and the first run of the enablers, since each tests
    // them. Set later, the enablers could enable controls of a locked group.
    recordsLocked_ = HasNamedSubSection(record);
    fieldsLocked_ = HasNamedSubSection(field);
    ShowLocks();
    // The rules kept while idle hold from the first showing on.
    RunControlEnablers();
}

void OptionsDlg::FillTerminators(int recordId, const std::string& terminatedBy) {
    std::vector<std::string> names =
        tdf::SubSectionNames(tdf::TdfFindSection(document_, tdf::kTerminatorSection));
    for (const std::string& name : names)
        terminator_->AddString(name.c_str());
    // The box then has no selection, and CmOk stores an empty terminator name.
    if (names.empty()) return;
    // Records of fixed length have no stored terminator to look for, so the first entry is shown.
    int selected = 0;
    if (recordId == tdf::rfTerminated) {
        // From the second item to the last, then the first: of two names that both begin
        // with the stored one, the shorter comes later in a new definition's list.
        const int count = int(names.size());
        for (int step = 1; step <= count; ++step) {
            // With three names the order is 1, 2, 0. For the list "CR LF", "CR" and the stored
            // name "CR", step 1 looks at index 1 and finds "CR"; a search from index 0 would have
            // stopped at "CR LF".
            int index = step % count;
            if (StartsWithNoCase(names[index], terminatedBy)) {
                selected = index;
                break;
            }
        }
    }
    terminator_->SetSelIndex(selected);
}

void OptionsDlg::ShowLocks() {
    if (recordsLocked_) {
        SetDlgItemTextA(GetHandle(), IDC_OPTIONS_RECORDS_LOCKED, "Records Defined\nNo Change Allowed");
        for (int id : {IDC_OPTIONS_FIXED, IDC_OPTIONS_LENGTH, IDC_OPTIONS_TERMINATED, IDC_OPTIONS_TERMINATOR,
                       IDC_OPTIONS_MULTILINE})
            ::EnableWindow(::GetDlgItem(GetHandle(), id), FALSE);
    }
    if (fieldsLocked_) {
        SetDlgItemTextA(GetHandle(), IDC_OPTIONS_FIELDS_LOCKED, "Fields Defined\nNo Change Allowed");
        for (int id : {IDC_OPTIONS_TAGGED, IDC_OPTIONS_VARIABLE, IDC_OPTIONS_OPTIONAL})
            ::EnableWindow(::GetDlgItem(GetHandle(), id), FALSE);
    }
}

bool OptionsDlg::Checked(int id) const {
    return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED;
}

void OptionsDlg::Check(int id, bool on) {
    CheckDlgButton(GetHandle(), id, on ? BST_CHECKED : BST_UNCHECKED);
}

void OptionsDlg::CmFixedLength() {
    if (recordsLocked_) return;
    // The enabler may not have run since the click, so the edit can still be disabled, and a
    // disabled window cannot take the keyboard focus. It is therefore enabled here first.
    HWND length = ::GetDlgItem(GetHandle(), IDC_OPTIONS_LENGTH);
    ::EnableWindow(length, TRUE);
    ::SetFocus(length);
}

void OptionsDlg::CeRecordFraming(TCommandEnabler& enabler) {
    if (recordsLocked_) return;
    // Serves two controls: the length edit follows the fixed-length button, and any other control
    // handled here, the terminator box, follows the terminated button.
    enabler.Enable(
        Checked(enabler.GetId() == IDC_OPTIONS_LENGTH ? IDC_OPTIONS_FIXED : IDC_OPTIONS_TERMINATED));
}

void OptionsDlg::CeFieldOptions(TCommandEnabler& enabler) {
    if (fieldsLocked_) return;
    const bool tagged = Checked(IDC_OPTIONS_TAGGED);
    enabler.Enable(tagged);
    // Variable order goes only with tagged fields, so its check mark is removed as soon as tagging
    // is off. The test of the id makes this happen once per round, not again for the optional box.
    if (!tagged && enabler.GetId() == IDC_OPTIONS_VARIABLE) Check(IDC_OPTIONS_VARIABLE, false);
}

void OptionsDlg::CmOk() {
    using namespace tdf;
    const int selection = terminator_->GetSelIndex();
    const std::string terminator = selection >= 0 ? terminator_->GetString(selection) : std::string();
    const std::string length = GetItemText(IDC_OPTIONS_LENGTH);
    const int recordId = Checked(IDC_OPTIONS_TERMINATED) ? rfTerminated : rfFixedLength;
    HINISECTION record = TdfCreateSection(document_, kRecordSection);
    HINISECTION field = TdfCreateSection(document_, kFieldSection);
    WriteChoice(record, kRecordId, recordId, kRecordIds);
    // The entry of the framing not chosen is emptied, so the two never contradict each other:
    // fixed length with "80" stores "80" and an empty terminator name.
    IniWriteEntry(record, kRecordFixedLength, recordId == rfTerminated ? std::string() : length);
    IniWriteEntry(record, kTerminatedBy, recordId == rfTerminated ? terminator : std::string());
    WriteFlag(record, kMultiline, Checked(IDC_OPTIONS_MULTILINE));
    const bool tagged = Checked(IDC_OPTIONS_TAGGED);
    WriteFlag(field, kFieldsTagged, tagged);
    // Combined with the tagged flag again, so the stored result does not depend on the enabler
    // having cleared the box.
    WriteFlag(field, kFieldsVariable, tagged && Checked(IDC_OPTIONS_VARIABLE));
    WriteFlag(field, kFieldsOptional, Checked(IDC_OPTIONS_OPTIONAL));
    EndModal(IDOK);
}
