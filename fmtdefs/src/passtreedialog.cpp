// The pass dialogs' base; see passtreedialog.h.
#include "passtreedialog.h"

#include "fmtdefs/tdfdocument.h"
#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "messages.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"
#include "winlib/module.h"

// Shows the passes and their items as a two-level tree and edits them through a PassList. The
// editing commands turn the selected row into a pass index and an item index with Selected, change
// the PassList, and rebuild the tree with ShowPasses, which also sets the new selection. Tree rows
// carry no data of their own: the indexes come from counting rows, so the tree must show passes_
// in its exact order. Changes to the item lists stay in memory until CmOk writes them.
PassTreeDialog::PassTreeDialog(TWindow* parent, const Ids& ids, const char* top)
    : DefinitionDialog(parent, ids.dialog, true), ids_(ids),
      passes_(new PassList(tdf::CurrentDefinition(), top)) {
    list_ = new TListBox(this, ids.list);
    tree_ = new SSftTree(this, ids.tree);
    new TGlyphButton(this, ids.add, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, ids.remove, IDB_REMOVE, IDB_REMOVE_DISABLED);
    const int pictures[3] = {IDB_FOLDED, IDB_UNFOLDED, IDB_LEAF};
    for (int i = 0; i < 3; ++i)
        pictures_[i] = GetCurrentModule().LoadBitmap(pictures[i]);
}

PassTreeDialog::~PassTreeDialog() {
    for (HBITMAP picture : pictures_)
        if (picture) DeleteObject(picture);
}

void PassTreeDialog::SetupWindow() {
    DefinitionDialog::SetupWindow();
    tree_->SendMessage(TKM_DELETEALL);
    // The tree gets the address of the member array, in the order folded, unfolded, leaf, and the
    // destructor deletes the bitmaps.
    tree_->SendMessage(TKM_SETITEMBITMAPS, 0, reinterpret_cast<LPARAM>(pictures_));
    workable_ = FillItems(*list_);
    list_->SendMessage(LB_SETCURSEL, 0);
    if (workable_) {
        // Load can create a pass "1" in the document, so it is skipped when FillItems finds
        // nothing to work on.
        passes_->Load();
        ShowPasses(0, -1);
    }
    RunControlEnablers();
}

LRESULT PassTreeDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    const int command = int(id);
    // The control ids come from ids_ at run time, so they are compared here instead of standing in
    // a static response table.
    if (command == ids_.tree && control) {
        if (notifyCode == TKN_SELCHANGE) TreeSelected();
        if (notifyCode == TKN_ACTIVATE) TreeActivated();
        return 0;
    }
    if (notifyCode == BN_CLICKED) {
        // The comma runs the void command and then yields 0 as the result of the message.
        if (command == ids_.append) return CmNew(), 0;
        if (command == ids_.insert) return CmInsert(), 0;
        if (command == ids_.remove_pass) return CmDelete(), 0;
        if (command == ids_.add) return CmAdd(), 0;
        if (command == ids_.remove) return CmRemove(), 0;
        if (command == ids_.link) return CmLink(), 0;
    }
    return DefinitionDialog::EvCommand(id, control, notifyCode);
}

void PassTreeDialog::EvCommandEnable(TCommandEnabler& enabler) {
    const int id = int(enabler.GetId());
    int pass = -1, item = -1;
    const bool any = Selected(pass, item);
    // Selected leaves item at -1 on a pass row, which tells the two kinds of row apart.
    const bool onPass = any && item < 0, onItem = any && item >= 0;
    if (id == ids_.append || id == ids_.insert || id == ids_.remove_pass) {
        // An empty tree has no pass to insert after or delete, so append alone is enabled there;
        // with rows, these three commands need a selected pass row.
        enabler.Enable(workable_ && (tree_->GetRowCount() == 0 ? id == ids_.append : onPass));
    } else if (id == ids_.link) {
        enabler.Enable(workable_ && onItem && list_->GetCount() > 0);
    } else if (id == ids_.remove) {
        enabler.Enable(workable_ && onItem);
    } else if (id == ids_.add || id == IDOK) {
        enabler.Enable(workable_);
    } else {
        DefinitionDialog::EvCommandEnable(enabler);
    }
}

// A selectItem of -1 selects the pass row itself. With pass "1" holding A and B and pass "2"
// holding C, the rows are 1, A, B, 2, C, so ShowPasses(1, 0) selects row 4. Indexes that match
// nothing select row 0.
void PassTreeDialog::ShowPasses(int selectPass, int selectItem) {
    tree_->SendMessage(TKM_DELETEALL);
    int selectRow = 0;
    const std::vector<PassEntry>& passes = passes_->Passes();
    for (int pass = 0; pass < int(passes.size()); ++pass) {
        const int row =
            int(tree_->SendMessage(TKM_ADDROW, 0, LPARAM(std::to_string(passes[pass].number).c_str())));
        if (pass == selectPass && selectItem < 0) selectRow = row;
        for (int item = 0; item < int(passes[pass].items.size()); ++item) {
            const int line = int(tree_->SendMessage(TKM_ADDROW, 0, LPARAM(passes[pass].items[item].c_str())));
            tree_->SendMessage(TKM_SETLEVEL, WPARAM(line), 1);
            if (pass == selectPass && item == selectItem) selectRow = line;
        }
        tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
    }
    if (tree_->GetRowCount() > 0) {
        tree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(selectRow));
        tree_->SendMessage(TKM_SETCARET, WPARAM(selectRow));
    }
}

// Walks from the top to the selected row: a level 0 row starts the next pass and resets the item,
// a deeper row counts one item on. In the rows 1, A, B, 2, C, row 4 gives pass 1, item 0, and row
// 3 gives pass 1, item -1.
bool PassTreeDialog::Selected(int& pass, int& item) const {
    const int row = int(tree_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return false;
    pass = -1;
    item = -1;
    for (int at = 0; at <= row; ++at) {
        if (tree_->GetLevel(at) == 0) {
            ++pass;
            item = -1;
        } else {
            ++item;
        }
    }
    return pass >= 0;
}

void PassTreeDialog::CmNew() {
    const int pass = passes_->Append();
    if (pass >= 0) ShowPasses(pass, -1);
}

void PassTreeDialog::CmInsert() {
    int pass, item;
    if (!Selected(pass, item) || item >= 0) return;
    const int inserted = passes_->InsertAfter(pass);
    // After a refused renumbering the list has been read again, so the rebuild below shows the
    // passes as the document holds them.
    if (!passes_->RenumberedCleanly())
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_UNABLE_TO_RENAME).c_str());
    ShowPasses(inserted >= 0 ? inserted : 0, -1);
}

void PassTreeDialog::CmDelete() {
    int pass, item;
    // Index 0 is pass 1, which is kept; refusing it here also keeps the pass - 1 selected below
    // from going negative.
    if (!Selected(pass, item) || item >= 0 || pass == 0) return;
    if (passes_->HasLinks(pass) &&
        SMessageBox(GetHandle(), "There are link definitions for this pass\ndelete?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    passes_->Delete(pass);
    if (!passes_->RenumberedCleanly())
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_UNABLE_TO_RENAME).c_str());
    ShowPasses(pass - 1, -1);
}

void PassTreeDialog::CmAdd() {
    int pass, item;
    const int selection = int(list_->SendMessage(LB_GETCURSEL));
    if (!Selected(pass, item) || selection < 0) return;
    const std::string name = list_->GetString(selection);
    if (!MayAdd(pass, name)) return;
    // The new item goes right after the selected one. On a pass row item is -1, so it lands at
    // position 0, ahead of the pass's other items.
    ShowPasses(pass, passes_->AddItem(pass, item + 1, name));
}

void PassTreeDialog::CmRemove() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string name = passes_->Passes()[pass].items[item];
    if (passes_->ItemHasLinks(pass, name) &&
        SMessageBox(GetHandle(), "There are link definitions for this record\ndelete?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    passes_->RemoveItem(pass, item);
    // The item above gets the selection; removing item 0 passes -1, which selects the pass row.
    ShowPasses(pass, item - 1);
    TreeSelected();
}

void PassTreeDialog::CmLink() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string name = passes_->Passes()[pass].items[item];
    if (!passes_->LinkSection(pass, name)) {
        fmtdefs::ErrorBox(GetHandle(), fmtdefs::LoadText(ids_.linkFailed) + "\n" + name);
        return;
    }
    // The link grid is given the pass's number, not its index: index 0 is number 1.
    RunLinks(passes_->Passes()[pass].number, name);
}

void PassTreeDialog::TreeSelected() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string name = passes_->Passes()[pass].items[item];
    const int found = int(list_->SendMessage(LB_FINDSTRING, 0, LPARAM(name.c_str())));
    if (found >= 0) list_->SendMessage(LB_SETCURSEL, WPARAM(found));
}

void PassTreeDialog::TreeActivated() {
    // The row with the caret is toggled, which need not be the selected row.
    const int row = int(tree_->SendMessage(TKM_GETCARET));
    if (row < 0) return;
    const bool expanded = tree_->SendMessage(TKM_ISEXPANDED, WPARAM(row)) != 0;
    tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(expanded ? 0 : 1, 0));
}

void PassTreeDialog::CmOk() {
    // Without workable items Load has not run and there is nothing to write, so the dialog stays
    // open.
    if (!workable_) return;
    passes_->WriteLists();
    EndModal(IDOK);
}
