// The receive pick dialog's base; see recvpickfile.h.
#include "recvpickfile.h"

#include "checklist.h"
#include "instdrv/safename.h"
#include "librarystrings.h"
#include "overwritedlg.h"
#include "recvfiledialogs.h"
#include "../resource.h"

#include <string.h>

namespace {

// Runs the pick dialog in which device files are marked and each marked one is given a PC path.
// Toggling a row, checking all rows or changing the folder leads to ComputeTarget, which builds a
// path, makes it unique among the marked entries and asks before an existing file is replaced.
// Save As goes through CheckedSaveAs instead, which lets the derived dialog choose and then checks
// the choice. The entry's dialogValue and pcPath, the row's check box and its target cell describe
// the same state and are changed together.
const int kNameColumn = 0, kSizeColumn = 1, kTargetColumn = 2;
const size_t kFolderMax = 255;

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    // The separator stays on the folder, so that the rest of the path from folder.size() on is the
    // bare name; a path without one gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ToUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

} // namespace

const TResponse BaseRecvPickFile::Responses[] = {
    OnCommand<&BaseRecvPickFile::CmSetPath>(IDC_PICK_SET_PATH),
    OnCommand<&BaseRecvPickFile::CmAll>(IDC_PICK_ALL),
    OnCommand<&BaseRecvPickFile::CmSaveAs>(IDC_PICK_SAVE_AS),
    OnChildNotify<&BaseRecvPickFile::ToggleCaretRow>(IDC_PICK_LIST, TKN_LCLICK_LABELBITMAP),
    OnChildNotify<&BaseRecvPickFile::ToggleCaretRow>(IDC_PICK_LIST, TKN_LDBLCLK_LABELBITMAP),
};

BaseRecvPickFile::BaseRecvPickFile(TWindow* parent, UINT nameId, const char* filter)
    : SDialog(parent, IDD_RECV_PICK), list_(new TCheckList(this, IDC_PICK_LIST)), nameId_(nameId),
      filter_(filter ? filter : "") {}

BaseRecvPickFile::~BaseRecvPickFile() = default;

bool BaseRecvPickFile::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

std::string BaseRecvPickFile::LibrarySettingsFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(InstrumentLibraryModule(), path, sizeof path);
    std::string file = path;
    const size_t slash = file.find_last_of("\\/");
    const size_t dot = file.find_last_of('.');
    // A full stop counts as an extension only after the last separator: in "C:\a.b\lib" it belongs
    // to the folder, and the result is "C:\a.b\lib.INI".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.erase(dot);
    return file + ".INI";
}

void BaseRecvPickFile::SetupWindow() {
    SDialog::SetupWindow();
    // ReadFolder reads the stored folder from this file, so the path has to be set first.
    settingsFile_ = LibrarySettingsFile();
    ReadFolder();
    SetDlgItemTextA(GetHandle(), IDC_PICK_TARGET, folder_.c_str());
    const TreeKitColumn columns[3] = {
        {0, 0, 100, TKA_LEFT, TKA_LEFT, nullptr, 0, 0, 0},
        {0, 0, 50, TKA_RIGHT, TKA_RIGHT, nullptr, 0, 0, 0},
        {0, 0, -1, TKA_LEFT, TKA_LEFT, nullptr, 0, 0, TKC_ELLIPSIS},
    };
    list_->SendMessage(TKM_DEFINECOLUMNS, 3, LPARAM(columns));
}

bool BaseRecvPickFile::ListOrEnd() {
    if (!BuildList()) {
        EndModal(IDCANCEL);
        return false;
    }
    if (!entries_) {
        MessageBoxA(GetHandle(), LibraryString(IDS_NO_FILES_TO_RECEIVE).c_str(),
                    LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
        EndModal(IDCANCEL);
        return false;
    }
    return true;
}

void BaseRecvPickFile::ReadFolder() {
    char modulePath[MAX_PATH] = {};
    GetModuleFileNameA(InstrumentLibraryModule(), modulePath, sizeof modulePath);
    const std::string dataFolder = FolderOf(modulePath) + "Data";
    if (!IsDirectory(dataFolder)) CreateDirectoryA(dataFolder.c_str(), nullptr);
    char stored[kFolderMax + 1] = {};
    // The Data folder beside the library is the default when the key is absent. A stored folder
    // that no longer exists gives way to the current directory below.
    GetPrivateProfileStringA(LibraryString(nameId_).c_str(), "DefPath", dataFolder.c_str(), stored,
                             sizeof stored, settingsFile_.c_str());
    folder_ = stored;
    if (!IsDirectory(folder_)) {
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof current, current);
        folder_ = current;
    }
}

DeviceFileRecord* BaseRecvPickFile::EntryOf(int row) const {
    if (row < 0) return nullptr;
    return reinterpret_cast<DeviceFileRecord*>(list_->SendMessage(TKM_GETROWDATA, WPARAM(row)));
}

int BaseRecvPickFile::SelectedRow() const {
    // During a rename from ComputeTarget the row is fixed here, because CheckRows may be working
    // on a row that is not the caret row.
    if (renameRow_ >= 0) return renameRow_;
    const int caret = int(list_->SendMessage(TKM_GETCARET));
    if (caret >= 0 && list_->IsSelected(caret)) return caret;
    return int(list_->SendMessage(TKM_GETSELECTEDROW));
}

void BaseRecvPickFile::SetTargetText(int row, const char* text) {
    // TKM_SETTEXT carries no column, so the column is chosen beforehand and put back to the name
    // column afterwards.
    list_->SetTextColumn(kTargetColumn);
    list_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(text ? text : ""));
    list_->SetTextColumn(kNameColumn);
}

void BaseRecvPickFile::SetEntryTarget(DeviceFileRecord& entry, const std::string& target) {
    memset(entry.pcPath, 0, sizeof entry.pcPath);
    // One byte less than the array is copied, so the cleared last byte ends the string even when
    // the target is cut.
    strncpy(entry.pcPath, target.c_str(), sizeof entry.pcPath - 1);
}

void BaseRecvPickFile::ToggleCaretRow() {
    const int row = int(list_->SendMessage(TKM_GETCARET));
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry) return;
    const bool on = !list_->IsChecked(row);
    list_->SetCheck(row, on);
    entry->dialogValue = on ? 1 : 0;
    // Unchecking also wipes the path, which frees the name for other entries.
    if (on) {
        ComputeTarget(row);
    } else {
        SetEntryTarget(*entry, std::string());
        SetTargetText(row, "");
    }
}

// Undoes every trace of a target in one place, selection included. With dialogValue at 0 the entry
// no longer counts in TakenByAnother.
void BaseRecvPickFile::RefuseTarget(int row, DeviceFileRecord& entry) {
    SetEntryTarget(entry, std::string());
    SetTargetText(row, "");
    list_->SetCheck(row, false);
    list_->SelectRow(row, false);
    entry.dialogValue = 0;
}

void BaseRecvPickFile::ComputeTarget(int row) {
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry) return;
    // An unselected row is refused without a message, so callers must select the row before they
    // ask for a target.
    if (!list_->IsSelected(row)) {
        RefuseTarget(row, *entry);
        return;
    }
    std::string target;
    if (!SafePcPath(GetItemText(IDC_PICK_TARGET), entry->name, target)) {
        RefuseTarget(row, *entry);
        const std::string text = FillLabelTemplate(LibraryString(IDS_TARGET_TOO_LONG), 200, entry->name);
        MessageBoxA(GetHandle(), text.c_str(), LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
        return;
    }
    std::string own;
    // The path is put in capitals (a to z only) before the uniqueness test, so the capitals are
    // also what the cell shows and the entry keeps.
    if (!OwnTarget(ToUpper(target), entry, own)) {
        RefuseTarget(row, *entry);
        const std::string text = FillLabelTemplate(LibraryString(IDS_TARGET_TOO_LONG), 200, entry->name);
        MessageBoxA(GetHandle(), text.c_str(), LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
        return;
    }
    target = own;
    // A numbered target was already found absent from the disk by OwnTarget, so this question
    // normally concerns an unnumbered name.
    if (FileExists(target)) {
        const std::string question = target + " " + LibraryString(IDS_ALREADY_EXISTS);
        PromptDlg prompt(this, TResId(IDD_CONFIRM), question.c_str());
        const int answer = prompt.Execute();
        if (answer == IDC_CONFIRM_RENAME) {
            // The computed path is stored first because AskSaveAs starts from the entry's pcPath,
            // and renameRow_ makes it pick this row.
            SetEntryTarget(*entry, target);
            SetTargetText(row, target.c_str());
            renameRow_ = row;
            const bool renamed = CheckedSaveAs(row);
            renameRow_ = -1;
            // A failed CheckedSaveAs may have put back the path of the existing file. Refusing the
            // row wipes it, so that file is not replaced without an Overwrite answer.
            if (!renamed)
                RefuseTarget(row, *entry);
            else
                entry->dialogValue = list_->IsChecked(row) ? 1 : 0;
            return;
        }
        // Cancel and any other way of closing the question drop the file from the transfer.
        if (answer != IDC_CONFIRM_OVERWRITE) {
            RefuseTarget(row, *entry);
            return;
        }
    }
    SetEntryTarget(*entry, target);
    SetTargetText(row, target.c_str());
    entry->dialogValue = list_->IsChecked(row) ? 1 : 0;
}

void BaseRecvPickFile::CheckRows(bool onlySelected) {
    const int rows = list_->GetRowCount();
    for (int row = 0; row < rows; ++row) {
        DeviceFileRecord* entry = EntryOf(row);
        if (!entry || (onlySelected && !entry->dialogValue)) continue;
        list_->SetCheck(row, true);
        // ComputeTarget refuses unselected rows, so the selection has to come before the call.
        list_->SelectRow(row, true);
        entry->dialogValue = 1;
        ComputeTarget(row);
    }
    list_->Invalidate();
}

void BaseRecvPickFile::CmSetPath() {
    TOpenSaveDialog::TData data(OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_NOVALIDATE, "All Files (*.*)|*.*|",
                                folder_.c_str());
    TBrowsePath browse(this, data);
    if (browse.Execute() != IDOK) return;
    // Cut to the length that ReadFolder's buffer can hold, so that the stored folder reads back
    // whole next time.
    folder_ = browse.Folder().substr(0, kFolderMax);
    SetDlgItemTextA(GetHandle(), IDC_PICK_TARGET, folder_.c_str());
    WritePrivateProfileStringA(LibraryString(nameId_).c_str(), "DefPath", folder_.c_str(),
                               settingsFile_.c_str());
    // Marked entries still point into the old folder; recomputing moves them to the new one and
    // may ask about files existing there.
    CheckRows(true);
}

void BaseRecvPickFile::CmAll() {
    // Rows already marked are computed again too, so a name chosen earlier with Save As is
    // replaced by the computed one.
    CheckRows(false);
}

bool BaseRecvPickFile::TakenByAnother(const std::string& target, const DeviceFileRecord* entry) const {
    for (const DeviceFileRecord* other = entries_; other; other = other->next)
        if (other != entry && other->dialogValue && other->pcPath[0] && SamePcPath(other->pcPath, target))
            return true;
    return false;
}

bool BaseRecvPickFile::OwnTarget(const std::string& target, const DeviceFileRecord* entry,
                                 std::string& own) const {
    own = target;
    // Existence on disk is not tested for the plain name, since ComputeTarget asks the user about
    // it; only numbered names must be absent from the disk. If "C:\DATA\A.TXT" is taken,
    // "C:\DATA\A(2).TXT" is tried next.
    if (!TakenByAnother(target, entry)) return true;
    // Each name tried is another entry's or an existing file's: there are fewer of those than this.
    for (int number = 2; number < 100000; ++number) {
        if (!NumberedPcPath(target, number, own)) return false;
        if (!TakenByAnother(own, entry) && !FileExists(own)) return true;
    }
    own.clear();
    return false;
}

bool BaseRecvPickFile::CheckedSaveAs(int row) {
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry) return false;
    // Copies are taken because SaveAs may overwrite both the entry's path and the cell; a refused
    // choice restores them.
    const std::string before = entry->pcPath;
    const std::string shownBefore = list_->GetCellText(row, kTargetColumn);
    if (!SaveAs()) return false;
    const std::string chosen = entry->pcPath;
    bool keep = true;
    if (TakenByAnother(chosen, entry)) {
        const std::string text = FillLabelTemplate(LibraryString(IDS_TARGET_TAKEN), 200, chosen.c_str());
        MessageBoxA(GetHandle(), text.c_str(), LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
        keep = false;
    } else if (!SamePcPath(chosen, list_->GetCellText(row, kTargetColumn)) && FileExists(chosen)) {
        // The save dialog asked about the name shown; the link writes another one that exists.
        const std::string question = chosen + " " + LibraryString(IDS_ALREADY_EXISTS);
        PromptDlg prompt(this, TResId(IDD_CONFIRM), question.c_str());
        keep = prompt.Execute() == IDC_CONFIRM_OVERWRITE;
    }
    if (keep) return true;
    SetEntryTarget(*entry, before);
    SetTargetText(row, shownBefore.c_str());
    return false;
}

void BaseRecvPickFile::CmSaveAs() {
    // A file given a target is to be received.
    const int row = SelectedRow();
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry || !CheckedSaveAs(row)) return;
    list_->SetCheck(row, true);
    entry->dialogValue = 1;
}

int BaseRecvPickFile::AskSaveAs(char* buffer, size_t size, UINT filterId, UINT captionId) {
    DeviceFileRecord* entry = EntryOf(SelectedRow());
    if (!entry || !buffer || size == 0) return 0;
    std::string start = entry->pcPath;
    // An entry without a target yet starts from the name it would be given in the current folder.
    if (start.empty() && !SafePcPath(GetItemText(IDC_PICK_TARGET), entry->name, start)) return 0;
    const std::string folder = FolderOf(start);
    // The dialog takes folder and name apart: "C:\DATA\A.TXT" gives "C:\DATA\" and "A.TXT".
    const std::string name = start.substr(folder.size());
    const std::string filter = filter_.empty() ? LibraryString(filterId) : filter_;
    TOpenSaveDialog::TData data(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP, filter.c_str(),
                                folder.c_str());
    strncpy(data.FileName.data(), name.c_str(), data.FileName.size() - 1);
    const std::string caption = LibraryString(captionId);
    BaseRecvSaveAsDlg dialog(this, data, caption.c_str());
    if (dialog.Execute() != IDOK) return 0;
    const char* chosen = data.FileName.data();
    // A path that does not fit with its terminating zero is reported as no choice, not cut, since
    // a cut path would name another file.
    if (strlen(chosen) + 1 > size) return 0;
    strcpy(buffer, chosen);
    return 1;
}
