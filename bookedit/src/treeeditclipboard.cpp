// The tree grid's clipboard commands on the current cell, and dragging a cell's value onto
// another row: a drag copies the value at its start; a drop on another row pastes it there,
// and a move (no Ctrl) empties the source only once the paste wrote. Any other end of a drag
// leaves every value as it was.
#include "bookedit/treeedit.h"
#include "cellclipboard.h"
#include "cellmechanic.h"
#include "objserver/objserver.h"
#include "useraction.h"

bool STreeEdit::CanCopy() {
    return currentRow_ >= 0 && currentMechanic_ && !pending_;
}

bool STreeEdit::CanCut() {
    if (currentRow_ < 0 || !currentMechanic_ || pending_ || !currentMechanic_->HasTarget()) return false;
    return currentMechanic_->MayClear();
}

bool STreeEdit::CanPaste() {
    ClipboardSession clipboard(GetHandle());
    return clipboard.IsOpen() && currentRow_ >= 0 && currentMechanic_ && currentMechanic_->MayEdit() &&
           currentMechanic_->CanPaste(clipboard);
}

int STreeEdit::Copy() {
    ClipboardSession clipboard(GetHandle());
    if (!clipboard.IsOpen() || currentRow_ < 0 || !currentMechanic_ || !clipboard.Empty()) return 0;
    return currentMechanic_->Copy(clipboard) ? 1 : 0;
}

int STreeEdit::Cut() {
    if (currentMechanic_ && !currentMechanic_->MayClear()) return 0;
    ClipboardSession clipboard(GetHandle());
    if (!clipboard.IsOpen() || currentRow_ < 0 || !currentMechanic_ || !clipboard.Empty()) return 0;
    return currentMechanic_->Cut(clipboard) ? 1 : 0;
}

int STreeEdit::Paste() {
    bool pasted = false;
    {
        // A cell that may not be edited in place takes no value from the clipboard or a drop.
        if (currentRow_ < 0 || !currentMechanic_ || !currentMechanic_->MayEdit()) return 0;
        ClipboardSession clipboard(GetHandle());
        if (!clipboard.IsOpen()) return 0;
        pasted = currentMechanic_->Paste(clipboard);
    }
    if (currentMechanic_ && currentMechanic_->IsComposite()) {
        ClearPending();
        PostReselect();
    }
    return pasted ? 1 : 0;
}

bool STreeEdit::CanDrop(int) {
    return true;
}

void STreeEdit::DragCancelled() {}

void STreeEdit::ResetDrag() {
    dragging_ = false;
    dragMoves_ = false;
    dragBinding_ = nullptr;
    dragColumn_ = 0;
}

static TreeKitNotifyRecord* DragRecord(STreeEdit& grid) {
    return reinterpret_cast<TreeKitNotifyRecord*>(grid.SendMessage(TKM_GETNOTIFYRECORD));
}

void STreeEdit::NotifyDragStart() {
    ResetDrag();
    TreeKitNotifyRecord* record = DragRecord(*this);
    if (!record || record->row < 0) return;
    if (record->row != currentRow_ && !SetCurrentCell(record->row, currentColumn_)) return;
    if (!currentMechanic_ || !Copy()) return;
    dragging_ = true;
    dragMoves_ = record->copy == 0;
    dragBinding_ = currentMechanic_->Binding();
    dragColumn_ = currentColumn_;
}

void STreeEdit::NotifyDragOver() {
    TreeKitNotifyRecord* record = DragRecord(*this);
    if (!record) return;
    int row = record->row;
    if (row >= 0 && (GetStyle() & TKS_MULTISELECT)) {
        for (int r = 0; r < GetRowCount(); ++r)
            SendMessage(TKM_SELECTROW, 0, LPARAM(r));
        SetCurrentCell(row, currentColumn_);
    }
    bool allowed = row >= 0 && CanDrop(row);
    record->dropAllowed = allowed ? 1 : 0;
    if (!allowed) record->cursor = LoadCursor(nullptr, IDC_NO);
}

// A move's paste and the emptying of its source are one user action.
void STreeEdit::NotifyDrop() {
    UserActionBlock block(GetDatabase());
    TreeKitNotifyRecord* record = DragRecord(*this);
    const int row = record ? record->row : -1;
    const bool wasDragging = dragging_;
    const bool moves = dragMoves_;
    ItemDescr* source = dragBinding_;
    const int sourceColumn = dragColumn_;
    ResetDrag();
    const int sourceRow =
        source ? int(SendMessage(TKM_FINDDATA, WPARAM(-1), reinterpret_cast<LPARAM>(source))) : -1;
    if (!wasDragging || row < 0 || !CanDrop(row) || (row == sourceRow && currentColumn_ == sourceColumn)) {
        DragCancelled();
        return;
    }
    SendMessage(TKM_SETCARET, WPARAM(row));
    if (!SetCurrentCell(row, currentColumn_) || !Paste()) {
        DragCancelled();
        return;
    }
    if (!moves || sourceRow < 0) return;
    for (uint8_t i = 0; source->Cells && i < source->CellCount; ++i)
        if (source->Cells[i].Column == sourceColumn) {
            std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, source, source->Cells[i]);
            if (mechanic->MayClear()) mechanic->Clear();
            return;
        }
}

void STreeEdit::NotifyDragEnd() {
    ResetDrag();
    DragCancelled();
}
