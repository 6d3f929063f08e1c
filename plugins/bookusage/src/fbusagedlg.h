// FBUsageDlg: dialog 1000 "Field Book Combination", one check-list row per field book of the
// project's field book list, ticked as the book's "Selected" property is set.
#pragma once

#include <vector>

#include "checklistbox.h"
#include "framework/dialog.h"

class VProject;
class VDB;
class VObject;

class FBUsageDlg : public SDialog {
public:
    FBUsageDlg(TWindow* parent, VProject* project, VDB* store);
    ~FBUsageDlg() override;

    void SetupWindow() override;
    // OK: every row's state goes into its book's "Selected"; then the dialog may close.
    bool CanClose() override;

private:
    void LoadBooks();
    void ReleaseBooks();

    VProject* project_;
    VDB* store_;
    SCheckListBox* list_;         // the dialog's child, deleted with it
    std::vector<VObject*> books_; // fetched from the store, one per row, in row order
};
