// One grid window: its cells (GridModel), column widths, look, options, active cell and
// selection block, and the handlers of its window messages. The kit's calls (kitcalls.cpp)
// find the object in the window's extra bytes (attached at WM_NCCREATE) and work on it. The
// handlers live in files by feature: layout, hit testing and scrolling (gridgeometry.cpp),
// painting (gridpaint.cpp), keyboard, mouse and focus (gridinput.cpp), the in-cell editors
// (gridedit.cpp).
#pragma once

#include "gridmodel.h"

#include <array>
#include <string>
#include <vector>

namespace spreadkit {

// Layout constants, in pixels.
constexpr int kCellMargin = 3;         // between a cell's edge and its text, left and right
constexpr double kDataColumnUnits = 9; // a data column's width at first
constexpr double kHeaderColumnUnits = 4;

struct ColumnWidth {
    double units = kDataColumnUnits;
    int pixels = 0;
    bool inPixels = false; // set last in pixels (else in units)
};

struct Look {
    COLORREF gridColour = RGB(192, 192, 192);
    COLORREF lockBackground = SS_COLOR_DEFAULT, lockText = SS_COLOR_DEFAULT;
    COLORREF shadowFace = SS_COLOR_DEFAULT, shadowText = SS_COLOR_DEFAULT;
    COLORREF shadowDark = SS_COLOR_DEFAULT, shadowLight = SS_COLOR_DEFAULT;
    WORD gridType = SS_GRIDTYPE_LINES;
    HCURSOR cursor = nullptr;
};

// The parts of the client area a point can hit.
enum class Part { None, Corner, ColumnHeader, RowHeader, Cell };

struct Hit {
    Part part = Part::None;
    int col = -1;
    int row = -1;
};

// Private messages the grid posts itself: work that must wait until an editor's own message
// handling has returned.
constexpr UINT kComboChosen = WM_APP + 0x5D1;

// A selected block of cells; rows 0 to n means every row.
struct Block {
    bool any = false;
    SS_CELLCOORD upperLeft = {0, 0};
    SS_CELLCOORD lowerRight = {0, 0};
};

class GridWindow {
public:
    explicit GridWindow(HWND window);
    ~GridWindow();
    GridWindow(const GridWindow&) = delete;
    GridWindow& operator=(const GridWindow&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // A handler may send a message on which the parent destroys the window; the object then
    // lives until the outermost call into it returns.
    void Enter() { ++depth_; }
    bool LeaveAndCheckDestroyed() { return --depth_ == 0 && destroyed_; }
    void MarkDestroyed() { destroyed_ = true; }

    GridModel& Model() { return model_; }
    void SetCols(int count);
    void SetRows(int count);

    bool Option(int number) const { return options_[number] != 0; }
    BOOL SetOption(int number, BOOL value);

    // Widths of column indexes (0 the header column).
    int ColumnPixels(int col) const;
    double ColumnUnits(int col) const;
    void SetColumnPixels(int col, int pixels);
    void SetColumnUnits(int col, double units);
    // Units for a text width in pixels in the column's font, with both margins.
    double TextUnits(int col, int row) const;
    int AverageCharWidth(HFONT font) const;
    HFONT GridFont() const;
    void OwnFont(HFONT font);

    Look& GetLook() { return look_; }
    SS_CELLCOORD& Active() { return active_; }
    Block& Selection() { return block_; }
    int& EnterAction() { return enterAction_; }
    int& OperationMode() { return operationMode_; }
    int& BlockOptions() { return blockOptions_; }
    void ShowCell(int col, int row);

    // Repaints when redraw is on.
    void Invalidate();
    // Ends an edit in progress, keeping its text; false when the window went meanwhile.
    bool CommitEdit();
    // Closes an open editor without storing or telling anyone: the program is moving the
    // cells under it.
    void DropEdit();

private:
    // ---- layout, hit testing and scrolling (gridgeometry.cpp)
    int RowHeight() const;
    int Line() const; // 1 with grid lines, else 0
    int HeaderWidth() const;
    RECT CellRect(int col, int row) const; // client coordinates, without the grid line
    // The drop-down button of a combo cell: a square at the right end of the cell's box.
    static RECT ComboButtonRect(const RECT& cell);
    Hit HitTest(POINT point) const;
    int VisibleRows() const; // data rows that fit below the header row, at least 1
    int VisibleCols() const;
    void ScrollIntoView(int col, int row);
    void SetTop(int row);
    void SetLeft(int col);
    void UpdateScrollBars();
    void OnScroll(bool vertical, UINT code);

    // ---- painting (gridpaint.cpp)
    void OnPaint(HDC given);
    void Paint(HDC dc, const RECT& client);
    void PaintHeader(HDC dc, int col, int row, const RECT& box);
    void PaintCell(HDC dc, int col, int row, const RECT& box);
    void PaintText(HDC dc, int col, int row, const RECT& box, COLORREF colour);
    bool InBlock(int col, int row) const;

    // ---- keyboard, mouse and focus (gridinput.cpp)
    LRESULT DialogCode(const MSG* message) const;
    void OnKeyDown(UINT key);
    bool OnSysKeyDown(UINT key); // false when the key is not the grid's
    void OnChar(UINT character);
    void OnButtonDown(POINT point, UINT keys);
    void OnDoubleClick(POINT point);
    void OnMouseMove(POINT point, UINT keys);
    void OnSetFocus(HWND previous);
    bool MoveActive(int col, int row); // false when the window went meanwhile
    bool TabFrom(bool backwards);
    bool EnterMove();
    void SelectRows(int first, int last);
    bool Notify(int code);
    bool SendOwner(UINT message, int col, int row, bool changed);

    // ---- in-cell editors (gridedit.cpp)
    bool CanEdit(int col, int row) const;
    bool StartEdit(UINT character); // character 0: keep the text
    void CancelEdit();
    void OnEditorKey(UINT key);
    void OnComboCommand(UINT code);
    void OnComboChosen();
    void DestroyEditor();
    static LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    GridModel model_;
    std::vector<ColumnWidth> widths_; // by column index, 0..Cols()
    std::array<int, SS_BOOL_LAST + 1> options_ = {};
    Look look_;
    HFONT gridFont_ = nullptr;
    std::vector<HFONT> ownedFonts_;
    SS_CELLCOORD active_ = {1, 1};
    Block block_;
    int enterAction_ = SS_ENTERACTION_NONE;
    int operationMode_ = SS_OPMODE_NORMAL;
    int blockOptions_ = SS_SELBLOCK_NONE;
    int topRow_ = 1;  // the first data row shown
    int leftCol_ = 1; // the first data column shown

    // The editor over the active cell while one is open; its cell and text before the edit.
    HWND editor_ = nullptr;
    WNDPROC editorProc_ = nullptr;
    bool editorIsCombo_ = false;
    bool ending_ = false; // the editor is being closed: its focus loss ends nothing
    SS_CELLCOORD editCell_ = {0, 0};
    std::string editOriginal_;
    bool comboChoicePending_ = false;

    bool clicking_ = false; // the focus comes from a click in the grid
    bool dragging_ = false; // the left button went down on the grid and is held
    int anchorRow_ = 0;     // where a block of rows started

    mutable int rowHeight_ = 0; // measured from the fonts; 0 until then
    bool updatingScrollBars_ = false;

    int depth_ = 0;
    bool destroyed_ = false;
};

} // namespace spreadkit
