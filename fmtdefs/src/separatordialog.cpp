// The separator and group dialogs; see separatordialog.h.
#include "separatordialog.h"

#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "messages.h"
#include "nameinput.h"
#include "namechecker.h"
#include "resource_ids.h"
#include "separatorcontents.h"
#include "separatorcharacters.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"
#include "winlib/validator.h"

namespace {

// Runs the two small dialogs that create or rename a separator or a group, with all changes made
// in CmOk. Each is opened with a mode and a section whose meaning depends on it: the parent
// section when creating, the item's own section otherwise. CmOk checks first and touches the
// definition only when nothing objects; after a refusal the dialog stays open with the typed text.
// The name found on opening is kept in openingName_, because the usage checks must ask for the old
// name, which is the one that records, groups and fields refer to.
constexpr int kNameLimit = 255;
// Three is the longest form that StoredSeparatorContents accepts.
constexpr int kContentsLimit = 3;

std::string CurrentFolderFile(const char* name) {
    // Zeroed so that a failed call leaves an empty folder and not stray characters in the path.
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return std::string(folder) + "\\" + name;
}

// The stop box of a name in use, captioned with the string given.
void NameInUseBox(HWND dialog, unsigned caption, const std::string& message) {
    MessageBoxA(dialog, message.c_str(), fmtdefs::LoadText(caption).c_str(), MB_OK | MB_ICONSTOP);
}

} // namespace

const TResponse DefineSepDlg::Responses[] = {
    OnCommand<&DefineSepDlg::CmCopy>(IDC_SEP_COPY),
    OnCommandEnable<&DefineSepDlg::CeNameGiven>(IDOK),
};

bool DefineSepDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineSepDlg::DefineSepDlg(TWindow* parent, int mode, HINISECTION section)
    : DefinitionDialog(parent, IDD_SEPARATOR, true), mode_(mode), section_(section) {
    name_ = new TEdit(this, IDC_SEP_NAME, kNameLimit);
    name_->SetValidator(new TFilterValidator(fmtdefs::kNameFilter));
    contents_ = new TEdit(this, IDC_SEP_CONTENTS, kContentsLimit);
    specials_ = new TListBox(this, IDC_SEP_SPECIALS);
    new TGlyphButton(this, IDC_SEP_COPY, IDB_COPY_DOWN, IDB_COPY_DOWN_DISABLED);
}

void DefineSepDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    SetWindowTextA(GetHandle(), mode_ == Create ? "New Separator" : "Edit Separator");
    name_->SendMessage(EM_LIMITTEXT, kNameLimit);
    // This limits typing, not text set by the program. CmCopy can therefore put longer contents
    // here from a line of the user's file, and StoredSeparatorContents then refuses them on OK.
    contents_->SendMessage(EM_LIMITTEXT, kContentsLimit);
    if (mode_ == Edit) {
        openingName_ = tdf::SectionName(section_);
        name_->SetText(openingName_.c_str());
        contents_->SetText(tdf::IniReadEntry(section_, tdf::kValue).substr(0, kNameLimit).c_str());
    }
    FillSpecialCharacters();
}

void DefineSepDlg::FillSpecialCharacters() {
    auto label = [](unsigned code) { return fmtdefs::LoadText(fmtdefs::kSpecialLabelBase + code); };
    for (const std::string& item : fmtdefs::BuiltInSpecialCharacters(label))
        specials_->AddString(item.c_str());
    // AsciiValueItems creates a missing file, so merely opening this dialog can leave an ascii.ini
    // in the current folder.
    for (const std::string& item : fmtdefs::AsciiValueItems(CurrentFolderFile("ascii.ini")))
        specials_->AddString(item.c_str());
    specials_->SendMessage(LB_SETCURSEL, 0);
}

void DefineSepDlg::CmCopy() {
    const int selection = int(specials_->SendMessage(LB_GETCURSEL));
    if (selection < 0) return;
    std::string name, contents;
    // An item "<X> 009" fills in the name "<X>" and the contents "009". An item without ">" gives
    // only a name, and CmOk then asks for the contents.
    fmtdefs::SplitSpecialCharacter(specials_->GetString(selection), name, contents);
    name_->SetText(name.c_str());
    contents_->SetText(contents.c_str());
}

void DefineSepDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_SEP_NAME).empty());
}

// Answers whether the typed name may be taken, and has already shown the reason when it answers
// false. CmOk calls it for a new separator or a changed name only, so the contents of a separator
// in use can still be edited under the same name.
bool DefineSepDlg::RenameAllowed(const std::string& name) {
    TDFValidator checker(tdf::CurrentDefinition());
    if (checker.NameInUse(name)) {
        NameInUseBox(GetHandle(), IDS_DUPLICATE, checker.Message());
        return false;
    }
    // A new separator has no earlier name that anything could refer to.
    if (mode_ != Edit) return true;
    const std::string refusal =
        fmtdefs::LoadText(IDS_CHANGE_NOT_ALLOWED) + "\n" + fmtdefs::LoadText(IDS_SEPARATOR_USED);
    // The second check runs only if the first finds nothing, so Message() is read right after the
    // check that said yes.
    if (checker.UsedInRecordLayouts(openingName_) || checker.UsedInGroups(openingName_)) {
        SWarningBox(GetHandle(), (refusal + checker.Message()).c_str());
        return false;
    }
    if (checker.UsedToTerminateFields(openingName_)) {
        SWarningBox(GetHandle(),
                    (refusal + fmtdefs::LoadText(IDS_USED_TO_TERMINATE) + checker.Message()).c_str());
        return false;
    }
    return true;
}

void DefineSepDlg::CmOk() {
    const std::string name = GetItemText(IDC_SEP_NAME);
    const std::string contents = GetItemText(IDC_SEP_CONTENTS);
    // The line break doubles as the mark for "no problem found": the text is compared with it
    // below, and the messages collected after it appear in one box.
    std::string problems = "\n";
    if (contents.empty()) problems += fmtdefs::LoadText(IDS_NO_SEPARATOR);
    if (name.empty()) problems += fmtdefs::LoadText(IDS_SEPARATOR_NAME_REQUIRED);
    const std::string stored = fmtdefs::StoredSeparatorContents(contents);
    // Refused contents are reported only when both fields are filled; otherwise the messages about
    // the empty fields are enough.
    if (!contents.empty() && !name.empty() && stored.empty())
        problems += fmtdefs::LoadText(IDS_SEPARATOR_VALUE);
    if (problems != "\n") {
        SWarningBox(GetHandle(), problems.c_str());
        return;
    }
    if (!fmtdefs::CheckHoldableName(GetHandle(), name)) return;
    if ((mode_ == Create || name != openingName_) && !RenameAllowed(name)) return;
    if (mode_ == Create) {
        newSection_ = section_ ? ini_CreateSubSection(section_, name.c_str()) : nullptr;
        if (!newSection_ || !tdf::IniWriteEntry(newSection_, tdf::kValue, stored)) {
            SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_SECTION).c_str());
            return;
        }
    } else {
        // The order matters: the value is written only after the rename has succeeded, so a
        // refused rename leaves the old contents in place.
        if (!section_ || !ini_RenameSection(section_, name.c_str()) ||
            !tdf::IniWriteEntry(section_, tdf::kValue, stored)) {
            SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_SECTION).c_str());
            return;
        }
    }
    EndModal(IDOK);
}

const TResponse SeperatorGrpDlg::Responses[] = {
    OnCommandEnable<&SeperatorGrpDlg::CeNameGiven>(IDOK),
};

bool SeperatorGrpDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

// In Create mode the name passed in is not shown; only Rename puts it into the field.
SeperatorGrpDlg::SeperatorGrpDlg(TWindow* parent, int mode, HINISECTION section, const std::string& name)
    : DefinitionDialog(parent, IDD_GROUP, true), mode_(mode), section_(section), openingName_(name) {
    name_ = new TEdit(this, IDC_GROUP_NAME, kNameLimit);
    name_->SetValidator(new TFilterValidator(fmtdefs::kNameFilter));
}

void SeperatorGrpDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    SetWindowTextA(GetHandle(), mode_ == Create ? "New Separator Group" : "Rename Separator Group");
    name_->SendMessage(EM_LIMITTEXT, kNameLimit);
    if (mode_ == Rename) name_->SetText(openingName_.c_str());
}

void SeperatorGrpDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_GROUP_NAME).empty());
}

void SeperatorGrpDlg::CmOk() {
    const std::string name = GetItemText(IDC_GROUP_NAME);
    if (!fmtdefs::CheckHoldableName(GetHandle(), name)) return;
    TDFValidator checker(tdf::CurrentDefinition());
    // Also the group's own name: a rename to itself changes nothing and is refused.
    if (checker.NameInUse(name)) {
        NameInUseBox(GetHandle(), IDS_ERROR, checker.Message());
        return;
    }
    if (mode_ == Rename && name != openingName_) {
        // Built before the checks because both refusals start with it; the checker's message is
        // added to say where the group is used.
        const std::string refusal =
            fmtdefs::LoadText(IDS_CHANGE_NOT_ALLOWED) + "\n" + fmtdefs::LoadText(IDS_GROUP_USED);
        if (checker.UsedInRecordLayouts(openingName_)) {
            SWarningBox(GetHandle(), (refusal + checker.Message()).c_str());
            return;
        }
        if (checker.UsedToTerminateFields(openingName_)) {
            SWarningBox(GetHandle(),
                        (refusal + fmtdefs::LoadText(IDS_USED_TO_TERMINATE) + checker.Message()).c_str());
            return;
        }
    }
    if (mode_ == Create) {
        // A null parent section is treated like a failed creation: a warning, and the dialog stays
        // open.
        newSection_ = section_ ? ini_CreateSubSection(section_, name.c_str()) : nullptr;
        if (!newSection_) {
            SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_SECTION).c_str());
            return;
        }
    } else if (!section_ || !ini_RenameSection(section_, name.c_str())) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_GROUP_NOT_IN_FILE).c_str());
        return;
    }
    EndModal(IDOK);
}
