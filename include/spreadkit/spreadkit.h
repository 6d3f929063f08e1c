// The spreadsheet control kit (SS32D25.dll): a grid of cells of window class "va32Spread25".
//
// A grid has a number of data columns and rows, a header row above them and a header column
// left of them. Callers drive it with the calls below, each taking the grid's window first.
// Every call is a C function with the C calling convention of the toolchain, exported under
// its own name; booleans are 32-bit integers, 0 or 1. A call on a window that is not a grid of
// this kit does nothing and answers 0 (FALSE, no length, no count).
//
// Addressing. Data columns and rows count from 1. Row 0 and row SS_HEADER (-32767) both address
// the header row, column 0 and column SS_HEADER the header column. SS_ALL (-1) as a column or
// a row means every column or row (of the data cells: header cells are addressed only by their
// own numbers). A call with a cell outside the grid (past SSGetMaxCols or SSGetMaxRows, or below
// SS_HEADER) answers FALSE and changes nothing; the grid never grows by itself.
//
// Texts are 8-bit and hold at most SPREADKIT_TEXT_MAX characters (longer texts are cut there):
// a buffer of SPREADKIT_TEXT_MAX + 1 characters therefore holds any text a grid answers.
// Texts that the program sets are kept as given; the case and the maximum length of an edit
// cell apply to what the user types.
//
// Cell attributes (type, lock, font, colours) are set for one cell, for a column (row SS_ALL),
// for a row (column SS_ALL) or for all cells (both SS_ALL). Setting a column, a row or all cells
// takes back what the cells of that range had of their own, so the setting made last holds;
// a cell then takes its own setting, else its column's, else its row's, else that of all cells.
// Header cells keep their own attributes apart from the data cells: (SS_HEADER, SS_HEADER) in
// an attribute call sets every header cell, (SS_HEADER, SS_ALL) the header column and
// (SS_ALL, SS_HEADER) the header row; a header cell's own setting holds over those.
//
// Combo-box cells: each combo cell owns its list of items, a copy of the list its type was
// given when typed. Changing one cell's list (SSComboBoxSendMessage) leaves every other cell's
// alone; typing a cell again gives it a fresh copy. A combo cell's data and value are both the
// text of its chosen item ("" when none is chosen); setting either to a text chooses the first
// item equal to it, or none when no item is.
//
// Deleting rows moves the later rows up with their texts, attributes and user data; the grid
// keeps its number of rows, and the rows that come free at the end are empty.
//
// Fonts given without the delete flag stay the caller's (kept alive while the grid uses
// them); fonts given with it belong to the grid, which deletes them when it is destroyed.
//
// The kit has no virtual mode: option SS_BOOL_VIRTUALMODE always reads 0 and cannot be set,
// and SSVSetMax and SSVGetMax act on the number of rows.
//
// What the user sees and does. The header row and column are drawn in the shadow colours
// (header texts default to the column letters A, B, ... and the row numbers), the cells in
// their colours and fonts (locked cells in the lock colours where those are set), grid lines
// in the grid colour when the grid type has SS_GRIDTYPE_LINES, the active cell framed and a
// selected block highlighted. Each column spans its width plus one pixel of grid line, each
// row the height of the tallest font of all cells and headers plus 4, plus one. Scroll bars
// come when the cells do not fit; the header row and column stay in place.
// An edit cell opens an edit control over itself with its style bits, maximum length and
// case; a combo cell a drop-down list. A typed character, F2 or a double-click starts an edit
// (a character replaces the text, as the edit control takes it); a combo cell's list also
// drops on a press of its button (drawn on the active combo cell), F4 or Alt+Down, and a
// character typed on it picks the item that begins with it; Enter ends it and moves as
// the Enter action says, Tab ends it and moves to the next cell, Escape abandons it keeping
// the old text, and a click elsewhere or the loss of the focus ends it. Locked and static
// cells, and every cell in SS_OPMODE_READONLY, never edit. Arrows, Tab, Shift+Tab, Home, End,
// Page Up and Page Down move the active cell and scroll it into view; a click makes a cell
// active. With SS_SELBLOCK_ROWS a click on a row header, a drag, or Shift+click selects whole
// rows, and the top-left header cell selects every row.
// In a dialog the grid claims Tab, Enter and the arrows (and Escape while editing).
//
// Messages to the parent (sent, never posted; the parent may destroy the grid in any of them):
// - WM_COMMAND with MAKEWPARAM(control id, SSN_*) and the grid's window in lParam;
// - SSM_EDITMODEON, SSM_EDITMODEOFF and SSM_COMBOSELCHANGE with the control id in wParam and
//   an SS_CELLNOTIFY record (valid during the call) in lParam.
// They come only from the user's keyboard and mouse, never from a call.
//
// One user-interface thread drives a grid; the calls are not for other threads.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#define SPREADKIT_CLASS_NAME "va32Spread25"

// Longest text a cell keeps, in characters.
#define SPREADKIT_TEXT_MAX 4095
// Most data columns and rows a grid takes.
#define SPREADKIT_MAX_COLS 16384
#define SPREADKIT_MAX_ROWS 2000000

typedef long SS_COORD;

#define SS_HEADER (-32767)
#define SS_ALL (-1)

// A colour value meaning "the grid's own default" (window colours for cells, button colours
// for the headers).
#define SS_COLOR_DEFAULT ((COLORREF)0xFFFFFFFF)

// ---- Options (SSGetBool, SSSetBool) --------------------------------------------------------
// Numbers 1 to SS_BOOL_LAST; each is kept and answered as it was set (0 at first, except redraw).
// Only these two mean something to the kit; the others are the callers' to keep.
#define SS_BOOL_REDRAW 8       // 1 at first; 0 stops all painting, 1 repaints once
#define SS_BOOL_VIRTUALMODE 28 // always 0
#define SS_BOOL_LAST 63

// ---- Cell types -----------------------------------------------------------------------------
#define SS_TYPE_EDIT 1   // text typed into the cell (every cell at first, style ES_AUTOHSCROLL)
#define SS_TYPE_STATIC 5 // read-only text
#define SS_TYPE_COMBO 8  // a drop-down list of items

// Static text styles (SSSetTypeStaticText): the horizontal alignment in the low bits, left at 0.
#define SS_STATIC_LEFT 0x0000
#define SS_STATIC_CENTRE 0x0001
#define SS_STATIC_RIGHT 0x0002
#define SS_STATIC_VCENTRE 0x0008 // vertically centred (top otherwise)
// So style 9 is centred both ways and style 10 right-aligned and vertically centred.

// Edit styles (SSSetTypeEdit) are the Windows edit-control style bits: ES_RIGHT (0x2),
// ES_AUTOHSCROLL (0x80), ES_READONLY (0x800), ES_NUMBER (0x2000, digits only).
// Case of what the user types into an edit cell:
#define SS_CASE_LOWER 0
#define SS_CASE_AS_TYPED 1
#define SS_CASE_UPPER 2

// Grid types (SSGetGridType, SSSetGridType).
#define SS_GRIDTYPE_LINES 0x0001 // grid lines drawn between the cells (at first)

// Enter key actions (SSSetEditEnterAction): where the active cell goes when Enter ends an edit.
#define SS_ENTERACTION_NONE 0
#define SS_ENTERACTION_UP 1
#define SS_ENTERACTION_DOWN 2
#define SS_ENTERACTION_LEFT 3
#define SS_ENTERACTION_RIGHT 4
#define SS_ENTERACTION_NEXT 5 // the next cell across, at a row's end the first of the next row

// Selection block options (SSSetSelBlockOptions).
#define SS_SELBLOCK_NONE 0
#define SS_SELBLOCK_ROWS 2 // the user selects whole rows

// Operation modes (SSGetOperationMode, SSSetOperationMode).
#define SS_OPMODE_NORMAL 0
#define SS_OPMODE_READONLY 1 // no cell is edited

// Cursor types (SSSetCursor).
#define SS_CURSORTYPE_DEFAULT 1 // the cursor over every cell

// ---- Messages to the parent ----------------------------------------------------------------
#define SSM_EDITMODEON 0x0502     // a cell starts editing (changed 0)
#define SSM_EDITMODEOFF 0x0503    // a cell stops editing; changed 1 when its text changed
#define SSM_COMBOSELCHANGE 0x0508 // the user chose a combo item, already stored as the value
// WM_COMMAND notification codes.
#define SSN_SETFOCUS 51    // the grid gained the focus other than by a click in it
#define SSN_TABNEXT 57     // Tab from the last cell: the focus should move on
#define SSN_TABPREVIOUS 58 // Shift+Tab from the first cell: the focus should move back

// ---- Records --------------------------------------------------------------------------------
#pragma pack(push, 1)

// A cell type, filled by SSSetTypeEdit, SSSetTypeStaticText or SSSetTypeComboBox and handed to
// SSSetCellType or SSSetCellTypeRange. The item text is the caller's: it must live until the
// record has been handed over (the grid copies the items then).
typedef struct SS_CELLTYPE {
    int32_t type;      // SS_TYPE_*
    int32_t style;     // static text style or edit style bits
    int32_t maxLength; // edit cells: most characters the user may type
    int32_t caseMode;  // edit cells: SS_CASE_*
    const char* items; // combo cells: the items, separated by tab characters; may be null
} SS_CELLTYPE, *LPSS_CELLTYPE;

typedef struct SS_CELLCOORD {
    int32_t col;
    int32_t row;
} SS_CELLCOORD, *LPSS_CELLCOORD;

// How a grid is printed, as the framework's print scale reads it.
typedef struct SS_PRINTFORMAT {
    int32_t scaleMode; // SS_PRINTSCALE_*
    int32_t firstCol;  // printed columns, first to last
    int32_t lastCol;
    int32_t rowHeaders; // 1: the header column is printed
    int32_t border;     // 1: a border is printed around the grid
} SS_PRINTFORMAT, *LPSS_PRINTFORMAT;

// The cell an owner message is about.
typedef struct SS_CELLNOTIFY {
    int32_t col;
    int32_t row;
    int32_t changed; // SSM_EDITMODEOFF: 1 when the text changed, else 0
} SS_CELLNOTIFY, *LPSS_CELLNOTIFY;

#pragma pack(pop)

#define SS_PRINTSCALE_NONE 0
#define SS_PRINTSCALE_ZOOM 1
#define SS_PRINTSCALE_FITWIDTH 2 // the printed columns fill the page width

#ifdef __cplusplus
static_assert(offsetof(SS_CELLTYPE, style) == 4, "SS_CELLTYPE layout");
static_assert(offsetof(SS_CELLTYPE, maxLength) == 8, "SS_CELLTYPE layout");
static_assert(offsetof(SS_CELLTYPE, caseMode) == 12, "SS_CELLTYPE layout");
static_assert(offsetof(SS_CELLTYPE, items) == 16, "SS_CELLTYPE layout");
static_assert(sizeof(SS_CELLTYPE) == 20, "SS_CELLTYPE size");
static_assert(offsetof(SS_CELLCOORD, row) == 4 && sizeof(SS_CELLCOORD) == 8, "SS_CELLCOORD layout");
static_assert(offsetof(SS_CELLNOTIFY, row) == 4, "SS_CELLNOTIFY layout");
static_assert(offsetof(SS_CELLNOTIFY, changed) == 8 && sizeof(SS_CELLNOTIFY) == 12, "SS_CELLNOTIFY layout");
static_assert(offsetof(SS_PRINTFORMAT, firstCol) == 4, "SS_PRINTFORMAT layout");
static_assert(offsetof(SS_PRINTFORMAT, lastCol) == 8, "SS_PRINTFORMAT layout");
static_assert(offsetof(SS_PRINTFORMAT, rowHeaders) == 12, "SS_PRINTFORMAT layout");
static_assert(offsetof(SS_PRINTFORMAT, border) == 16, "SS_PRINTFORMAT layout");
static_assert(sizeof(SS_PRINTFORMAT) == 20, "SS_PRINTFORMAT size");
extern "C" {
#endif

// ---- Calls ----------------------------------------------------------------------------------
// Each line: what it does -> what it answers. "TRUE/FALSE" answers FALSE for a cell outside the
// grid or an argument that is refused, and changes nothing then.

// Size. Counts from 0 to the SPREADKIT_MAX_* limits; a smaller count drops the cells beyond it.
BOOL SSSetMaxCols(HWND grid, SS_COORD count); // -> TRUE/FALSE
SS_COORD SSGetMaxCols(HWND grid);             // -> number of data columns (at first 5)
BOOL SSSetMaxRows(HWND grid, SS_COORD count); // -> TRUE/FALSE
SS_COORD SSGetMaxRows(HWND grid);             // -> number of data rows (at first 20)
BOOL SSVSetMax(HWND grid, SS_COORD count);    // as SSSetMaxRows
SS_COORD SSVGetMax(HWND grid);                // as SSGetMaxRows

// Options, 1 to SS_BOOL_LAST; other numbers read 0 and are refused.
BOOL SSGetBool(HWND grid, short option);             // -> the option's value
BOOL SSSetBool(HWND grid, short option, BOOL value); // -> the option's previous value

// Geometry. Widths in pixels, or in units of the average character width of the column's font.
// Column 0 (SS_HEADER) is the header column; SS_ALL sets every data column. At first a data
// column is 9 units wide and the header column 4.
BOOL SSGetClientRect(HWND grid, LPRECT rect);                      // the window's client area -> TRUE/FALSE
BOOL SSSetColWidthInPixels(HWND grid, SS_COORD col, int pixels);   // -> TRUE/FALSE
BOOL SSGetColWidthInPixels(HWND grid, SS_COORD col, LPINT pixels); // -> TRUE/FALSE
BOOL SSSetColWidth(HWND grid, SS_COORD col, double units);         // -> TRUE/FALSE
BOOL SSGetColWidth(HWND grid, SS_COORD col, double* units);        // -> TRUE/FALSE
// The width in units that the widest data-cell text of the column needs, with the cell margins
// (3 pixels each side); 0 for a column without text.
BOOL SSGetMaxTextColWidth(HWND grid, SS_COORD col, double* units); // -> TRUE/FALSE
// Scrolls so that the cell is the first shown (position 0, the only one); column or row 0 or
// SS_HEADER means the first data column or row.
BOOL SSShowCell(HWND grid, SS_COORD col, SS_COORD row, short position); // -> TRUE/FALSE

// Data. SSGetData and SSGetValue copy the text with its zero into a buffer that holds
// SPREADKIT_TEXT_MAX + 1 characters, or the length asked first plus one.
BOOL SSSetData(HWND grid, SS_COORD col, SS_COORD row, LPCSTR text);  // -> TRUE/FALSE
int SSGetDataLen(HWND grid, SS_COORD col, SS_COORD row);             // -> text length
int SSGetData(HWND grid, SS_COORD col, SS_COORD row, LPSTR buffer);  // -> length copied
BOOL SSSetValue(HWND grid, SS_COORD col, SS_COORD row, LPCSTR text); // -> TRUE/FALSE
int SSGetValue(HWND grid, SS_COORD col, SS_COORD row, LPSTR buffer); // -> length copied
// The last data column and the last data row that hold a text (0 and 0 for none).
BOOL SSGetDataCnt(HWND grid, SS_COORD* cols, SS_COORD* rows); // -> TRUE/FALSE
// Empties the texts of the block (SS_ALL allowed); types and lists stay.
BOOL SSClearDataRange(HWND grid, SS_COORD col, SS_COORD row, SS_COORD col2, SS_COORD row2);

// Cell types. The three fillers answer the record they were given (null for a null record).
LPSS_CELLTYPE SSSetTypeStaticText(LPSS_CELLTYPE type, long style);
LPSS_CELLTYPE SSSetTypeEdit(LPSS_CELLTYPE type, long style, int maxLength, int caseMode);
LPSS_CELLTYPE SSSetTypeComboBox(LPSS_CELLTYPE type, long style, LPCSTR items);
BOOL SSSetCellType(HWND grid, SS_COORD col, SS_COORD row, LPSS_CELLTYPE type); // -> TRUE/FALSE
BOOL SSSetCellTypeRange(HWND grid, SS_COORD col, SS_COORD row, SS_COORD col2, SS_COORD row2,
                        LPSS_CELLTYPE type); // -> TRUE/FALSE
// A combo-box message to one cell's list: CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,
// CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL (also sets the cell's text),
// CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT, as a combo box answers them; CB_ERR for
// any other message or a cell that is not a combo cell.
LRESULT SSComboBoxSendMessage(HWND grid, SS_COORD col, SS_COORD row, UINT message, WPARAM wParam,
                              LPARAM lParam);

// Look.
BOOL SSSetLock(HWND grid, SS_COORD col, SS_COORD row, BOOL lock);                   // -> TRUE/FALSE
BOOL SSGetLock(HWND grid, SS_COORD col, SS_COORD row);                              // -> lock flag
BOOL SSSetFont(HWND grid, SS_COORD col, SS_COORD row, HFONT font, BOOL deleteFont); // -> TRUE/FALSE
BOOL SSSetColor(HWND grid, SS_COORD col, SS_COORD row, COLORREF background, COLORREF text);
// The header cells: face, text, the dark edge and the light edge.
BOOL SSSetShadowColor(HWND grid, COLORREF face, COLORREF text, COLORREF dark, COLORREF light);
BOOL SSSetLockColor(HWND grid, COLORREF background, COLORREF text); // -> TRUE/FALSE
BOOL SSSetGridColor(HWND grid, COLORREF colour);                    // -> TRUE/FALSE
WORD SSGetGridType(HWND grid);                                      // -> SS_GRIDTYPE_*
BOOL SSSetGridType(HWND grid, WORD gridType);                       // -> TRUE/FALSE
// The cursor shown over the cells (type SS_CURSORTYPE_DEFAULT; null: the arrow).
BOOL SSSetCursor(HWND grid, int cursorType, HCURSOR cursor); // -> TRUE/FALSE

// User data: one 32-bit value per data row and per data column.
BOOL SSSetRowUserData(HWND grid, SS_COORD row, long value);  // -> TRUE/FALSE
BOOL SSGetRowUserData(HWND grid, SS_COORD row, long* value); // -> whether the row has one
BOOL SSSetColUserData(HWND grid, SS_COORD col, long value);  // -> TRUE/FALSE
BOOL SSGetColUserData(HWND grid, SS_COORD col, long* value); // -> whether the column has one

// The active cell (at first (1, 1)) and editing.
BOOL SSGetActiveCell(HWND grid, SS_COORD* col, SS_COORD* row); // -> TRUE/FALSE
BOOL SSSetActiveCell(HWND grid, SS_COORD col, SS_COORD row);   // a data cell -> TRUE/FALSE
BOOL SSSetEditEnterAction(HWND grid, int action);              // SS_ENTERACTION_* -> TRUE/FALSE
int SSGetOperationMode(HWND grid);                             // -> SS_OPMODE_*
int SSSetOperationMode(HWND grid, int mode);                   // -> previous mode, -1 refused

// Selection blocks.
int SSSetSelBlockOptions(HWND grid, int options); // SS_SELBLOCK_* -> previous
// The selected block, upper-left and lower-right cell: whole rows r1 to r2 are (1, r1) to
// (columns, r2); every row, chosen with the top-left header cell, is (0, 0) to (columns, rows).
BOOL SSGetSelectBlock(HWND grid, LPSS_CELLCOORD upperLeft, LPSS_CELLCOORD lowerRight); // -> any
BOOL SSDeSelectBlock(HWND grid);                                                       // -> TRUE/FALSE

// Rows.
BOOL SSDelRow(HWND grid, SS_COORD row);                     // -> TRUE/FALSE
BOOL SSDelRowRange(HWND grid, SS_COORD row, SS_COORD row2); // -> TRUE/FALSE

#ifdef __cplusplus
}
#endif
