// The editable tree grid: rows bound to objects, the cell index that the property hooks use
// to refresh, the current cell and the in-place editors.
#include "bookedit/treeedit.h"

#include <algorithm>
#include <string.h>
#include <vector>

#include "baselib/association.h"
#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "celleditors.h"
#include "cellmechanic.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

namespace {

constexpr unsigned kFontFaceString = 10030;
// Hook messages in the order they are added; removed in the reverse order.
constexpr uint32_t kHookMessages[4] = {hmPropSet, hmUnitSettingsChanged, hmTransformChanged, hmSelect};

} // namespace

// One hook of the grid: it hands its message to the grid.
class STreeEdit::Hook final : public VServerHook {
public:
    Hook(STreeEdit& grid, uint32_t message) : grid_(grid), message_(message) {}
    // Dispatches on the message stored at construction and ignores the id it is handed, so each
    // registration needs a hook object of its own.
    void OnMessage(uint32_t, void* data) override {
        switch (message_) {
        case hmPropSet:
            grid_.OnPropSet(data);
            break;
        case hmUnitSettingsChanged:
        // Either change can alter the text of many cells without a property being set, so no key
        // tells which ones and every row is redone.
        case hmTransformChanged:
            grid_.RefreshAll();
            break;
        case hmSelect:
            grid_.OnSelectNotice(static_cast<VLinkList*>(data));
            break;
        }
    }

private:
    STreeEdit& grid_;
    uint32_t message_;
};

// Left and right buttons share their handlers. WM_TIMER is listed because the moves of the current
// cell arrive as posted timer messages with small ids, not only from real timers.
const TResponse STreeEdit::Responses[] = {
    On<WM_TIMER, &STreeEdit::EvTimer>(),
    On<WM_KEYDOWN, &STreeEdit::EvKeyDown>(),
    On<WM_CHAR, &STreeEdit::EvChar>(),
    OnMessage<&STreeEdit::EvGetDlgCode>(WM_GETDLGCODE),
    OnTreeNotifyWithCode<&STreeEdit::NotifyPress>(TKN_LCLICK_ROWBITMAP),
    OnTreeNotifyWithCode<&STreeEdit::NotifyPress>(TKN_LDBLCLK_ROWBITMAP),
    OnTreeNotifyWithCode<&STreeEdit::NotifyPress>(TKN_RCLICK_ROWBITMAP),
    OnTreeNotifyWithCode<&STreeEdit::NotifyPress>(TKN_RDBLCLK_ROWBITMAP),
    OnTreeNotifyWithCode<&STreeEdit::NotifyEditCell>(TKN_LCLICK_CELL),
    OnTreeNotifyWithCode<&STreeEdit::NotifyEditCell>(TKN_RCLICK_CELL),
    OnTreeNotifyWithCode<&STreeEdit::NotifyOpenCell>(TKN_LDBLCLK_CELL),
    OnTreeNotifyWithCode<&STreeEdit::NotifyOpenCell>(TKN_RDBLCLK_CELL),
    OnTreeNotify<&STreeEdit::NotifyCommitEditor>(TKN_COMMITEDITOR),
    OnTreeNotify<&STreeEdit::NotifyCloseEditor>(TKN_CLOSEEDITOR),
    OnTreeNotify<&STreeEdit::NotifyDragStart>(TKN_DRAGSTART),
    OnTreeNotify<&STreeEdit::NotifyDragOver>(TKN_DRAGOVER),
    OnTreeNotify<&STreeEdit::NotifyDrop>(TKN_DROP),
    OnTreeNotify<&STreeEdit::NotifyDragEnd>(TKN_DRAGEND),
    OnMessage<&STreeEdit::EvCancelEdit>(kTreeEditCancelMessage),
    OnMessage<&STreeEdit::EvShowRefusal>(kTreeEditRefusalMessage),
};

bool STreeEdit::Find(TEventInfo& event) {
    // The grid's own table comes first, so its entry wins where SSftTree also handles the message.
    return event.Search(this, Responses) || SSftTree::Find(event);
}

STreeEdit::STreeEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : SSftTree(parent, id, x, y, w, h, module) {
    Initialise(false);
}

STreeEdit::STreeEdit(TWindow* parent, int resourceId, TModule* module)
    : SSftTree(parent, resourceId, module) {
    Initialise(true);
}

void STreeEdit::Initialise(bool fromDialog) {
    // Maps the property a cell shows to the binding and cell number showing it. Several cells may
    // share one key, so readers walk Find and then FindNext until null.
    cellIndex_ = XebCreateAssociation(sizeof(CellKey), 16, sizeof(CellIndexEntry), 16, nullptr);
    for (int i = 0; i < 4; ++i) {
        // From here on the server can call OnPropSet, which searches the index, so the index has
        // to exist already.
        hooks_[i] = new Hook(*this, kHookMessages[i]);
        SvrAddHook(hooks_[i], kHookMessages[i]);
    }
    LOGFONTA font = {};
    // A negative lfHeight asks for a character height instead of a cell height. At 96 dots per
    // inch 9 points give -12, and 8 points give -11 because MulDiv rounds 10.67 up.
    HDC screen = GetDC(nullptr);
    // 9 points; in a dialog 8, the size of the dialogs' own font, so that a drop-down list
    // on a cell reads like the controls around it.
    font.lfHeight = -MulDiv(fromDialog ? 8 : 9, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, ModuleString(kFontFaceString, "MS Sans Serif").c_str(), LF_FACESIZE);
    editingFont_ = CreateFontIndirectA(&font);
}

// The bindings freed here are not taken out of the index one by one, because the whole index goes
// at the end. It goes after the hooks, since a property notice would still search it.
STreeEdit::~STreeEdit() {
    editor_.reset();
    currentMechanic_.reset();
    // Rows still bound (the window outlived the cleanup): the bindings are the grid's.
    if (GetHandle() && IsWindow(GetHandle()))
        for (int row = 0; row < GetRowCount(); ++row)
            if (ItemDescr* binding = GetRowBinding(row)) {
                // The row lets go of the pointer before the memory is freed. Plain operator delete
                // runs no destructor, so a binding must come from operator new and own nothing
                // that needs one.
                SendMessage(TKM_SETROWDATA, WPARAM(row), 0);
                ::operator delete(binding);
            }
    if (editingFont_) DeleteObject(editingFont_);
    for (int i = 3; i >= 0; --i) {
        SvrRemoveHook(hooks_[i], kHookMessages[i]);
        // The object server frees a removed hook only when no walk holds it; ours are freed
        // here, so none may be walking now (the grid is not destroyed from its own hook).
        delete hooks_[i];
    }
    if (cellIndex_) cellIndex_->Destroy();
}

std::string STreeEdit::ModuleString(unsigned id, const char* standIn) const {
    char text[256] = {};
    TModule* module = GetModule();
    HINSTANCE instance = module ? module->GetInstance() : nullptr;
    if (LoadStringA(instance, id, text, sizeof text) > 0) return text;
    return standIn;
}

bool STreeEdit::Create() {
    if (!SSftTree::Create()) return false;
    TreeKitColors colours = {};
    // The kit's present colours are read first so that the ones not replaced below are sent back
    // unchanged.
    SendMessage(TKM_GETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    colours.background = GetSysColor(COLOR_WINDOW);
    colours.text = GetSysColor(COLOR_WINDOWTEXT);
    SendMessage(TKM_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    SendMessage(TKM_APPLYCOLORS);
    // The selection set may have been filled before the window existed, so its rows are selected
    // now.
    if (VLinkList* selection = GetSelectionSet()) OnSelectNotice(selection);
    return true;
}

void STreeEdit::SetupWindow() {
    SSftTree::SetupWindow();
}

void STreeEdit::CleanupWindow() {
    // With the mechanic gone, DeleteRowBinding skips its current-cell branch. The bindings are
    // reached by messages to the tree window, so they are freed before the base class cleans up.
    editor_.reset();
    currentMechanic_.reset();
    for (int row = 0; row < GetRowCount(); ++row)
        DeleteRowBinding(row);
    SSftTree::CleanupWindow();
}

// ---- Virtual defaults ----------------------------------------------------------------------

void STreeEdit::ClearRows() {
    // The editor is closed without a commit and the pending flag is dropped below, so unsaved
    // typing is discarded. The mechanic goes before the binding it refers to, which is why the
    // current-cell fields are reset here by hand.
    CloseEditor();
    currentMechanic_.reset();
    for (int row = 0; row < GetRowCount(); ++row)
        DeleteRowBinding(row);
    SendMessage(TKM_DELETEALL);
    currentRow_ = -1;
    currentColumn_ = 0;
    hasKey_ = false;
    pending_ = false;
    ResetDrag();
}

void STreeEdit::Collapse(int row) {
    SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(0, 0));
}

void STreeEdit::Expand(int row) {
    SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
}

// Works depth first: the row is expanded, then each child's whole branch, until the kit reports no
// further child or sibling with a negative row. The result is -1 in every case and carries no
// information.
int STreeEdit::ExpandAllBelow(int row) {
    Expand(row);
    for (int child = int(SendMessage(TKM_GETRELATIVE, WPARAM(row), TKR_FIRSTCHILD)); child >= 0;
         child = int(SendMessage(TKM_GETSIBLING, WPARAM(child), TKR_NEXTSIBLING)))
        ExpandAllBelow(child);
    return -1;
}

void STreeEdit::ExpandEveryRow() {
    for (int row = 0; row < GetRowCount(); ++row)
        Expand(row);
}

// Rebuilds the shared set from what the kit has selected, then announces it. The set holds
// pointers to bindings, not copies; selected rows without a binding are left out, so the announced
// set can be empty.
void STreeEdit::SelectionChanged() {
    VLinkList* selection = GetSelectionSet();
    if (!selection) return;
    selection->RemoveAll();
    if (GetStyle() & TKS_MULTISELECT) {
        for (int row = 0; row < GetRowCount(); ++row)
            if (IsSelected(row))
                if (ItemDescr* binding = GetRowBinding(row)) selection->AddTail(&binding);
    } else if (ItemDescr* binding = GetRowBinding(int(SendMessage(TKM_GETSELECTEDROW)))) {
        selection->AddTail(&binding);
    }
    // The announcement also reaches this grid's own hook. With the flag down OnSelectNotice
    // ignores it, otherwise the grid would answer its own change by selecting again.
    noticeFlag_ = false;
    SvrCallHookChain(hmSelect, selection);
    noticeFlag_ = true;
}

bool STreeEdit::ValidationFailed(VRtti*, uint32_t, uint16_t, uint32_t, const void*) {
    return true;
}

void STreeEdit::OnSelectNotice(VLinkList* selection) {
    // The hook hears the notices of every selection set; only the one this grid shows matters
    // here.
    if (!selection || selection != GetSelectionSet() || !noticeFlag_) return;
    if (GetStyle() & TKS_MULTISELECT)
        SelectAllMatches(selection);
    else
        SelectFirstMatch(selection);
}

// Compares kind and id, not pointers, so a binding that another view put into the set matches when
// it names the same object.
bool STreeEdit::RowMatchesSet(int row, VLinkList* selection) {
    for (XebListNode* node = selection->GetHead(); node; node = node->next) {
        ItemDescr* binding = XebNodePointer<ItemDescr>(node);
        if (binding && MatchRowBinding(row, binding->Kind, binding->ObjectId)) return true;
    }
    return false;
}

void STreeEdit::SelectFirstMatch(VLinkList* selection) {
    if (!selection) return;
    SendMessage(TKM_SETSELECTEDROW, WPARAM(-1), 0);
    for (int row = 0; row < GetRowCount(); ++row)
        if (RowMatchesSet(row, selection)) {
            // SetCurrentCell ends in SelectionChanged, which empties and refills this very set.
            // The loop must therefore stop here and not read the set again.
            SetCurrentCell(row, currentColumn_);
            return;
        }
}

// Only adds to the kit's selection: rows selected before stay selected, and the current cell does
// not move.
void STreeEdit::SelectAllMatches(VLinkList* selection) {
    if (!selection) return;
    for (int row = 0; row < GetRowCount(); ++row)
        if (RowMatchesSet(row, selection)) SendMessage(TKM_SELECTROW, 1, LPARAM(row));
}

VDB* STreeEdit::GetDatabase() {
    return nullptr;
}

VObject* STreeEdit::GetTransformation() {
    return nullptr;
}

VUndoList* STreeEdit::GetUndoList() {
    return nullptr;
}

// While this returns null, SelectionChanged does nothing and every selection notice is ignored.
VLinkList* STreeEdit::GetSelectionSet() {
    return nullptr;
}

// Both parts are needed: an object's address and a database id may be the same number.
bool STreeEdit::MatchRowBinding(int row, uint32_t kind, uint32_t id) {
    ItemDescr* binding = GetRowBinding(row);
    return binding && binding->Kind == kind && binding->ObjectId == id;
}

bool STreeEdit::IsRowReadOnly(ItemDescr*) {
    return false;
}

// ---- Row bindings and the cell index -------------------------------------------------------

void STreeEdit::AttachRowBinding(int row, ItemDescr* binding) {
    // Cells are indexed only if the row held nothing before. To rebind a row, call
    // DeleteRowBinding first: it removes the old entries and clears the row data, so that the new
    // binding is indexed here.
    LRESULT previous = SendMessage(TKM_SETROWDATA, WPARAM(row), reinterpret_cast<LPARAM>(binding));
    if (previous == 0) IndexRowCells(binding);
}

ItemDescr* STreeEdit::GetRowBinding(int row) const {
    if (row < 0) return nullptr;
    return reinterpret_cast<ItemDescr*>(SendMessage(TKM_GETROWDATA, WPARAM(row)));
}

void STreeEdit::IndexRowCells(ItemDescr* binding) {
    if (!binding || !binding->Cells) return;
    for (uint8_t i = 0; i < binding->CellCount; ++i) {
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, binding, binding->Cells[i]);
        CellKey key = {};
        if (!mechanic->GetKey(key)) continue; // no target: nothing to refresh it by
        // The entry keeps the position in Cells, not the grid column, so the order of Cells must
        // not change while the row is bound.
        CellIndexEntry entry = {binding, i};
        cellIndex_->Insert(&key, &entry);
    }
}

void STreeEdit::UnindexRowCells(ItemDescr* binding) {
    if (!binding || !binding->Cells) return;
    for (uint8_t i = 0; i < binding->CellCount; ++i) {
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, binding, binding->Cells[i]);
        // The key is worked out afresh, so the cell must still point at the same target as when it
        // was indexed, or its entry is not found.
        CellKey key = {};
        if (!mechanic->GetKey(key)) continue;
        // Other rows may show the same property of the same object: only this row's entries go.
        bool removed = true;
        // The search starts again after each removal instead of continuing from a removed entry.
        // If a row shows a date and a time of one value, both cells share a key: two passes remove
        // the two entries, the third finds none and ends the loop.
        while (removed) {
            removed = false;
            for (void* value = cellIndex_->Find(&key); value; value = cellIndex_->FindNext()) {
                CellIndexEntry entry;
                memcpy(&entry, value, sizeof entry);
                if (entry.Binding == binding) {
                    cellIndex_->RemoveCurrent();
                    removed = true;
                    break;
                }
            }
        }
    }
}

int STreeEdit::CountIndexed(const CellKey& key) const {
    int count = 0;
    // The index keeps the position of the walk itself, so this must not be called in the middle of
    // another Find and FindNext loop.
    for (void* value = cellIndex_->Find(&key); value; value = cellIndex_->FindNext())
        ++count;
    return count;
}

void STreeEdit::DeleteRowBinding(int row) {
    ItemDescr* binding = GetRowBinding(row);
    if (!binding) return;
    // The mechanic refers to this binding, so it and the editor must go before the memory does.
    // Nothing typed is committed.
    if (currentMechanic_ && currentMechanic_->Binding() == binding) {
        // The current cell goes with its row.
        CloseEditor();
        currentMechanic_.reset();
        currentRow_ = -1;
        currentColumn_ = 0;
        hasKey_ = false;
        pending_ = false;
    }
    if (binding == dragBinding_) ResetDrag();
    // The keys are computed from the binding's cells, so the entries have to go while it is still
    // readable.
    UnindexRowCells(binding);
    SendMessage(TKM_SETROWDATA, WPARAM(row), 0);
    ::operator delete(binding);
}

void STreeEdit::DeleteBranch(int row) {
    // The range includes both ends: for row 4 with a branch ending at 7, the bindings of 4 to 7
    // are freed. This happens before the kit deletes the rows, while their data can still be
    // fetched by number.
    int last = int(SendMessage(TKM_GETRELATIVE, WPARAM(row), TKR_ENDOFBRANCH));
    if (last < row) last = row;
    for (int r = row; r <= last; ++r)
        DeleteRowBinding(r);
    Collapse(row);
    SendMessage(TKM_DELETEROW, WPARAM(row));
}

// ---- Texts ---------------------------------------------------------------------------------

std::unique_ptr<CellMechanic> STreeEdit::MakeMechanic(int row, int column) {
    // Null means that the row is unbound or has no cell in that column. SetCurrentCell accepts
    // this: the cell becomes current but cannot be edited.
    ItemDescr* binding = GetRowBinding(row);
    if (!binding || !binding->Cells) return nullptr;
    for (uint8_t i = 0; i < binding->CellCount; ++i)
        if (binding->Cells[i].Column == column) return CellMechanic::Make(*this, binding, binding->Cells[i]);
    return nullptr;
}

void STreeEdit::RefreshCell(int row, int column, CellMechanic& mechanic) {
    // TKM_SETTEXT names only a row; the text lands in the column chosen by this message. A
    // negative answer means the column was not accepted, and nothing is written.
    if (SendMessage(TKM_SETTEXTCOLUMN, WPARAM(column)) < 0) return;
    std::string text = mechanic.CellText();
    SendMessage(TKM_SETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text.c_str()));
}

void STreeEdit::RefreshRow(int row, bool highlight) {
    ItemDescr* binding = GetRowBinding(row);
    if (!binding) return;
    // A database row's record stays fetched while its cells are refreshed.
    VDB* database = binding->Kind == 1 ? GetDatabase() : nullptr;
    // Declared outside the test so that it holds the record until the method ends, past the loop
    // below.
    ObjectPointer record;
    if (database)
        if (VObject* object = database->GetObject(int32_t(binding->ObjectId), 0))
            record = ObjectPointer(database, object);
    for (uint8_t i = 0; binding->Cells && i < binding->CellCount; ++i) {
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, binding, binding->Cells[i]);
        RefreshCell(row, binding->Cells[i].Column, *mechanic);
    }
    if (highlight) SetCellColours(row, 0, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
}

void STreeEdit::RefreshAll() {
    for (int row = 0; row < GetRowCount(); ++row)
        RefreshRow(row, false);
}

void STreeEdit::OnPropSet(void* data) {
    auto* message = static_cast<PropSetMessage*>(data);
    if (!message || !message->Object) return;
    CellKey key = {};
    // The key must come out as the cells' mechanics built it: a database object is known by its id
    // with the flag set, any other by its address with the flag left at zero.
    if (IsDatabaseObject(message->Object)) {
        key.DatabaseFlag = 1;
        key.ObjectId = uint32_t(DatabaseObjectId(message->Object));
    } else {
        key.ObjectId = uint32_t(reinterpret_cast<uintptr_t>(message->Object));
    }
    key.ClassId = message->ClassId;
    key.Index = message->Index;
    // Collected first: a refresh reads properties, and nothing may change the index meanwhile.
    std::vector<CellIndexEntry> cells;
    for (void* value = cellIndex_->Find(&key); value; value = cellIndex_->FindNext()) {
        CellIndexEntry entry;
        memcpy(&entry, value, sizeof entry);
        cells.push_back(entry);
    }
    for (const CellIndexEntry& entry : cells) {
        // Entries store no row number, because rows shift as others come and go. The row is looked
        // up by its binding, and a negative result means that no row holds it now.
        int row = int(SendMessage(TKM_FINDDATA, WPARAM(-1), reinterpret_cast<LPARAM>(entry.Binding)));
        if (row < 0 || entry.CellNumber >= entry.Binding->CellCount) continue;
        const CellDescr& cell = entry.Binding->Cells[entry.CellNumber];
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, entry.Binding, cell);
        RefreshCell(row, cell.Column, *mechanic);
        WidenForText(row, cell.Column);
    }
}

// A changed value's text that its column cannot hold widens the column to the kit's optimal
// width; a column never narrows here, and a last column that fills the rest stays so.
void STreeEdit::WidenForText(int row, int column) {
    std::vector<TreeKitColumn> columns = GetColumns();
    if (column < 0 || size_t(column) >= columns.size()) return;
    if (size_t(column) + 1 == columns.size() && columns[column].width == -1) return;
    // Row and column go in and the kit fills in the rest. The text is measured in the cell's own
    // font if it has one, then the tree's, then the default.
    TreeKitCellInfo info = {};
    info.row = row;
    info.column = column;
    SendMessage(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info));
    HFONT font = info.font ? info.font : reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    std::string text = GetCellText(row, column);
    HDC dc = GetDC(GetHandle());
    HGDIOBJ old = SelectObject(dc, font ? font : GetDefaultFont());
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(GetHandle(), dc);
    // The kit adds its margins and the tree column its indent: measure again only near the edge.
    const int kMarginAllowance = 16;
    // In a column 100 wide, a text of 84 pixels ends here, as 84 + 16 is 100; one of 85 goes on to
    // ask the kit for the optimal width.
    if (size.cx + kMarginAllowance <= columns[column].width) return;
    int optimal = GetOptimalWidth(column);
    if (optimal <= columns[column].width) return;
    for (TreeKitColumn& each : columns)
        each.title = nullptr;
    columns[column].width = optimal;
    SetColumns(columns);
    SendMessage(TKM_RELAYOUT);
}

// Kind 0 marks a binding to an object in memory, with its address as the id. If several rows show
// the object, the first is returned; -1 means none.
int STreeEdit::FindMemoryRow(const void* object) const {
    for (int row = 0; row < GetRowCount(); ++row) {
        ItemDescr* binding = GetRowBinding(row);
        if (binding && binding->Kind == 0 &&
            binding->ObjectId == uint32_t(reinterpret_cast<uintptr_t>(object)))
            return row;
    }
    return -1;
}

// Kind 1 marks a database object. The signed id is converted to the unsigned form in which
// bindings store it.
int STreeEdit::FindDatabaseRow(int32_t objectId) const {
    for (int row = 0; row < GetRowCount(); ++row) {
        ItemDescr* binding = GetRowBinding(row);
        if (binding && binding->Kind == 1 && binding->ObjectId == uint32_t(objectId)) return row;
    }
    return -1;
}

void STreeEdit::FitColumns() {
    std::vector<TreeKitColumn> columns = GetColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        // A last column of width -1 takes the remaining space; giving it a fixed width would end
        // that. Other columns are only widened, never narrowed.
        bool fillingLast = i + 1 == columns.size() && columns[i].width == -1;
        if (fillingLast) continue;
        columns[i].width = std::max(columns[i].width, GetOptimalWidth(int(i)));
        columns[i].title = nullptr;
    }
    if (!columns.empty()) columns.back().title = nullptr;
    SetColumns(columns);
    SendMessage(TKM_RELAYOUT);
}

void STreeEdit::AutoSizeColumns() {
    for (int column = 0; column < GetColumnCount(); ++column)
        SendMessage(TKM_FITCOLUMN, WPARAM(column));
    SendMessage(TKM_RELAYOUT);
}
