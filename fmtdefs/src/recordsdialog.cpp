// The record list and the New Record dialog; see recordsdialog.h.
#include "recordsdialog.h"

#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "messages.h"
#include "nameinput.h"
#include "recorddialog.h"
#include "recordlayout.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/validator.h"

namespace {

// Lists the definition's records and runs their creation, editing and deletion directly on the
// sections. List and combo items carry the section handle as item data, so a selection leads to
// its record without a search by name. A new record passes through two dialogs in turn:
// NewRecordDlg names and creates the subsection, then RecordDefDlg opens on the handle that
// GetNewSection answers. Because the items hold handles, the list has to follow the sections: it
// is refilled after the editor has run and loses its line when a record is deleted.
const char kNone[] = "(none)";
// Record names are taken as their first 29 characters.
constexpr size_t kRecordNameLength = 29;

// Copies the entries held directly in source; its subsections are not visited. Both buffers are
// zeroed on each turn, so a value that cannot be read does not repeat the one before it.
void CopyEntries(HINISECTION source, HINISECTION target) {
    for (HINIENTRY entry = ini_GetFirstEntry(source); entry; entry = ini_GetNextEntry(entry)) {
        char name[256] = {};
        char value[tdf::kEntryBufferSize] = {};
        if (!ini_GetEntryName(entry, name, sizeof name)) continue;
        ini_GetEntryString(entry, value, sizeof value);
        ini_CreateEntryString(target, name, value);
    }
}

} // namespace

const TResponse DefineRecordsDlg::Responses[] = {
    OnCommand<&DefineRecordsDlg::CmNew>(IDC_RECORDS_NEW),
    OnCommand<&DefineRecordsDlg::CmEdit>(IDC_RECORDS_EDIT),
    OnCommand<&DefineRecordsDlg::CmDelete>(IDC_RECORDS_DELETE),
    OnChildNotify<&DefineRecordsDlg::CmEdit>(IDC_RECORDS_LIST, LBN_DBLCLK),
    OnCommandEnable<&DefineRecordsDlg::CeSelected>(IDC_RECORDS_EDIT),
    OnCommandEnable<&DefineRecordsDlg::CeSelected>(IDC_RECORDS_DELETE),
};

bool DefineRecordsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineRecordsDlg::DefineRecordsDlg(TWindow* parent) : DefinitionDialog(parent, IDD_RECORDS, true) {
    list_ = new TListBox(this, IDC_RECORDS_LIST);
}

void DefineRecordsDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    records_ = tdf::TdfFindSection(tdf::kRecordSection);
    // A definition without a record section gets one as soon as the dialog opens, before a record
    // is made.
    if (!records_) records_ = tdf::TdfCreateSection(tdf::kRecordSection);
    FillList();
    RunControlEnablers();
}

void DefineRecordsDlg::FillList() {
    list_->ClearList();
    for (HINISECTION record = ini_GetSubSection(records_); record; record = ini_GetNextSection(record)) {
        const std::string name = tdf::SectionName(record);
        if (name.empty()) continue;
        // AddString runs first and answers where the box put the name. The handle must go to that
        // index, since a sorted box need not keep the order of the sections.
        list_->SendMessage(LB_SETITEMDATA, WPARAM(list_->AddString(name.c_str())),
                           reinterpret_cast<LPARAM>(record));
    }
}

HINISECTION DefineRecordsDlg::SelectedRecord() const {
    const int selection = int(list_->SendMessage(LB_GETCURSEL));
    return selection < 0
               ? nullptr
               : reinterpret_cast<HINISECTION>(list_->SendMessage(LB_GETITEMDATA, WPARAM(selection)));
}

void DefineRecordsDlg::CeSelected(TCommandEnabler& enabler) {
    enabler.Enable(list_->SendMessage(LB_GETCURSEL) != LB_ERR);
}

void DefineRecordsDlg::CmNew() {
    NewRecordDlg naming(this);
    if (naming.Execute() != IDOK) return;
    // The record is already in the definition at this point, so the list is refilled whatever the
    // editor answers.
    RecordDefDlg editor(this, RecordDefDlg::EditMode, naming.GetNewSection());
    editor.Execute();
    FillList();
}

void DefineRecordsDlg::CmEdit() {
    HINISECTION record = SelectedRecord();
    // A double click arrives here without passing CeSelected, so the selection is checked again.
    if (!record) return;
    RecordDefDlg editor(this, RecordDefDlg::EditMode, record);
    editor.Execute();
    FillList();
}

void DefineRecordsDlg::CmDelete() {
    HINISECTION record = SelectedRecord();
    if (!record) return;
    // Passes keyed by the record would be left naming nothing.
    std::vector<std::string> passes = PassesUsingRecord(tdf::CurrentDefinition(), tdf::SectionName(record));
    if (!passes.empty()) {
        std::string text = fmtdefs::LoadText(IDS_RECORD_IN_PASSES);
        for (const std::string& pass : passes)
            text += "\n " + pass;
        SWarningBox(GetHandle(), text.c_str());
        return;
    }
    if (SMessageBox(GetHandle(), fmtdefs::LoadText(IDS_DELETE_RECORD).c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The list line must go together with the section: if it stayed, its item data would hand a
    // deleted section to the next edit.
    ini_DeleteSection(record);
    list_->SendMessage(LB_DELETESTRING, WPARAM(list_->SendMessage(LB_GETCURSEL)));
}

const TResponse NewRecordDlg::Responses[] = {
    OnCommandEnable<&NewRecordDlg::CeNameGiven>(IDOK),
};

bool NewRecordDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

NewRecordDlg::NewRecordDlg(TWindow* parent) : DefinitionDialog(parent, IDD_NEW_RECORD, true) {
    name_ = new TEdit(this, IDC_NEW_RECORD_NAME, 0);
    name_->SetValidator(new TFilterValidator(fmtdefs::kNameFilter));
    copyFrom_ = new TComboBox(this, IDC_NEW_RECORD_COPY);
}

void NewRecordDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    // Item data 0 reads back in CmOk as a null source, which leads to the default flags instead of
    // a copy.
    copyFrom_->SetItemData(copyFrom_->AddString(kNone), 0);
    for (HINISECTION record = ini_GetSubSection(tdf::TdfFindSection(tdf::kRecordSection)); record;
         record = ini_GetNextSection(record)) {
        const std::string name = tdf::SectionName(record);
        if (name.empty()) continue;
        copyFrom_->SendMessage(CB_SETITEMDATA, WPARAM(copyFrom_->AddString(name.c_str())),
                               reinterpret_cast<LPARAM>(record));
    }
    // Selected by its text, so its place among the record names does not matter.
    copyFrom_->SendMessage(CB_SELECTSTRING, WPARAM(-1), LPARAM(kNone));
    RunControlEnablers();
}

void NewRecordDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_NEW_RECORD_NAME).empty());
}

void NewRecordDlg::CmOk() {
    // Cut before the check, so that the name checked is the name created: of 35 typed characters
    // the first 29 count for both.
    const std::string name = GetItemText(IDC_NEW_RECORD_NAME).substr(0, kRecordNameLength);
    // The library hands back a record of that name: its entries would be overwritten.
    std::string refusal;
    if (!RecordNameAllowed(tdf::CurrentDefinition(), nullptr, name, refusal)) {
        SWarningBox(GetHandle(), refusal.c_str());
        return;
    }
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    if (!records) records = tdf::TdfCreateSection(tdf::kRecordSection);
    // newSection_ is what GetNewSection answers, so it is meaningful only after IDOK; null here
    // keeps the dialog open with a warning.
    newSection_ = records ? ini_CreateSubSection(records, name.c_str()) : nullptr;
    if (!newSection_) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_NO_RECORD_SECTION).c_str());
        return;
    }
    const int selection = copyFrom_->GetSelIndex();
    HINISECTION source =
        selection >= 0
            ? reinterpret_cast<HINISECTION>(copyFrom_->SendMessage(CB_GETITEMDATA, WPARAM(selection)))
            : nullptr;
    if (source) {
        // The flags written in the other branch are not added to a copy; it has just those its
        // source has.
        CopyEntries(source, newSection_);
    } else {
        tdf::WriteFlag(newSection_, tdf::kIgnoreCase, 0);
        tdf::WriteFlag(newSection_, tdf::kLive, 0);
        tdf::WriteFlag(newSection_, tdf::kVariableFieldOrder, 0);
    }
    EndModal(IDOK);
}
