// The copy-from dialog declared in seldialog.h.
#include "seldialog.h"

#include "filelisting.h"
#include "msgdialog.h"
#include "nodetree.h"
#include "objecttext.h"
#include "pathdialog.h"
#include "resource_ids.h"
#include "treepictures.h"
#include "winlib/enabler.h"
#include "winlib/module.h"

// Lists one file and selects the earlier choice in it.
class SelDialog::Listing : public VEnumFiles {
public:
    // The earlier choice is remembered by system name and file name, because the files are opened
    // anew for each listing and their sequences are other objects than the chosen one. After
    // construction chosen_ serves only as a test for null.
    Listing(TSftTree& tree, VTransformSequence* chosen, bool userOnly)
        : tree_(tree), chosen_(chosen), userOnly_(userOnly),
          chosenName_(chosen ? SequenceName(chosen) : std::string()),
          chosenFile_(TextProperty(chosen, ClassId::VTransformSequence, SequenceProp::OriginFile)) {}

    bool OnFile(VDirectory* folder, const char* name, bool) override {
        const ListedFile listed = OpenListedFile(folder, name, userOnly_);
        if (listed.stream == nullptr) return false;
        const int file = AddFileItem(tree_, listed.stream);
        const int count = tree_.GetRowCount();
        // Searches only the rows behind this file's own row, so systems of files listed earlier
        // are not compared again.
        for (int item = file + 1; chosen_ && item < count; ++item) {
            auto* system = static_cast<VTransformSequence*>(ItemData(tree_, item));
            // Both texts must match, as two files may hold systems of the same name.
            if (SequenceName(system) == chosenName_ && StreamName(listed.stream) == chosenFile_) {
                // The file is opened first so that the selected system is not hidden in a
                // collapsed branch.
                tree_.SendMessage(TKM_EXPAND, WPARAM(file), MAKELPARAM(1, 0));
                SelectItem(tree_, item);
                return false;
            }
        }
        return false;
    }

private:
    TSftTree& tree_;
    VTransformSequence* chosen_;
    bool userOnly_;
    std::string chosenName_;
    std::string chosenFile_;
};

const TResponse SelDialog::Responses[] = {
    OnCommandEnable<&SelDialog::CeOk>(IDOK),
    OnChildNotify<&SelDialog::EvActivate>(IDC_SELECT_TREE, TKN_ACTIVATE),
    OnCommand<&SelDialog::CmSetPath>(IDC_SET_PATH),
    OnChildNotify<&SelDialog::EvUserOnlyClicked>(IDC_SHOW_USER_ONLY, BN_CLICKED),
};

// chosen points to the caller's pointer: it brings the earlier choice in and takes the new one
// out. The two flags are the caller's variables as well; the user-only flag is written at the
// click, so that change remains even when the dialog is cancelled.
SelDialog::SelDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence** chosen,
                     const std::string& folder, bool* showUserOnly, bool* showCopyMessage, bool showCurrent)
    : SDialog(parent, IDD_SELECT, false, &GetCurrentModule()), units_(units), chosen_(chosen),
      folder_(folder), showUserOnly_(showUserOnly), showCopyMessage_(showCopyMessage),
      showCurrent_(showCurrent) {
    tree_ = new SSftTree(this, IDC_SELECT_TREE, &GetCurrentModule());
}

bool SelDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void SelDialog::SetupWindow() {
    SDialog::SetupWindow();
    CheckDlgButton(GetHandle(), IDC_SHOW_USER_ONLY, *showUserOnly_ ? BST_CHECKED : BST_UNCHECKED);
    HWND current = GetDlgItem(IDC_CURRENT_SYSTEM);
    if (showCurrent_ && *chosen_ != nullptr) {
        SetWindowTextA(current,
                       (GetModule()->LoadString(IDS_CURRENT_SYSTEM) + SequenceName(*chosen_)).c_str());
        ::ShowWindow(current, SW_SHOW);
    } else {
        ::ShowWindow(current, SW_HIDE);
    }
    SetDlgItemTextA(GetHandle(), IDC_FOLDER, folder_.c_str());
    FillTree();
}

void SelDialog::FillTree() {
    SetDefaultPicture(*tree_);
    // The "none" row must be the first one added, because IsNoneSelected recognises it by row 0
    // alone.
    if (!*showUserOnly_) {
        const int none = AddTreeItem(*tree_, GetModule()->LoadString(IDS_NONE).c_str(), 0, -1, nullptr);
        SetItemPicture(*tree_, none, kPictureOtherNode);
    }
    // Row 0 is the selection to fall back on; the listing below moves it when it finds the earlier
    // choice.
    SelectItem(*tree_, 0);
    VDirectory* folder = XebOpenDirectory(folder_.c_str(), 0);
    // A folder that cannot be opened leaves just the "none" row, or an empty tree when only user
    // systems are shown.
    if (folder == nullptr) return;
    Listing listing(*tree_, *chosen_, *showUserOnly_);
    folder->Enumerate(&listing, kTransformationPattern, false);
    folder->Destroy();
}

void SelDialog::Refill() {
    // The streams are reached through the tree's rows, so they must be destroyed before the rows
    // are cleared.
    DestroyFileStreams(*tree_);
    ClearTree(*tree_);
    FillTree();
    // WM_SETREDRAW permits painting again but repaints nothing itself, hence the invalidation that
    // follows.
    tree_->SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(tree_->GetHandle(), nullptr, TRUE);
}

bool SelDialog::IsNoneSelected() const {
    // With the user-only box checked there is no such row, and row 0 is an ordinary file.
    return !*showUserOnly_ && SelectedItem(*tree_) == 0;
}

bool SelDialog::IsSystemSelected() const {
    const int item = SelectedItem(*tree_);
    // Systems stand at level 1, under their files at level 0. A row without data, such as the
    // empty place for WGS84, cannot be chosen.
    return item >= 0 && tree_->GetLevel(item) == 1 && ItemData(*tree_, item) != nullptr;
}

void SelDialog::CeOk(TCommandEnabler& enabler) {
    enabler.Enable(IsSystemSelected() || IsNoneSelected());
}

void SelDialog::EvActivate() {
    const int item = SelectedItem(*tree_);
    // Activating a file row opens or closes it; on a system row this does nothing.
    if (item >= 0 && tree_->GetLevel(item) == 0) ToggleItem(*tree_, item);
}

bool SelDialog::CanClose() {
    const bool none = IsNoneSelected();
    // Applies the same condition as CeOk, so the dialog does not close without a valid choice even
    // if OK arrives while its button is disabled.
    if (!none && !IsSystemSelected()) return false;
    // The note gets the caller's flag itself, so turning it off there also holds for later runs
    // that use the same flag.
    if (!*showUserOnly_ && *showCopyMessage_) {
        MsgDialog message(this, showCopyMessage_);
        message.Execute();
    }
    // Stays null for "none", and so the caller's pointer becomes null as well.
    VTransformSequence* picked = nullptr;
    if (!none) {
        const int item = SelectedItem(*tree_);
        picked = static_cast<VTransformSequence*>(ItemData(*tree_, item));
        VXFormStream* file = FileStream(*tree_, FileItemOf(*tree_, item));
        const uint16_t index = file ? file->IndexOfSequence(picked) : kNoSequence;
        // The picked system has to leave its file before EndModal destroys the streams, or the
        // caller would be left with a pointer into a destroyed file.
        if (index != kNoSequence) file->RemoveSequence(index);
        // The row gives up its pointer too, since the system now belongs to the caller and must
        // not be reached through the tree any more.
        tree_->SendMessage(TKM_SETROWDATA, WPARAM(item), 0);
    }
    // The earlier choice is owned through the caller's pointer, so it is deleted before that
    // pointer is overwritten. This comes last, when nothing above can still refuse to close.
    SvrDeleteObject(*chosen_);
    *chosen_ = picked;
    return true;
}

void SelDialog::CmSetPath() {
    const std::string chosen = ChooseFolder(this, folder_, "x");
    // An empty answer means cancelled or unchanged, and the tree then keeps its rows and
    // selection.
    if (!chosen.empty()) {
        folder_ = chosen;
        SetDlgItemTextA(GetHandle(), IDC_FOLDER, folder_.c_str());
        Refill();
    }
    tree_->SetFocus();
}

void SelDialog::EvUserOnlyClicked() {
    *showUserOnly_ = IsDlgButtonChecked(GetHandle(), IDC_SHOW_USER_ONLY) == BST_CHECKED;
    // The refilled tree looks for *chosen_ again, so a system merely highlighted before the click
    // is not kept.
    Refill();
    tree_->SetFocus();
}

void SelDialog::EndModal(int result) {
    // Runs before the base class, while the rows that lead to the streams can still be read.
    DestroyFileStreams(*tree_);
    SDialog::EndModal(result);
}

void SelDialog::CleanupWindow() {
    // Covers a window that goes away without EndModal. After a normal close this is a second call
    // on the same tree, which DestroyFileStreams has to bear.
    DestroyFileStreams(*tree_);
    SDialog::CleanupWindow();
}
