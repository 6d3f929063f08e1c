// The coordinate system manager declared in mgrdialog.h.
#include "mgrdialog.h"

#include "baselib/asciicase.h"
#include "filedialog.h"
#include "filelisting.h"
#include "framework/messagebox.h"
#include "framework/popupmenu.h"
#include "msgdialog.h"
#include "nodetree.h"
#include "objecttext.h"
#include "pathdialog.h"
#include "resource_ids.h"
#include "seqdialog.h"
#include "treepictures.h"
#include "viewdialog.h"
#include "winlib/enabler.h"
#include "winlib/module.h"

#include <stdio.h>

#include <vector>

namespace {

// Runs the coordinate system manager on its tree: level 0 rows hold a file's stream (null for
// WGS84), level 1 rows hold a system that belongs to the stream above. The tree is the list of
// open streams, so saving, searching and destroying walk its rows, and changed_ and unreadable_
// only mark streams found there. The commands change the streams in memory and either write at
// once or mark the stream for SaveChanged, which must run before the streams are destroyed. A pick
// takes its system out of the stream first, so that it outlives the dialog in the caller's
// pointer.
const char kDirectoryKey[] = "Directory";
const char kShowUserOnlyKey[] = "ShowUserOnly";
const char kShowCopyMessageKey[] = "ShowCopyMessage";
const char kExtension[] = ".XFM";
constexpr size_t kCopyBufferSize = 512; // record bytes a copied sequence can take

// Measures with the control's own font, because a device context from GetDC starts with the system
// font and would give another width. The old font goes back before the context is released.
int TextWidth(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// The folder as it fits the static: whole, or its first characters, ".. " and its last part.
std::string FittedFolder(HWND control, const std::string& folder) {
    // With the folder C:\Projects\Survey\XFM the last part is \XFM, and the shortest form is
    // "C:\.. \XFM".
    RECT client = {};
    GetClientRect(control, &client);
    const int width = client.right - client.left;
    if (TextWidth(control, folder) <= width) return folder;
    const size_t slash = folder.rfind('\\');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash);
    // When even the last part is too wide, the shortest form is returned although it overflows. A
    // folder without a backslash is its own last part and ends here as well.
    if (TextWidth(control, last) > width) return folder.substr(0, 3) + ".. " + last;
    // Starts at three characters, enough for a drive root, and takes one more as long as the
    // longer candidate still fits, so n ends at the widest text that fits. The test against the
    // folder's size ends the loop.
    size_t n = 3;
    while (n + 1 <= folder.size() && TextWidth(control, folder.substr(0, n + 1) + ".. " + last) <= width)
        ++n;
    return folder.substr(0, n) + ".. " + last;
}

} // namespace

// The tree of files and systems, which opens the manager's context menu on a right click.
class MgrDialog::Tree : public SSftTree {
public:
    Tree(MgrDialog* dialog) : SSftTree(dialog, IDC_MANAGER_TREE, &GetCurrentModule()), dialog_(dialog) {}
    bool Find(TEventInfo& event) override { return event.Search(this, Responses) || SSftTree::Find(event); }

private:
    // The point arrives in the tree's client coordinates, while ShowContextMenu expects those of
    // the dialog, so it is converted by way of the screen.
    void EvRButtonUp(UINT, const TPoint& point) {
        POINT at = {point.x, point.y};
        ClientToScreen(GetHandle(), &at);
        ScreenToClient(dialog_->GetHandle(), &at);
        dialog_->ShowContextMenu(at.x, at.y);
    }
    MgrDialog* dialog_;
    static inline const TResponse Responses[] = {
        On<WM_RBUTTONUP, &Tree::EvRButtonUp>(),
    };
};

// Lists each file of the folder.
class MgrDialog::Listing : public VEnumFiles {
public:
    explicit Listing(MgrDialog* dialog) : dialog_(dialog) {}
    bool OnFile(VDirectory* folder, const char* name, bool) override {
        dialog_->AddListedFile(folder, name);
        return false;
    }

private:
    MgrDialog* dialog_;
};

// Edit and Delete share one enabler because both need a system in a file that may be changed. A
// pick has its own, since systems of standard files can be picked too.
const TResponse MgrDialog::Responses[] = {
    OnCommand<&MgrDialog::CmNewFile>(CM_NEW_FILE),
    OnCommand<&MgrDialog::CmNewSystem>(CM_NEW_SYSTEM),
    OnCommand<&MgrDialog::CmEdit>(IDC_EDIT),
    OnCommand<&MgrDialog::CmDelete>(IDC_DELETE),
    OnCommand<&MgrDialog::CmPick>(CM_PICK_SYSTEM),
    OnCommand<&MgrDialog::CmSetPath>(IDC_SET_PATH),
    OnCommandEnable<&MgrDialog::CeNewSystem>(CM_NEW_SYSTEM),
    OnCommandEnable<&MgrDialog::CeChangeSystem>(IDC_EDIT),
    OnCommandEnable<&MgrDialog::CeChangeSystem>(IDC_DELETE),
    OnCommandEnable<&MgrDialog::CePick>(CM_PICK_SYSTEM),
    OnChildNotify<&MgrDialog::EvUserOnlyClicked>(IDC_SHOW_USER_ONLY, BN_CLICKED),
    OnChildNotify<&MgrDialog::EvActivate>(IDC_MANAGER_TREE, TKN_ACTIVATE),
    On<WM_INITMENUPOPUP, &MgrDialog::EvInitMenuPopup>(),
};

// Settles the folder before the window exists: the profile's value, else the default, created if
// need be. The directory object opened for this is destroyed at once, as FillTree opens its own. A
// null section is read as an empty name.
MgrDialog::MgrDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence** current,
                     const char* profileFile, const char* section, bool showCurrent, bool restricted)
    : SDialog(parent, IDD_MANAGER, false, &GetCurrentModule()), units_(units), current_(current),
      section_(section ? section : ""), showCurrent_(showCurrent), restricted_(restricted) {
    profile_.SetFileName(profileFile);
    folder_ = profile_.ReadString(section_.c_str(), kDirectoryKey);
    if (folder_.empty()) folder_ = DefaultFolder();
    if (VDirectory* made = XebOpenDirectory(folder_.c_str(), XEB_OPEN_CREATE)) made->Destroy();
    profile_.ReadBool(section_.c_str(), kShowUserOnlyKey, showUserOnly_);
    profile_.ReadBool(section_.c_str(), kShowCopyMessageKey, showCopyMessage_);
    tree_ = new Tree(this);
    new_ = new SComboButton(this, IDC_ADD, IDM_MANAGER_NEW, &GetCurrentModule());
}

// The settings are written however the dialog ended, so a folder chosen in a run that was then
// cancelled is kept as well.
MgrDialog::~MgrDialog() {
    profile_.WriteString(section_.c_str(), kDirectoryKey, folder_.c_str());
    profile_.WriteBool(section_.c_str(), kShowUserOnlyKey, showUserOnly_);
    profile_.WriteBool(section_.c_str(), kShowCopyMessageKey, showCopyMessage_);
}

// A module at C:\App\mgr.dll gives C:\App\XFM. A path without a backslash, or none at all, leaves
// just \XFM.
std::string MgrDialog::DefaultFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(GetCurrentModule().GetInstance(), path, MAX_PATH);
    std::string folder = path;
    const size_t slash = folder.rfind('\\');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    return folder + "\\XFM";
}

bool MgrDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// The base class comes first because the lines below need the controls. The tree is filled last,
// from the folder and the flag that the constructor read.
void MgrDialog::SetupWindow() {
    SDialog::SetupWindow();
    CheckDlgButton(GetHandle(), IDC_SHOW_USER_ONLY, showUserOnly_ ? BST_CHECKED : BST_UNCHECKED);
    ShowCurrentLine();
    ShowFolderLine();
    FillTree();
}

// Sets the text even when there is nothing to show, which clears whatever the dialog template
// holds.
void MgrDialog::ShowCurrentLine() {
    std::string line;
    if (showCurrent_ && current_ != nullptr)
        line = GetModule()->LoadString(IDS_CURRENT_SYSTEM) + SequenceName(*current_);
    SetDlgItemTextA(GetHandle(), IDC_CURRENT_SYSTEM, line.c_str());
}

void MgrDialog::ShowFolderLine() {
    SetDlgItemTextA(GetHandle(), IDC_FOLDER, FittedFolder(GetDlgItem(IDC_FOLDER), folder_).c_str());
}

// Only adds rows; Refill empties the tree before it calls this again.
void MgrDialog::FillTree() {
    SetDefaultPicture(*tree_);
    if (!showUserOnly_) {
        // The null data on a level 0 row is what marks WGS84: CmPick and CePick know the row by
        // that and not by its text.
        const int geographic = AddTreeItem(*tree_, "WGS84", 0, -1, nullptr);
        SetItemPicture(*tree_, geographic, kPictureGeographic);
    }
    // Opened without the create flag, so a folder that has gone missing simply lists no files.
    if (VDirectory* folder = XebOpenDirectory(folder_.c_str(), 0)) {
        Listing listing(this);
        folder->Enumerate(&listing, kTransformationPattern, false);
        folder->Destroy();
    }
    if (tree_->GetRowCount() > 0) SelectItem(*tree_, 0);
}

void MgrDialog::AddListedFile(VDirectory* folder, const char* name) {
    // showUserOnly_ is passed on to the opening, which answers with a null stream for a file that
    // is not to be listed.
    const ListedFile listed = OpenListedFile(folder, name, showUserOnly_);
    if (listed.stream == nullptr) return;
    // A file read only in part is standard: writing it back would lose what was not read.
    listed.stream->SetUserWordB(listed.readOnly || !listed.readWhole ? 1 : 0);
    // User word B already keeps the commands from changing such a stream; this set is a second
    // lock, which SaveStream checks by itself.
    if (!listed.readWhole) unreadable_.insert(listed.stream);
    AddFileItem(*tree_, listed.stream);
}

// The order matters: the streams are reached through the rows, so they are destroyed while the
// rows still exist. Both sets must be emptied too, because a new stream can get the address of a
// destroyed one and would inherit its mark.
void MgrDialog::Refill() {
    DestroyFileStreams(*tree_);
    changed_.clear();
    unreadable_.clear();
    ClearTree(*tree_);
    FillTree();
    tree_->SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(tree_->GetHandle(), nullptr, TRUE);
}

int MgrDialog::Selected() const {
    return SelectedItem(*tree_);
}

// Works from either level: on a system's row it finds the file row above, on a file's row that row
// itself. The result is null on WGS84, which callers must expect.
VXFormStream* MgrDialog::SelectedFile(int* fileItem) const {
    const int item = FileItemOf(*tree_, Selected());
    if (fileItem) *fileItem = item;
    return FileStream(*tree_, item);
}

// The level is tested before the cast because the same row data holds a stream on level 0 and a
// sequence on level 1.
VTransformSequence* MgrDialog::SelectedSystem() const {
    const int item = Selected();
    if (item < 0 || tree_->GetLevel(item) != 1) return nullptr;
    return static_cast<VTransformSequence*>(ItemData(*tree_, item));
}

// User word B is set in AddListedFile. Each command that changes a stream asks here first, and
// that is what keeps standard files out of changed_.
bool MgrDialog::MayChange(VXFormStream* stream) const {
    return stream != nullptr && stream->GetUserWordB() == 0;
}

void MgrDialog::SaveStream(VXFormStream* stream) {
    // The mark goes before the checks, so a stream that is not written does not stay pending.
    changed_.erase(stream);
    if (stream == nullptr || unreadable_.count(stream)) return;
    const std::string name = StreamName(stream);
    // A non-zero user word A turns the save into a deletion of the file. DeleteFileA gets the full
    // path, whereas Save is given the bare name.
    if (stream->GetUserWordA() != 0) {
        std::string path = folder_ + "\\" + name;
        DeleteFileA(path.c_str());
        return;
    }
    stream->Save(name.c_str(), false);
}

// Walks the rows and not changed_, because SaveStream erases from that set and would invalidate an
// iterator over it.
void MgrDialog::SaveChanged() {
    for (int item = 0; item < tree_->GetRowCount(); ++item) {
        VXFormStream* stream = FileStream(*tree_, item);
        if (stream != nullptr && changed_.count(stream)) SaveStream(stream);
    }
    changed_.clear();
}

// The last point of a normal close at which the streams still exist; EndModal destroys them. It
// never refuses to close.
bool MgrDialog::CanClose() {
    SaveChanged();
    return true;
}

// A picked system survives this, since CmPick has already removed it from its stream.
void MgrDialog::EndModal(int result) {
    DestroyFileStreams(*tree_);
    changed_.clear();
    unreadable_.clear();
    SDialog::EndModal(result);
}

// Covers a window that goes without passing through EndModal.
void MgrDialog::CleanupWindow() {
    DestroyFileStreams(*tree_);
    SDialog::CleanupWindow();
}

// With User1.xfm and USER2.XFM listed, n = 1 and n = 2 are taken and the result is User3.xfm. The
// search ends because the tree has finitely many rows.
std::string MgrDialog::ProposedFileName() const {
    for (int n = 1;; ++n) {
        char name[32];
        snprintf(name, sizeof name, "User%d.xfm", n);
        bool taken = false;
        for (int item = 0; item < tree_->GetRowCount() && !taken; ++item)
            if (VXFormStream* stream = FileStream(*tree_, item))
                taken = baselib::AsciiEqualNoCase(StreamName(stream), name);
        if (!taken) return name;
    }
}

void MgrDialog::CmNewFile() {
    // One entry for each level 0 row, so WGS84, when shown, contributes a null pointer.
    std::vector<VXFormStream*> files;
    for (int item = 0; item < tree_->GetRowCount(); ++item)
        if (tree_->GetLevel(item) == 0) files.push_back(FileStream(*tree_, item));
    std::string name = ProposedFileName(), copyFrom;
    FileDialog dialog(this, &name, &copyFrom, files, kExtension);
    if (dialog.Execute() != IDOK) return;
    const std::string fileName = name + kExtension;
    // The file is about to be replaced: its item and stream go.
    for (int item = tree_->GetRowCount() - 1; item >= 0; --item) {
        // Going from the last row up keeps the indices still to be visited valid after a row is
        // deleted.
        VXFormStream* stream = FileStream(*tree_, item);
        if (stream == nullptr || !baselib::AsciiEqualNoCase(StreamName(stream), fileName)) continue;
        // Both sets must forget the pointer before the stream is destroyed, for the same reason as
        // in Refill.
        changed_.erase(stream);
        unreadable_.erase(stream);
        tree_->SendMessage(TKM_DELETEROW, WPARAM(item));
        SvrDeleteObject(stream);
    }
    if (copyFrom.empty()) {
        VXFormStream* stream = NewStream(folder_.c_str());
        if (stream == nullptr) return;
        SetTextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Name, fileName.c_str());
        SetTextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Description,
                        GetModule()->LoadString(IDS_NEW_FILE).c_str());
        AddFileItem(*tree_, stream);
        // Written at once, so the new file exists on disk even if the dialog is then left by
        // Escape.
        SaveStream(stream);
    } else {
        const std::string source = folder_ + "\\" + copyFrom + kExtension, target = folder_ + "\\" + fileName;
        if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
            SWarningBox(GetHandle(), GetModule()->LoadString(IDS_INVALID_FILE_NAME).c_str());
            return;
        }
        // CopyFileA carries the read-only attribute over from a standard source. It has to be
        // cleared before AddListedFile, which would otherwise list the copy as standard.
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL); // a copy is user-defined
        if (VDirectory* folder = XebOpenDirectory(folder_.c_str(), 0)) {
            AddListedFile(folder, fileName.c_str());
            folder->Destroy();
        }
    }
    // The new file was added at the end, so the last row is either the file itself or one of its
    // systems, and FileItemOf leads to the file in both cases.
    const int last = tree_->GetRowCount() - 1;
    const int file = FileItemOf(*tree_, last);
    if (file < 0) return;
    tree_->SendMessage(TKM_EXPAND, WPARAM(file), MAKELPARAM(1, 1));
    SelectItem(*tree_, file);
}

// Makes an empty or copied system in the selected file and goes straight on to the editor. The
// source handed back by SeqDialog belongs to this method, which destroys it on every way out.
void MgrDialog::CmNewSystem() {
    int fileItem = -1;
    VXFormStream* stream = SelectedFile(&fileItem);
    if (!MayChange(stream)) return;
    std::string name;
    VTransformSequence* source = nullptr;
    SeqDialog dialog(this, &name, stream, &source, units_, folder_);
    if (dialog.Execute() != IDOK) {
        SvrDeleteObject(source);
        return;
    }
    VObject::Ctor ctor = {0};
    auto* system = static_cast<VTransformSequence*>(
        static_cast<VRtti*>(SvrCreateObject(ClassId::VTransformSequence, &ctor)));
    if (system == nullptr) {
        SvrDeleteObject(source);
        return;
    }
    // The user agreed to replace the systems of that name.
    for (int item = tree_->GetRowCount() - 1; item > fileItem; --item) {
        if (FileItemOf(*tree_, item) != fileItem) continue;
        auto* old = static_cast<VTransformSequence*>(ItemData(*tree_, item));
        if (SequenceName(old) != name) continue;
        // The index is looked up while the old system still exists. DeleteSequence also disposes
        // of the system, unlike RemoveSequence, after which CmPick keeps the object and CmDelete
        // destroys it itself.
        const uint16_t index = stream->IndexOfSequence(old);
        tree_->SendMessage(TKM_DELETEROW, WPARAM(item));
        if (index != kNoSequence) stream->DeleteSequence(index);
    }
    if (source != nullptr) {
        uint8_t record[kCopyBufferSize];
        // The contents travel as a packed record, so nothing in the new system depends on the
        // source, which is destroyed right after. A length of 0 leaves the new system empty.
        const uint16_t length = source->Pack(record);
        if (length > 0) system->Unpack(record, length);
        SvrDeleteObject(source);
    }
    // Name and origin are set after the unpacking, so they stand whatever the copied record
    // brought along.
    SetTextProperty(system, ClassId::VTransformSequence, SequenceProp::Name, name.c_str());
    SetTextProperty(system, ClassId::VTransformSequence, SequenceProp::OriginDirectory,
                    TextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Directory).c_str());
    SetTextProperty(system, ClassId::VTransformSequence, SequenceProp::OriginFile,
                    StreamName(stream).c_str());
    const bool copied = system->NodeCount() > 0;
    stream->AddSequence(system);
    stream->SortSequences(true);
    MarkChanged(stream);
    // The row goes directly below its file, whatever place the sort gave the system in the stream.
    // With 5 rows and the file at 2 it is inserted at 3; with the file at 4 there is no row 5, and
    // -1 appends it.
    const int item =
        AddTreeItem(*tree_, name.c_str(), 1, fileItem + 1 < tree_->GetRowCount() ? fileItem + 1 : -1, system);
    tree_->SendMessage(TKM_SETLEVEL, WPARAM(item), 1);
    SetItemPicture(*tree_, item, copied ? SequencePicture(system) : kPictureDatum);
    tree_->SendMessage(TKM_EXPAND, WPARAM(fileItem), MAKELPARAM(1, 0));
    // CmEdit works on the selection, so the new row must be selected first. It also saves the
    // stream whatever the editor returns, which writes the new system to the file.
    SelectItem(*tree_, item);
    CmEdit();
}

void MgrDialog::RenewSystemItem(int item, VTransformSequence* system) {
    SetItemText(*tree_, item, 0, SequenceName(system).c_str());
    SetItemPicture(*tree_, item, SequencePicture(system));
}

// Tests the selection itself although the enabler does so too, because CmNewSystem calls it
// directly.
void MgrDialog::CmEdit() {
    VTransformSequence* system = SelectedSystem();
    VXFormStream* stream = SelectedFile();
    if (system == nullptr || !MayChange(stream)) return;
    ViewDialog dialog(this, units_, system, true, restricted_);
    dialog.Execute();
    RenewSystemItem(Selected(), system);
    SaveStream(stream);
}

// Double use of activation: a file row opens or folds, a system row opens the editor, for viewing
// only when the file is standard. Unlike CmEdit it just marks the stream, so the file is written
// on closing or picking.
void MgrDialog::EvActivate() {
    const int item = Selected();
    if (item < 0) return;
    if (tree_->GetLevel(item) != 1) {
        ToggleItem(*tree_, item);
        return;
    }
    VTransformSequence* system = SelectedSystem();
    VXFormStream* stream = SelectedFile();
    if (system == nullptr) return;
    const bool editable = MayChange(stream);
    // Opened from the tree or by Edit, the editor keeps the manager's restriction.
    ViewDialog dialog(this, units_, system, editable, restricted_);
    dialog.Execute();
    RenewSystemItem(item, system);
    if (editable) MarkChanged(stream);
}

void MgrDialog::CmDelete() {
    VTransformSequence* system = SelectedSystem();
    VXFormStream* stream = SelectedFile();
    if (system == nullptr || !MayChange(stream)) return;
    if (SMessageBox(GetHandle(), GetModule()->LoadString(IDS_DELETE_SYSTEM).c_str(),
                    MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    const int item = Selected();
    const uint16_t index = stream->IndexOfSequence(system);
    // Detached first, so that the stream no longer refers to the system when it is destroyed. The
    // file on disk keeps it until SaveChanged runs.
    if (index != kNoSequence) stream->RemoveSequence(index);
    SvrDeleteObject(system);
    tree_->SendMessage(TKM_DELETEROW, WPARAM(item));
    MarkChanged(stream);
}

// Hands the selected system to the caller, or a null sequence for WGS84, which stands for no
// transformation.
void MgrDialog::CmPick() {
    const int item = Selected();
    const bool geographic = item >= 0 && tree_->GetLevel(item) == 0 && FileStream(*tree_, item) == nullptr;
    VTransformSequence* system = SelectedSystem();
    if (!geographic && system == nullptr) return;
    // Must come before the system is removed below; a changed file saved afterwards would lose the
    // picked system.
    SaveChanged();
    if (system != nullptr) {
        VXFormStream* stream = SelectedFile();
        const uint16_t index = stream ? stream->IndexOfSequence(system) : kNoSequence;
        // From here the stream no longer owns the system, and the row's data is cleared so that
        // nothing reaches it through the tree.
        if (index != kNoSequence) stream->RemoveSequence(index);
        tree_->SendMessage(TKM_SETROWDATA, WPARAM(item), 0);
    }
    if (current_ != nullptr) {
        SvrDeleteObject(*current_);
        *current_ = system;
    } else {
        // Without a caller's pointer the detached system has no owner left, so it is destroyed
        // here.
        SvrDeleteObject(system);
    }
    if (!showUserOnly_ && showCopyMessage_) {
        MsgDialog message(this, &showCopyMessage_);
        message.Execute();
    }
    CloseWindow(IDOK);
}

void MgrDialog::CmSetPath() {
    const std::string chosen = ChooseFolder(this, folder_, "X");
    // An empty answer leaves the folder and the list as they are.
    if (!chosen.empty()) {
        folder_ = chosen;
        ShowFolderLine();
        Refill();
    }
    tree_->SetFocus();
}

// The files are opened anew, because the flag decides which of them get a row at all.
void MgrDialog::EvUserOnlyClicked() {
    showUserOnly_ = IsDlgButtonChecked(GetHandle(), IDC_SHOW_USER_ONLY) == BST_CHECKED;
    Refill();
    tree_->SetFocus();
}

void MgrDialog::CeNewSystem(TCommandEnabler& enabler) {
    enabler.Enable(MayChange(SelectedFile()));
}

void MgrDialog::CeChangeSystem(TCommandEnabler& enabler) {
    enabler.Enable(SelectedSystem() != nullptr && MayChange(SelectedFile()));
}

void MgrDialog::CePick(TCommandEnabler& enabler) {
    const int item = Selected();
    enabler.Enable(SelectedSystem() != nullptr ||
                   (item >= 0 && tree_->GetLevel(item) == 0 && FileStream(*tree_, item) == nullptr));
}

void MgrDialog::EvInitMenuPopup(HMENU popup, UINT, bool isSystem) {
    // The default handling runs first, so that the states set below have the last word.
    DefaultProcessing();
    if (isSystem) return;
    const bool mayAdd = MayChange(SelectedFile());
    const bool mayEdit = SelectedSystem() != nullptr && mayAdd;
    EnableMenuItem(popup, CM_NEW_SYSTEM, MF_BYCOMMAND | (mayAdd ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, IDC_EDIT, MF_BYCOMMAND | (mayEdit ? MF_ENABLED : MF_GRAYED));
}

// The position is in the dialog's client coordinates.
void MgrDialog::ShowContextMenu(int x, int y) {
    SPopupMenu menu(TResId(IDM_MANAGER_TREE), &GetCurrentModule());
    menu.Track(x, y, GetHandle(), GetHandle());
}
