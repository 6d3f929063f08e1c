// The record editor base: construction, copying, building lines on demand, putting rows into
// the page and taking them out, the insert-rule helpers, the cell list and the station's point
// id propagation.
#include "fbinterface.h"

#include <string.h>

#include "baselib/modulestring.h"
#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"
#include "recschema/recordtypes.h"
#include "treekit/treekit.h"
#include "winlib/module.h"

namespace {

// Record classes whose summary row is forced to a level whatever was given or derived.
bool ForcedLevel(VMetaClass* meta, int32_t& level) {
    // Changes level just when it returns true; for other record classes the caller's level stands.
    if (!meta) return false;
    if (meta->IsKindOf(ClassId::VRecJob)) {
        level = 0;
        return true;
    }
    // Stations always sit at level 1, directly below a job at level 0, even when the creation
    // record gave another level.
    const uint32_t stations[] = {ClassId::VRecStation, ClassId::VRecGPSStation, ClassId::VRecRoadStation,
                                 ClassId::VRecLLHStation};
    for (uint32_t classId : stations)
        if (meta->IsKindOf(classId)) {
            level = 1;
            return true;
        }
    return false;
}

// The record type mnemonic: the metaclass description up to its first " - ".
std::string Mnemonic(VMetaClass* meta) {
    // A description such as "AB - Some record" gives "AB"; one without the separator is used
    // whole, and a missing one gives an empty text.
    const char* description = meta ? meta->GetDescription() : nullptr;
    if (!description) return "";
    const char* dash = strstr(description, " - ");
    return dash ? std::string(description, dash) : std::string(description);
}

// These types end the walk in PropagateStationPointId. The set is wider than that of
// IsStationEditor, which leaves out the level and latitude/longitude stations.
bool IsStationRecordType(int32_t type) {
    return type == RecordType::RecStation || type == RecordType::RecGPSStation ||
           type == RecordType::RecRoadStation || type == RecordType::RecLevelStn ||
           type == RecordType::RecLLHStation;
}

// Where each record type keeps its user source point id; none for the others.
bool SourceIdOf(int32_t type, uint32_t& classId, uint16_t& index) {
    // The outputs are written just for the listed types, so a caller must test the result before
    // using them. Reduced and GPS reduced measurements share one class and index.
    switch (type) {
    case RecordType::RecBackBearing:
        classId = ClassId::VRecBackBearing, index = 6;
        return true;
    case RecordType::RecObservation:
        classId = ClassId::VRecObservation, index = 7;
        return true;
    case RecordType::RecReducedMeas:
    case RecordType::RecGPSRedMeas:
        classId = ClassId::VRecReducedMeas, index = 7;
        return true;
    case RecordType::RecGPSObs:
        classId = ClassId::VRecGPSObs, index = 10;
        return true;
    case RecordType::RecObservationMC:
        classId = ClassId::VRecObservationMC, index = 7;
        return true;
    default:
        return false;
    }
}

} // namespace

// Through the editor library's class server, so that the text is the library's whichever
// module asks.
std::string EditorString(unsigned id) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VFBInterface);
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    if (VString* loaded = server ? server->LoadString(id) : nullptr) {
        std::string text = loaded->GetText();
        loaded->Release();
        // An empty text falls through to the string table of the current module, as does a failed
        // load.
        if (!text.empty()) return text;
    }
    return baselib::LoadModuleString(GetCurrentModule().GetInstance(), id);
}

// DeriveLevel uses this to put the next record one level below a station, and PullUpFollowingRows
// to find where a station's block ends.
bool IsStationEditor(uint32_t editorClassId) {
    return editorClassId == ClassId::VFBStation || editorClassId == ClassId::VFBGPSStation ||
           editorClassId == ClassId::VFBRoadStation;
}

template <class I>
CFBInterfaceT<I>::CFBInterfaceT(uint32_t editorClassId, const Ctor* record) : editorClass_(editorClassId) {
    // The library's text is fetched first as the fallback; the string from the editor class's own
    // server replaces it when that server can load one.
    std::string detail = EditorString(kStringDetail);
    VMetaClass* meta = SvrGetMetaClass(editorClassId);
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    if (VString* loaded = server ? server->LoadString(kStringDetail) : nullptr) {
        detail = loaded->GetText();
        loaded->Release();
    }
    detailHeader_ = SvrCreateStringA(detail.c_str(), 0, -1);
    if (record) {
        recordId_ = record->RecordId;
        page_ = record->Page;
        database_ = record->Database;
        level_ = record->Level;
        rowPosition_ = record->RowPosition;
    }
}

template <class I>
CFBInterfaceT<I>::~CFBInterfaceT() {
    // Must come before the arrays are deleted, because it reaches the cells through lines_ and
    // details_.
    FreeCells();
    delete[] lines_;
    delete[] details_;
    if (detailHeader_) detailHeader_->Release();
}

template <class I>
void CFBInterfaceT<I>::FreeCells() {
    // Cells that were handed to page rows by PutRows, or that Copy shares with another editor, are
    // not this object's to free. The cell pointers are not cleared here, so both callers delete
    // the line arrays straight afterwards.
    if (!ownsCells_) return;
    for (uint32_t i = 0; lines_ && i < lineCount_; ++i)
        delete[] lines_[i].Cells;
    for (uint32_t i = 0; details_ && i < DetailRows(); ++i)
        delete[] details_[i].Cells;
    ownsCells_ = false;
}

template <class I>
VMetaClass* CFBInterfaceT<I>::GetMetaClass() {
    return SvrGetMetaClass(editorClass_);
}

// The copy shares the source's cells: it gets arrays of its own that point to the same cells.
template <class I>
bool CFBInterfaceT<I>::Copy(VObject* source) {
    // Refuses a source of another editor class; the class id decides, since one C++ class can
    // serve many editor classes.
    if (!source || !source->GetMetaClass() || source->GetMetaClass()->GetId() != editorClass_) return false;
    auto* other = static_cast<CFBInterfaceT<I>*>(static_cast<I*>(source));
    // Copying onto itself must stop here, or the next steps would free the very cells and arrays
    // being copied.
    if (other == this) return true;
    FreeCells();
    delete[] lines_;
    delete[] details_;
    // Taking over the built mark together with the lines keeps EnsureBuilt from building a second
    // set over the shared ones.
    built_ = other->built_;
    recordClass_ = other->recordClass_;
    recordId_ = other->recordId_;
    database_ = other->database_;
    page_ = other->page_;
    level_ = other->level_;
    rowPosition_ = other->rowPosition_;
    cellCounter_ = other->cellCounter_;
    lineCount_ = other->lineCount_;
    detailCount_ = other->detailCount_;
    iconIndex_ = other->iconIndex_;
    insertErrorMessage_ = other->insertErrorMessage_;
    deleteMode_ = other->deleteMode_;
    // The arrays are sized by lineCount_ and DetailRows(), so the counts above must be copied
    // first.
    lines_ = other->lines_ ? new LineDescr[lineCount_] : nullptr;
    for (uint32_t i = 0; lines_ && i < lineCount_; ++i)
        lines_[i] = other->lines_[i];
    details_ = other->details_ ? new LineDescr[DetailRows()] : nullptr;
    for (uint32_t i = 0; details_ && i < DetailRows(); ++i)
        details_[i] = other->details_[i];
    // The copy frees its two arrays but not the cells in them, which would otherwise be deleted
    // twice.
    ownsCells_ = false;
    if (detailHeader_) detailHeader_->Release();
    detailHeader_ = other->detailHeader_ ? other->detailHeader_->AddRef() : nullptr;
    return true;
}

template <class I>
void CFBInterfaceT<I>::EnsureBuilt() {
    // BuildItems runs once per editor, at the first call that needs the cells. Methods that read
    // lines_ or details_ for a caller go through here first.
    if (built_) return;
    BuildItems();
    built_ = 1;
}

template <class I>
void CFBInterfaceT<I>::AllocateLines(int32_t icon, std::initializer_list<uint8_t> cellCounts,
                                     int32_t detailCount) {
    // The list gives one cell count per line: {2, 3} makes a first line of two cells and a second
    // of three. Existing arrays are not released, so a build must allocate its lines once.
    iconIndex_ = icon;
    lineCount_ = uint32_t(cellCounts.size());
    detailCount_ = detailCount;
    lines_ = new LineDescr[lineCount_];
    uint32_t i = 0;
    for (uint8_t count : cellCounts) {
        lines_[i].CellCount = count;
        lines_[i].Cells = new CellDescr[count];
        ++i;
    }
    if (DetailRows()) {
        details_ = new LineDescr[DetailRows()];
        // Details start with no cells. AddDetail and the loops over the details rely on the null
        // pointer and zero count for rows not filled yet.
        for (uint32_t d = 0; d < DetailRows(); ++d)
            details_[d] = {0, nullptr};
    }
}

template <class I>
void CFBInterfaceT<I>::AddFirstLine(int32_t icon, uint32_t classId, uint16_t index, uint32_t valueFlag,
                                    uint32_t editableFlag, uint8_t component) {
    // Makes a single line of two cells: the derivation code in column 2 and the given property in
    // column 3. The detail count is passed on as it stands, so it has to be set before this call
    // if the editor has details.
    AllocateLines(icon, {2}, detailCount_);
    cellCounter_ = 0;
    AddLineCell(0, 0, ClassId::VRecBase, RecBaseProp::DerivationCode, 0, 1, 2, 0);
    AddLineCell(0, 1, classId, index, valueFlag, editableFlag, 3, component);
}

template <class I>
void CFBInterfaceT<I>::AddLineCell(uint32_t line, uint32_t cell, uint32_t classId, uint16_t index,
                                   uint32_t valueFlag, uint32_t editableFlag, uint8_t column,
                                   uint8_t component) {
    // Calls outside the allocated lines and cells are ignored and not counted, so AllocateLines
    // must run first. Here cell is the place in the line's array, while column is where the page
    // shows it.
    if (!lines_ || line >= lineCount_ || cell >= lines_[line].CellCount) return;
    CellDescr& target = lines_[line].Cells[cell];
    target.ClassId = classId;
    target.Index = index;
    target.ValueFlag = valueFlag;
    target.EditableFlag = editableFlag;
    target.Column = column;
    target.Component = component;
    // Counts filled cells, not allocated ones; InsertRows refuses an editor for which this is
    // still zero.
    ++cellCounter_;
}

template <class I>
void CFBInterfaceT<I>::AddDetail(uint32_t detail, uint32_t classId, uint16_t index, uint32_t valueFlag,
                                 uint32_t editableFlag, uint8_t component) {
    // A detail row has exactly one cell, shown in column 3. Details beyond the allocated count are
    // ignored.
    if (!details_ || detail >= DetailRows()) return;
    CellDescr* cell = new CellDescr[1];
    cell->ClassId = classId;
    cell->Index = index;
    cell->ValueFlag = valueFlag;
    cell->EditableFlag = editableFlag;
    cell->Column = 3;
    cell->Component = component;
    // A second call for the same detail replaces its cell; for a row still empty the pointer is
    // null and the delete does nothing.
    delete[] details_[detail].Cells;
    details_[detail] = {1, cell};
    ++cellCounter_;
}

template <class I>
uint32_t CFBInterfaceT<I>::GetCellCount() {
    // Sums the sizes of the lines rather than using cellCounter_, so the result matches what
    // GetCells writes. Lines of two and three cells with one filled detail give 6; unfilled
    // details add nothing.
    EnsureBuilt();
    uint32_t count = 0;
    for (uint32_t i = 0; lines_ && i < lineCount_; ++i)
        count += lines_[i].CellCount;
    for (uint32_t i = 0; details_ && i < DetailRows(); ++i)
        count += details_[i].CellCount;
    return count;
}

template <class I>
void CFBInterfaceT<I>::GetCells(CellRef* out) {
    // The caller's array needs room for GetCellCount() entries, as no size is passed. The order is
    // the lines from the top, then the details.
    EnsureBuilt();
    if (!out) return;
    // Captures out by reference, so each line continues where the one before stopped.
    auto put = [&out](const LineDescr& line) {
        for (uint8_t c = 0; line.Cells && c < line.CellCount; ++c, ++out)
            *out = {line.Cells[c].ClassId, line.Cells[c].Index, line.Cells[c].Component,
                    line.Cells[c].EditableFlag};
    };
    for (uint32_t i = 0; lines_ && i < lineCount_; ++i)
        put(lines_[i]);
    for (uint32_t i = 0; details_ && i < DetailRows(); ++i)
        put(details_[i]);
}

template <class I>
void CFBInterfaceT<I>::GetInsertErrorText(VString** out) {
    if (!out || !SvrForkString(out) || !*out) return;
    (*out)->Assign(EditorString(insertErrorMessage_).c_str());
}

template <class I>
bool CFBInterfaceT<I>::InsertRows(uint32_t flags) {
    // The rule is tested before anything is built, so a refused insert leaves the page as it was.
    // Without the CheckRule flag the rule is not asked at all.
    if ((flags & InsertFlags::CheckRule) && !IsInsertValid()) return false;
    EnsureBuilt();
    // Changes the cells themselves, not just the row bindings. As the cells are built once, a
    // later insert by the same editor without this flag does not make them editable again.
    if (flags & InsertFlags::ReadOnly) {
        for (uint32_t i = 0; lines_ && i < lineCount_; ++i)
            for (uint8_t c = 0; c < lines_[i].CellCount; ++c)
                lines_[i].Cells[c].EditableFlag = 0;
        for (uint32_t i = 0; details_ && i < DetailRows(); ++i)
            for (uint8_t c = 0; details_[i].Cells && c < details_[i].CellCount; ++c)
                details_[i].Cells[c].EditableFlag = 0;
    }
    if (cellCounter_ == 0) return false;
    return PutRows(flags);
}

// The level after the record at the insert position; moves the position behind that record.
template <class I>
int32_t CFBInterfaceT<I>::DeriveLevel() {
    // Uses page_ without a test; PutRows has checked it before calling.
    int rows = page_->GetRowCount();
    if (rows == 0) return 0;
    // Position -1 means append, so the last row is the reference. Positions beyond the end are
    // clamped: 12 on a page of 10 rows looks at row 9.
    int row = rowPosition_ == -1 ? rows - 1 : std::min(rowPosition_, rows - 1);
    int32_t record = page_->RowRecordId(row);
    int first = row, last = row;
    // The rows of one record are adjacent and carry the same record id. If rows 4 to 6 belong to
    // one record and the position is 5, first becomes 4, last becomes 6 and the insert position
    // moves to 7, so the new record does not split it.
    while (first > 0 && page_->RowRecordId(first - 1) == record)
        --first;
    while (last + 1 < rows && page_->RowRecordId(last + 1) == record)
        ++last;
    if (rowPosition_ != -1) rowPosition_ = last + 1;
    uint32_t editor = page_->RowEditorClass(first);
    // The level is read from the first row of the record, since its further lines and details lie
    // deeper.
    int32_t level = page_->RowLevel(first);
    // Children go one level below their parent: 1 after a job, 2 after a station, one deeper after
    // a set of observations. After other records the new one becomes a sibling.
    if (editor == ClassId::VFBJob) return 1;
    if (IsStationEditor(editor)) return 2;
    if (editor == ClassId::VFBSetObservations) return level + 1;
    return level;
}

// Rows deeper than one below the new record come up to it, up to the next record that
// begins a block of the new record's level.
template <class I>
void CFBInterfaceT<I>::PullUpFollowingRows(int32_t position) {
    int rows = page_->GetRowCount();
    if (position >= rows) return;
    // Just the row at the insert position is measured. It may lie at most one level below the new
    // record, or it would have no parent row in between.
    int32_t deepest = page_->RowLevel(position);
    if (deepest <= level_ + 1) return;
    // Putting a job at level 0 in front of an observation at level 2 gives a lift of 1, so the
    // observation moves to level 1. The rows after it move by the same amount and keep their
    // relative depth.
    int32_t lift = deepest - level_ - 1;
    for (int row = position; row < rows; ++row) {
        uint32_t editor = page_->RowEditorClass(row);
        // The next block of the same rank has its own parent, so its rows stay as they are. For a
        // new record deeper than level 1 neither test applies and the loop runs to the end of the
        // page.
        if (level_ == 0 && editor == ClassId::VFBJob) break;
        // The latitude/longitude station is named separately because IsStationEditor does not
        // include it.
        if (level_ == 1 && (IsStationEditor(editor) || editor == ClassId::VFBLLHStation)) break;
        // Rows that are already shallower than the lift stop at level 0 instead of going negative.
        int32_t level = page_->RowLevel(row) - lift;
        page_->SendMessage(TKM_SETLEVEL, WPARAM(row), LPARAM(level < 0 ? 0 : level));
    }
}

template <class I>
bool CFBInterfaceT<I>::PutRows(uint32_t flags) {
    if (!page_ || !page_->GetHandle()) return false;
    page_->SendMessage(TKM_SETROWBITMAP, WPARAM(-1), LPARAM(page_->GetPicture(0)));
    // Must precede the test for appending below, because DeriveLevel may move rowPosition_ behind
    // the reference record.
    if (level_ == -1) level_ = DeriveLevel();
    if (lineCount_ == 0) return false;
    VObject* object = database_ ? database_->GetObject(recordId_, 0) : nullptr;
    if (!object) return false;
    VMetaClass* meta = static_cast<VRtti*>(object)->GetMetaClass();
    // Overrides both a given and a derived level, and has to happen before PullUpFollowingRows,
    // which measures against level_. The result is not needed, as level_ is changed in place.
    ForcedLevel(meta, level_);
    std::string mnemonic = Mnemonic(meta);
    // The level and mnemonic are settled by now, so the metaclass is not used after the record is
    // released.
    database_->ReleaseObject(object);

    bool appending = rowPosition_ == -1 || rowPosition_ >= page_->GetRowCount();
    // Done before the insert, while rowPosition_ still names the first row that will follow the
    // new record.
    if (!appending) PullUpFollowingRows(rowPosition_);
    int row = int(page_->SendMessage(TKM_INSERTROW, WPARAM(appending ? -1 : rowPosition_), LPARAM("")));
    if (row < 0) return false;
    // From here the cells go into the row bindings, so the editor must no longer free them. The
    // returns above leave the ownership with the editor, whose destructor then cleans up.
    ownsCells_ = false;
    uint32_t readOnly = (flags & InsertFlags::ReadOnly) ? 1 : 0;
    // Each row of the record gets its own binding with the same record id and editor class.
    // DeriveLevel and RemoveRows recognise the rows of a record by that id.
    auto bind = [&](int at, CellDescr* cells, uint8_t count) {
        page_->AttachRowBinding(at, reinterpret_cast<ItemDescr*>(
                                        new FBItemDescr{1, recordId_, cells, count, editorClass_, readOnly}));
    };
    int columns = page_->ColumnCount();
    HFONT bold = page_->GetBoldFont();
    if (columns > 1) page_->SetCellText(row, 1, mnemonic.c_str());
    page_->SendMessage(TKM_SETLEVEL, WPARAM(row), LPARAM(level_));
    bind(row, lines_[0].Cells, lines_[0].CellCount);
    // A negative icon index means none was chosen and falls back to picture 0.
    page_->SendMessage(TKM_SETROWBITMAP, WPARAM(row),
                       LPARAM(page_->GetPicture(iconIndex_ < 0 ? 0 : iconIndex_)));
    for (int column = 1; column <= 2 && column < columns; ++column)
        page_->SetCellFont(row, column, bold);
    page_->RefreshRow(row, true);
    // Kept because nextRow moves row on, while selecting at the end needs the summary row.
    int summary = row;

    // Inserts directly below the row added last and moves row there, so lines and details appear
    // in the order of their arrays.
    auto nextRow = [&](int32_t level) {
        row = int(page_->SendMessage(TKM_INSERTROW, WPARAM(row + 1), LPARAM("")));
        page_->SendMessage(TKM_SETLEVEL, WPARAM(row), LPARAM(level));
        return row;
    };
    for (uint32_t i = 1; i < lineCount_; ++i) {
        nextRow(level_ + 1);
        bind(row, lines_[i].Cells, lines_[i].CellCount);
        for (int column = 0; column < columns; ++column)
            page_->SetCellFont(row, column, bold);
        page_->RefreshRow(row, false);
    }
    // Tests the raw count, not DetailRows(), so any non-zero count gets a heading row. The heading
    // is bound to the record without cells, so it is removed together with it.
    if (detailCount_ != 0) {
        nextRow(level_ + 1);
        bind(row, nullptr, 0);
        if (columns > 1) {
            page_->SetCellText(row, 1, detailHeader_ ? detailHeader_->GetText() : "");
            page_->SetCellFont(row, 1, bold);
        }
        // More than two details form a branch of their own under the heading. With level_ 1, three
        // details lie at level 3 below a heading at level 2; two details lie at level 2 beside it.
        int32_t detailLevel = DetailRows() > 2 ? level_ + 2 : level_ + 1;
        for (uint32_t i = 0; i < DetailRows(); ++i) {
            nextRow(detailLevel);
            bind(row, details_[i].Cells, details_[i].CellCount);
            page_->RefreshRow(row, false);
        }
    }
    if (flags & InsertFlags::Select) {
        page_->SetCurrentCell(summary, 0);
        page_->SendMessage(TKM_SHOWROW, WPARAM(summary));
    }
    return true;
}

template <class I>
bool CFBInterfaceT<I>::RemoveRows() {
    // Nothing to remove counts as success, which includes the append position -1.
    if (!page_ || rowPosition_ < 0 || rowPosition_ >= page_->GetRowCount()) return true;
    // Read before the loop, because the row that supplies it is the first to be deleted. Rows
    // above the position are not looked at, so it should be the record's summary row.
    int32_t record = page_->RowRecordId(rowPosition_);
    // Deleting a row with its branch leaves the next row at the same index.
    while (rowPosition_ < page_->GetRowCount() && page_->RowIsRecord(rowPosition_) &&
           page_->RowRecordId(rowPosition_) == record)
        page_->DeleteBranch(rowPosition_);
    return true;
}

template <class I>
uint32_t CFBInterfaceT<I>::GetRowEditorClass() {
    if (!page_ || rowPosition_ == -1) return 0;
    return page_->RowEditorClass(rowPosition_);
}

template <class I>
bool CFBInterfaceT<I>::PrecedingRowIs(uint32_t editorClassId) {
    int rows = page_ ? page_->GetRowCount() : 0;
    if (rows == 0) return false;
    // The row at the position itself is the one tested, as the new record goes behind it; for -1
    // that is the last row. On 8 rows, -1 tests row 7.
    int row = rowPosition_ == -1 ? rows - 1 : std::min(rowPosition_, rows - 1);
    return page_->RowEditorClass(row) == editorClassId;
}

template <class I>
bool CFBInterfaceT<I>::AnyEarlierRowIs(uint32_t editorClassId) {
    int rows = page_ ? page_->GetRowCount() : 0;
    if (rows == 0) return false;
    // Starts at the same row as PrecedingRowIs and walks up to row 0, so a match at the position
    // itself counts too.
    for (int row = rowPosition_ == -1 ? rows - 1 : std::min(rowPosition_, rows - 1); row >= 0; --row)
        if (page_->RowEditorClass(row) == editorClassId) return true;
    return false;
}

template <class I>
bool CFBInterfaceT<I>::NextRecordIs(uint32_t editorClassId) {
    int rows = page_ ? page_->GetRowCount() : 0;
    // An append position has no next record and gives false, as does the last row.
    if (rows == 0 || rowPosition_ < 0 || rowPosition_ >= rows - 1) return false;
    uint32_t own = page_->RowEditorClass(rowPosition_);
    for (int row = rowPosition_ + 1; row < rows; ++row) {
        uint32_t editor = page_->RowEditorClass(row);
        // Further lines and details carry the same editor class as the summary row, so they are
        // passed over; the first row of another class decides the answer.
        if (editor != own) return editor == editorClassId;
    }
    return false;
}

template <class I>
bool CFBInterfaceT<I>::PropagateStationPointId(int32_t recordId, const void* values) {
    if (!page_ || !database_) return false;
    // Lives until the method returns, so it also spans the renumbering at the end.
    FBTab::SuspendScope suspended(*page_);
    VObject* book = database_->GetObject(page_->GetFieldBookId(), 0);
    if (!book) return false;
    int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId();
    database_->ReleaseObject(book);
    VObject* listObject = database_->GetContainer(listId, 0);
    if (!listObject) return false;
    auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(listObject));
    // Record number order is what makes "after the station" meaningful in the loop below.
    list->SetIndex(kRecNumKey);
    // The ids are collected first, so the list is not being stepped through while records are
    // changed.
    std::vector<int32_t> ids;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
        ids.push_back(id);
    // The values are read as an array of strings whose first entry is the new point id. A missing
    // array or entry gives an empty id, which is written like any other.
    VString* const* strings = static_cast<VString* const*>(values);
    std::string pointId = strings && strings[0] ? strings[0]->GetText() : "";
    bool after = false;
    for (int32_t id : ids) {
        if (!after) {
            // Skips everything up to and including the station itself. If recordId is not in the
            // list, no record is changed.
            after = id == recordId;
            continue;
        }
        VObject* record = database_->GetObject(id, 0);
        if (!record) continue;
        VRtti* rtti = static_cast<VRtti*>(record);
        int32_t type = 0;
        SvrGetPropValue(rtti, ClassId::VRecBase, RecBaseProp::RecordType, &type);
        uint32_t classId = 0;
        uint16_t index = 0;
        bool station = IsStationRecordType(type);
        // With the station as record 10, an observation 11, a note 12, a back bearing 13 and a
        // station 14, the id goes into 11 and 13; 12 has no source id and 14 ends the walk.
        if (!station && SourceIdOf(type, classId, index)) WriteText(rtti, classId, index, pointId);
        database_->ReleaseObject(record);
        // The next station begins its own block, whose records keep their source id. The record is
        // released before leaving the loop.
        if (station) break;
    }
    database_->ReleaseContainer(listObject);
    page_->RenumberFieldBook();
    return true;
}

template <class I>
bool CFBInterfaceT<I>::AskKeepDependants(unsigned questionId) {
    HWND owner = page_ ? page_->GetHandle() : nullptr;
    // Yes and No both let the deletion go on and differ in the mode they set. Cancel returns false
    // so that the caller stops; any other answer goes on with the mode unchanged.
    switch (SMessageBox(owner, EditorString(questionId).c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        deleteMode_ = DeleteMode::KeepDependants;
        return true;
    case IDNO:
        deleteMode_ = DeleteMode::WithDependants;
        return true;
    case IDCANCEL:
        deleteMode_ = DeleteMode::WithDependants;
        return false;
    default:
        return true;
    }
}

// The members are defined in this source file, so each interface type that editors derive from
// needs its instantiation here; without it, code using that type would not link.
template class CFBInterfaceT<VFBInterface>;
template class CFBInterfaceT<VFBJob>;

namespace {

struct TypeEditor {
    int32_t type;
    uint32_t editor;
};

// The editor of each record type; types not listed show no rows.
const TypeEditor kTypeEditors[] = {
    {RecordType::RecInstrument, ClassId::VFBInstrument},
    {RecordType::RecStation, ClassId::VFBStation},
    {RecordType::RecTarget, ClassId::VFBTarget},
    {RecordType::RecCollimation, ClassId::VFBCollimation},
    {RecordType::RecAtmosphere, ClassId::VFBAtmosphere},
    {RecordType::RecScale, ClassId::VFBScale},
    {RecordType::RecBackBearing, ClassId::VFBBackBearing},
    {RecordType::RecPosition, ClassId::VFBPosition},
    {RecordType::RecObservation, ClassId::VFBObservation},
    {RecordType::RecJob, ClassId::VFBJob},
    {RecordType::RecReducedMeas, ClassId::VFBReducedMeas},
    {RecordType::RecSetObservations, ClassId::VFBSetObservations},
    {RecordType::RecNote, ClassId::VFBNote},
    {RecordType::RecGPSInst, ClassId::VFBGPSInst},
    {RecordType::RecGPSStation, ClassId::VFBGPSStation},
    {RecordType::RecGPSObs, ClassId::VFBGPSObs},
    {RecordType::RecGPSRedMeas, ClassId::VFBGPSRedMeas},
    {RecordType::RecGPSPosition, ClassId::VFBGPSPosition},
    {RecordType::RecGPSProj, ClassId::VFBGPSProj},
    {RecordType::RecGPSVertAdj, ClassId::VFBGPSVertAdj},
    {RecordType::RecGPS, ClassId::VFBGPS},
    {RecordType::RecRoadStation, ClassId::VFBRoadStation},
    {RecordType::RecRoadPosition, ClassId::VFBRoadPosition},
    {RecordType::RecRoadCheck, ClassId::VFBRoadCheck},
    {RecordType::RecRoadName, ClassId::VFBRoadName},
    {RecordType::RecHorizAlign, ClassId::VFBHorizAlign},
    {RecordType::RecHorizPoint, ClassId::VFBHorizPoint},
    {RecordType::RecHorizStrt, ClassId::VFBHorizStrt},
    {RecordType::RecHorizArc, ClassId::VFBHorizArc},
    {RecordType::RecHorizSpiral, ClassId::VFBHorizSpiral},
    {RecordType::RecVertAlign, ClassId::VFBVertAlign},
    {RecordType::RecCircVC, ClassId::VFBCircVC},
    {RecordType::RecParabVC, ClassId::VFBParabVC},
    {RecordType::RecVertPoint, ClassId::VFBVertPoint},
    {RecordType::RecCrossSect, ClassId::VFBCrossSect},
    {RecordType::RecTemplate, ClassId::VFBTemplate},
    {RecordType::RecTemplOffset, ClassId::VFBTemplOffset},
    {RecordType::RecTemplGrade, ClassId::VFBTemplGrade},
    {RecordType::RecTemplSlope, ClassId::VFBTemplSlope},
    {RecordType::RecAppSuperElev, ClassId::VFBAppSuperElev},
    {RecordType::RecDefSuperElev, ClassId::VFBDefSuperElev},
    {RecordType::RecTemplElement, ClassId::VFBTemplElement},
    {RecordType::RecTemplSSlope, ClassId::VFBTemplSSlope},
    {RecordType::RecGPSHorizAdj, ClassId::VFBGPSHorizAdj},
    {RecordType::RecGPSAntenna, ClassId::VFBGPSAntenna},
    {RecordType::RecLevelInst, ClassId::VFBLevelInst},
    {RecordType::RecLevelElev, ClassId::VFBLevelElev},
    {RecordType::RecLevelStn, ClassId::VFBLevelStn},
    {RecordType::RecLevelObs1, ClassId::VFBLevelObs1},
    {RecordType::RecLevelObs3, ClassId::VFBLevelObs3},
    {RecordType::RecLevelOffset, ClassId::VFBLevelOffset},
    {RecordType::RecGPSRObs, ClassId::VFBGPSRObs},
    {RecordType::RecLLHStation, ClassId::VFBLLHStation},
    {RecordType::RecTransform, ClassId::VFBTransform},
    {RecordType::RecWGS84LLH, ClassId::VFBWGS84LLH},
    {RecordType::RecLocalLLH, ClassId::VFBLocalLLH},
    {RecordType::RecObservationMC, ClassId::VFBObservationMC},
};

} // namespace

// Returns an empty list when the database, the field book or its record list is missing, so
// callers cannot tell that from a book without records. The ids are plain numbers and remain
// usable after the list is released.
std::vector<int32_t> RecordIdsInNumberOrder(VDB* database, int32_t fieldBookId) {
    std::vector<int32_t> ids;
    VObject* book = database ? database->GetObject(fieldBookId, 0) : nullptr;
    if (!book) return ids;
    int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId();
    database->ReleaseObject(book);
    VObject* listObject = database->GetContainer(listId, 0);
    if (!listObject) return ids;
    auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(listObject));
    list->SetIndex(kRecNumKey);
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
        ids.push_back(id);
    database->ReleaseContainer(listObject);
    return ids;
}

uint32_t EditorClassForRecordType(int32_t recordType) {
    // Searches from the top and takes the first match. An unlisted type gives 0, the class the
    // header's rows also carry.
    for (const TypeEditor& entry : kTypeEditors)
        if (entry.type == recordType) return entry.editor;
    return 0;
}
