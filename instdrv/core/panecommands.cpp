// The transfer pane's own commands: parent folder, new folder, delete, rename by the item's
// label, entering a folder by double-click, the four views and the order by a column, the
// choice in the Look-in box, the context menu, focus, and the layout of its controls.
#include "transferpane.h"

#include "../resource.h"
#include "librarystrings.h"
#include "nodefaces.h"
#include "widetext.h"
#include "winlib/enabler.h"

namespace {

// Turns the pane's buttons, menu items and list notifications into calls on the objects behind the
// list, then brings the window into line with them. The item data of the list and of the Look-in
// box are borrowed object pointers, so a command that refills the list holds references of its own
// meanwhile. DirectoryFace gives a reference that its caller releases, or null when the object is
// no folder. Creating, deleting and renaming first check connected_ and the capability bits.
const int kMaxNewFolderSuffix = 99;

void SetListView(HWND list, DWORD view) {
    const LONG style = GetWindowLongA(list, GWL_STYLE);
    // The view is a value within the type bits, not a flag of its own, so the old value is cleared
    // first. Going from LVS_REPORT (1) to LVS_SMALLICON (2) by OR alone would give 3, which is
    // LVS_LIST.
    SetWindowLongA(list, GWL_STYLE, (style & ~LVS_TYPEMASK) | LONG(view));
    SendMessageA(list, LVM_ARRANGE, LVA_ALIGNLEFT, 0);
    InvalidateRect(list, nullptr, TRUE);
}

} // namespace

void ImportExporterInsert::CmParentDirectory() {
    EnablerForImportExporterInsert guard(owner_);
    // A connected device is let go before the pane leaves its level. Disconnect answers S_OK when
    // there is nothing to disconnect, so ordinary folders go straight up; on a failure the pane
    // stays where it is.
    if (SUCCEEDED(Disconnect())) GoUp();
}

void ImportExporterInsert::CmMakeDirectory() {
    EnablerForImportExporterInsert guard(owner_);
    if (!connected_ || !(CurrentCapabilities() & CAP_MAKEDIR)) return;
    IDirectoryInfo* folder = DirectoryFace(CurrentLevel());
    if (!folder) return;
    const std::string base = LibraryString(IDS_NEW_FOLDER);
    IDirectoryInfo* made = nullptr;
    // The plain name is tried first, then " (2)", " (3)" and so on up to " (99)". Any failure
    // moves on to the next name, not only a name already in use, and the first success ends the
    // loop.
    for (int attempt = 1; attempt <= kMaxNewFolderSuffix && !made; ++attempt) {
        const std::string name = attempt == 1 ? base : base + " (" + std::to_string(attempt) + ")";
        // The loop also tests made, so a failed call must leave it null.
        if (FAILED(folder->MakeDirectory(WideText(name).c_str(), &made))) made = nullptr;
    }
    folder->Release();
    if (!made) return;
    ISystemInfo* face = nullptr;
    made->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(&face));
    int index = -1;
    // The list's item borrows the object, which the folder's child list keeps.
    if (face) AddItem(face, &index);
    if (face) face->Release();
    made->Release();
    // Without an ISystemInfo face nothing was added and index is still -1, so there is no item to
    // select or edit.
    if (index < 0) return;
    // Index -1 addresses all items, so the old selection is cleared and the new folder alone is
    // selected below.
    list_.SetItemState(-1, 0, LVIS_SELECTED);
    ::EnableWindow(list_.GetHandle(), TRUE);
    ::SetFocus(list_.GetHandle());
    list_.SendMessage(LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
    list_.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A list view edits a label only while it has the focus, which is why the focus was set above.
    // The typed name arrives in EvEndLabelEdit, which renames the folder.
    list_.SendMessage(LVM_EDITLABELA, WPARAM(index));
}

void ImportExporterInsert::CmDeleteFiles() {
    EnablerForImportExporterInsert guard(owner_);
    if (!connected_ || !(CurrentCapabilities() & CAP_DELETE)) return;
    IDirectoryInfo* folder = DirectoryFace(CurrentLevel());
    if (!folder) return;
    std::vector<ISystemInfo*> objects;
    for (int index : list_.GetSelIndexes(256))
        if (ISystemInfo* object = reinterpret_cast<ISystemInfo*>(list_.GetItemData(index)))
            objects.push_back(object);
    if (!objects.empty()) {
        // The list's objects are borrowed from the child list that DeleteChildren changes.
        for (ISystemInfo* object : objects)
            object->AddRef();
        // The result is not examined: the folder is touched and the list refilled either way, so
        // after a partial failure the list shows what the folder still reports.
        folder->DeleteChildren(objects.data(), DWORD(objects.size()));
        folder->Touch();
        // Touch has to come before this, or the folder could answer from the files it read
        // earlier. The references are released only afterwards, when the list has been refilled.
        FillList();
        ::InvalidateRect(GetHandle(), nullptr, TRUE);
        for (ISystemInfo* object : objects)
            object->Release();
    }
    folder->Release();
}

void ImportExporterInsert::CmRename() {
    const int first = list_.GetNextItem(-1, LVNI_SELECTED);
    // This only opens the editor on the first selected item. EvBeginLabelEdit may refuse it, and
    // EvEndLabelEdit does the renaming.
    if (first >= 0) list_.SendMessage(LVM_EDITLABELA, WPARAM(first));
}

LRESULT ImportExporterInsert::EvBeginLabelEdit(NMHDR& header) {
    const NMLVDISPINFOA& info = reinterpret_cast<NMLVDISPINFOA&>(header);
    ISystemInfo* object = reinterpret_cast<ISystemInfo*>(list_.GetItemData(info.item.iItem));
    if (!object || !connected_) return FALSE;
    DWORD capabilities = 0;
    if (FAILED(object->GetCapabilities(&capabilities))) capabilities = 0;
    // For this notification a nonzero answer forbids the edit, so TRUE is the refusal. A failed
    // GetCapabilities counts as no capabilities and refuses too.
    return (capabilities & CAP_RENAME) ? FALSE : TRUE;
}

LRESULT ImportExporterInsert::EvEndLabelEdit(NMHDR& header) {
    const NMLVDISPINFOA& info = reinterpret_cast<NMLVDISPINFOA&>(header);
    ISystemInfo* object = reinterpret_cast<ISystemInfo*>(list_.GetItemData(info.item.iItem));
    // The text is null when the user cancelled the edit; an empty name is ignored in the same way.
    if (!connected_ || !object || !info.item.pszText || !info.item.pszText[0]) return FALSE;
    const std::string text = std::string(info.item.pszText).substr(0, 256);
    DWORD capabilities = 0;
    if (FAILED(object->GetCapabilities(&capabilities))) capabilities = 0;
    if (capabilities & CAP_RENAME) {
        if (SUCCEEDED(object->Rename(WideText(text).c_str())))
            list_.SetItemText(info.item.iItem, 0, text.c_str());
    }
    Refresh();
    // FALSE makes the list drop the typed text. After a successful rename the text has been set
    // above, and Refresh reads the folder again in either case.
    return FALSE;
}

LRESULT ImportExporterInsert::EvListDblClk(NMHDR&) {
    EnablerForImportExporterInsert guard(owner_);
    const int first = list_.GetNextItem(-1, LVNI_SELECTED);
    if (first < 0) return 0;
    ISystemInfo* object = reinterpret_cast<ISystemInfo*>(list_.GetItemData(first));
    // The folder face is fetched only to learn whether the object can be entered, so it is
    // released at once. A double-click on a plain file does nothing.
    IDirectoryInfo* folder = DirectoryFace(object);
    if (!folder) return 0;
    folder->Release();
    // The object is borrowed from the list, which the move refills.
    object->AddRef();
    EnterChild(object);
    object->Release();
    return 0;
}

LRESULT ImportExporterInsert::EvColumnClick(NMHDR& header) {
    const NMLISTVIEW& click = reinterpret_cast<NMLISTVIEW&>(header);
    // A click on the current column reverses the order, and another column starts with direction
    // true. From column 0, two clicks on column 2 give true, then false.
    if (click.iSubItem == compare_.column) {
        compare_.direction = !compare_.direction;
    } else {
        compare_.direction = true;
        compare_.column = click.iSubItem;
    }
    list_.SortItems(compare_);
    ::InvalidateRect(list_.GetHandle(), nullptr, TRUE);
    return 0;
}

void ImportExporterInsert::CmViewList() {
    SetListView(list_.GetHandle(), LVS_LIST);
}

void ImportExporterInsert::CmViewDetails() {
    SetListView(list_.GetHandle(), LVS_REPORT);
}

void ImportExporterInsert::CmViewLargeIcons() {
    SetListView(list_.GetHandle(), LVS_ICON);
}

void ImportExporterInsert::CmViewSmallIcons() {
    SetListView(list_.GetHandle(), LVS_SMALLICON);
}

void ImportExporterInsert::EvLookInCloseUp() {
    EnablerForImportExporterInsert guard(owner_);
    if (FAILED(Disconnect())) return;
    HWND box = ::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN);
    const int selected = int(::SendMessageA(box, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL answers -1 when nothing is selected.
    if (selected < 0) return;
    // The box is a flat list indented by depth, so the path is rebuilt by walking from the top to
    // the selection. With A, B and C at levels 0, 1 and 2 and then D at level 1, choosing D gives
    // A; A, B; A, B, C; and finally A, D.
    std::vector<ISystemInfo*> path;
    size_t selectedLevel = 0;
    for (int i = 0; i <= selected; ++i) {
        char text[300] = "";
        ::SendMessageA(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        size_t blanks = 0;
        while (text[blanks] == ' ')
            ++blanks;
        // Four blanks make one level. The division rounds down, so a name that itself begins with
        // one blank at level 1 has 5 blanks and still gives 1.
        const size_t level = blanks / 4;
        ISystemInfo* object =
            reinterpret_cast<ISystemInfo*>(::SendMessageA(box, CB_GETITEMDATA, WPARAM(i), 0));
        IDirectoryInfo* folder = DirectoryFace(object);
        // A level equal to path.size() extends the path by one; a greater one would have no parent
        // in it. On a refusal the references held so far are given back and the levels stay as
        // they are.
        if (!folder || level >= kMaxLevels || level > path.size()) {
            if (folder) folder->Release();
            for (ISystemInfo* held : path)
                held->Release();
            return;
        }
        ISystemInfo* face = nullptr;
        folder->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(&face));
        folder->Release();
        // An entry replaces whatever stood at its own level and everything deeper, and those
        // references end here.
        for (size_t drop = level; drop < path.size(); ++drop)
            path[drop]->Release();
        path.resize(level);
        path.push_back(face);
        selectedLevel = level;
    }
    // SetLevels takes a count, hence the 1 added to the index. The references in path last until
    // it has returned.
    SetLevels(path.data(), selectedLevel + 1);
    for (ISystemInfo* held : path)
        held->Release();
}

void ImportExporterInsert::FocusLookIn() {
    HWND box = ::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN);
    if (!::IsWindowEnabled(box)) return;
    ::SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    ::SetFocus(box);
}

void ImportExporterInsert::FocusList() {
    if (!::IsWindowEnabled(list_.GetHandle())) return;
    ::SetFocus(list_.GetHandle());
    list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
}

void ImportExporterInsert::ShowListMenu() {
    if (!list_.GetHandle()) return;
    int item = list_.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) item = 0;
    list_.SendMessage(LVM_ENSUREVISIBLE, WPARAM(item), FALSE);
    RECT label = {};
    // LVM_GETITEMRECT reads the wanted part of the item from left before it overwrites the
    // rectangle.
    label.left = LVIR_LABEL;
    list_.SendMessage(LVM_GETITEMRECT, WPARAM(item), LPARAM(&label));
    // The menu is to open at the lower left corner of the label. The point is in the list's
    // coordinates, while WM_CONTEXTMENU carries screen coordinates.
    POINT corner = {label.left, label.bottom};
    ::ClientToScreen(list_.GetHandle(), &corner);
    ::SendMessageA(GetHandle(), WM_CONTEXTMENU, WPARAM(list_.GetHandle()), MAKELPARAM(corner.x, corner.y));
}

LRESULT ImportExporterInsert::EvContextMenu(WPARAM window, LPARAM point) {
    if (HWND(window) != list_.GetHandle()) return 0;
    // The menu comes where it was asked for; the list's enablers answer for its items.
    HMENU menu = LoadMenuA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDM_PANE_CONTEXT));
    if (!menu) return 0;
    HMENU popup = GetSubMenu(menu, 0);
    // The pane's enablers answer for the items before the menu shows.
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        TMenuItemEnabler enabler(popup, id, UINT(i));
        EvCommandEnable(enabler);
    }
    // The coordinates are signed 16-bit halves: a monitor left of the primary one gives negative
    // values, and -20 arrives as 65516 and becomes -20 again through short. TPM_RETURNCMD makes
    // the call answer the chosen id instead of sending it.
    const UINT chosen =
        UINT(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, short(LOWORD(point)),
                            short(HIWORD(point)), 0, GetHandle(), nullptr));
    // Destroying the menu also destroys its popup.
    DestroyMenu(menu);
    // The answer is 0 when the menu was dismissed. The command is posted, so it runs after this
    // handler has returned.
    if (chosen) ::PostMessageA(GetHandle(), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return 0;
}

LRESULT ImportExporterInsert::EvWindowPosChanged(WPARAM, LPARAM lParam) {
    const LRESULT result = DefaultProcessing();
    const WINDOWPOS& position = *reinterpret_cast<const WINDOWPOS*>(lParam);
    // A move that keeps the size needs no new layout, since the controls are placed relative to
    // the pane.
    if (position.hwnd != GetHandle() || (position.flags & SWP_NOSIZE)) return result;
    LayOut();
    return result;
}

// The path row sits under the toolbar, the Look-in row at the bottom, and the list takes the rest.
// With H 400, AH 20, G 4 and CH 22 the path box starts at 24 and the list at 50 with height 324.
// The list ends at 374, which leaves a gap of 4 before the Look-in box at 378.
void ImportExporterInsert::LayOut() {
    RECT client = {};
    ::GetClientRect(GetHandle(), &client);
    const int W = client.right, H = client.bottom;
    TSize arrow;
    int G = 0, LO = 0, CH = 0;
    if (owner_) owner_->GetLayoutMetrics(&arrow, &G, &LO, &CH);
    const int AH = arrow.cy;
    const TSize L1 = pathLabelSize_, L2 = lookInLabelSize_;
    const struct {
        HWND control;
        RECT area; // left, top, width, height
    } layout[] = {
        {toolbar_->GetHandle(), {0, 0, W, AH}},
        {::GetDlgItem(GetHandle(), IDC_PANE_PATH_LABEL), {0, AH + G + LO, L1.cx, L1.cy}},
        {::GetDlgItem(GetHandle(), IDC_PANE_PATH), {L1.cx + G, AH + G, W - L1.cx - G, CH}},
        {list_.GetHandle(), {0, AH + 2 * G + CH, W, H - AH - 3 * G - 2 * CH}},
        {::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN_LABEL), {0, H - LO - L2.cy, L2.cx, L2.cy}},
        {::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN), {L2.cx + G, H - CH, W - L2.cx - G, CH}},
    };
    for (const auto& one : layout) {
        if (!one.control) continue;
        ::SetWindowPos(one.control, nullptr, one.area.left, one.area.top, one.area.right, one.area.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        ::InvalidateRect(one.control, nullptr, TRUE);
    }
}
