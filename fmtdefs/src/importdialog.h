// DefineImportDlg, "Define Import": the import passes of the definition and the records each
// pass reads. Passes are appended, inserted and deleted in the document at once (renumbered
// 1, 2, 3 ...); a record stands in one pass at most, and from the third record on every
// record of the import needs an identifier. Close writes the passes' record lists.
#pragma once

#include <memory>

#include "definitiondialog.h"
#include "passlist.h"

class SSftTree;
class TListBox;

class DefineImportDlg : public DefinitionDialog {
public:
    explicit DefineImportDlg(TWindow* parent);
    ~DefineImportDlg() override;
    bool Find(TEventInfo& event) override;
    const PassList& Passes() const { return *passes_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    // The tree's rows: a pass, then its records.
    void ShowPasses(int selectPass, int selectItem);
    // The pass and item (-1 for the pass line itself) of the selected row; false for none.
    bool Selected(int& pass, int& item) const;
    std::string Identifier(const std::string& record) const;
    void CmNew();
    void CmInsert();
    void CmDelete();
    void CmAdd();
    void CmRemove();
    void CmLink();
    void TreeSelected();
    void TreeActivated();
    void CePassCommand(TCommandEnabler& enabler);
    void CeRecordCommand(TCommandEnabler& enabler);

    std::unique_ptr<PassList> passes_;
    bool workable_ = false; // the definition has records to work on
    TListBox* records_;
    SSftTree* tree_;
    HBITMAP pictures_[3] = {};
    static const TResponse Responses[];
};
