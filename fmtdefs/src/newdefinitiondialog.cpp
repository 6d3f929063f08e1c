// The New Conversion Definition dialog; see newdefinitiondialog.h.
#include "newdefinitiondialog.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "definitionfolder.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "messages.h"
#include "optionsdialog.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/validator.h"

namespace {

// Takes the name, source and kind of a new definition, makes its file and leaves the open document
// in tdf::CurrentDefinition(). CmOk checks the name and calls CreateDefinition, which goes on to
// CreateEmpty or CreateCopy. CmProperties uses the same CreateDefinition to make a scratch file,
// lets OptionsDlg edit it and sets dummyUsed_. From then on the "(none)" choice copies the scratch
// file, which is how the chosen properties reach the new definition.
const char kNone[] = "(none)";
const char kDummyName[] = "dummy";
constexpr int kNameLimit = 32;
constexpr int kFirstProposal = 1;
constexpr int kLastProposal = 254;

// The number a base name "CONVERT<digits>" marks as used (the up to three characters after
// "CONVERT", as far as they are digits); 0 for any other name.
int ProposalNumber(const std::string& baseName) {
    // Case is ignored: "convert12b" gives 12, "CONVERT1234" gives 123 and plain "CONVERT" gives 0.
    if (baseName.size() < 7 || _strnicmp(baseName.c_str(), "CONVERT", 7) != 0) return 0;
    int number = 0;
    for (size_t i = 7; i < baseName.size() && i < 10 && isdigit(static_cast<unsigned char>(baseName[i])); ++i)
        number = number * 10 + (baseName[i] - '0');
    return number;
}

// The name edit admits what the editor's file-name field admits, less the blank (which that
// field does not admit either).
class DefinitionNameValidator : public TFilterValidator {
public:
    DefinitionNameValidator() : TFilterValidator(fmtdefs::kFileNameFilter) {}
};

} // namespace

const TResponse NewTableDlg::Responses[] = {
    OnCommand<&NewTableDlg::CmProperties>(IDC_NEW_PROPERTIES),
    OnCommandEnable<&NewTableDlg::CeNameGiven>(IDOK),
    OnCommandEnable<&NewTableDlg::CeNameGiven>(IDC_NEW_PROPERTIES),
};

bool NewTableDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

NewTableDlg::NewTableDlg(TWindow* parent, const std::string& folder)
    : DefinitionDialog(parent, IDD_NEW_DEFINITION), folder_(folder) {
    name_ = new TEdit(this, IDC_NEW_NAME, kNameLimit);
    name_->SetValidator(new DefinitionNameValidator());
    copyFrom_ = new TComboBox(this, IDC_NEW_COPY_FROM);
}

void NewTableDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    // Clears the pointer without closing anything, so a definition that is still open must be
    // closed before this dialog is shown.
    tdf::CurrentDefinition() = nullptr;
    name_->SendMessage(EM_LIMITTEXT, kNameLimit);
    FillCopyFrom();
    CheckDlgButton(GetHandle(), IDC_NEW_COORDINATE, BST_UNCHECKED);
    CheckDlgButton(GetHandle(), IDC_NEW_RAW_DATA, BST_CHECKED);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_NEW_PROPERTIES), FALSE);
    fmtdefs::DeleteDummy(folder_);
}

void NewTableDlg::FillCopyFrom() {
    // Indexed by the number itself. The range test below keeps out 0, which stands for other
    // names, and numbers such as 999 that would lie beyond the array.
    bool used[kLastProposal + 1] = {};
    // CreateDefinition takes selection 0 to mean this entry, so it has to stay first in the list.
    copyFrom_->AddString(kNone);
    for (const std::string& file : fmtdefs::DefinitionFiles(folder_)) {
        std::string base = fmtdefs::BaseName(file);
        copyFrom_->AddString(base.c_str());
        int number = ProposalNumber(base);
        if (number >= kFirstProposal && number <= kLastProposal) used[number] = true;
    }
    copyFrom_->SetSelIndex(0);
    // With CONVERT1 and CONVERT3 in the folder this proposes CONVERT2. When all 254 numbers are
    // used, no name is proposed.
    for (int number = kFirstProposal; number <= kLastProposal; ++number) {
        if (used[number]) continue;
        char proposal[16];
        snprintf(proposal, sizeof proposal, "CONVERT%d", number);
        name_->SetText(proposal);
        break;
    }
}

std::string NewTableDlg::NameText() const {
    return name_->GetText();
}

void NewTableDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!NameText().empty());
}

void NewTableDlg::CmProperties() {
    HINIFILE dummy = nullptr;
    // The first use makes the scratch file from the current "copy from" choice; later uses open it
    // again, so properties set earlier are still there.
    if (!dummyUsed_) {
        if (!CreateDefinition(kDummyName)) return;
        dummy = tdf::CurrentDefinition();
        // This method closes the scratch document itself, so the pointer that CreateDefinition set
        // is taken back; it would otherwise outlive the document.
        tdf::CurrentDefinition() = nullptr;
        ini_Flush(dummy);
    } else {
        tdf::OpenFailure failure;
        dummy = tdf::OpenDefinition(fmtdefs::DummyPath(folder_), true, &failure);
        if (!dummy) {
            fmtdefs::RefusedDefinition(GetHandle(), fmtdefs::DummyPath(folder_), failure);
            return;
        }
    }
    OptionsDlg options(this, dummy);
    options.Execute();
    ini_Close(dummy, 1);
    // Set even when the properties were cancelled, because the file exists either way and CmOk and
    // CmCancel delete it only when this is true.
    dummyUsed_ = true;
}

bool NewTableDlg::CreateDefinition(const std::string& name) {
    const int selection = copyFrom_->GetSelIndex();
    if (selection < 0) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_SELECT_EXISTING));
        return false;
    }
    const std::string chosen = copyFrom_->GetString(selection);
    const std::string prefix = fmtdefs::FolderPrefix(folder_);
    // "(none)" means an empty definition only until the scratch file exists. While CmProperties is
    // making that file dummyUsed_ is still false, so the scratch file is never asked to copy
    // itself.
    const bool empty = selection == 0 && !dummyUsed_;
    const std::string source = selection == 0 ? fmtdefs::DummyPath(folder_) : prefix + chosen + ".tdf";
    const std::string path = prefix + name + tdf::kFileExtension;
    if (fmtdefs::FileExists(path)) {
        fmtdefs::ErrorBox(GetHandle(), path + " " + fmtdefs::LoadText(IDS_ALREADY_EXISTS));
        return false;
    }
    return empty ? CreateEmpty(path) : CreateCopy(source, path);
}

bool NewTableDlg::CreateEmpty(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fmtdefs::RefusedDefinition(GetHandle(), path, tdf::OpenFailure::Unreadable);
        return false;
    }
    // The file was opened with share mode 0, so the handle must be closed before OpenDefinition
    // can open the same file.
    CloseHandle(file);
    tdf::OpenFailure failure;
    HINIFILE document = tdf::OpenDefinition(path, false, &failure);
    if (!document) {
        // Left in place, the empty file would make a second try with this name fail as already
        // existing.
        DeleteFileA(path.c_str());
        fmtdefs::RefusedDefinition(GetHandle(), path, failure);
        return false;
    }
    // Only an empty definition takes its kind from these buttons; CreateCopy does not read them.
    const int fileType = IsDlgButtonChecked(GetHandle(), IDC_NEW_COORDINATE) == BST_CHECKED
                             ? tdf::ftCoordinate
                             : tdf::ftRawData;
    tdf::WriteNewDefinition(document, fileType);
    tdf::CurrentDefinition() = document;
    return true;
}

bool NewTableDlg::CreateCopy(const std::string& source, const std::string& path) {
    // TRUE makes the copy fail when the target exists, so a file that appeared after the check in
    // CreateDefinition is not overwritten.
    if (!CopyFileA(source.c_str(), path.c_str(), TRUE)) {
        fmtdefs::RefusedDefinition(GetHandle(), source, tdf::OpenFailure::Unreadable);
        return false;
    }
    tdf::OpenFailure failure;
    HINIFILE document = tdf::OpenDefinition(path, true, &failure);
    if (!document) {
        // The source is one the library refuses: its copy goes, the source stays as it is.
        DeleteFileA(path.c_str());
        fmtdefs::RefusedDefinition(GetHandle(), source, failure);
        return false;
    }
    tdf::CurrentDefinition() = document;
    return true;
}

void NewTableDlg::CmOk() {
    const std::string name = NameText();
    if (name.empty()) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_NO_TABLE_NAME));
        return;
    }
    if (!fmtdefs::IsDefinitionName(name)) {
        fmtdefs::DialogWarning(GetHandle(), fmtdefs::LoadText(IDS_NAME_CHARACTERS));
        return;
    }
    // The user has been told the reason by now, and the dialog stays open for another try.
    if (!CreateDefinition(name)) return;
    // Comes after CreateDefinition because the scratch file may be the source of the copy.
    if (dummyUsed_) fmtdefs::DeleteDummy(folder_);
    EndModal(IDOK);
}

void NewTableDlg::CmCancel() {
    if (dummyUsed_) fmtdefs::DeleteDummy(folder_);
    EndModal(IDCANCEL);
}
