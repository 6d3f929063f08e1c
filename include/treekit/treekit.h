// The tree control kit (treekit.dll): a tree-grid control of window class "SoftelTreeControl32".
//
// A control shows rows with levels (the tree is defined by the level of each row: a row's
// parent is the nearest row above it with a lower level), columns with headings, bitmaps,
// per-row and per-cell colours and fonts, and expansion per row. Callers drive it with the
// messages below, sent to the window (SendMessage) or handed straight to SftTree_WndProc;
// both behave the same. Rows and columns are counted from 0; -1 is "none".
//
// Notifications go to the parent window as WM_COMMAND with MAKEWPARAM(control id, code) and
// the control's window in lParam; the record of the last notification (TKM_GETNOTIFYRECORD)
// names the row it concerns. Notifications come only from the user's mouse and keyboard,
// never from a message that a caller sends.
//
// Texts are 8-bit and hold at most TREEKIT_TEXT_MAX characters (longer texts are cut); a
// buffer of TREEKIT_TEXT_MAX + 1 characters therefore holds any text the control answers.
// Bitmaps and fonts handed to the control stay the caller's: the control never deletes them,
// and the caller keeps them alive while the control uses them.
//
// The control uses no timer ids 0 to 6 of its own window (callers post those to it) and
// ignores WM_TIMER messages with those ids.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#define TREEKIT_CLASS_NAME "SoftelTreeControl32"

// Longest text (cell or heading) the control keeps, in characters.
#define TREEKIT_TEXT_MAX 259
// Colour value meaning "the control's default" in colour records.
#define TREEKIT_DEFAULT_COLOR ((COLORREF)0xFFFFFFFF)

// Window style bits of the control (low word of the window style).
#define TKS_GRIDLINES 0x0004   // draws the column and row grid lines
#define TKS_MULTISELECT 0x0008 // several rows may be selected at once

// Alignments of the column records.
#define TKA_LEFT 0
#define TKA_CENTRE 1
#define TKA_RIGHT 2

// Column flags (TreeKitColumn::flags).
#define TKC_ELLIPSIS 0x0002 // a cell text that does not fit ends with "..."

// ---- Messages -------------------------------------------------------------------------------
// Each line: wParam, lParam -> answer. "1/0" answers 1 on success and 0 for a row or column
// that does not exist or an argument that is refused.

// Rows. TKM_ADDROW appends a row at level 0; TKM_INSERTROW puts it before the row given with
// the level of the row it displaces (-1 or past the end: appended).
#define TKM_ADDROW 0x405     // ignored, const char* text -> new row
#define TKM_INSERTROW 0x407  // row, const char* text -> new row
#define TKM_DELETEROW 0x414  // row -> 1/0; the row and its whole branch go
#define TKM_ROWCOUNT 0x423   // -> number of rows
#define TKM_DELETEALL 0x432  // -> 1; every row goes
#define TKM_GETLEVEL 0x415   // row -> level, -1 when no such row
#define TKM_SETLEVEL 0x416   // row, level (0..TREEKIT_LEVEL_MAX) -> 1/0
#define TKM_GETROWDATA 0x426 // row -> the row's data, 0 when none
#define TKM_SETROWDATA 0x427 // row, data -> the row's previous data (0 when none)

// Structure, derived from the levels. TKM_GETRELATIVE and TKM_GETSIBLING take the same codes.
#define TKM_GETPARENT 0x434     // row -> parent row, -1 for a top-level row
#define TKM_GETCHILDCOUNT 0x437 // row -> number of direct children
#define TKM_GETRELATIVE 0x438   // row, TKR_* -> the related row, -1 when none
#define TKM_GETSIBLING 0x436    // row, TKR_* -> the related row, -1 when none
#define TKR_FIRSTCHILD 1
#define TKR_ENDOFBRANCH 2 // last row of the row's branch (the row itself without children)
#define TKR_NEXTSIBLING 4

// Text. The text column (TKM_SETTEXTCOLUMN, 0 at first) is the column that TKM_GETTEXT,
// TKM_SETTEXT, TKM_GETHEADING and TKM_FINDTEXT address. TKM_GETTEXT and TKM_GETHEADING copy the
// text with its terminating zero and answer its length (-1: no such row); a null buffer only
// answers the length. The finds look from the first row given on (-1 as 0) for an exactly equal
// text or data and answer -1 when there is none.
#define TKM_SETTEXTCOLUMN 0x458 // column -> the column, -1 (and unchanged) when it does not exist
#define TKM_GETTEXT 0x409       // row, char* buffer -> text length
#define TKM_SETTEXT 0x40B       // row, const char* text -> 1/0
#define TKM_GETHEADING 0x40F    // ignored, char* buffer -> heading text length
#define TKM_FINDTEXT 0x487      // first row, const char* text -> row
#define TKM_FINDDATA 0x483      // first row, data -> row

// Expansion. Rows are expanded when they are made. A row is shown when every row above it in
// its branch is expanded; TKM_SHOWROW expands those rows and scrolls the row into view.
#define TKM_ISEXPANDED 0x41D // row -> 1 when expanded
#define TKM_EXPAND 0x41E     // row, MAKELPARAM(1 expand / 0 collapse, non-zero: whole branch) -> 1/0
#define TKM_ISSHOWN 0x417    // row -> 1 when shown
#define TKM_SHOWROW 0x418    // row, ignored -> 1/0

// Caret, selection, current cell: three separate things. The caret is the row the keyboard
// works on (drawn with a focus frame), selected rows are highlighted, the current cell is the
// cell that an owner edits. Setting one by message leaves the others alone; setting the caret
// or the current cell scrolls it into view. In a single-selection control a selected row
// replaces the selection, and selecting every row or a range of several rows is refused. A
// range's last row past the end means the last row.
#define TKM_GETCARET 0x421          // -> caret row, -1 none
#define TKM_SETCARET 0x422          // row or -1 -> 1/0
#define TKM_GETSELECTEDROW 0x424    // -> first selected row, -1 none
#define TKM_SETSELECTEDROW 0x425    // row or -1, ignored -> 1/0; that row alone is selected
#define TKM_ISSELECTED 0x42A        // row -> 1 when selected
#define TKM_SELECTROW 0x42B         // 1 select / 0 deselect, row or -1 for every row -> 1/0
#define TKM_SELECTRANGE 0x433       // 1 select / 0 deselect, MAKELPARAM(first, last) -> 1/0
#define TKM_GETSELECTIONFLAGS 0x42C // -> TKSF_* bits
#define TKSF_ANY 0x1                // some row is selected
#define TKSF_SEVERAL 0x2            // more than one row is selected
#define TKM_GETCURRENTCOLUMN 0x477  // -> current column
#define TKM_SETCURRENTCOLUMN 0x4A7  // column -> 1/0
#define TKM_SETCURRENTROW 0x4A6     // row or -1 -> 1/0
#define TKM_GETCURRENTROW 0x4A5     // -> current row, -1 none

// View. TKM_SETTOPROW scrolls the row to the top as far as the rows below allow.
// TKM_GETCELLRECT answers a cell's text area in client coordinates: where its text is drawn
// (inset by a small margin) and where an owner's in-place editor belongs; the RECT's left
// gives the column on the way in.
#define TKM_GETTOPROW 0x430     // -> the row shown at the top of the view, -1 when empty
#define TKM_SETTOPROW 0x431     // row -> 1/0
#define TKM_ROWFROMPOINT 0x439  // ignored, MAKELPARAM(x, y) in client coordinates -> row, -1 none
#define TKM_GETCELLRECT 0x469   // row, RECT* -> 1, or 0 for a hidden row or no such cell
#define TKM_RELAYOUT 0x452      // -> 1; measures again and repaints
#define TKM_HEADINGSSHOWN 0x42F // -> 1 when column headings are shown (some column has a title)
#define TKM_GETSTYLEFLAGS 0x457 // -> the control's TKS_* style bits

// Bitmaps. The row bitmap stands after the tree lines, the label bitmap after it, just before
// the text. Row -1 sets a reference bitmap whose width every row reserves, so that texts line
// up whether or not a row has a bitmap; it is never drawn itself. The three item bitmaps
// (collapsed with children, expanded with children, without children) stand in for the drawn
// expand buttons; null brings the drawn buttons back.
#define TKM_GETLABELBITMAP 0x419  // row or -1 -> HBITMAP
#define TKM_SETLABELBITMAP 0x41A  // row or -1, HBITMAP or 0 -> 1/0
#define TKM_GETROWBITMAP 0x41B    // row or -1 -> HBITMAP
#define TKM_SETROWBITMAP 0x41C    // row or -1, HBITMAP or 0 -> 1/0
#define TKM_ROWBITMAPSSHOWN 0x440 // -> 1 when some row (or the reference) has a row bitmap
#define TKM_SETITEMBITMAPS 0x43F  // ignored, const HBITMAP[3] or null -> 1

// Columns (1 before any definition). TKM_GETCOLUMNS fills one record per column (null: only
// counts them); its titles point to the control's own texts, valid until the columns change.
// TKM_SETCOLUMNS changes width, alignments, flags and (when not null) title of the first count
// columns. The optimal width shows the column's heading and every cell; fitting sets it,
// except that a last column of width -1 keeps filling.
#define TKM_COLUMNCOUNT 0x445     // -> number of columns
#define TKM_DEFINECOLUMNS 0x446   // count (1..TREEKIT_COLUMN_MAX), const TreeKitColumn* -> 1/0
#define TKM_GETCOLUMNS 0x48A      // ignored, TreeKitColumn* or null -> column count
#define TKM_SETCOLUMNS 0x48B      // count, const TreeKitColumn* -> columns changed
#define TKM_GETOPTIMALWIDTH 0x488 // column -> width in pixels, -1 when no such column
#define TKM_FITCOLUMN 0x489       // column or -1 for all -> 1/0

// Colours and fonts. The redraw flag of the font messages repaints at once.
#define TKM_SETCELLINFO 0x475    // ignored, const TreeKitCellInfo* -> 1/0
#define TKM_GETCELLINFO 0x476    // ignored, TreeKitCellInfo* (in: row, column) -> 1/0
#define TKM_GETCOLORS 0x479      // ignored, TreeKitColors* -> 1
#define TKM_SETCOLORS 0x47A      // ignored, const TreeKitColors* -> 1
#define TKM_APPLYCOLORS 0x4BE    // -> 1; repaints with the colours set
#define TKM_SETITEMFONT 0x459    // HFONT or 0 for the default, redraw flag -> 1 (also WM_SETFONT)
#define TKM_SETHEADINGFONT 0x4B4 // HFONT or 0 for the item font, redraw flag -> 1

// The record of the last notification; a parent may write its dropAllowed and cursor while it
// handles TKN_DRAGOVER.
#define TKM_GETNOTIFYRECORD 0x443 // -> TreeKitNotifyRecord*

// Set-up options: accepted, kept and answered 1; they change nothing that is drawn.
#define TKM_OPTION_43E 0x43E
#define TKM_OPTION_441 0x441
#define TKM_OPTION_449 0x449
#define TKM_OPTION_44B 0x44B
#define TKM_OPTION_45B 0x45B
#define TKM_OPTION_45D 0x45D
#define TKM_OPTION_45F 0x45F
#define TKM_OPTION_467 0x467

#define TREEKIT_LEVEL_MAX 255
#define TREEKIT_COLUMN_MAX 256

// ---- Notification codes (high word of WM_COMMAND's wParam) -------------------------------
// Drags: TKN_DRAGSTART names the row pressed; TKN_DRAGOVER the row under the pointer (-1 none),
// with dropAllowed 0 for the parent to set and the cursor to show (0: the kit's own); TKN_DROP
// the row under the pointer where the button was released over the control, with dropAllowed
// as the parent last set it; TKN_DRAGEND ends a drag without a drop (Escape, released outside,
// capture lost). copy is non-zero while Ctrl is held.
// TKN_COMMITEDITOR and then TKN_CLOSEEDITOR ask the parent to commit and close its in-place
// editor: sent when the user scrolls, resizes a column or expands or collapses a row while the
// control has a child window. A child still there after TKN_COMMITEDITOR (the parent kept its
// editor: the text was refused) stops the user's action, and TKN_CLOSEEDITOR is not sent.
#define TKN_SELCHANGE 0x06 // the user changed the selection (mouse or keyboard)
#define TKN_DRAGSTART 0x08
#define TKN_DRAGOVER 0x09
#define TKN_DROP 0x0A
#define TKN_DRAGEND 0x0B
#define TKN_CLOSEEDITOR 0x0E
#define TKN_COMMITEDITOR 0x0F
#define TKN_ACTIVATE 0x22 // Enter on the caret row, or a double-click on a row
// Mouse: the row is the caret row and the current cell the cell clicked. A code is a base for
// the button and click kind plus the part of the row that was hit.
#define TKN_LCLICK_LABELBITMAP 0x1E  // 30
#define TKN_LCLICK_ROWBITMAP 0x21    // 33
#define TKN_LCLICK_CELL 0x23         // 35
#define TKN_LDBLCLK_LABELBITMAP 0x28 // 40
#define TKN_LDBLCLK_ROWBITMAP 0x2B   // 43
#define TKN_LDBLCLK_CELL 0x2D        // 45
#define TKN_RCLICK_LABELBITMAP 0x46  // 70
#define TKN_RCLICK_ROWBITMAP 0x49    // 73
#define TKN_RCLICK_CELL 0x4B         // 75
#define TKN_RDBLCLK_LABELBITMAP 0x50 // 80
#define TKN_RDBLCLK_ROWBITMAP 0x53   // 83
#define TKN_RDBLCLK_CELL 0x55        // 85

// ---- Records ----------------------------------------------------------------------------------
#pragma pack(push, 1)

// One column, as TKM_DEFINECOLUMNS, TKM_GETCOLUMNS and TKM_SETCOLUMNS pass it (34 bytes).
// Fields not named are reserved and zero.
typedef struct TreeKitColumn {
    uint32_t reserved0;
    uint32_t reserved4;
    int32_t width;            // pixels; -1 in the last column fills the rest of the width
    int32_t cellAlignment;    // TKA_*
    int32_t headingAlignment; // TKA_*
    const char* title;        // heading text, null or "" for none
    uint32_t reserved24;
    uint32_t reserved28;
    uint16_t flags; // TKC_*
} TreeKitColumn;

// Colours and bitmap and font of one cell (column >= 0) or of a whole row (column -1); the
// cell's own values win over the row's, and the row's over the control's defaults. Row -1
// gives the reference cell bitmap of the column (-1: of every column), whose width is reserved
// in every cell. TREEKIT_DEFAULT_COLOR and 0 mean "not set" (24 bytes).
typedef struct TreeKitCellInfo {
    int32_t row;
    int32_t column;
    COLORREF background;
    COLORREF text;
    HBITMAP bitmap; // drawn at the left of the cell, before the text
    HFONT font;
} TreeKitCellInfo;

// The control's default colours; TREEKIT_DEFAULT_COLOR takes the system colour (32 bytes).
typedef struct TreeKitColors {
    COLORREF background;          // COLOR_WINDOW
    COLORREF text;                // COLOR_WINDOWTEXT
    COLORREF selectionBackground; // COLOR_HIGHLIGHT
    COLORREF selectionText;       // COLOR_HIGHLIGHTTEXT
    COLORREF lines;               // tree lines and button frames: COLOR_BTNSHADOW
    COLORREF grid;                // COLOR_BTNFACE
    COLORREF headingBackground;   // COLOR_BTNFACE
    COLORREF headingText;         // COLOR_BTNTEXT
} TreeKitColors;

// The record of the last notification (16 bytes).
typedef struct TreeKitNotifyRecord {
    int32_t row;         // the row the notification is about, -1 none
    int32_t copy;        // drags: non-zero while Ctrl is held
    int32_t dropAllowed; // drags: set by the parent on TKN_DRAGOVER
    HCURSOR cursor;      // drags: the cursor to show; 0 gives the kit's own
} TreeKitNotifyRecord;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(offsetof(TreeKitColumn, width) == 8, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, cellAlignment) == 12, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, headingAlignment) == 16, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, title) == 20, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, reserved24) == 24, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, reserved28) == 28, "TreeKitColumn layout");
static_assert(offsetof(TreeKitColumn, flags) == 32, "TreeKitColumn layout");
static_assert(sizeof(TreeKitColumn) == 34, "TreeKitColumn size");
static_assert(offsetof(TreeKitCellInfo, column) == 4, "TreeKitCellInfo layout");
static_assert(offsetof(TreeKitCellInfo, background) == 8, "TreeKitCellInfo layout");
static_assert(offsetof(TreeKitCellInfo, text) == 12, "TreeKitCellInfo layout");
static_assert(offsetof(TreeKitCellInfo, bitmap) == 16, "TreeKitCellInfo layout");
static_assert(offsetof(TreeKitCellInfo, font) == 20, "TreeKitCellInfo layout");
static_assert(sizeof(TreeKitCellInfo) == 24, "TreeKitCellInfo size");
static_assert(offsetof(TreeKitColors, selectionBackground) == 8, "TreeKitColors layout");
static_assert(offsetof(TreeKitColors, lines) == 16, "TreeKitColors layout");
static_assert(offsetof(TreeKitColors, headingText) == 28, "TreeKitColors layout");
static_assert(sizeof(TreeKitColors) == 32, "TreeKitColors size");
static_assert(offsetof(TreeKitNotifyRecord, copy) == 4, "TreeKitNotifyRecord layout");
static_assert(offsetof(TreeKitNotifyRecord, dropAllowed) == 8, "TreeKitNotifyRecord layout");
static_assert(offsetof(TreeKitNotifyRecord, cursor) == 12, "TreeKitNotifyRecord layout");
static_assert(sizeof(TreeKitNotifyRecord) == 16, "TreeKitNotifyRecord size");
#endif

// ---- Exports ----------------------------------------------------------------------------------
#ifdef __cplusplus
extern "C" {
#endif

// The control's window procedure; calling it is the same as sending the message.
LRESULT CALLBACK SftTree_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers a client module (its instance); counted per instance. The window class exists
// while the kit is loaded, so controls can be made with or without registering. -> TRUE, or
// FALSE for a null instance.
BOOL SftTree_RegisterApp2(HINSTANCE instance);
// Takes back one registration of the instance. -> TRUE, or FALSE when the instance has no
// registration left.
BOOL SftTree_UnregisterApp2(HINSTANCE instance);

#ifdef __cplusplus
}
#endif
