// One tree control window: its rows, columns, look and view state, and the handlers of the
// window's messages. SftTree_WndProc finds the object in the window's extra bytes (attached at
// WM_NCCREATE) and hands every message to Handle. The handlers live in files by feature:
// kit messages (kitmessages.cpp), layout and hit testing (treegeometry.cpp), painting
// (treepaint.cpp), keyboard and mouse (treeinput.cpp), drags and column resizing
// (treetracking.cpp).
#pragma once

#include "treemodel.h"

#include <stdint.h>
#include <string>
#include <vector>

namespace treekit {

struct Column {
    std::string title;
    int width = -1;
    int cellAlignment = TKA_LEFT;
    int headingAlignment = TKA_LEFT;
    uint16_t flags = 0;
};

// The parts of the client area a point can hit.
enum class Part { None, Heading, Divider, Button, RowBitmap, LabelBitmap, Cell };

struct Hit {
    Part part = Part::None;
    int row = -1;
    int column = -1;
};

// Where the pieces of one cell stand, in client coordinates. Reserved bitmap areas are empty
// when the cell has none; the text area is what TKM_GETCELLRECT answers and where the text is
// drawn (inset by the text margin).
struct CellGeometry {
    RECT box;    // the cell without its grid pixels (right column and bottom line)
    RECT tree;   // column 0: tree lines and buttons of every level up to the row's own
    RECT button; // column 0: the slot of the row's own level
    RECT rowBitmap;
    RECT labelBitmap;
    RECT cellBitmap;
    RECT text;
};

// Sizes in pixels that follow from the fonts, the bitmaps and the window's size.
struct Metrics {
    int rowHeight = 18;
    int headingHeight = 0;
    int indent = 16;
    int clientWidth = 0;
    int clientHeight = 0;
};

enum class Tracking { None, Pressed, Dragging, Resizing };

// The kit's own timer: drags scroll the view while the pointer stays beyond its edge. Owners
// post timer ids 0 to 6 to the window, so the kit keeps clear of them.
constexpr UINT_PTR kTrackingTimer = 0x7B01;

// Layout constants, in pixels.
constexpr int kTextMargin = 3;     // between a cell's text area and its text, left and right
constexpr int kBitmapGap = 2;      // after each bitmap of a cell
constexpr int kMinIndent = 16;     // width of one tree level
constexpr int kDefaultWidth = 64;  // a column given -1 that is not the last one
constexpr int kMinFillWidth = 24;  // the filling last column never gets narrower
constexpr int kMinColumnWidth = 8; // while the user resizes a column
constexpr int kDividerZone = 3;    // a heading divider is grabbed this close to it
constexpr int kButtonHalf = 4;     // the drawn expand button is 2 * 4 + 1 pixels square

class TreeWindow {
public:
    explicit TreeWindow(HWND window);
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // A handler may send a notification on which the parent destroys the window; the object
    // then lives until the outermost call into it returns.
    void Enter() { ++depth_; }
    bool LeaveAndCheckDestroyed() { return --depth_ == 0 && destroyed_; }
    void MarkDestroyed() { destroyed_ = true; }

private:
    // ---- kit messages (kitmessages.cpp)
    bool KitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    LRESULT RowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT StructureMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT TextMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ExpansionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SelectionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT BitmapMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ColumnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT LookMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CellInfoMessage(UINT message, TreeKitCellInfo* info);
    void DefineColumns(int count, const TreeKitColumn* records);
    int SetColumns(int count, const TreeKitColumn* records);
    void FitColumn(int column);

    // ---- rows and the indexes that follow them (treewindow.cpp)
    int InsertRow(int position, const char* text);
    bool DeleteBranch(int row);
    void DeleteAll();
    void Expand(int row, bool expand, bool wholeBranch);
    int ClampedColumn(int column) const;

    // ---- layout and hit testing (treegeometry.cpp)
    void EnsureLayout();
    void Measure(HDC dc);
    void PlaceColumns();
    int ColumnWidth(int column) const;
    int ColumnLeft(int column) const; // client x
    int ContentWidth() const;
    int RowsTop() const { return metrics_.headingHeight; }
    int FullRowsInView() const;
    int MaxTop() const;
    int RowTop(int row) const; // client y of a shown row
    CellGeometry Geometry(int row, int column) const;
    int PrefixWidth(int row, int column) const;
    Hit HitTest(POINT point);
    int OptimalWidth(int column);
    void ScrollRowIntoView(int row);
    void ScrollColumnIntoView(int column);
    void SetTop(int top);
    void SetHorizontal(int offset);
    void UpdateScrollBars();
    bool HeadingsShown() const;
    int TextHeight(HDC dc, HFONT font) const;
    void NoteFont(HFONT font);
    void NoteBitmap(HBITMAP bitmap);
    void RemeasureContent();
    HFONT ItemFont() const;
    HFONT HeadingFont() const;
    int CellBitmapReserve(int row, int column) const;
    HBITMAP CellBitmap(int row, int column) const;

    // ---- painting (treepaint.cpp)
    void OnPaint(HDC given);
    void Paint(HDC dc, const RECT& area);
    void PaintHeadings(HDC dc);
    void PaintRow(HDC dc, int row);
    void PaintCell(HDC dc, int row, int column, const CellGeometry& cell);
    void PaintTree(HDC dc, int row, const CellGeometry& cell);
    void PaintButton(HDC dc, int row, const RECT& slot);
    COLORREF Colour(COLORREF value, int systemColour) const;

    // ---- keyboard and mouse (treeinput.cpp)
    void OnKeyDown(UINT key);
    void OnChar(UINT character);
    void MoveCaretTo(int row);
    void OnButtonDown(bool left, POINT point, UINT keys);
    void OnDoubleClick(bool left, POINT point);
    void ClickRow(const Hit& hit, UINT keys);
    void OnScroll(bool vertical, UINT code);
    void OnWheel(int delta);
    void UserExpand(int row, bool expand, bool wholeBranch);
    // Sends a notification to the parent; false when the window was destroyed meanwhile.
    bool Notify(int code, int row);
    bool CloseEditors();

    // ---- drags and column resizing (treetracking.cpp)
    void OnMouseMove(POINT point, UINT keys);
    void OnButtonUp(POINT point, UINT keys);
    void OnCaptureChanged();
    bool OnSetCursor();
    void OnTrackingTimer();
    void DragOver(POINT point, UINT keys);
    void EndTracking();
    void CancelDrag();

    void Invalidate();
    bool MultiSelect() const;

    HWND window_;
    TreeModel model_;
    std::vector<Column> columns_;
    std::vector<HBITMAP> referenceCellBitmaps_; // by column
    HBITMAP referenceCellBitmapAll_ = nullptr;
    HBITMAP referenceRowBitmap_ = nullptr;
    HBITMAP referenceLabelBitmap_ = nullptr;
    HBITMAP itemBitmaps_[3] = {};
    bool itemBitmapsSet_ = false;
    HFONT itemFont_ = nullptr;
    HFONT headingFont_ = nullptr;
    TreeKitColors colours_;
    TreeKitNotifyRecord record_ = {-1, 0, 0, nullptr};
    std::vector<std::pair<UINT, WPARAM>> options_;

    int textColumn_ = 0;
    int caret_ = -1;
    int currentRow_ = -1;
    int currentColumn_ = 0;
    int anchor_ = -1;

    // View: top is a position among the shown rows, the horizontal offset is in pixels.
    int top_ = 0;
    int horizontal_ = 0;
    bool redraw_ = true;
    bool layoutValid_ = false;
    bool measured_ = false;
    Metrics metrics_;
    std::vector<int> columnLeft_; // content x of each column, and the content width at the end
    int tallestBitmap_ = 0;
    int tallestCellFont_ = 0;
    std::vector<HFONT> notedFonts_;

    Tracking tracking_ = Tracking::None;
    POINT pressPoint_ = {0, 0};
    int pressRow_ = -1;
    int resizeColumn_ = -1;
    POINT lastDragPoint_ = {0, 0};
    UINT lastDragKeys_ = 0;

    int depth_ = 0;
    bool destroyed_ = false;
};

} // namespace treekit
