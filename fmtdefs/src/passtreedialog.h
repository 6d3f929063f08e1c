// PassTreeDialog: the base of "Define Import" and "Define Export": a sorted list of what the
// passes may hold (records or record classes), the tree of the passes with what each holds,
// and the commands New, Insert, Delete, add, remove and Link over a PassList. The two dialogs
// differ in their control ids, the list's items, the rule for adding an item and the link
// grid they open.
#pragma once

#include <memory>
#include <string>

#include "definitiondialog.h"
#include "passlist.h"

class SSftTree;
class TListBox;

class PassTreeDialog : public DefinitionDialog {
public:
    struct Ids {
        int dialog, list, tree, add, remove, insert, append, remove_pass, link;
        unsigned linkFailed; // the string of a link section that cannot be made
    };
    PassTreeDialog(TWindow* parent, const Ids& ids, const char* top);
    ~PassTreeDialog() override;
    const PassList& Passes() const { return *passes_; }

protected:
    void SetupWindow() override;
    void CmOk() override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
    void EvCommandEnable(TCommandEnabler& enabler) override;

    // The list's items; false when there is nothing to work on (every command disabled).
    virtual bool FillItems(TListBox& list) = 0;
    // Whether the item may join the pass; false, with the user told why, when not.
    virtual bool MayAdd(int pass, const std::string& item) = 0;
    virtual void RunLinks(int pass, const std::string& item) = 0;

    TListBox* list_;

private:
    void ShowPasses(int selectPass, int selectItem);
    bool Selected(int& pass, int& item) const;
    void CmNew();
    void CmInsert();
    void CmDelete();
    void CmAdd();
    void CmRemove();
    void CmLink();
    void TreeSelected();
    void TreeActivated();

    Ids ids_;
    std::unique_ptr<PassList> passes_;
    bool workable_ = false;
    SSftTree* tree_;
    HBITMAP pictures_[3] = {};
};
