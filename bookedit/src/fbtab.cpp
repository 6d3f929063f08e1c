// The field book page: construction, set-up with its seven columns, the six notices it
// listens to, its title, undo list, suspension and the expand and collapse commands.
#include "fbtab.h"

#include <string.h>

#include "apptools/undolist.h"
#include "dbstore/dbstore.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "fbwindow.h"
#include "renumber.h"
#include "useraction.h"
#include "resource.h"

namespace {

// Hook messages in the order they are added; removed in the reverse order.
constexpr uint32_t kPageHooks[6] = {hmSyncFieldBook,       hmPropSet,        hmFBSettingsChanged,
                                    hmUnitSettingsChanged, hmReducedChanged, hmFmtParseChanged};
// Kit options the page sets to 1.
constexpr UINT kPageOptions[5] = {TKM_OPTION_45F, TKM_OPTION_44B, TKM_OPTION_441, TKM_OPTION_467,
                                  TKM_OPTION_45B};

// One grid column as DefineColumns passes it to the tree kit. A title id of 0 gives the column a
// null title instead of a string lookup.
struct ColumnDef {
    unsigned titleId; // 0: no title
    const char* standIn;
    int32_t width;
    int32_t cellAlignment;    // the record's value at offset 12
    int32_t headingAlignment; // at offset 16
    uint16_t flags;           // at offset 32
};
// The position in this table is the column's index in the grid. DefineColumns copies exactly seven
// entries and sends that count with them, so the table, its loop and the message have to change
// together.
const ColumnDef kColumns[7] = {
    {IDS_COL_REDUCED_POINT_ID, "Reduced Point ID", 75, 2, 1, 0},
    {IDS_COL_RECORD_TYPE, "Record type", 100, 0, 1, 2},
    {IDS_COL_DC, "DC", 25, 1, 1, 2},
    {0, "", 100, 0, 1, 2},
    {0, "", 100, 0, 1, 2},
    {0, "", 100, 0, 1, 2},
    {IDS_COL_FEATURE_CODE, "Feature Code", -1, 0, 1, 2},
};

} // namespace

// Ties one server message to the page. The message forwarded is the one given at construction, not
// the one the server passes in. The page is held by reference, so a hook has to be removed before
// its page goes.
class FBTab::Hook final : public VServerHook {
public:
    Hook(FBTab& page, uint32_t message) : page_(page), message_(message) {}
    void OnMessage(uint32_t, void* data) override { page_.OnHook(message_, data); }

private:
    FBTab& page_;
    uint32_t message_;
};

// The project, sequence and database are kept as plain pointers that the destructor leaves alone,
// so they have to outlive the page. The window pointer stays null when the parent is not an
// FBWindow, and GetPicture then answers null.
FBTab::FBTab(TWindow* parent, VProject* project, VTransformSequence* sequence, VDB* database,
             int32_t fieldBookId, TModule* module)
    : STreeEdit(parent, kPageControlId, 0, kPageTop, 100, 100, module), project_(project),
      sequence_(sequence), database_(database), fieldBookId_(fieldBookId),
      window_(dynamic_cast<FBWindow*>(parent)) {
    // Slot i belongs to kPageHooks[i]; the destructor removes each hook with the same pairing.
    for (int i = 0; i < 6; ++i) {
        hooks_[i] = new Hook(*this, kPageHooks[i]);
        SvrAddHook(hooks_[i], kPageHooks[i]);
    }
    undo_ = static_cast<VUndoList*>(SvrCreateObject(ClassId::VUndoList, nullptr));
    // The styles are added here because the window is created from Attr.Style later; SetupWindow
    // would be too late for them.
    Attr.Style |= WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL | TKS_GRIDLINES;
}

// The undo list goes first: the delete actions in it were given this page and its database, and
// both are still there at this point.
FBTab::~FBTab() {
    SvrDeleteObject(undo_);
    undo_ = nullptr;
    if (boldFont_) DeleteObject(boldFont_);
    // Each hook is taken off the server before it is freed, so the server never holds a pointer to
    // a deleted hook.
    for (int i = 5; i >= 0; --i) {
        SvrRemoveHook(hooks_[i], kPageHooks[i]);
        delete hooks_[i];
    }
    if (title_) title_->Release();
}

// The base call comes first, since the messages below need the window to exist.
void FBTab::SetupWindow() {
    STreeEdit::SetupWindow();
    for (UINT option : kPageOptions)
        SendMessage(option, 1, 0);
    DefineColumns();
    LOGFONTA font = {};
    HFONT treeFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The bold font is the tree's own font with only the weight changed. WM_GETFONT answers null
    // for the system font, so the default font stands in then. If the font can't be read,
    // boldFont_ stays null.
    if (GetObjectA(treeFont ? treeFont : GetDefaultFont(), sizeof font, &font)) {
        font.lfWeight = FW_BOLD;
        boldFont_ = CreateFontIndirectA(&font);
    }
}

// The titles array owns the texts that the column records point into, so it has to live until
// SendMessage returns.
void FBTab::DefineColumns() {
    std::string titles[7];
    TreeKitColumn columns[7] = {};
    for (int i = 0; i < 7; ++i) {
        const ColumnDef& def = kColumns[i];
        titles[i] = def.titleId ? ModuleString(def.titleId, def.standIn) : "";
        columns[i].width = def.width;
        columns[i].cellAlignment = def.cellAlignment;
        columns[i].headingAlignment = def.headingAlignment;
        columns[i].flags = def.flags;
        columns[i].title = def.titleId ? titles[i].c_str() : nullptr;
    }
    SendMessage(TKM_DEFINECOLUMNS, 7, reinterpret_cast<LPARAM>(columns));
}

HBITMAP FBTab::GetPicture(int index) const {
    return window_ ? window_->GetPicture(index) : nullptr;
}

uint32_t FBTab::RowEditorClass(int row) const {
    FBItemDescr* binding = GetFBBinding(row);
    return binding ? binding->EditorClass : 0;
}

// Answers 0 for a row without a binding and for header rows, whose RecordFlag is not 1. The
// deletion code relies on this to tell rows without a record apart.
int32_t FBTab::RowRecordId(int row) const {
    FBItemDescr* binding = GetFBBinding(row);
    return binding && binding->RecordFlag == 1 ? binding->RecordId : 0;
}

bool FBTab::RowIsRecord(int row) const {
    FBItemDescr* binding = GetFBBinding(row);
    return binding && binding->RecordFlag == 1;
}

int32_t FBTab::RowLevel(int row) {
    return int32_t(SendMessage(TKM_GETLEVEL, WPARAM(row)));
}

int FBTab::ColumnCount() {
    return int(SendMessage(TKM_COLUMNCOUNT));
}

// Takes two messages: the first chooses the column, the second writes the row's text into it. A
// negative answer to the first ends the call, as the text could otherwise land in the column
// chosen before. Null text clears the cell.
void FBTab::SetCellText(int row, int column, const char* text) {
    if (SendMessage(TKM_SETTEXTCOLUMN, WPARAM(column)) < 0) return;
    SendMessage(TKM_SETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text ? text : ""));
}

void FBTab::SetCellFont(int row, int column, HFONT font) {
    TreeKitCellInfo info = {};
    info.row = row;
    info.column = column;
    if (!SendMessage(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info))) return;
    info.font = font;
    SendMessage(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&info));
}

// The cell pointer has to be read before the base call, which takes the binding away. Cells are
// freed only for rows with an editor class; for other rows the pointer stays null and delete[]
// does nothing.
void FBTab::DeleteRowBinding(int row) {
    FBItemDescr* binding = GetFBBinding(row);
    CellDescr* cells = binding && binding->EditorClass ? binding->Cells : nullptr;
    STreeEdit::DeleteRowBinding(row);
    delete[] cells;
}

VFmtParse* FBTab::GetUnitSettings() {
    VFmtParseAll* units = nullptr;
    if (!project_ || !SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FPAll, &units))
        return nullptr;
    return units;
}

VObject* FBTab::GetTransformation() {
    return reinterpret_cast<VObject*>(sequence_);
}

// Reads the name anew on each call, so a renamed book shows its new title. When the book or its
// name can't be read, the last name read is returned.
const char* FBTab::GetTitle() {
    VObject* book = database_ ? database_->GetObject(fieldBookId_, 0) : nullptr;
    if (book) {
        VString* name = nullptr;
        if (SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &name)) {
            // The page holds one reference to the name: the old one is released before the new one
            // takes its place, and the destructor releases the last.
            if (title_) title_->Release();
            title_ = name;
        }
        database_->ReleaseObject(book);
    }
    return title_ ? title_->GetText() : "";
}

// A missing database, a missing book and an unreadable property all count as not selected.
bool FBTab::FieldBookSelected() {
    VObject* book = database_ ? database_->GetObject(fieldBookId_, 0) : nullptr;
    if (!book) return false;
    int32_t selected = 0;
    bool read =
        SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Selected, &selected);
    database_->ReleaseObject(book);
    return read && selected != 0;
}

bool FBTab::HasUnreducedChanges() {
    return changedSinceReduction_ && FieldBookSelected();
}

bool FBTab::RenumberFieldBook() {
    SuspendScope suspended(*this);
    return RenumberBook(database_, fieldBookId_);
}

int FBTab::Undo() {
    if (!undo_ || !undo_->CanUndo()) return 0;
    // Opened only once there is something to undo, and kept to the end of the method, so the
    // column fitting falls inside the same user action.
    UserActionBlock block(database_);
    undo_->Undo();
    // Rows an undo puts back are shown whole.
    FitColumns();
    return 1;
}

bool FBTab::GetUndoText(char* out, size_t size) {
    if (!out || size == 0) return false;
    // Emptied first, so the caller has a valid string on the failing return below too. A long
    // description is cut to fit: a size of 8 leaves 7 characters and the terminator.
    out[0] = '\0';
    const char* text = undo_ && undo_->CanUndo() ? undo_->GetDescription() : nullptr;
    if (!text) return false;
    lstrcpynA(out, text, int(size));
    return true;
}

// The type behind data depends on the message, so each case makes its own cast. A property notice
// without data is dropped here, while the synchronisation handler can be given null.
void FBTab::OnHook(uint32_t message, void* data) {
    switch (message) {
    case hmReducedChanged:
        // The notice is not checked for a book; the selection decides. A page whose book is not
        // selected keeps its mark.
        if (FieldBookSelected()) changedSinceReduction_ = false;
        break;
    case hmUnitSettingsChanged:
    case hmFmtParseChanged:
        ReloadPage(nullptr);
        break;
    case hmPropSet:
        if (data) OnPropertySet(*static_cast<const PropSetMessage*>(data));
        break;
    case hmFBSettingsChanged:
        OnSettingsChanged(data);
        break;
    case hmSyncFieldBook:
        OnSyncFieldBook(static_cast<const FieldBookSyncMessage*>(data));
        break;
    default:
        break;
    }
}

int FBTab::ExpandSelected(LPARAM mode) {
    int row = int(SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return 0;
    return int(SendMessage(TKM_EXPAND, WPARAM(row), mode));
}

// Answers the number of rows, not of rows changed: 40 rows with 5 parents give 40 after five
// expand messages. The count is read once, before the first message.
int FBTab::ExpandEvery(LPARAM mode) {
    int rows = GetRowCount();
    for (int row = 0; row < rows; ++row)
        if (SendMessage(TKM_GETCHILDCOUNT, WPARAM(row)) > 0) SendMessage(TKM_EXPAND, WPARAM(row), mode);
    return rows;
}

int FBTab::ExpandLevel() {
    return ExpandSelected(1);
}
int FBTab::ExpandBranch() {
    // The same value as ExpandLevel's 1 with bit 16 added.
    return ExpandSelected(0x10001);
}
int FBTab::ExpandAll() {
    return ExpandEvery(1);
}
int FBTab::CollapseBranch() {
    return ExpandSelected(0);
}
int FBTab::CollapseAll() {
    return ExpandEvery(0);
}
