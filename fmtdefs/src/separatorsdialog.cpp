// The Define Separators dialog; see separatorsdialog.h.
#include "separatorsdialog.h"

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "messages.h"
#include "namechecker.h"
#include "resource_ids.h"
#include "separatordialog.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

namespace {

// Manages the separators in a list box and the groups, with their members, in a two-level tree.
// Group rows are at level 0 and carry their section as row data; member rows are at level 1 below
// them and carry only a separator's name. Creating, renaming and deleting change the sections at
// once, while memberships live only in the tree until CmOk writes them. Commands that alter a
// separator's name or remove it must therefore also update the tree's member rows, which
// RenameMemberLines does.
HINISECTION AsSection(LRESULT data) {
    return reinterpret_cast<HINISECTION>(data);
}

} // namespace

// The tree's own notifications reach the dialog: the tree object takes none of them.
const TResponse DefineSepsDlg::Responses[] = {
    OnCommand<&DefineSepsDlg::CmNew>(IDC_SEPS_NEW),
    OnCommand<&DefineSepsDlg::CmEdit>(IDC_SEPS_EDIT),
    OnCommand<&DefineSepsDlg::CmDelete>(IDC_SEPS_DELETE),
    OnCommand<&DefineSepsDlg::CmNewGroup>(IDC_SEPS_NEW_GROUP),
    OnCommand<&DefineSepsDlg::CmRenameGroup>(IDC_SEPS_RENAME_GROUP),
    OnCommand<&DefineSepsDlg::CmDeleteGroup>(IDC_SEPS_DELETE_GROUP),
    OnCommand<&DefineSepsDlg::CmAddToGroup>(IDC_SEPS_ADD_TO_GROUP),
    OnCommand<&DefineSepsDlg::CmRemoveFromGroup>(IDC_SEPS_REMOVE_FROM_GROUP),
    OnChildNotify<&DefineSepsDlg::TreeSelectionChanged>(IDC_SEPS_GROUPS, TKN_SELCHANGE),
    OnChildNotify<&DefineSepsDlg::TreeActivated>(IDC_SEPS_GROUPS, TKN_ACTIVATE),
    OnCommandEnable<&DefineSepsDlg::CeSeparatorCommand>(IDC_SEPS_EDIT),
    OnCommandEnable<&DefineSepsDlg::CeSeparatorCommand>(IDC_SEPS_DELETE),
    OnCommandEnable<&DefineSepsDlg::CeGroupCommand>(IDC_SEPS_ADD_TO_GROUP),
    OnCommandEnable<&DefineSepsDlg::CeGroupCommand>(IDC_SEPS_REMOVE_FROM_GROUP),
    OnCommandEnable<&DefineSepsDlg::CeGroupCommand>(IDC_SEPS_RENAME_GROUP),
    OnCommandEnable<&DefineSepsDlg::CeGroupCommand>(IDC_SEPS_DELETE_GROUP),
};

bool DefineSepsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineSepsDlg::DefineSepsDlg(TWindow* parent) : DefinitionDialog(parent, IDD_SEPARATORS, true) {
    list_ = new TListBox(this, IDC_SEPS_LIST);
    tree_ = new SSftTree(this, IDC_SEPS_GROUPS);
    new TGlyphButton(this, IDC_SEPS_ADD_TO_GROUP, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_SEPS_REMOVE_FROM_GROUP, IDB_REMOVE, IDB_REMOVE_DISABLED);
}

void DefineSepsDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    separators_ = tdf::TdfFindSection(tdf::kSeparatorSection);
    // The section is created if absent, since CmNew hands it to DefineSepDlg as the parent of new
    // separators; the group section below serves CmNewGroup in the same way.
    if (!separators_) separators_ = tdf::TdfCreateSection(tdf::kSeparatorSection);
    FillSeparators();
    SelectSeparator(0);
    groups_ = tdf::TdfFindSection(tdf::kGroupSection);
    if (!groups_) groups_ = tdf::TdfCreateSection(tdf::kGroupSection);
    FillGroups();
    if (tree_->GetRowCount() > 0) SelectRow(0);
    RunControlEnablers();
}

void DefineSepsDlg::FillSeparators() {
    list_->ClearList();
    if (!separators_) return;
    for (HINISECTION separator = ini_GetSubSection(separators_); separator;
         separator = ini_GetNextSection(separator)) {
        const std::string name = tdf::SectionName(separator);
        if (name.empty()) continue;
        const int index = list_->AddString(name.c_str());
        // The handle is stored at the index AddString answered, which in a sorted box need not
        // follow the order of the sections.
        list_->SendMessage(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(separator));
    }
}

void DefineSepsDlg::FillGroups() {
    tree_->SendMessage(TKM_DELETEALL);
    if (!groups_) return;
    for (HINISECTION group = ini_GetSubSection(groups_); group; group = ini_GetNextSection(group)) {
        const std::string name = tdf::SectionName(group);
        if (name.empty()) continue;
        const int row = AppendGroup(name, group);
        // Members are stored as one list entry of names; CmOk writes the same entry back from the
        // rows added here.
        for (const std::string& member : tdf::SplitList(tdf::IniReadEntry(group, tdf::kGroupMembers)))
            AppendMember(row, member);
    }
}

int DefineSepsDlg::SelectedSeparator() const {
    return int(list_->SendMessage(LB_GETCURSEL));
}

std::string DefineSepsDlg::SeparatorName(int index) const {
    return index >= 0 ? list_->GetString(index) : std::string();
}

HINISECTION DefineSepsDlg::SeparatorSection(int index) const {
    return index >= 0 ? AsSection(list_->SendMessage(LB_GETITEMDATA, WPARAM(index))) : nullptr;
}

void DefineSepsDlg::SelectSeparator(int index) {
    const int count = list_->GetCount();
    if (count == 0) return;
    list_->SendMessage(LB_SETCURSEL, WPARAM(index < count ? index : count - 1));
}

int DefineSepsDlg::SelectedRow() const {
    return int(tree_->SendMessage(TKM_GETSELECTEDROW));
}

// Selection and caret are set together because different code reads them: the commands use the
// selected row, TreeActivated the caret.
void DefineSepsDlg::SelectRow(int row) {
    tree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
    tree_->SendMessage(TKM_SETCARET, WPARAM(row));
    if (row >= 0) tree_->SendMessage(TKM_SHOWROW, WPARAM(row));
}

// Turns a row into the row of its group: a member row gives its parent, a group row itself, and no
// selection gives -1.
int DefineSepsDlg::GroupRowOf(int row) const {
    if (row < 0) return -1;
    return IsMemberRow(row) ? tree_->GetParentRow(row) : row;
}

// The level alone tells members from groups, so AppendMember has to set it. A negative row counts
// as no member.
bool DefineSepsDlg::IsMemberRow(int row) const {
    return row >= 0 && tree_->GetLevel(row) == 1;
}

std::string DefineSepsDlg::RowText(int row) const {
    return tree_->GetText(row);
}

// The section in the row data is what CmRenameGroup, CmDeleteGroup and CmOk work on.
int DefineSepsDlg::AppendGroup(const std::string& name, HINISECTION section) {
    const int row = int(tree_->SendMessage(TKM_ADDROW, 0, LPARAM(name.c_str())));
    tree_->SendMessage(TKM_SETROWDATA, WPARAM(row), reinterpret_cast<LPARAM>(section));
    return row;
}

// Adds the member below the last row of the group's branch, which keeps the order in which members
// were added: if the branch ends at row 4, the new row is 5 and later groups move down by one. Row
// numbers taken before the call are then out of date for those groups.
int DefineSepsDlg::AppendMember(int groupRow, const std::string& name) {
    const int last = int(tree_->SendMessage(TKM_GETRELATIVE, WPARAM(groupRow), TKR_ENDOFBRANCH));
    const int row = int(tree_->SendMessage(TKM_INSERTROW, WPARAM(last + 1), LPARAM(name.c_str())));
    tree_->SendMessage(TKM_SETLEVEL, WPARAM(row), 1);
    // A member has no section of its own; it refers to its separator by name.
    tree_->SendMessage(TKM_SETROWDATA, WPARAM(row), 0);
    tree_->SendMessage(TKM_EXPAND, WPARAM(groupRow), MAKELPARAM(1, 0));
    return row;
}

// Gives every member row with the text from the text to, or deletes those rows if to is empty. The
// comparison is exact, including case.
void DefineSepsDlg::RenameMemberLines(const std::string& from, const std::string& to) {
    // Runs from the bottom up, because a deletion shifts the rows below it: after row 5 is
    // deleted, rows 0 to 4 still have their numbers.
    for (int row = tree_->GetRowCount() - 1; row >= 0; --row) {
        if (!IsMemberRow(row) || RowText(row) != from) continue;
        if (to.empty())
            tree_->SendMessage(TKM_DELETEROW, WPARAM(row));
        else
            tree_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(to.c_str()));
    }
}

void DefineSepsDlg::CmNew() {
    DefineSepDlg dialog(this, DefineSepDlg::Create, separators_);
    if (dialog.Execute() != IDOK) return;
    // The separator is already in the definition; only its line is missing, so one line is added
    // and the rest of the list is left as it is.
    HINISECTION section = dialog.GetNewSection();
    const std::string name = tdf::SectionName(section);
    if (name.empty()) return;
    const int index = list_->AddString(name.c_str());
    list_->SendMessage(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(section));
    list_->SendMessage(LB_SETCURSEL, WPARAM(index));
}

void DefineSepsDlg::CmEdit() {
    const int index = SelectedSeparator();
    if (index < 0) return;
    // Read before the dialog runs, because afterwards the section answers the new name and the old
    // one is needed to find the member rows.
    const std::string before = SeparatorName(index);
    HINISECTION section = SeparatorSection(index);
    DefineSepDlg dialog(this, DefineSepDlg::Edit, section);
    if (dialog.Execute() != IDOK) return;
    // Member lines not yet written follow the rename, so Close names only separators that exist.
    RenameMemberLines(before, tdf::SectionName(section));
    FillSeparators();
    SelectSeparator(index);
}

void DefineSepsDlg::CmDelete() {
    const int index = SelectedSeparator();
    if (index < 0) return;
    const std::string name = SeparatorName(index);
    TDFValidator checker(tdf::CurrentDefinition());
    const std::string refusal = fmtdefs::LoadText(IDS_ERROR) + "\n" +
                                fmtdefs::LoadText(IDS_DELETION_NOT_ALLOWED) + "\n" +
                                fmtdefs::LoadText(IDS_SEPARATOR_USED);
    // The checker is given the definition, not the tree, so it does not see memberships that are
    // still waiting for OK; RenameMemberLines deals with those below.
    if (checker.UsedInRecordLayouts(name) || checker.UsedInGroups(name)) {
        SWarningBox(GetHandle(), (refusal + checker.Message()).c_str());
        return;
    }
    if (checker.UsedToTerminateFields(name)) {
        SWarningBox(GetHandle(),
                    (refusal + fmtdefs::LoadText(IDS_USED_TO_TERMINATE) + checker.Message()).c_str());
        return;
    }
    if (SMessageBox(GetHandle(), fmtdefs::LoadText(IDS_DELETE_SEPARATOR).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // An empty second name deletes the rows. Without this, CmOk would write the name of a deleted
    // separator into its groups.
    RenameMemberLines(name, std::string());
    // The section is taken from the item data, so this has to come before the list line is
    // deleted.
    ini_DeleteSection(SeparatorSection(index));
    list_->SendMessage(LB_DELETESTRING, WPARAM(index));
    SelectSeparator(index);
}

void DefineSepsDlg::CmNewGroup() {
    SeperatorGrpDlg dialog(this, SeperatorGrpDlg::Create, groups_, " ");
    if (dialog.Execute() != IDOK) return;
    HINISECTION section = dialog.GetNewSection();
    const std::string name = tdf::SectionName(section);
    if (name.empty()) return;
    SelectRow(AppendGroup(name, section));
}

void DefineSepsDlg::CmRenameGroup() {
    const int row = SelectedRow();
    if (row < 0 || IsMemberRow(row)) return;
    HINISECTION section = AsSection(tree_->SendMessage(TKM_GETROWDATA, WPARAM(row)));
    // The dialog would only refuse a null section after the user had typed a name, so it is caught
    // before opening.
    if (!section) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_GROUP_NOT_IN_FILE).c_str());
        return;
    }
    SeperatorGrpDlg dialog(this, SeperatorGrpDlg::Rename, section, RowText(row));
    dialog.Execute();
    // The dialog's answer is not needed: the text is read back from the section, which gives the
    // new name after OK and the old one after a cancel.
    tree_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(tdf::SectionName(section).c_str()));
    SelectRow(row);
}

void DefineSepsDlg::CmDeleteGroup() {
    const int row = SelectedRow();
    if (row < 0 || IsMemberRow(row)) return;
    const std::string name = RowText(row);
    TDFValidator checker(tdf::CurrentDefinition());
    const std::string refusal = fmtdefs::LoadText(IDS_ERROR) + "\n" +
                                fmtdefs::LoadText(IDS_DELETION_NOT_ALLOWED) + "\n" +
                                fmtdefs::LoadText(IDS_GROUP_USED);
    if (checker.UsedInRecordLayouts(name)) {
        SWarningBox(GetHandle(), (refusal + checker.Message()).c_str());
        return;
    }
    if (checker.UsedToTerminateFields(name)) {
        SWarningBox(GetHandle(),
                    (refusal + fmtdefs::LoadText(IDS_USED_TO_TERMINATE) + checker.Message()).c_str());
        return;
    }
    if (SMessageBox(GetHandle(), fmtdefs::LoadText(IDS_DELETE_GROUP).c_str(), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    // The handle is read from the row data, so the section must be deleted before the row.
    ini_DeleteSection(AsSection(tree_->SendMessage(TKM_GETROWDATA, WPARAM(row))));
    tree_->SendMessage(TKM_DELETEROW, WPARAM(row));
    int above = row - 1;
    // Climbs over the member rows to the next group above. With a group in row 0 and its members
    // in rows 1 and 2, deleting the group in row 3 steps from 2 over 1 to 0. If there is no group
    // above, row 0 is selected.
    while (above >= 0 && IsMemberRow(above))
        --above;
    if (tree_->GetRowCount() > 0) SelectRow(above >= 0 ? above : 0);
}

void DefineSepsDlg::CmAddToGroup() {
    const int index = SelectedSeparator();
    // The selected row may be the group or one of its members; both add to the same group.
    const int group = GroupRowOf(SelectedRow());
    if (index < 0 || group < 0) return;
    const std::string name = SeparatorName(index);
    const int last = int(tree_->SendMessage(TKM_GETRELATIVE, WPARAM(group), TKR_ENDOFBRANCH));
    // Only this group's own rows are searched, so a separator can belong to several groups but
    // only once to each.
    for (int row = group + 1; row <= last; ++row) {
        if (RowText(row) == name) {
            SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_SEPARATOR_IN_GROUP).c_str());
            return;
        }
    }
    SelectRow(AppendMember(group, name));
}

void DefineSepsDlg::CmRemoveFromGroup() {
    const int row = SelectedRow();
    if (!IsMemberRow(row)) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_SELECT_MEMBER).c_str());
        return;
    }
    tree_->SendMessage(TKM_DELETEROW, WPARAM(row));
    // A member row always has its group row somewhere above it, so row - 1 exists: it is the
    // previous member or the group itself.
    SelectRow(row - 1);
}

// Moves the list selection to the separator of the chosen member, so that Edit and Delete apply to
// it. A group row, or a member without a matching line, leaves the list selection unchanged.
void DefineSepsDlg::TreeSelectionChanged() {
    const int row = SelectedRow();
    if (!IsMemberRow(row)) return;
    const std::string member = RowText(row);
    for (int index = 0; index < list_->GetCount(); ++index) {
        const std::string name = SeparatorName(index);
        if (_strnicmp(name.c_str(), member.c_str(), member.size()) == 0) {
            list_->SendMessage(LB_SETCURSEL, WPARAM(index));
            return;
        }
    }
}

void DefineSepsDlg::TreeActivated() {
    // Takes the caret row, not the selected one, and flips it between open and closed.
    const int row = int(tree_->SendMessage(TKM_GETCARET));
    if (row < 0) return;
    const bool expanded = tree_->SendMessage(TKM_ISEXPANDED, WPARAM(row)) != 0;
    tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(expanded ? 0 : 1, 0));
}

// Asks only whether there are lines, not whether one is selected; CmEdit and CmDelete check the
// selection themselves.
void DefineSepsDlg::CeSeparatorCommand(TCommandEnabler& enabler) {
    enabler.Enable(list_->GetCount() > 0);
}

void DefineSepsDlg::CeGroupCommand(TCommandEnabler& enabler) {
    const int row = SelectedRow();
    const bool any = tree_->GetRowCount() > 0;
    // Adding needs only some row, since a member row stands for its group; removing needs a member
    // row; renaming and deleting, the default case, need a group row.
    switch (enabler.GetId()) {
    case IDC_SEPS_ADD_TO_GROUP:
        enabler.Enable(any);
        break;
    case IDC_SEPS_REMOVE_FROM_GROUP:
        enabler.Enable(any && IsMemberRow(row));
        break;
    default:
        enabler.Enable(any && row >= 0 && !IsMemberRow(row));
        break;
    }
}

// The only place where memberships reach the definition. With rows A, x, y, B, where x and y are
// members, A gets the list of x and y and B an empty one.
void DefineSepsDlg::CmOk() {
    // Each group line's members, up to the next group line, become its list.
    for (int row = 0; row < tree_->GetRowCount(); ++row) {
        if (IsMemberRow(row)) continue;
        std::vector<std::string> members;
        for (int member = row + 1; member < tree_->GetRowCount() && IsMemberRow(member); ++member)
            members.push_back(RowText(member));
        HINISECTION group = AsSection(tree_->SendMessage(TKM_GETROWDATA, WPARAM(row)));
        // Written for empty groups too, so that a group whose members were all removed does not
        // keep its old list.
        tdf::IniWriteEntry(group, tdf::kGroupMembers, tdf::JoinList(members));
    }
    EndModal(IDOK);
}
