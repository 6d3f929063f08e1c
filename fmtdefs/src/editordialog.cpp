// The Conversion Definition Editor; see editordialog.h.
#include "editordialog.h"

#include "definitionfolder.h"
#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "messages.h"
#include "exportdialog.h"
#include "importdialog.h"
#include "optionsdialog.h"
#include "recordsdialog.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/validator.h"

namespace {

// Edits the definition whose handle the constructor takes from tdf::CurrentDefinition(). The three
// edit controls keep their text to themselves until StoreDescription copies name and extension
// into the document, which happens before the import and export dialogs and on OK. The file name
// never goes into the document; CmOk turns a changed one into a rename. A completed OK and Cancel
// both close the document and then clear document_ and CurrentDefinition() together, so that
// neither is left with a closed handle.
constexpr int kFileNameLimit = 32;
constexpr int kExtensionLimit = 3;
constexpr int kNameLimit = 255;

// The seven current properties, in the order of statics 91 to 97.
struct ShownProperty {
    const char* section;
    const char* entry;
};
const ShownProperty kShownProperties[] = {
    {tdf::kDescriptionSection, tdf::kFileType}, {tdf::kRecordSection, tdf::kRecordFixedLength},
    {tdf::kRecordSection, tdf::kTerminatedBy},  {tdf::kRecordSection, tdf::kMultiline},
    {tdf::kFieldSection, tdf::kFieldsTagged},   {tdf::kFieldSection, tdf::kFieldsVariable},
    {tdf::kFieldSection, tdf::kFieldsOptional},
};

// Whether some record of the definition has elements in its layout.
bool AnyRecordLaidOut(HINIFILE document) {
    // A definition without a record section counts as not laid out, which keeps both pass buttons
    // disabled.
    HINISECTION records = tdf::TdfFindSection(document, tdf::kRecordSection);
    if (!records) return false;
    for (HINISECTION record = ini_GetSubSection(records); record; record = ini_GetNextSection(record))
        if (!tdf::IniReadEntry(record, tdf::kRecordLayout).empty()) return true;
    return false;
}

} // namespace

const TResponse DefineTranslationDlg::Responses[] = {
    OnCommand<&DefineTranslationDlg::CmRecords>(IDC_EDITOR_RECORDS),
    OnCommand<&DefineTranslationDlg::CmImport>(IDC_EDITOR_IMPORT),
    OnCommand<&DefineTranslationDlg::CmExport>(IDC_EDITOR_EXPORT),
    OnCommand<&DefineTranslationDlg::CmProperties>(IDC_EDITOR_PROPERTIES),
    OnCommandEnable<&DefineTranslationDlg::CeNamesGiven>(IDOK),
};

// The dialog's own table is searched first; what it lacks goes on to DefinitionDialog, whose table
// handles the idle notice.
bool DefineTranslationDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineTranslationDlg::DefineTranslationDlg(TWindow* parent)
    : DefinitionDialog(parent, IDD_EDITOR), document_(tdf::CurrentDefinition()) {
    fileName_ = new TEdit(this, IDC_EDITOR_FILE_NAME, kFileNameLimit);
    fileName_->SetValidator(new TFilterValidator(fmtdefs::kFileNameFilter));
    extension_ = new TEdit(this, IDC_EDITOR_EXTENSION, kExtensionLimit);
    extension_->SetValidator(new TFilterValidator("A-Za-z0-9"));
    name_ = new TEdit(this, IDC_EDITOR_NAME, kNameLimit);
}

void DefineTranslationDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    // The limits are sent here because the controls have windows only once the base SetupWindow
    // has run.
    fileName_->SendMessage(EM_LIMITTEXT, kFileNameLimit);
    extension_->SendMessage(EM_LIMITTEXT, kExtensionLimit);
    name_->SendMessage(EM_LIMITTEXT, kNameLimit);
    const std::string path = tdf::FileName(document_);
    // For "C:\Defs\site.tdf" folder_ becomes "C:\Defs\" and openingName_ "site". CmOk joins a new
    // name directly to folder_ and compares it with openingName_ to detect a rename.
    folder_ = fmtdefs::FolderOf(path);
    openingName_ = fmtdefs::BaseNameOf(path);
    HINISECTION description = tdf::TdfFindSection(document_, tdf::kDescriptionSection);
    fileName_->SetText(openingName_.c_str());
    extension_->SetText(tdf::IniReadEntry(description, tdf::kExtension).c_str());
    name_->SetText(tdf::IniReadEntry(description, tdf::kName).c_str());
    ShowProperties();
    RefreshPassButtons();
    // Sets the first state of OK from the texts just filled in, before the user types anything.
    RunControlEnablers();
}

void DefineTranslationDlg::ShowProperties() {
    // The control ids must be consecutive and in the order of the table: the first property goes
    // to this id, the seventh to this id + 6.
    int id = IDC_EDITOR_FILE_TYPE;
    for (const ShownProperty& shown : kShownProperties) {
        HINISECTION section = tdf::TdfFindSection(document_, shown.section);
        SetDlgItemTextA(GetHandle(), id++, tdf::IniReadEntry(section, shown.entry).c_str());
    }
}

// Both passes need a record with a layout; import is also ruled out for the coordinate file type.
void DefineTranslationDlg::RefreshPassButtons() {
    const bool laidOut = AnyRecordLaidOut(document_);
    HINISECTION description = tdf::TdfFindSection(document_, tdf::kDescriptionSection);
    const bool coordinate =
        tdf::IniReadEntry(description, tdf::kFileType) == tdf::kFileTypes[tdf::ftCoordinate];
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_EDITOR_IMPORT), laidOut && !coordinate);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_EDITOR_EXPORT), laidOut);
}

// Tests only that the three texts are not empty. The characters of the file name are checked in
// CmOk.
void DefineTranslationDlg::CeNamesGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_EDITOR_FILE_NAME).empty() && !GetItemText(IDC_EDITOR_EXTENSION).empty() &&
                   !GetItemText(IDC_EDITOR_NAME).empty());
}

// Stops at the first write that fails and returns false; CmOk then keeps the dialog open.
bool DefineTranslationDlg::StoreDescription() {
    HINISECTION description = tdf::TdfCreateSection(document_, tdf::kDescriptionSection);
    return tdf::IniWriteEntry(description, tdf::kName, GetItemText(IDC_EDITOR_NAME)) &&
           tdf::IniWriteEntry(description, tdf::kExtension, GetItemText(IDC_EDITOR_EXTENSION));
}

void DefineTranslationDlg::CmRecords() {
    DefineRecordsDlg records(this);
    // Accepted records are written to the file at once, ahead of the editor's own OK. The buttons
    // are refreshed in either case.
    if (records.Execute() == IDOK) ini_Flush(document_);
    RefreshPassButtons();
}

void DefineTranslationDlg::CmImport() {
    // The typed name and extension go in first, so the document is up to date while the pass
    // dialog runs.
    StoreDescription();
    DefineImportDlg passes(this);
    passes.Execute();
}

void DefineTranslationDlg::CmExport() {
    StoreDescription();
    DefineExportDlg passes(this);
    passes.Execute();
}

void DefineTranslationDlg::CmProperties() {
    OptionsDlg options(this, document_);
    options.Execute();
    ShowProperties();
}

void DefineTranslationDlg::CmOk() {
    const std::string newName = GetItemText(IDC_EDITOR_FILE_NAME);
    // The control's validator uses the same character set; this looks at the final text as a whole
    // and also refuses an empty one.
    if (!fmtdefs::IsDefinitionName(newName)) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_NAME_CHARACTERS));
        return;
    }
    // Written first: a write that fails keeps the dialog and the document, losing nothing.
    if (!document_ || !StoreDescription() || !ini_Flush(document_)) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_ERROR_CLOSING));
        return;
    }
    // The comparison is case-sensitive, so changing "site" to "Site" counts as a rename.
    if (newName != openingName_) {
        const std::string newPath = folder_ + newName + tdf::kFileExtension;
        // On refusal the document is still open under its old name with its contents already
        // written, so the user can try another name.
        if (!ini_SetFileName(document_, newPath.c_str())) {
            fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_UNABLE_TO_RENAME) + " " + newName +
                                                    " " + fmtdefs::LoadText(IDS_ENTER_DIFFERENT_NAME));
            return;
        }
        openingName_ = newName;
    }
    // The contents were flushed above, so a failed close is only reported and the dialog still
    // ends.
    if (!ini_Close(document_, 1)) fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_ERROR_CLOSING));
    document_ = nullptr;
    tdf::CurrentDefinition() = nullptr;
    EndModal(IDOK);
}

void DefineTranslationDlg::CmCancel() {
    // Closed before the sweep below, which also removes this definition if its file is still
    // empty.
    if (document_) ini_Close(document_, 0);
    document_ = nullptr;
    tdf::CurrentDefinition() = nullptr;
    // With an empty folder_ the prefix would be a bare "\", and the sweep would run in the root of
    // the current drive.
    if (!folder_.empty()) {
        fmtdefs::EnterFolder(folder_);
        fmtdefs::DeleteEmptyDefinitions(folder_);
    }
    EndModal(IDCANCEL);
}
