// The Conversion Definition Manager; see managerdialog.h.
#include "managerdialog.h"

#include "definitionfolder.h"
#include "editordialog.h"
#include "fmtdefs/tdfdocument.h"
#include "messages.h"
#include "newdefinitiondialog.h"
#include "resource_ids.h"
#include "winlib/controls.h"

// Shows the definition files of one folder and starts the editor on a new or a selected one. The
// state shared between the steps is tdf::CurrentDefinition(): CmNew has it set by NewTableDlg,
// CmEdit sets it itself, and both then call RunEditor, which leaves it null. The list is read from
// the folder again after each editing session. A double-click on a file runs the same CmEdit as
// the Edit button.
const TResponse StartDlg::Responses[] = {
    OnCommand<&StartDlg::CmNew>(IDC_MANAGER_NEW),
    OnCommand<&StartDlg::CmEdit>(IDC_MANAGER_EDIT),
    OnCommand<&StartDlg::CmClose>(IDOK),
    OnChildNotify<&StartDlg::FileSelected>(IDC_MANAGER_FILES, LBN_SELCHANGE),
    OnChildNotify<&StartDlg::CmEdit>(IDC_MANAGER_FILES, LBN_DBLCLK),
};

bool StartDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

StartDlg::StartDlg(TWindow* parent, const std::string& folder)
    : DefinitionDialog(parent, IDD_MANAGER), folder_(folder) {
    files_ = new TListBox(this, IDC_MANAGER_FILES);
}

void StartDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    fmtdefs::DeleteDummy(folder_);
    SetDlgItemTextA(GetHandle(), IDC_MANAGER_PATH, folder_.c_str());
    FillList();
    // LB_GETCURSEL gives LB_ERR while nothing is selected, so the button follows the selection
    // from the first showing on.
    EnableEdit(files_->SendMessage(LB_GETCURSEL) != LB_ERR);
}

void StartDlg::FillList() {
    files_->ClearList();
    fmtdefs::EnterFolder(folder_);
    for (const std::string& name : fmtdefs::DefinitionFiles(folder_))
        files_->AddString(name.c_str());
}

void StartDlg::EnableEdit(bool enable) {
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_MANAGER_EDIT), enable);
}

void StartDlg::FileSelected() {
    EnableEdit(files_->SendMessage(LB_GETCURSEL) != LB_ERR);
}

void StartDlg::CmNew() {
    NewTableDlg newDefinition(this, folder_);
    if (newDefinition.Execute() != IDOK) return;
    // Lists the new file before the editor opens over this dialog; the second fill shows the
    // folder as the editor left it.
    FillList();
    RunEditor();
    FillList();
}

void StartDlg::RunEditor() {
    DefineTranslationDlg editor(this);
    editor.Execute();
    // The editor closes the definition on both of its ways out; not when it could not be shown.
    if (tdf::CurrentDefinition()) {
        ini_Close(tdf::CurrentDefinition(), 0);
        tdf::CurrentDefinition() = nullptr;
    }
}

void StartDlg::CmEdit() {
    const int selection = int(files_->SendMessage(LB_GETCURSEL));
    if (selection == LB_ERR) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_SELECT_DATA_FILE));
        // FillList empties the selection but leaves the button's state alone, so a click can
        // arrive with nothing selected.
        EnableEdit(false);
        return;
    }
    const std::string path = fmtdefs::FolderPrefix(folder_) + files_->GetString(selection);
    tdf::OpenFailure failure;
    HINIFILE document = tdf::OpenDefinition(path, false, &failure);
    if (!document) {
        fmtdefs::RefusedDefinition(GetHandle(), path, failure);
        return;
    }
    // The editor's constructor takes only the parent window, so the document has to be the current
    // definition before RunEditor starts.
    tdf::CurrentDefinition() = document;
    RunEditor();
    FillList();
}

void StartDlg::CmClose() {
    EndModal(IDOK);
}
