// The import dialog and the file ordering dialog.
#include "importdialogs.h"

#include <string.h>

#include "baselib/sharedheap.h"
#include "framework/profile.h"
#include "importids.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

namespace {

const char kImportFilter[] = "ImportFilter";
const char kFirstImportConversion[] = "VQX Files (*.VQX)";
const int kOrderingExtent = 400; // pixels the file list scrolls sideways
const uint32_t kPathListGrowth = 16;

std::string ListItemText(HWND list, int index) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR) return std::string();
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&text[0]));
    // The string was made one longer for the closing zero; cutting it there makes its size equal
    // the text's length.
    text.resize(strlen(text.c_str()));
    return text;
}

} // namespace

// The profile is kept by reference and must outlive the dialog. The remembered conversion starts
// as the VQX filter, which holds until SetupWindow finds a stored one.
ImportDialog::ImportDialog(TWindow* parent, VLinkList* conversions, SProfile& profile,
                           const std::string& section)
    : SDialog(parent, IDD_IMPORT, true), conversions_(conversions), profile_(profile), section_(section),
      remembered_(kFirstImportConversion) {}

ImportDialog::~ImportDialog() = default;

HWND ImportDialog::Combo() const {
    return ::GetDlgItem(GetHandle(), IDC_IMPORTCONVERSION);
}

void ImportDialog::SetupWindow() {
    SDialog::SetupWindow();
    HWND combo = Combo();
    if (conversions_) {
        for (XebListNode* node = conversions_->GetHead(); node; node = node->next)
            AddConversionItem(combo, *static_cast<const FileTypeEntry*>(XebNodeElement(node)));
    }
    std::string stored = profile_.ReadString(section_.c_str(), kImportFilter);
    if (!stored.empty()) remembered_.AssignTrimmed(stored);
    // When no item matches, none is selected, and CmOk does not close the dialog until the user
    // picks one.
    int found = remembered_.FindIn(combo);
    if (found != -1) ::SendMessageA(combo, CB_SETCURSEL, WPARAM(found), 0);
}

void ImportDialog::CleanupWindow() {
    // The items are cleared before the base cleanup, while the combo box can still be reached
    // through the dialog.
    ClearConversionItems(Combo());
    SDialog::CleanupWindow();
}

// Without a chosen item the dialog stays open.
void ImportDialog::CmOk() {
    HWND combo = Combo();
    int index = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    const SelectedConversion* chosen = ConversionOfItem(combo, index);
    if (!chosen) return;
    // The item's display text is what is stored, and SetupWindow looks for it in the combo the
    // next time.
    profile_.WriteString(section_.c_str(), kImportFilter, ComboItemText(combo, index).c_str());
    // The record is copied because the caller asks for it after Execute, when the combo box and
    // its items are gone.
    selection_ = *chosen;
    SDialog::CmOk();
}

const TResponse FileOrdering::Responses[] = {
    OnCommand<&FileOrdering::CmMoveUp>(IDC_MOVEUP),
    OnCommand<&FileOrdering::CmMoveDown>(IDC_MOVEDOWN),
    OnCommandEnable<&FileOrdering::CeMoveUp>(IDC_MOVEUP),
    OnCommandEnable<&FileOrdering::CeMoveDown>(IDC_MOVEDOWN),
    OnChildNotify<&FileOrdering::LbnSelChange>(IDC_ORDEREDFILES, LBN_SELCHANGE),
};

// The caller's list is only read. The chosen order goes into a list of the dialog's own, which
// stays empty until CmOk fills it.
FileOrdering::FileOrdering(TWindow* parent, VLinkList* files)
    : SDialog(parent, IDD_FILEORDERING, true), files_(files),
      ordered_(XebCreateLinkList(sizeof(char*), kPathListGrowth)) {
    new TGlyphButton(this, IDC_MOVEUP, IDB_MOVEUP, IDB_MOVEUPDISABLED);
    new TGlyphButton(this, IDC_MOVEDOWN, IDB_MOVEDOWN, IDB_MOVEDOWNDISABLED);
}

FileOrdering::~FileOrdering() {
    if (!ordered_) return;
    // The list holds only pointers, so the texts are freed first, while the nodes can still be
    // walked.
    for (XebListNode* node = ordered_->GetHead(); node; node = node->next)
        _free(XebNodePointer<char>(node));
    ordered_->Destroy();
}

bool FileOrdering::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

HWND FileOrdering::List() const {
    return ::GetDlgItem(GetHandle(), IDC_ORDEREDFILES);
}

// Without a selection this is LB_ERR, which is -1, so the callers' comparisons with 0 cover that
// case too.
int FileOrdering::Selected() const {
    return int(::SendMessageA(List(), LB_GETCURSEL, 0, 0));
}

void FileOrdering::SetupWindow() {
    HWND list = List();
    ::SendMessageA(list, LB_SETHORIZONTALEXTENT, kOrderingExtent, 0);
    if (files_) {
        for (XebListNode* node = files_->GetHead(); node; node = node->next)
            if (const char* path = XebNodePointer<char>(node))
                ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path));
    }
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    SDialog::SetupWindow();
    // The first file has just been selected, so this turns Move Up off, and Move Down on if there
    // are at least two files.
    RunControlEnablers();
}

// The move buttons follow the selection at once.
void FileOrdering::LbnSelChange() {
    RunControlEnablers();
}

// Inserting at a place keeps that place even in a sorted list box.
void FileOrdering::Swap(int first, int select) {
    // Take A, B, C with first 1: B and C are read, then deleted from the higher place down so that
    // the lower index stays right. C goes in at 1 and B at 2, giving A, C, B. Both texts must be
    // read before either is deleted.
    HWND list = List();
    std::string upper = ListItemText(list, first), lower = ListItemText(list, first + 1);
    ::SendMessageA(list, LB_DELETESTRING, WPARAM(first + 1), 0);
    ::SendMessageA(list, LB_DELETESTRING, WPARAM(first), 0);
    ::SendMessageA(list, LB_INSERTSTRING, WPARAM(first), reinterpret_cast<LPARAM>(lower.c_str()));
    ::SendMessageA(list, LB_INSERTSTRING, WPARAM(first + 1), reinterpret_cast<LPARAM>(upper.c_str()));
    ::SendMessageA(list, LB_SETCURSEL, WPARAM(select), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons have to be updated here.
    RunControlEnablers();
}

void FileOrdering::CmMoveUp() {
    int selected = Selected();
    // The selection moves with the file: from place 2, places 1 and 2 are swapped and 1 is
    // selected. The first file stays where it is.
    if (selected > 0) Swap(selected - 1, selected - 1);
}

void FileOrdering::CmMoveDown() {
    int selected = Selected();
    int count = int(::SendMessageA(List(), LB_GETCOUNT, 0, 0));
    // The last file has none below it to swap with: of three files, place 2 fails the test and
    // nothing moves.
    if (selected >= 0 && selected < count - 1) Swap(selected, selected + 1);
}

void FileOrdering::CeMoveUp(TCommandEnabler& enabler) {
    enabler.Enable(Selected() > 0);
}

void FileOrdering::CeMoveDown(TCommandEnabler& enabler) {
    int selected = Selected();
    // This is the same condition that CmMoveDown tests; the two must change together, or the
    // button would be enabled for a move that does nothing.
    enabler.Enable(selected >= 0 && selected < int(::SendMessageA(List(), LB_GETCOUNT, 0, 0)) - 1);
}

void FileOrdering::CmOk() {
    HWND list = List();
    int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int index = 0; ordered_ && index < count; ++index) {
        char* path = CopyText(ListItemText(list, index).c_str());
        // The list takes over the copied text and the destructor frees it. A copy the list refuses
        // is freed here, as nothing else would hold it.
        if (path && !ordered_->AddTail(&path)) _free(path);
    }
    SDialog::CmOk();
}
