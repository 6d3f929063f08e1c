// The point selection dialog and its grids, and the selector that runs it.
#include "selectptdialog.h"

#include <algorithm>
#include <memory>

#include "dbstore/dbstore.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "objserver/objserver.h"
#include "objserver/valuetypes.h"
#include "recschema/fieldbook.h"
#include "recschema/redcoord.h"
#include "resource.h"
#include "spreadkit/spreadkit.h"
#include "winlib/glyphbutton.h"
#include "winlib/module.h"

namespace {

constexpr char kPointIdIndex[] = "PointID";
constexpr size_t kPointIdKeyLength = 16; // the point list's key keeps this much of an id
// Written to the caller's count when OK is refused. It lies outside 0..kMaxPointPairs, so it
// cannot be mistaken for a number of pairs.
constexpr uint16_t kNullCount = 0xFFFF;
constexpr int kHeaderText = 80;

// The wait cursor for the length of a step, the arrow after it on every way out.
class WaitCursor {
public:
    WaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }
    ~WaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }
};

// Gives an empty text without a module, and cuts anything longer than kHeaderText characters.
std::string LoadText(TModule* module, int id) {
    std::string text = module ? module->LoadString(id) : std::string();
    if (text.size() > size_t(kHeaderText)) text.resize(kHeaderText);
    return text;
}

void SetHeader(HWND grid, SS_COORD col, const std::string& text) {
    SSSetData(grid, col, SS_HEADER, text.c_str());
}

// The client width less the row-header column, in pixels.
int DataWidth(HWND grid) {
    RECT client = {};
    SSGetClientRect(grid, &client);
    int header = 0;
    SSGetColWidthInPixels(grid, SS_HEADER, &header);
    return client.right - client.left - header;
}

void SetStaticColumn(HWND grid, SS_COORD col, long style) {
    SS_CELLTYPE type;
    SSSetTypeStaticText(&type, style);
    SSSetCellType(grid, col, SS_ALL, &type);
}

// The type goes to rows 1 to kRows, so the header row is left out.
void SetEditColumns(HWND grid, SS_COORD col, SS_COORD col2, long style, int maxLength) {
    SS_CELLTYPE type;
    SSSetTypeEdit(&type, style, maxLength, SS_CASE_AS_TYPED);
    SSSetCellTypeRange(grid, col, 1, col2, SelectPtDialog::kRows, &type);
}

void ColumnsAndRows(HWND grid) {
    SSSetMaxCols(grid, SelectPtDialog::kColumns);
    SSSetMaxRows(grid, SelectPtDialog::kRows);
}

// Source and destination: columns 1 and 5 an eighth, 2-4 a quarter of the width each.
void PairTableWidths(HWND grid) {
    // The integer division drops remainders: a width of 805 gives 100, 201, 201, 201 and 100
    // pixels, 803 in all.
    const int w = DataWidth(grid);
    const int widths[SelectPtDialog::kColumns] = {w / 8, w / 4, w / 4, w / 4, w / 8};
    for (SS_COORD col = 1; col <= SelectPtDialog::kColumns; ++col)
        SSSetColWidthInPixels(grid, col, widths[col - 1]);
}

// Columns 2 and 3 get no header here, because which of them is north depends on the formatters.
// SetupWindow writes both.
void PairTableHeaders(HWND grid, TModule* module) {
    SetHeader(grid, 1, LoadText(module, IDS_SP_ID));
    SetHeader(grid, 4, LoadText(module, IDS_SP_ELEVATION));
    SetHeader(grid, 5, LoadText(module, IDS_SP_CODE));
}

// Copies a text property into a std::string. The VString that the property read hands out is
// released here, after the copy, so callers have nothing to free. A failed read, a null string and
// a null text all come back as "", which means callers cannot tell them from an empty property.
std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* text = nullptr;
    if (!SvrGetPropValue(object, classId, index, &text) || !text) return "";
    std::string result = text->GetText() ? text->GetText() : "";
    text->Release();
    return result;
}

std::string TextOf(VObject* object, uint32_t classId, uint16_t index) {
    return TextOf(static_cast<VRtti*>(object), classId, index);
}

} // namespace

// ---- grids ----

const TResponse FBSelectSpread::Responses[] = {
    OnSpreadNotify<&FBSelectSpread::EvSetFocus>(SSN_SETFOCUS),
};

// The grid's own responses are searched first; an event they do not answer goes on to HSpread.
bool FBSelectSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || HSpread::Find(event);
}

void FBSelectSpread::SetupGrid() {
    const HWND grid = GetHandle();
    HSpread::SetupGrid();
    ColumnsAndRows(grid);
    SSSetBool(grid, 26, FALSE);
    // North before east is only the starting order. SetupWindow rewrites the headers of columns 2
    // and 3 once the order is known.
    const int headers[SelectPtDialog::kColumns] = {IDS_SP_POINTID, IDS_SP_NORTH, IDS_SP_EAST,
                                                   IDS_SP_ELEVATION, IDS_SP_CODE};
    const int width = DataWidth(grid) / SelectPtDialog::kColumns;
    for (SS_COORD col = 1; col <= SelectPtDialog::kColumns; ++col) {
        SetHeader(grid, col, LoadText(module_, headers[col - 1]));
        SSSetColWidthInPixels(grid, col, width);
    }
    SSSetSelBlockOptions(grid, SS_SELBLOCK_ROWS);
    for (SS_COORD col : {1, 5})
        SetStaticColumn(grid, col, SS_STATIC_CENTRE | SS_STATIC_VCENTRE);
    for (SS_COORD col = 2; col <= 4; ++col)
        SetStaticColumn(grid, col, SS_STATIC_RIGHT | SS_STATIC_VCENTRE);
    SSSetActiveCell(grid, 1, 1);
}

void SourceSelectSpread::SetupGrid() {
    const HWND grid = GetHandle();
    HSpread::SetupGrid();
    ColumnsAndRows(grid);
    SSSetBool(grid, 26, FALSE);
    for (short option : {10, 15, 22})
        SSSetBool(grid, option, TRUE);
    PairTableHeaders(grid, module_);
    PairTableWidths(grid);
    SSSetSelBlockOptions(grid, SS_SELBLOCK_ROWS);
    SetStaticColumn(grid, 1, SS_STATIC_CENTRE | SS_STATIC_VCENTRE);
    // These columns are read-only edits: their text arrives through MoveRow, not through typing.
    SetEditColumns(grid, 2, 5, ES_NUMBER | ES_READONLY | ES_AUTOHSCROLL | ES_RIGHT, 15);
}

const TResponse DestSelectSpread::Responses[] = {
    OnMessage<&DestSelectSpread::EvEditModeOff>(SSM_EDITMODEOFF),
};

// The formatters are only kept as a pointer. EvEditModeOff uses them to check and rewrite what is
// typed.
DestSelectSpread::DestSelectSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module)
    : HSpread(owner, id, module, GridLook::Settings), formatters_(formatters) {}

bool DestSelectSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || HSpread::Find(event);
}

void DestSelectSpread::SetupGrid() {
    const HWND grid = GetHandle();
    HSpread::SetupGrid();
    ColumnsAndRows(grid);
    for (short option : {13, 22, 27, 10, 15})
        SSSetBool(grid, option, TRUE);
    SSSetEditEnterAction(grid, SS_ENTERACTION_NEXT);
    PairTableHeaders(grid, module_);
    PairTableWidths(grid);
    SS_CELLTYPE combo;
    // The combo starts without items. FillDestinationRow fills it row by row once a destination
    // book is loaded.
    SSSetTypeComboBox(&combo, 0, nullptr);
    SSSetCellType(grid, 1, SS_ALL, &combo);
    // The three coordinate columns accept typing, so a destination can also be entered by hand
    // without choosing a book.
    SetEditColumns(grid, 2, 4, ES_AUTOHSCROLL | ES_RIGHT, 30);
    SetStaticColumn(grid, 5, SS_STATIC_CENTRE | SS_STATIC_VCENTRE);
}

// A distance that does not parse gets back the text it had; one that does is shown again as
// the formatters write it.
LRESULT DestSelectSpread::EvEditModeOff(WPARAM, LPARAM cell) {
    const auto* where = reinterpret_cast<const SS_CELLNOTIFY*>(cell);
    // Only columns 2 to 4 hold distances. Column 1 is the id combo and column 5 is static text, so
    // neither goes through the distance parser.
    if (where->changed && where->col >= 2 && where->col <= 4) {
        const std::string text = GetCellText(where->col, where->row);
        double value = 0.0;
        if (ParseValue(formatters_, vtDist, text, &value))
            SetText(where->col, where->row, FormatValue(formatters_, vtDist, value));
        else
            SetText(where->col, where->row, keptText_);
    }
    // Cleared on every exit, whether or not the cell changed, so that the text of one cell cannot
    // be put back into another.
    keptText_.clear();
    return 0;
}

// ---- the dialog ----

const TResponse SelectPtDialog::Responses[] = {
    OnChildNotify<&SelectPtDialog::EvDestinationChange>(IDC_SP_DESTBOOK, CBN_SELCHANGE),
    OnMessage<&SelectPtDialog::EvComboSelChange>(SSM_COMBOSELCHANGE),
    OnCommand<&SelectPtDialog::CmOk>(IDOK),
    OnCommand<&SelectPtDialog::CmAdd>(IDC_SP_ADD),
    OnCommand<&SelectPtDialog::CmAddAll>(IDC_SP_ADDALL),
    OnCommand<&SelectPtDialog::CmRemove>(IDC_SP_REMOVE),
    OnCommand<&SelectPtDialog::CmRemoveAll>(IDC_SP_REMOVEALL),
    OnCommand<&SelectPtDialog::CmAllCommon>(IDC_SP_ALLCOMMON),
};

// The pair array and the count belong to the caller and must outlive the dialog, since CmOk writes
// through both pointers.
SelectPtDialog::SelectPtDialog(TWindow* parent, PointPair* pairs, uint16_t* count, VObject* fieldBookList,
                               VFieldBook* fieldBook, VFmtParseAll* formatters)
    : SDialog(parent, IDD_SELECTPOINTS, true, &GetCurrentModule()), pairs_(pairs), count_(count),
      fieldBookList_(fieldBookList), fieldBook_(fieldBook), formatters_(formatters) {
    TModule* module = &GetCurrentModule();
    // The database is asked of the book list if there is one, otherwise of the field book itself.
    // With neither, no database is read, and this is why the methods below test database_ before
    // they use it.
    VObject* stored =
        fieldBookList_ ? fieldBookList_ : static_cast<VObject*>(static_cast<VRtti*>(fieldBook_));
    if (stored) SvrGetPropValue(static_cast<VRtti*>(stored), ClassId::VDBObject, dpDatabase, &database_);
    // Only the control objects are made here. Their grid settings wait for SetupWindow, since they
    // need window handles.
    bookGrid_ = new FBSelectSpread(this, IDC_SP_BOOKGRID, module, GridLook::Settings);
    sourceGrid_ = new SourceSelectSpread(this, IDC_SP_SOURCEGRID, module, GridLook::Settings);
    destGrid_ = new DestSelectSpread(this, IDC_SP_DESTGRID, formatters, module);
    add_ = new TGlyphButton(this, IDC_SP_ADD, IDB_SP_ADD, IDB_SP_ADD_DISABLED);
    remove_ = new TGlyphButton(this, IDC_SP_REMOVE, IDB_SP_REMOVE, IDB_SP_REMOVE_DISABLED);
}

// The destination book stays open from the moment it is chosen, so the last one chosen is given
// back here. Earlier ones were released when they were replaced.
SelectPtDialog::~SelectPtDialog() {
    if (destination_ && database_) database_->ReleaseObject(destination_);
}

bool SelectPtDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// The order matters: the base call comes before any control is used, the grids are set up before
// their headers are rewritten, and northCol_ and eastCol_ are set before FillFieldBookTable,
// because PutPoint places its values by them.
void SelectPtDialog::SetupWindow() {
    SDialog::SetupWindow();
    std::string name =
        fieldBook_ ? TextOf(static_cast<VRtti*>(fieldBook_), ClassId::VFieldBook, FieldBookProp::Name) : "";
    SetDlgItemTextA(GetHandle(), IDC_SP_SOURCEBOOK, name.c_str());
    bookGrid_->SetupGrid();
    sourceGrid_->SetupGrid();
    destGrid_->SetupGrid();
    // North comes first unless the formatters say otherwise, so this value also serves when there
    // are no formatters. TRUE gives north in column 2 and east in column 3; FALSE swaps them.
    BOOL northFirst = TRUE;
    if (formatters_) SvrGetPropValue(formatters_, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst);
    northCol_ = northFirst ? 2 : 3;
    eastCol_ = northFirst ? 3 : 2;
    TModule* module = &GetCurrentModule();
    // All three grids must share one column order, because MoveRow copies cells by column number
    // and CmOk reads source and destination with the same columns.
    for (HSpread* grid : std::initializer_list<HSpread*>{bookGrid_, sourceGrid_, destGrid_}) {
        SetHeader(grid->GetHandle(), northCol_, LoadText(module, IDS_SP_NORTH));
        SetHeader(grid->GetHandle(), eastCol_, LoadText(module, IDS_SP_EAST));
    }
    WaitCursor wait;
    FillDestinationList();
    if (fieldBook_) FillFieldBookTable();
}

// ---- set-up ----

void SelectPtDialog::FillDestinationList() {
    if (!fieldBookList_ || !database_) return;
    auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(fieldBookList_));
    HWND combo = GetDlgItem(IDC_SP_DESTBOOK);
    list->Rewind();
    for (int32_t id = list->NextId(); id != kNullObjectId; id = list->NextId()) {
        // Each book is open only while its name is read. A book that cannot be opened or released
        // ends the loop; the names added so far stay in the combo.
        VObject* book = database_->GetObject(id, 0);
        if (!book) break;
        std::string name = TextOf(book, ClassId::VFieldBook, FieldBookProp::Name);
        LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The item carries the book's object id, so EvDestinationChange needs neither the item's
        // position nor its name, and two books of the same name stay distinct.
        if (item >= 0) ::SendMessageA(combo, CB_SETITEMDATA, WPARAM(item), LPARAM(id));
        if (!database_->ReleaseObject(book)) break;
    }
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
}

// Opens the point list of a book, or returns null if the book, the database or the list is not
// there. Every list obtained here has to go back through ClosePoints.
VDBContainerBase* SelectPtDialog::OpenPoints(VObject* book) const {
    if (!book || !database_) return nullptr;
    int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetPointListId();
    VObject* list = database_->GetContainer(listId, 0);
    return list ? static_cast<VDBContainerBase*>(static_cast<VRtti*>(list)) : nullptr;
}

// Accepts null, so callers can pass on whatever OpenPoints returned. A list that is not null
// implies a database, because OpenPoints gives none without it.
void SelectPtDialog::ClosePoints(VDBContainerBase* points) const {
    if (points) database_->ReleaseContainer(reinterpret_cast<VObject*>(static_cast<VRtti*>(points)));
}

void SelectPtDialog::FillFieldBookTable() {
    VDBContainerBase* points = OpenPoints(static_cast<VRtti*>(fieldBook_));
    if (!points) return;
    // All three grids get room for every point of the book, so that the whole table can be moved
    // across. Small books still show kMinRows rows.
    const SS_COORD rows = std::max<SS_COORD>(kMinRows, SS_COORD(points->Count()));
    for (HSpread* grid : std::initializer_list<HSpread*>{bookGrid_, sourceGrid_, destGrid_})
        SSSetMaxRows(grid->GetHandle(), rows);
    SS_COORD row = 1;
    // The row limit also holds if the list yields more ids than Count() reported. A point that
    // cannot be opened leaves its row blank, and the moves pass over blank rows.
    for (int32_t id = points->FirstId(); id != kNullObjectId && row <= rows; id = points->NextId(), ++row) {
        PutPoint(*bookGrid_, row, id);
        // The point's object id travels with the row as user data. MoveRow copies it, and the
        // remove commands use it to find the point again.
        SSSetRowUserData(bookGrid_->GetHandle(), row, id);
    }
    ClosePoints(points);
}

// Writes one point into a row; a point that cannot be opened leaves the row as it was. With withId
// false the id cell is not touched, which EvComboSelChange needs to keep the user's choice.
void SelectPtDialog::PutPoint(HSpread& grid, SS_COORD row, int32_t pointId, bool withId) {
    VObject* object = database_ ? database_->GetObject(pointId, 0) : nullptr;
    if (!object) return;
    VRtti* point = static_cast<VRtti*>(object);
    // Starting from null reals means a failed read does not leave undefined coordinates to be
    // formatted.
    double xyz[3] = {objsvr::NullReal(), objsvr::NullReal(), objsvr::NullReal()};
    SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    if (withId) grid.SetText(1, row, TextOf(point, ClassId::VRedCoord, RedCoordProp::PointId));
    // The array order is fixed as north, east, elevation; only the columns vary. With east first,
    // xyz[0] goes to column 3 and xyz[1] to column 2.
    grid.SetText(northCol_, row, FormatValue(formatters_, vtDist, xyz[0]));
    grid.SetText(eastCol_, row, FormatValue(formatters_, vtDist, xyz[1]));
    grid.SetText(4, row, FormatValue(formatters_, vtDist, xyz[2]));
    grid.SetText(5, row, TextOf(point, ClassId::VRedCoord, RedCoordProp::FeatureCode));
    database_->ReleaseObject(object);
}

// ---- the destination field book ----

void SelectPtDialog::EvDestinationChange() {
    HWND combo = GetDlgItem(IDC_SP_DESTBOOK);
    LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item < 0 || !database_) return;
    // Changing the book throws away the destination rows, including values typed into them, so the
    // user is asked first. The old book is released and its pointer cleared before the new one is
    // opened; otherwise a failed open would leave the destructor releasing the old book a second
    // time.
    if (destinationLoaded_) {
        if (SMessageBox(GetHandle(), GetModule()->LoadString(IDS_SP_DISCARD).c_str(), MB_YESNO) != IDYES)
            return;
        SS_COORD rows = destGrid_->RowsWithData();
        if (rows > 0) SSDelRowRange(destGrid_->GetHandle(), 1, rows);
        if (destination_) database_->ReleaseObject(destination_);
        destination_ = nullptr;
        destinationLoaded_ = false;
        ids_.clear();
    }
    int32_t id = int32_t(::SendMessageA(combo, CB_GETITEMDATA, WPARAM(item), 0));
    VObject* book = database_->GetObject(id, 0);
    if (!book) {
        SWarningBox(GetHandle(), GetModule()->LoadString(IDS_SP_NOTFOUND).c_str());
        return;
    }
    // This reference is kept open and is released on the next change of book or in the destructor.
    destination_ = book;
    destinationLoaded_ = true;
    WaitCursor wait;
    VDBContainerBase* points = OpenPoints(destination_);
    if (!points) return;
    // The ids are read once per book and serve the combos of all rows. This must come before the
    // rows are filled, since FillDestinationRow offers what ids_ holds.
    LoadIdTable(*points);
    ClosePoints(points);
    // Source rows added before a book was chosen get their destination points now.
    SS_COORD sourceRows = sourceGrid_->RowsWithData();
    if (sourceRows > 0) FillDestinationRows(1, sourceRows);
}

// Reads the id of every point in the list. A point that cannot be opened still takes an entry,
// with an empty text.
bool SelectPtDialog::LoadIdTable(VDBContainerBase& points) {
    ids_.clear();
    ids_.reserve(points.Count());
    for (int32_t id = points.FirstId(); id != kNullObjectId; id = points.NextId()) {
        VObject* point = database_->GetObject(id, 0);
        ids_.push_back(point ? TextOf(point, ClassId::VRedCoord, RedCoordProp::PointId) : "");
        if (point) database_->ReleaseObject(point);
    }
    return true;
}

// Returns the object id of the point whose id text equals the given one, or 0 if there is none or
// the text is empty. The list itself reports a miss as kNullObjectId; returning 0 instead lets
// callers test the result as a condition.
int32_t SelectPtDialog::FindPoint(VDBContainerBase& points, const std::string& id) const {
    if (id.empty()) return 0;
    // The index has to be selected before FindByKey, which searches by it.
    points.SetIndex(kPointIdIndex);
    std::string key = id.substr(0, kPointIdKeyLength);
    int32_t found = points.FindByKey(key.c_str());
    if (found != kNullObjectId && found != 0) {
        VObject* point = database_->GetObject(found, 0);
        // A key hit is only a candidate, because the key is cut to 16 characters.
        // "STATION-NORTH-0001" and "STATION-NORTH-0002" both have the key "STATION-NORTH-00", so
        // the whole text decides.
        bool same = point && TextOf(point, ClassId::VRedCoord, RedCoordProp::PointId) == id;
        if (point) database_->ReleaseObject(point);
        if (same) return found;
    }
    // The key holds only the start of a long id: such ids are compared whole.
    if (id.size() <= kPointIdKeyLength) return 0;
    // Reads the points one after another until one matches, which opens each of them. Only ids
    // longer than the key get this far.
    for (int32_t member = points.FirstId(); member != kNullObjectId; member = points.NextId()) {
        VObject* point = database_->GetObject(member, 0);
        bool same = point && TextOf(point, ClassId::VRedCoord, RedCoordProp::PointId) == id;
        if (point) database_->ReleaseObject(point);
        if (same) return member;
    }
    return 0;
}

// Prepares one destination row: the combo gets all ids of the book, then the point with the same
// id as the source row is looked up.
void SelectPtDialog::FillDestinationRow(VDBContainerBase& points, SS_COORD row) {
    const HWND grid = destGrid_->GetHandle();
    // The list starts afresh, so that a refill offers each id once; the chosen id stays.
    const std::string chosen = destGrid_->Text(1, row);
    SSComboBoxSendMessage(grid, 1, row, CB_RESETCONTENT, 0, 0);
    for (const std::string& id : ids_)
        SSComboBoxSendMessage(grid, 1, row, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id.c_str()));
    if (!chosen.empty()) destGrid_->SetText(1, row, chosen);
    // Rows pair by number, so the id comes from the same row of the source table. A match
    // overwrites the coordinates and code of the row; without one, the row keeps what it held,
    // typed values included.
    int32_t found = FindPoint(points, sourceGrid_->Text(1, row));
    if (found) PutPoint(*destGrid_, row, found);
}

// Opens the point list once for the whole range instead of once per row. A last row of 0, from an
// empty source table, fills nothing.
void SelectPtDialog::FillDestinationRows(SS_COORD first, SS_COORD last) {
    VDBContainerBase* points = OpenPoints(destination_);
    if (!points) return;
    for (SS_COORD row = first; row <= last; ++row)
        if (!sourceGrid_->Text(1, row).empty()) FillDestinationRow(*points, row);
    ClosePoints(points);
    FitColumns(*destGrid_);
}

// An id chosen in a destination row brings its point's values; an id the destination book
// does not hold leaves the row without them, so that OK passes it over.
LRESULT SelectPtDialog::EvComboSelChange(WPARAM id, LPARAM cell) {
    // The message carries the control id of its grid, and only the destination table is answered.
    // Without a loaded book there is nothing to look up, so typed values stay.
    if (int(id) != IDC_SP_DESTGRID || !destinationLoaded_) return 0;
    const auto* where = reinterpret_cast<const SS_CELLNOTIFY*>(cell);
    if (where->col != 1) return 0;
    const std::string chosen = destGrid_->Text(1, where->row);
    if (chosen.empty()) return 0;
    VDBContainerBase* points = OpenPoints(destination_);
    int32_t found = points ? FindPoint(*points, chosen) : 0;
    ClosePoints(points);
    if (found) {
        // The id cell already shows the choice, so only columns 2 to 5 are written.
        PutPoint(*destGrid_, where->row, found, false);
    } else {
        for (SS_COORD col = 2; col <= 5; ++col)
            destGrid_->SetText(col, where->row, "");
    }
    FitColumn(*destGrid_, where->col);
    return 0;
}

// ---- moves ----

SS_COORD SelectPtDialog::MoveRow(HSpread& from, SS_COORD row, HSpread& to) {
    SS_COORD target = to.RowsWithData() + 1;
    for (SS_COORD col = 1; col <= kColumns; ++col)
        to.SetText(col, target, from.Text(col, row));
    long data = 0;
    if (SSGetRowUserData(from.GetHandle(), row, &data)) SSSetRowUserData(to.GetHandle(), target, data);
    return target;
}

void SelectPtDialog::CmAdd() {
    SS_CELLCOORD upper = {}, lower = {};
    if (!SSGetSelectBlock(bookGrid_->GetHandle(), &upper, &lower)) return;
    // A block that does not start at a data row is taken as the whole table.
    if (upper.row <= 0) {
        CmAddAll();
        return;
    }
    // Null while no destination book is loaded; the rows then move to the source table alone.
    VDBContainerBase* points = destinationLoaded_ ? OpenPoints(destination_) : nullptr;
    for (SS_COORD row = upper.row; row <= lower.row; ++row) {
        if (bookGrid_->Text(1, row).empty()) continue;
        SS_COORD added = MoveRow(*bookGrid_, row, *sourceGrid_);
        if (points) FillDestinationRow(*points, added);
    }
    ClosePoints(points);
    // The block goes only after every row has been copied. Had row 3 of a block 3 to 5 been
    // deleted inside the loop, the old row 4 would have become row 3 and been skipped.
    SSDelRowRange(bookGrid_->GetHandle(), upper.row, lower.row);
    SSDeSelectBlock(bookGrid_->GetHandle());
    FitColumns(*sourceGrid_);
}

void SelectPtDialog::CmAddAll() {
    WaitCursor wait;
    SS_COORD rows = bookGrid_->RowsWithData();
    for (SS_COORD row = 1; row <= rows; ++row)
        if (!bookGrid_->Text(1, row).empty()) MoveRow(*bookGrid_, row, *sourceGrid_);
    // Runs after the moves, since the destination rows are matched against the ids in the source
    // table. It starts at row 1, so rows added earlier are looked up again as well.
    if (destinationLoaded_) FillDestinationRows(1, sourceGrid_->RowsWithData());
    if (rows > 0) SSDelRowRange(bookGrid_->GetHandle(), 1, rows);
    ShowTopLeft();
    FitColumns(*sourceGrid_);
    SSDeSelectBlock(sourceGrid_->GetHandle());
    SSDeSelectBlock(bookGrid_->GetHandle());
}

// Moves the points whose ids exist in both books. Blank rows stay, because FindPoint returns 0 for
// an empty id.
void SelectPtDialog::CmAllCommon() {
    if (!destinationLoaded_) return;
    WaitCursor wait;
    VDBContainerBase* points = OpenPoints(destination_);
    if (!points) return;
    std::vector<SS_COORD> moved;
    SS_COORD rows = bookGrid_->RowsWithData();
    for (SS_COORD row = 1; row <= rows; ++row)
        if (FindPoint(*points, bookGrid_->Text(1, row))) {
            MoveRow(*bookGrid_, row, *sourceGrid_);
            moved.push_back(row);
        }
    ClosePoints(points);
    // Deletes from the bottom up so that the remembered numbers stay valid. With rows 2 and 5
    // moved, deleting 2 first would turn 5 into 4, and the wrong row would go.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        SSDelRow(bookGrid_->GetHandle(), *it);
    FitColumns(*sourceGrid_);
    // Opens the point list itself, which is why the list used for the search has been closed by
    // now.
    FillDestinationRows(1, sourceGrid_->RowsWithData());
}

void SelectPtDialog::CmRemove() {
    SS_CELLCOORD upper = {}, lower = {};
    if (!SSGetSelectBlock(sourceGrid_->GetHandle(), &upper, &lower)) return;
    if (upper.row <= 0) {
        CmRemoveAll();
        return;
    }
    for (SS_COORD row = upper.row; row <= lower.row; ++row) {
        if (sourceGrid_->Text(1, row).empty()) continue;
        // The row is appended to the end of the book table and does not return to its former
        // place.
        SS_COORD back = MoveRow(*sourceGrid_, row, *bookGrid_);
        long pointId = 0;
        VObject* point = SSGetRowUserData(bookGrid_->GetHandle(), back, &pointId) && database_
                             ? database_->GetObject(pointId, 0)
                             : nullptr;
        if (point) {
            // The feature code is read again from the stored point, found through the object id
            // that came along with the row.
            bookGrid_->SetText(5, back, TextOf(point, ClassId::VRedCoord, RedCoordProp::FeatureCode));
            database_->ReleaseObject(point);
        }
    }
    SSDelRowRange(sourceGrid_->GetHandle(), upper.row, lower.row);
    SSDeSelectBlock(sourceGrid_->GetHandle());
    // The destination rows pair with the source rows: they go too, loaded book or typed.
    SSDelRowRange(destGrid_->GetHandle(), upper.row, lower.row);
}

// Does for the whole source table what CmRemove does for a block: copies the rows back, restores
// their feature codes, then deletes the rows.
void SelectPtDialog::CmRemoveAll() {
    WaitCursor wait;
    SS_COORD rows = sourceGrid_->RowsWithData();
    if (rows > 0) {
        for (SS_COORD row = 1; row <= rows; ++row) {
            if (sourceGrid_->Text(1, row).empty()) continue;
            SS_COORD back = MoveRow(*sourceGrid_, row, *bookGrid_);
            long pointId = 0;
            if (SSGetRowUserData(bookGrid_->GetHandle(), back, &pointId) && database_)
                if (VObject* point = database_->GetObject(pointId, 0)) {
                    bookGrid_->SetText(5, back, TextOf(point, ClassId::VRedCoord, RedCoordProp::FeatureCode));
                    database_->ReleaseObject(point);
                }
        }
        // Both tables lose the same range, which keeps source and destination rows paired by
        // number.
        SSDelRowRange(destGrid_->GetHandle(), 1, rows);
        SSDelRowRange(sourceGrid_->GetHandle(), 1, rows);
    }
    ShowTopLeft();
    SSDeSelectBlock(sourceGrid_->GetHandle());
}

// After a whole table has been moved, a grid scrolled far down could show only empty rows, so all
// three return to their first row and column.
void SelectPtDialog::ShowTopLeft() {
    for (HSpread* grid : std::initializer_list<HSpread*>{bookGrid_, sourceGrid_, destGrid_})
        SSShowCell(grid->GetHandle(), SS_HEADER, 0, 0);
}

void SelectPtDialog::FitColumns(HSpread& grid) {
    for (SS_COORD col = 1; col <= kColumns; ++col)
        FitColumn(grid, col);
}

// The width is that of the longest text, but at least twice the row-header column. With a header
// of 6, a text of 9 gives 12 and a text of 15 gives 15.
void SelectPtDialog::FitColumn(HSpread& grid, SS_COORD col) {
    double text = 0, header = 0;
    SSGetMaxTextColWidth(grid.GetHandle(), col, &text);
    SSGetColWidth(grid.GetHandle(), 0, &header);
    SSSetColWidth(grid.GetHandle(), col, std::max(text, 2 * header));
}

// ---- OK ----

// Up to 8 destination rows become pairs with the same rows of the source table. A row without
// north and east is passed over; a row with only one of them, or with a text that does not
// read as a distance, keeps the dialog open on that cell with the count at its null value.
void SelectPtDialog::CmOk() {
    // An empty destination table is a valid answer: the dialog closes with a count of 0.
    const SS_COORD rows = destGrid_->RowsWithData();
    if (rows == 0) {
        *count_ = 0;
        EndModal(IDOK);
        return;
    }
    // Warns, marks the count as null and moves to the cell at fault. It does not end the dialog;
    // the caller has to return right after it.
    auto stop = [&](SS_COORD col, SS_COORD row) {
        SWarningBox(GetHandle(), GetModule()->LoadString(IDS_SP_UNFILLED).c_str());
        *count_ = kNullCount;
        SSSetActiveCell(destGrid_->GetHandle(), col, row);
    };
    // An empty cell counts as read and gives a null real, so a missing elevation does not hold up
    // OK. Only a text that is present and does not parse returns false.
    auto read = [&](HSpread& grid, SS_COORD col, SS_COORD row, double* value) {
        const std::string text = grid.Text(col, row);
        *value = objsvr::NullReal();
        return text.empty() || ParseValue(formatters_, vtDist, text, value);
    };
    uint16_t filled = 0;
    // The limit applies to rows, not to pairs: with kMaxPointPairs at 8, row 9 is not read even if
    // row 2 was passed over and only 7 pairs result.
    for (SS_COORD row = 1; row <= std::min<SS_COORD>(rows, kMaxPointPairs); ++row) {
        const bool noNorth = destGrid_->Text(northCol_, row).empty();
        const bool noEast = destGrid_->Text(eastCol_, row).empty();
        if (noNorth && noEast) continue;
        if (noNorth || noEast) {
            stop(noNorth ? northCol_ : eastCol_, row);
            return;
        }
        // Pairs are packed without gaps: if rows 1 and 3 are filled and row 2 is empty, they
        // become pairs_[0] and pairs_[1]. A row that stops halfway may leave values in its pair,
        // but filled has not been raised for it.
        PointPair& pair = pairs_[filled];
        const struct {
            SS_COORD col;
            double* dest;
            double* source;
        } cells[3] = {{northCol_, &pair.destNorth, &pair.sourceNorth},
                      {eastCol_, &pair.destEast, &pair.sourceEast},
                      {4, &pair.destElev, &pair.sourceElev}};
        for (const auto& cell : cells) {
            if (!read(*destGrid_, cell.col, row, cell.dest)) {
                stop(cell.col, row);
                return;
            }
            // The result is not tested, because the user cannot edit source cells. A blank one
            // reaches the caller as a null real.
            read(*sourceGrid_, cell.col, row, cell.source);
        }
        ++filled;
    }
    *count_ = filled;
    EndModal(IDOK);
}

// ---- the selector ----

void CSelectPoints::Select(HWND owner, PointPair pairs[kMaxPointPairs], uint16_t* count) {
    if (!pairs || !count) return;
    // Declared before the dialog so that it is destroyed after it, as the dialog uses it as its
    // parent. Without an owner the dialog gets a null parent.
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    SelectPtDialog dialog(parent.get(), pairs, count, fieldBookList_, fieldBook_, formatters_);
    // The outcome reaches the caller only through the count. CmOk alone writes it, so a cancelled
    // dialog leaves it as it was, or at kNullCount if OK had been refused before.
    dialog.Execute();
}
