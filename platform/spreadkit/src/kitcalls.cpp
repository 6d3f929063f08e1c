// The kit's exported calls: each finds the grid of the window, turns the kit's coordinates
// into model indexes (header 0, data from 1, -1 for all) and works on the grid.
#include "gridaccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using spreadkit::Attached;
using spreadkit::Attributes;
using spreadkit::CellType;
using spreadkit::GridModel;
using spreadkit::GridWindow;

namespace {

// A column or row number as a model index: header 0, data 1..count; false outside.
bool Index(SS_COORD number, int count, int* index) {
    // SS_HEADER is tested before the range because it is a negative number: the check below would
    // refuse it. Both spellings of the header, SS_HEADER and 0, end as model index 0, so what is
    // stored through one is read back through the other.
    if (number == SS_HEADER || number == 0) {
        *index = 0;
        return true;
    }
    // The range is checked while the number is still an SS_COORD, so the cast below only sees
    // 1..count. With a count of 0 no data number passes, and the header alone is left.
    if (number < 1 || number > count) return false;
    *index = static_cast<int>(number);
    return true;
}

// As Index, and SS_ALL as -1.
bool RangeIndex(SS_COORD number, int count, int* index) {
    // SS_ALL has to be caught before Index, which knows only the header and 1..count. The
    // resulting -1 is a marker and not a cell index: callers expand it with Span or hand it to the
    // model's SetAttributes.
    if (number == SS_ALL) {
        *index = -1;
        return true;
    }
    return Index(number, count, index);
}

// Accepts a null grid, so callers can pass the result of Attached unchecked; the && chain stops
// before Model() is used. When the column is good and the row is not, *c is already written, so
// use the outputs only after true.
bool Cell(GridWindow* grid, SS_COORD col, SS_COORD row, int* c, int* r) {
    return grid && Index(col, grid->Model().Cols(), c) && Index(row, grid->Model().Rows(), r);
}

// Works as Cell does, but either index may come back as -1, which must not reach a call that
// expects a single cell.
bool RangeCell(GridWindow* grid, SS_COORD col, SS_COORD row, int* c, int* r) {
    return grid && RangeIndex(col, grid->Model().Cols(), c) && RangeIndex(row, grid->Model().Rows(), r);
}

// The data cells of a range: -1 spans every data column or row.
void Span(int index, int count, int* first, int* last) {
    *first = index < 0 ? 1 : index;
    *last = index < 0 ? count : index;
}

// Shared end of the lock, font and colour setters, which fill only the fields they change. A -1
// goes to the model as it is, so a whole column or row is one setting and not a loop over its
// cells.
BOOL SetAttributes(HWND window, SS_COORD col, SS_COORD row, const Attributes& value) {
    GridWindow* grid = Attached(window);
    int c, r;
    if (!RangeCell(grid, col, row, &c, &r)) return FALSE;
    grid->Model().SetAttributes(c, r, value);
    grid->Invalidate();
    return TRUE;
}

// Copies the text with its terminating zero, so the buffer needs the returned length plus one
// byte: "abc" answers 3 and writes 4. A null buffer only asks for the length.
int CopyOut(const std::string& text, LPSTR buffer) {
    if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Both ends are allowed: 0 gives a grid with no data cells, and limit itself is still accepted.
bool ValidCount(SS_COORD count, int limit) {
    return count >= 0 && count <= limit;
}

} // namespace

extern "C" {

BOOL SSSetMaxCols(HWND window, SS_COORD count) {
    GridWindow* grid = Attached(window);
    if (!grid || !ValidCount(count, SPREADKIT_MAX_COLS)) return FALSE;
    grid->SetCols(static_cast<int>(count));
    return TRUE;
}

SS_COORD SSGetMaxCols(HWND window) {
    GridWindow* grid = Attached(window);
    return grid ? grid->Model().Cols() : 0;
}

BOOL SSSetMaxRows(HWND window, SS_COORD count) {
    GridWindow* grid = Attached(window);
    if (!grid || !ValidCount(count, SPREADKIT_MAX_ROWS)) return FALSE;
    grid->SetRows(static_cast<int>(count));
    return TRUE;
}

SS_COORD SSGetMaxRows(HWND window) {
    GridWindow* grid = Attached(window);
    return grid ? grid->Model().Rows() : 0;
}

BOOL SSVSetMax(HWND window, SS_COORD count) {
    return SSSetMaxRows(window, count);
}

SS_COORD SSVGetMax(HWND window) {
    return SSGetMaxRows(window);
}

BOOL SSGetBool(HWND window, short option) {
    GridWindow* grid = Attached(window);
    // The grid's option array has SS_BOOL_LAST + 1 entries and is indexed without a check of its
    // own, so the number must be bounded here. FALSE is the answer both for a refused number and
    // for an option that is off.
    if (!grid || option < 1 || option > SS_BOOL_LAST) return FALSE;
    return grid->Option(option) ? TRUE : FALSE;
}

BOOL SSSetBool(HWND window, short option, BOOL value) {
    GridWindow* grid = Attached(window);
    if (!grid || option < 1 || option > SS_BOOL_LAST) return FALSE;
    // The answer is the option's previous value, not success: switching on an option that was off
    // answers FALSE, just as a refused call does. Read the option back with SSGetBool to tell the
    // two apart.
    return grid->SetOption(option, value);
}

BOOL SSGetClientRect(HWND window, LPRECT rect) {
    // Goes through Attached first, so a window of another class is refused although the system
    // call would answer for it.
    if (!Attached(window) || !rect) return FALSE;
    return GetClientRect(window, rect);
}

BOOL SSSetColWidthInPixels(HWND window, SS_COORD col, int pixels) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || pixels < 0 || !RangeIndex(col, grid->Model().Cols(), &c)) return FALSE;
    int first, last;
    // SS_ALL becomes 1..Cols(), which leaves the header column's width alone; that column is set
    // only when named itself. In a grid without data columns the range is 1..0, the loop does
    // nothing and the call still answers TRUE.
    Span(c, grid->Model().Cols(), &first, &last);
    if (c == 0) first = last = 0;
    for (int each = first; each <= last; ++each)
        grid->SetColumnPixels(each, pixels);
    return TRUE;
}

BOOL SSGetColWidthInPixels(HWND window, SS_COORD col, LPINT pixels) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || !pixels || !Index(col, grid->Model().Cols(), &c)) return FALSE;
    *pixels = grid->ColumnPixels(c);
    return TRUE;
}

BOOL SSSetColWidth(HWND window, SS_COORD col, double units) {
    GridWindow* grid = Attached(window);
    int c;
    // Written as !(units >= 0) so that NaN is refused along with negative widths, since every
    // comparison with NaN is false. Infinity passes that test and is stopped by isfinite.
    if (!grid || !(units >= 0) || !std::isfinite(units) || !RangeIndex(col, grid->Model().Cols(), &c))
        return FALSE;
    int first, last;
    Span(c, grid->Model().Cols(), &first, &last);
    if (c == 0) first = last = 0;
    for (int each = first; each <= last; ++each)
        grid->SetColumnUnits(each, units);
    return TRUE;
}

BOOL SSGetColWidth(HWND window, SS_COORD col, double* units) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || !units || !Index(col, grid->Model().Cols(), &c)) return FALSE;
    *units = grid->ColumnUnits(c);
    return TRUE;
}

// Measures each data row of the column on every call, so the cost grows with the row count. The
// header's text is not measured, and a grid without rows answers 0. Column 0 is accepted and
// measures the row headers.
BOOL SSGetMaxTextColWidth(HWND window, SS_COORD col, double* units) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || !units || !Index(col, grid->Model().Cols(), &c)) return FALSE;
    double widest = 0;
    for (int r = 1; r <= grid->Model().Rows(); ++r)
        widest = std::max(widest, grid->TextUnits(c, r));
    *units = widest;
    return TRUE;
}

BOOL SSShowCell(HWND window, SS_COORD col, SS_COORD row, short position) {
    GridWindow* grid = Attached(window);
    int c, r;
    // Position 0 is the only placement accepted. Cell is used rather than RangeCell because SS_ALL
    // names no single cell to show.
    if (position != 0 || !Cell(grid, col, row, &c, &r)) return FALSE;
    grid->ShowCell(c, r);
    return TRUE;
}

BOOL SSSetData(HWND window, SS_COORD col, SS_COORD row, LPCSTR text) {
    GridWindow* grid = Attached(window);
    int c, r;
    if (!RangeCell(grid, col, row, &c, &r)) return FALSE;
    // A null text is stored as an empty one, so passing null empties the cells.
    std::string value = text ? text : "";
    int firstCol = c, lastCol = c, firstRow = r, lastRow = r;
    // Only -1 is expanded; index 0 stays as it is, so header cells can be written by naming them,
    // while SS_ALL never touches them. For column SS_ALL and row 3 in a grid of 5 columns, the
    // loops write columns 1 to 5 of row 3.
    if (c < 0) Span(c, grid->Model().Cols(), &firstCol, &lastCol);
    if (r < 0) Span(r, grid->Model().Rows(), &firstRow, &lastRow);
    for (int each = firstRow; each <= lastRow; ++each)
        for (int across = firstCol; across <= lastCol; ++across)
            grid->Model().SetText(across, each, value);
    grid->Invalidate();
    return TRUE;
}

int SSGetDataLen(HWND window, SS_COORD col, SS_COORD row) {
    GridWindow* grid = Attached(window);
    int c, r;
    // A refused cell and an empty cell both answer 0.
    if (!Cell(grid, col, row, &c, &r)) return 0;
    return static_cast<int>(grid->Model().Text(c, r).size());
}

int SSGetData(HWND window, SS_COORD col, SS_COORD row, LPSTR buffer) {
    GridWindow* grid = Attached(window);
    int c, r;
    if (!Cell(grid, col, row, &c, &r)) {
        // The buffer is terminated on failure too, so a caller that ignores the return value reads
        // an empty string and not stale bytes.
        if (buffer) *buffer = '\0';
        return 0;
    }
    return CopyOut(grid->Model().Text(c, r), buffer);
}

BOOL SSSetValue(HWND window, SS_COORD col, SS_COORD row, LPCSTR text) {
    return SSSetData(window, col, row, text);
}

int SSGetValue(HWND window, SS_COORD col, SS_COORD row, LPSTR buffer) {
    return SSGetData(window, col, row, buffer);
}

BOOL SSGetDataCnt(HWND window, SS_COORD* cols, SS_COORD* rows) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    int lastCol, lastRow;
    // Column and row are found independently and need not belong to one cell: with texts only at
    // column 4, row 2 and column 2, row 9 the answer is 4 and 9. Either output pointer may be
    // null.
    grid->Model().DataCount(&lastCol, &lastRow);
    if (cols) *cols = lastCol;
    if (rows) *rows = lastRow;
    return TRUE;
}

BOOL SSClearDataRange(HWND window, SS_COORD col, SS_COORD row, SS_COORD col2, SS_COORD row2) {
    GridWindow* grid = Attached(window);
    int c, r, c2, r2;
    if (!RangeCell(grid, col, row, &c, &r) || !RangeCell(grid, col2, row2, &c2, &r2)) return FALSE;
    GridModel& model = grid->Model();
    // The corners may come in any order. Corners 3,8 and 1,1 give columns 1 to 3 and rows 1 to 8;
    // a corner at 0 takes the header into the range.
    int firstCol = std::min(c, c2), lastCol = std::max(c, c2);
    int firstRow = std::min(r, r2), lastRow = std::max(r, r2);
    // SS_ALL in either corner widens that direction to all data columns, whatever the other corner
    // says. This has to follow the min and max above, whose result is meaningless once one index
    // is -1.
    if (c < 0 || c2 < 0) Span(-1, model.Cols(), &firstCol, &lastCol);
    if (r < 0 || r2 < 0) Span(-1, model.Rows(), &firstRow, &lastRow);
    for (int each = firstRow; each <= lastRow; ++each)
        for (int across = firstCol; across <= lastCol; ++across)
            model.SetText(across, each, "");
    grid->Invalidate();
    return TRUE;
}

// Fills the caller's structure and touches no grid; the type takes effect when it is passed to
// SSSetCellType or SSSetCellTypeRange. The same pointer is returned so that the calls can be
// nested.
LPSS_CELLTYPE SSSetTypeStaticText(LPSS_CELLTYPE type, long style) {
    if (!type) return nullptr;
    *type = SS_CELLTYPE{SS_TYPE_STATIC, static_cast<int32_t>(style), 0, SS_CASE_AS_TYPED, nullptr};
    return type;
}

LPSS_CELLTYPE SSSetTypeEdit(LPSS_CELLTYPE type, long style, int maxLength, int caseMode) {
    if (!type) return nullptr;
    // A negative or too large length falls back to the kit's maximum, while 0 is kept as 0. A case
    // mode outside SS_CASE_LOWER..SS_CASE_UPPER means text as typed.
    int length = maxLength < 0 || maxLength > SPREADKIT_TEXT_MAX ? SPREADKIT_TEXT_MAX : maxLength;
    int mode = caseMode < SS_CASE_LOWER || caseMode > SS_CASE_UPPER ? SS_CASE_AS_TYPED : caseMode;
    *type = SS_CELLTYPE{SS_TYPE_EDIT, static_cast<int32_t>(style), length, mode, nullptr};
    return type;
}

// Keeps the caller's items pointer and copies nothing, so the string must stay valid until
// SSSetCellTypeRange has split it into its own list.
LPSS_CELLTYPE SSSetTypeComboBox(LPSS_CELLTYPE type, long style, LPCSTR items) {
    if (!type) return nullptr;
    *type = SS_CELLTYPE{SS_TYPE_COMBO, static_cast<int32_t>(style), 0, SS_CASE_AS_TYPED, items};
    return type;
}

BOOL SSSetCellTypeRange(HWND window, SS_COORD col, SS_COORD row, SS_COORD col2, SS_COORD row2,
                        LPSS_CELLTYPE type) {
    GridWindow* grid = Attached(window);
    int c, r, c2, r2;
    if (!type || !RangeCell(grid, col, row, &c, &r) || !RangeCell(grid, col2, row2, &c2, &r2)) return FALSE;
    // The structure may have been filled by hand rather than by the calls above, so the type
    // number is checked before it reaches the model.
    if (type->type != SS_TYPE_EDIT && type->type != SS_TYPE_STATIC && type->type != SS_TYPE_COMBO)
        return FALSE;
    CellType kept;
    kept.type = type->type;
    kept.style = type->style;
    // The static and combo builders leave maxLength at 0; the kit's maximum replaces it here so
    // that 0 is not kept as their limit.
    kept.maxLength = type->type == SS_TYPE_EDIT ? type->maxLength : SPREADKIT_TEXT_MAX;
    kept.caseMode = type->caseMode;
    // Items are separated by tabs, and an empty part counts as an item: "A\tB" gives two items,
    // "A\tB\t" three, the last one empty. A null or empty string gives no items, rather than one
    // empty item.
    if (type->type == SS_TYPE_COMBO && type->items && *type->items) {
        std::string items = type->items;
        size_t start = 0;
        for (;;) {
            size_t tab = items.find('\t', start);
            kept.items.push_back(
                items.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    Attributes value;
    value.type = kept;
    // A block of cells, or of the whole columns or rows that -1 names.
    int firstCol = c < 0 || c2 < 0 ? -1 : std::min(c, c2), lastCol = c < 0 || c2 < 0 ? -1 : std::max(c, c2);
    // A direction named by SS_ALL gets -1 for both first and last, so its loop runs exactly once
    // and passes -1 on to the model. Unlike in SSClearDataRange it is not expanded, which keeps a
    // column or row setting a single one.
    int firstRow = r < 0 || r2 < 0 ? -1 : std::min(r, r2), lastRow = r < 0 || r2 < 0 ? -1 : std::max(r, r2);
    for (int each = firstRow; each <= lastRow; ++each)
        for (int across = firstCol; across <= lastCol; ++across)
            grid->Model().SetAttributes(across, each, value);
    grid->Invalidate();
    return TRUE;
}

BOOL SSSetCellType(HWND window, SS_COORD col, SS_COORD row, LPSS_CELLTYPE type) {
    return SSSetCellTypeRange(window, col, row, col, row, type);
}

// Answers a subset of the combo box messages for a cell, from the model's item list and without a
// real control. Return values follow the control's conventions, with CB_ERR for a refused cell, a
// cell that is no combo and a message not handled here.
LRESULT SSComboBoxSendMessage(HWND window, SS_COORD col, SS_COORD row, UINT message, WPARAM wParam,
                              LPARAM lParam) {
    GridWindow* grid = Attached(window);
    int c, r;
    if (!Cell(grid, col, row, &c, &r) || c == 0 || r == 0) return CB_ERR;
    GridModel& model = grid->Model();
    if (!model.IsCombo(c, r)) return CB_ERR;
    const std::vector<std::string>& items = model.Items(c, r);
    // The count is taken before any case changes the list; the insert and delete cases rely on
    // this old value for the append position and for the number left.
    int count = static_cast<int>(items.size());
    // wParam is an item index for most messages, with -1 arriving as a negative int.
    // CB_FINDSTRINGEXACT and CB_INSERTSTRING give it their own meaning, so being out of the list
    // is not refused at once.
    int index = static_cast<int>(wParam);
    bool inList = index >= 0 && index < count;
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return model.Selection(c, r) < 0 ? CB_ERR : model.Selection(c, r);
    case CB_GETLBTEXTLEN:
        return inList ? static_cast<LRESULT>(items[index].size()) : CB_ERR;
    case CB_GETLBTEXT:
        // Copies the item with its terminator, so the caller's buffer needs the CB_GETLBTEXTLEN
        // answer plus one byte.
        return inList && text ? CopyOut(items[index], reinterpret_cast<LPSTR>(lParam)) : CB_ERR;
    case CB_FINDSTRINGEXACT: {
        if (!text) return CB_ERR;
        for (int i = 0; i < count; ++i) {
            // The search wraps and looks at the given item last. With 4 items and wParam 1 the
            // order is 2, 3, 0, 1; with wParam -1 it starts at 0. An empty list never enters the
            // loop, so there is no division by zero.
            int at = (static_cast<int>(wParam) + 1 + i) % count; // from after the given item
            // Compares whole strings without regard to case, so "north" finds "North" but "Nor"
            // does not.
            if (lstrcmpiA(items[at].c_str(), text) == 0) return at;
        }
        return CB_ERR;
    }
    case CB_SETCURSEL:
        // An index outside the list, -1 in particular, clears the selection and is answered with
        // CB_ERR, as a real combo box does for -1.
        model.Select(c, r, inList ? index : -1);
        grid->Invalidate();
        return inList ? index : CB_ERR;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        if (!text) return CB_ERR;
        // CB_ADDSTRING appends, and so does an insert at a negative index or past the end. In a
        // list of 3, index 3 also means the end.
        int at = message == CB_ADDSTRING || index < 0 || index > count ? count : index;
        int selected = model.Selection(c, r);
        std::vector<std::string>& own = model.OwnItems(c, r);
        own.insert(own.begin() + at, std::string(text).substr(0, SPREADKIT_TEXT_MAX));
        // Keeps the same item selected when the new one goes in at or before it: with item 2
        // selected, an insert at 1 moves the selection to 3. An append never shifts it.
        if (selected >= at) model.Select(c, r, selected + 1);
        return at;
    }
    case CB_DELETESTRING: {
        if (!inList) return CB_ERR;
        int selected = model.Selection(c, r);
        std::vector<std::string>& own = model.OwnItems(c, r);
        own.erase(own.begin() + index);
        // The selection follows its item: with item 3 selected, deleting 1 leaves 2 selected,
        // deleting 3 leaves none, and deleting 5 changes nothing.
        model.Select(c, r, selected == index ? -1 : selected > index ? selected - 1 : selected);
        grid->Invalidate();
        return count - 1;
    }
    case CB_RESETCONTENT:
        // The selection is cleared together with the list, since an index kept from the old items
        // would point past the end.
        model.OwnItems(c, r).clear();
        model.Select(c, r, -1);
        grid->Invalidate();
        return CB_OKAY;
    }
    return CB_ERR;
}

BOOL SSSetLock(HWND window, SS_COORD col, SS_COORD row, BOOL lock) {
    Attributes value;
    value.lock = lock != 0;
    return SetAttributes(window, col, row, value);
}

BOOL SSGetLock(HWND window, SS_COORD col, SS_COORD row) {
    GridWindow* grid = Attached(window);
    int c, r;
    if (!Cell(grid, col, row, &c, &r)) return FALSE;
    return grid->Model().Locked(c, r) ? TRUE : FALSE;
}

BOOL SSSetFont(HWND window, SS_COORD col, SS_COORD row, HFONT font, BOOL deleteFont) {
    Attributes value;
    value.font = font;
    if (!SetAttributes(window, col, row, value)) return FALSE;
    // The grid takes the font over only after the setting has succeeded, so on FALSE the font
    // still belongs to the caller. Attached cannot be null here, because SetAttributes has just
    // found the grid.
    if (deleteFont) Attached(window)->OwnFont(font);
    return TRUE;
}

BOOL SSSetColor(HWND window, SS_COORD col, SS_COORD row, COLORREF background, COLORREF text) {
    Attributes value;
    value.background = background;
    value.text = text;
    return SetAttributes(window, col, row, value);
}

BOOL SSSetShadowColor(HWND window, COLORREF face, COLORREF text, COLORREF dark, COLORREF light) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    spreadkit::Look& look = grid->GetLook();
    look.shadowFace = face;
    look.shadowText = text;
    look.shadowDark = dark;
    look.shadowLight = light;
    grid->Invalidate();
    return TRUE;
}

BOOL SSSetLockColor(HWND window, COLORREF background, COLORREF text) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    grid->GetLook().lockBackground = background;
    grid->GetLook().lockText = text;
    grid->Invalidate();
    return TRUE;
}

BOOL SSSetGridColor(HWND window, COLORREF colour) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    grid->GetLook().gridColour = colour;
    grid->Invalidate();
    return TRUE;
}

WORD SSGetGridType(HWND window) {
    GridWindow* grid = Attached(window);
    return grid ? grid->GetLook().gridType : 0;
}

BOOL SSSetGridType(HWND window, WORD gridType) {
    GridWindow* grid = Attached(window);
    // Refuses bits outside SS_GRIDTYPE_LINES; 0 is valid and turns the lines off.
    if (!grid || (gridType & ~SS_GRIDTYPE_LINES)) return FALSE;
    grid->GetLook().gridType = gridType;
    grid->Invalidate();
    return TRUE;
}

BOOL SSSetCursor(HWND window, int cursorType, HCURSOR cursor) {
    GridWindow* grid = Attached(window);
    if (!grid || cursorType != SS_CURSORTYPE_DEFAULT) return FALSE;
    grid->GetLook().cursor = cursor;
    return TRUE;
}

BOOL SSSetRowUserData(HWND window, SS_COORD row, long value) {
    GridWindow* grid = Attached(window);
    int r;
    if (!grid || !Index(row, grid->Model().Rows(), &r) || r == 0) return FALSE;
    grid->Model().SetRowUserData(r, value);
    return TRUE;
}

BOOL SSGetRowUserData(HWND window, SS_COORD row, long* value) {
    GridWindow* grid = Attached(window);
    int r;
    if (!grid || !Index(row, grid->Model().Rows(), &r) || r == 0) return FALSE;
    // The return value tells a stored 0 from no data at all, as both write 0 to *value. A refused
    // row returns earlier and leaves *value untouched.
    std::optional<long> data = grid->Model().RowUserData(r);
    if (value) *value = data.value_or(0);
    return data ? TRUE : FALSE;
}

BOOL SSSetColUserData(HWND window, SS_COORD col, long value) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || !Index(col, grid->Model().Cols(), &c) || c == 0) return FALSE;
    grid->Model().SetColUserData(c, value);
    return TRUE;
}

BOOL SSGetColUserData(HWND window, SS_COORD col, long* value) {
    GridWindow* grid = Attached(window);
    int c;
    if (!grid || !Index(col, grid->Model().Cols(), &c) || c == 0) return FALSE;
    std::optional<long> data = grid->Model().ColUserData(c);
    if (value) *value = data.value_or(0);
    return data ? TRUE : FALSE;
}

BOOL SSGetActiveCell(HWND window, SS_COORD* col, SS_COORD* row) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    if (col) *col = grid->Active().col;
    if (row) *row = grid->Active().row;
    return TRUE;
}

BOOL SSSetActiveCell(HWND window, SS_COORD col, SS_COORD row) {
    GridWindow* grid = Attached(window);
    int c, r;
    // Headers pass Cell as index 0 and are excluded here, so the active cell set by this call is a
    // data cell.
    if (!Cell(grid, col, row, &c, &r) || c == 0 || r == 0) return FALSE;
    grid->Active() = SS_CELLCOORD{c, r};
    grid->Invalidate();
    return TRUE;
}

BOOL SSSetEditEnterAction(HWND window, int action) {
    GridWindow* grid = Attached(window);
    if (!grid || action < SS_ENTERACTION_NONE || action > SS_ENTERACTION_NEXT) return FALSE;
    grid->EnterAction() = action;
    return TRUE;
}

int SSGetOperationMode(HWND window) {
    GridWindow* grid = Attached(window);
    return grid ? grid->OperationMode() : 0;
}

int SSSetOperationMode(HWND window, int mode) {
    GridWindow* grid = Attached(window);
    // A refused mode answers -1 and leaves the current mode as it was; otherwise the answer is the
    // previous mode.
    if (!grid || (mode != SS_OPMODE_NORMAL && mode != SS_OPMODE_READONLY)) return -1;
    int previous = grid->OperationMode();
    grid->OperationMode() = mode;
    return previous;
}

int SSSetSelBlockOptions(HWND window, int options) {
    GridWindow* grid = Attached(window);
    if (!grid) return 0;
    int previous = grid->BlockOptions();
    // Other option values are ignored without an error: the answer is the current setting either
    // way.
    if (options == SS_SELBLOCK_NONE || options == SS_SELBLOCK_ROWS) grid->BlockOptions() = options;
    return previous;
}

BOOL SSGetSelectBlock(HWND window, LPSS_CELLCOORD upperLeft, LPSS_CELLCOORD lowerRight) {
    GridWindow* grid = Attached(window);
    // Without a selection the caller's coordinates are left as they were, so check the return
    // value before using them.
    if (!grid || !grid->Selection().any) return FALSE;
    if (upperLeft) *upperLeft = grid->Selection().upperLeft;
    if (lowerRight) *lowerRight = grid->Selection().lowerRight;
    return TRUE;
}

BOOL SSDeSelectBlock(HWND window) {
    GridWindow* grid = Attached(window);
    if (!grid) return FALSE;
    grid->Selection() = spreadkit::Block{};
    grid->Invalidate();
    return TRUE;
}

BOOL SSDelRowRange(HWND window, SS_COORD row, SS_COORD row2) {
    GridWindow* grid = Attached(window);
    int rows = grid ? grid->Model().Rows() : 0;
    // The range must lie wholly within the data rows and run upwards. It is refused as a whole,
    // never clipped, and the header row cannot be deleted.
    if (!grid || row < 1 || row2 < row || row2 > rows) return FALSE;
    // The open editor must go before the rows move, because it belongs to a cell position that may
    // hold another row's text afterwards.
    grid->DropEdit();
    grid->Model().DeleteRows(static_cast<int>(row), static_cast<int>(row2));
    grid->Invalidate();
    return TRUE;
}

BOOL SSDelRow(HWND window, SS_COORD row) {
    return SSDelRowRange(window, row, row);
}

} // extern "C"
