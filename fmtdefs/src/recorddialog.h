// RecordDefDlg, "Edit Record": one record's name, identifier and options and its layout. The
// layout lives in a RecordLayout until a store (Close, and before every field command and the
// separator editor); its tree shows each element's alias and, for a field, the field's name,
// with a group's members below it. An alias is edited in place by a click on the selected
// field line's alias cell (Enter or leaving the cell keeps it, Escape drops it).
#pragma once

#include <memory>
#include <string>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"
#include "recordlayout.h"

class SSftTree;
class TListBox;

class RecordDefDlg : public DefinitionDialog {
public:
    enum { EditMode = 4 };
    RecordDefDlg(TWindow* parent, int mode, HINISECTION record);
    ~RecordDefDlg() override;

    bool Find(TEventInfo& event) override;
    const RecordLayout& Layout() const { return *layout_; }

    // The in-place alias editor: ends keeping (commit) or dropping the text.
    void EndAliasEdit(bool commit);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmCancel() override;

private:
    void FillFields();
    void FillSeparators();
    void ShowLayout(int selectElement);
    void ShowNotices();
    bool StoreRecord();
    int SelectedElement() const;
    int RowOfElement(int element) const;
    std::string SelectedField() const;

    void CmAddField();
    void CmAddSeparator();
    void CmUp();
    void CmDown();
    void CmRemove();
    void CmRename();
    void CmPreview();
    void CmDefineSeparators();
    void CmNewField();
    void CmEditField();
    void CmDeleteField();
    void SeparatorSelected();
    void LayoutSelected();
    void LayoutClicked();
    void LayoutEditorCommit();
    void LayoutEditorClose();
    void CeLayoutCommand(TCommandEnabler& enabler);
    void CeAddField(TCommandEnabler& enabler);
    void CeAddSeparator(TCommandEnabler& enabler);
    LRESULT EvEndAliasEdit(WPARAM commit, LPARAM);

    int mode_;
    HINISECTION record_;
    std::unique_ptr<RecordLayout> layout_;
    bool variableOrder_ = false; // as last loaded or stored
    bool failedStore_ = false;
    std::string recordName_; // as last loaded or stored
    TListBox* fields_;
    SSftTree* separators_;
    SSftTree* layoutTree_;
    HWND aliasEdit_ = nullptr;
    int aliasElement_ = -1;
    bool selectionChanged_ = false; // by the click being handled
    HBITMAP pictures_[3] = {};      // field, separator, group
    static const TResponse Responses[];
};
