// The table-driven record editor.
#include "tableeditor.h"

#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/recbase.h"

// Answers the record editor's questions from one table row, which is held by reference and must
// outlive the editor. The row supplies the insert rule, the point id properties and the cell
// layout; inserting itself stays with the base class. Setting the row's station id is passed on to
// the records after it.
CFBTableEditor::CFBTableEditor(const EditorRowDef& def, const VFBInterface::Ctor* record)
    : CFBInterface(def.editorClass, record), def_(def) {
    recordClass_ = def.recordClass;
    insertErrorMessage_ = def.errorMessage;
}

bool CFBTableEditor::IsInsertValid() {
    return def_.rule ? def_.rule(*this) : true;
}

bool CFBTableEditor::InsertRows(uint32_t flags) {
    if (def_.appendAtEnd) rowPosition_ = -1;
    return CFBInterface::InsertRows(flags);
}

bool CFBTableEditor::IsPointIdProperty(uint32_t classId, uint16_t index) {
    // Class id 0 marks an absent reference, so it must not match a caller's 0.
    return def_.pointId.classId && def_.pointId.classId == classId && def_.pointId.index == index;
}

void CFBTableEditor::GetPointId(VString** out) {
    if (!out || !def_.shownId.classId || !database_) return;
    VObject* record = database_->GetObject(recordId_, 0);
    if (!record) return;
    // The id is copied out before the record is released.
    std::string id = ReadText(static_cast<VRtti*>(record), def_.shownId.classId, def_.shownId.index);
    database_->ReleaseObject(record);
    if (SvrForkString(out) && *out) (*out)->Assign(id.c_str());
}

bool CFBTableEditor::OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) {
    if (def_.stationId.classId && classId == def_.stationId.classId && index == def_.stationId.index)
        return PropagateStationPointId(recordId, values);
    return true;
}

// Lines as the table gives them: cells are counted per line, then put in.
void CFBTableEditor::BuildItems() {
    const CellTable& table = def_.cells;
    if (!table.count) return;
    bool northFirst = NorthFirst();
    uint8_t counts[8] = {};
    uint8_t lines = 0;
    for (size_t i = 0; i < table.count; ++i)
        if (table.cells[i].line < 8) {
            ++counts[table.cells[i].line];
            if (table.cells[i].line + 1 > lines) lines = uint8_t(table.cells[i].line + 1);
        }
    lineCount_ = lines;
    iconIndex_ = def_.icon;
    detailCount_ = 0;
    lines_ = new LineDescr[lineCount_];
    for (uint32_t line = 0; line < lineCount_; ++line)
        lines_[line] = {counts[line], new CellDescr[counts[line]]};
    uint8_t filled[8] = {};
    for (size_t i = 0; i < table.count; ++i) {
        const LineCell& cell = table.cells[i];
        // Must skip the same cells as the counting pass, or the arrays would be overrun.
        if (cell.line >= 8) continue;
        uint8_t column = cell.column;
        // Northings first puts north in 3 and east in 4, otherwise the reverse. The first result
        // is never kEastColumn, so the second test cannot remap it.
        if (column == kNorthColumn) column = northFirst ? 3 : 4;
        if (column == kEastColumn) column = northFirst ? 4 : 3;
        AddLineCell(cell.line, filled[cell.line]++, cell.classId, cell.index, cell.flags & kValueFlag ? 1 : 0,
                    cell.flags & kEditableFlag ? 1 : 0, column, 0);
    }
}

// Without a page, unit settings or a readable property, eastings come first.
bool CFBTableEditor::NorthFirst() {
    VFmtParse* units = page_ ? page_->GetUnitSettings() : nullptr;
    BOOL northFirst = FALSE;
    return units && SvrGetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst) &&
           northFirst;
}
