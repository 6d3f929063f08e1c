// The tree grid's composite groups: the cells that show the components of one value (a date
// and a time; latitude, longitude and height) are highlighted together, edited together and
// written as one value when the current cell leaves the group.
#include <string.h>

#include <vector>

#include "baselib/association.h"
#include "bookedit/treeedit.h"
#include "cellmechanic.h"

std::vector<STreeEdit::GroupCell> STreeEdit::GroupCells() const {
    std::vector<GroupCell> cells;
    if (!hasKey_) return cells;
    CellKey key = currentKey_;
    for (void* value = cellIndex_->Find(&key); value; value = cellIndex_->FindNext()) {
        CellIndexEntry entry;
        memcpy(&entry, value, sizeof entry);
        int row = int(SendMessage(TKM_FINDDATA, WPARAM(-1), reinterpret_cast<LPARAM>(entry.Binding)));
        if (row < 0 || !entry.Binding->Cells || entry.CellNumber >= entry.Binding->CellCount) continue;
        const CellDescr* cell = &entry.Binding->Cells[entry.CellNumber];
        cells.push_back(GroupCell{row, cell->Column, entry.Binding, cell});
    }
    return cells;
}

bool STreeEdit::InGroup(int row, int column) const {
    for (const GroupCell& cell : GroupCells())
        if (cell.row == row && cell.column == column) return true;
    return false;
}

// The group's cells other than the current one get the group colour (the pending colour
// while an edit is pending) and the default text colour, or both defaults back.
void STreeEdit::PaintGroup(bool highlighted) {
    COLORREF background = !highlighted ? TREEKIT_DEFAULT_COLOR : pending_ ? kPendingColour : kGroupColour;
    for (const GroupCell& cell : GroupCells()) {
        if (cell.row == currentRow_ && cell.column == currentColumn_) continue;
        SetCellColours(cell.row, cell.column, background, TREEKIT_DEFAULT_COLOR);
    }
}

void STreeEdit::ShowGroupComponent(uint8_t component, const char* text) {
    for (const GroupCell& cell : GroupCells()) {
        if (cell.cell->Component != component) continue;
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, cell.binding, *cell.cell);
        if (SendMessage(TKM_SETTEXTCOLUMN, WPARAM(cell.column)) < 0) continue;
        std::string shown = mechanic->LabelPrefix() + (text ? text : "");
        if (shown.size() > size_t(kCellTextMax)) shown.resize(kCellTextMax);
        SendMessage(TKM_SETTEXT, WPARAM(cell.row), reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

void STreeEdit::ClearPending() {
    if (!pending_) return;
    pending_ = false;
    refusal_.clear();
    PaintGroup(true);
}

void STreeEdit::CancelGroup() {
    CloseEditor();
    for (const GroupCell& cell : GroupCells()) {
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, cell.binding, *cell.cell);
        RefreshCell(cell.row, cell.column, *mechanic);
    }
    ClearPending();
}

// The composite commit: every cell of the group that the tree shows is parsed as its
// component into the value the group shows; the mechanic writes it when it changed.
bool STreeEdit::CommitGroup() {
    if (!pending_ || !currentMechanic_ || !currentMechanic_->IsComposite()) {
        pending_ = false;
        return true;
    }
    unsigned char value[kValueBufferSize] = {};
    currentMechanic_->ReadShown(value);
    for (const GroupCell& cell : GroupCells()) {
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, cell.binding, *cell.cell);
        std::string text = GetCellText(cell.row, cell.column);
        std::string prefix = mechanic->LabelPrefix();
        if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
        if (!mechanic->ParseComponent(cell.cell->Component, text.c_str(), value)) return false;
    }
    currentMechanic_->CommitShownValue(value);
    return !pending_;
}
