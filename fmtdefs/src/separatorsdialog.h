// DefineSepsDlg, "Define Separators": the sorted list of the definition's separators and the
// tree of its separator groups with their members (level-1 lines). Separators and groups are
// created, renamed and deleted in the file at once; group membership lives in the tree until
// Close writes every group's "Seperators" list (Escape drops it). Execute answers IDOK after
// Close, IDCANCEL after Escape or the close box.
#pragma once

#include <string>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class SSftTree;
class TListBox;

class DefineSepsDlg : public DefinitionDialog {
public:
    explicit DefineSepsDlg(TWindow* parent);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void FillSeparators();
    void FillGroups();
    int SelectedSeparator() const;
    std::string SeparatorName(int index) const;
    HINISECTION SeparatorSection(int index) const;
    void SelectSeparator(int index);

    // Tree rows: groups at level 0 (their subsection as row data), members at level 1.
    int SelectedRow() const;
    void SelectRow(int row);
    int GroupRowOf(int row) const;
    bool IsMemberRow(int row) const;
    std::string RowText(int row) const;
    int AppendGroup(const std::string& name, HINISECTION section);
    int AppendMember(int groupRow, const std::string& name);
    // Renames (or, with an empty name, removes) every member line of that exact name.
    void RenameMemberLines(const std::string& from, const std::string& to);

    void CmNew();
    void CmEdit();
    void CmDelete();
    void CmNewGroup();
    void CmRenameGroup();
    void CmDeleteGroup();
    void CmAddToGroup();
    void CmRemoveFromGroup();
    void TreeSelectionChanged();
    void TreeActivated();
    void CeSeparatorCommand(TCommandEnabler& enabler);
    void CeGroupCommand(TCommandEnabler& enabler);

    HINISECTION separators_ = nullptr;
    HINISECTION groups_ = nullptr;
    TListBox* list_;
    SSftTree* tree_;
    static const TResponse Responses[];
};
