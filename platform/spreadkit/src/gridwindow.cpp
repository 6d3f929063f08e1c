// The grid window's state that is not cells: sizes, column widths, options, fonts, and the
// window messages it answers.
#include "gridwindow.h"

#include <algorithm>
#include <cmath>

#include <windowsx.h>

namespace spreadkit {

GridWindow::GridWindow(HWND window) : window_(window) {
    options_[SS_BOOL_REDRAW] = 1;
    // widths_ has one entry per column plus the header at 0. The width methods index it unchecked,
    // so it must be resized along with the model's columns.
    widths_.resize(model_.Cols() + 1);
    widths_[0].units = kHeaderColumnUnits;
}

// Deletes only the fonts handed to OwnFont. One that arrived by WM_SETFONT still belongs to its
// sender.
GridWindow::~GridWindow() {
    for (HFONT font : ownedFonts_)
        DeleteObject(font);
}

LRESULT GridWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts to short keep the sign: with the mouse captured, a drag to the left of or above
    // the window gives negative coordinates.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_SETFONT:
        gridFont_ = reinterpret_cast<HFONT>(wParam);
        // The height belongs to the old font, so it is dropped even when the sender asks for no
        // redraw.
        rowHeight_ = 0;
        if (LOWORD(lParam)) Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(gridFont_);
    case WM_ERASEBKGND:
        // Reports the background as erased, because Paint fills the whole client area itself and a
        // separate erase would flicker.
        return 1;
    case WM_PAINT:
        // wParam is normally zero here, which sends OnPaint down its BeginPaint path; a device
        // context in it is painted directly.
        OnPaint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_PRINTCLIENT:
        OnPaint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SIZE:
        UpdateScrollBars();
        Invalidate();
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // A key that is not taken goes on to DefWindowProcA, which keeps system keys such as
        // Alt+F4 working.
        if (OnSysKeyDown(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(point, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONUP:
        dragging_ = false;
        // ReleaseCapture sends WM_CAPTURECHANGED, whose case also ends the drag when another
        // window takes the capture.
        if (GetCapture() == window_) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Only the sign of the wheel delta counts: 120 and 240 both scroll by a single SB_LINEUP.
        OnScroll(true, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_COMMAND:
        if (editor_ && reinterpret_cast<HWND>(lParam) == editor_) OnComboCommand(HIWORD(wParam));
        return 0;
    case kComboChosen:
        OnComboChosen();
        return 0;
    case WM_SETCURSOR:
        // Limited to the grid's own client area, so borders and child windows keep their cursors.
        // TRUE stops further processing, which could set another cursor.
        if (look_.cursor && reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT) {
            SetCursor(look_.cursor);
            return TRUE;
        }
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void GridWindow::SetCols(int count) {
    DropEdit(); // the program reshapes the grid
    // The block may name columns that are about to go, so it is dropped, not trimmed.
    block_ = Block{};
    model_.SetCols(count);
    widths_.resize(count + 1);
    // With 3 columns left, an active column of 7 becomes 3. The lower limit of 1 keeps the active
    // cell off the header even when count is 0.
    active_.col = std::min<int32_t>(active_.col, std::max(count, 1));
    leftCol_ = std::min(leftCol_, std::max(count, 1));
    Invalidate();
}

void GridWindow::SetRows(int count) {
    DropEdit();
    block_ = Block{};
    model_.SetRows(count);
    active_.row = std::min<int32_t>(active_.row, std::max(count, 1));
    topRow_ = std::min(topRow_, std::max(count, 1));
    Invalidate();
}

BOOL GridWindow::SetOption(int number, BOOL value) {
    BOOL previous = options_[number];
    // This option cannot be changed: the call just returns its present value.
    if (number == SS_BOOL_VIRTUALMODE) return previous;
    options_[number] = value ? 1 : 0;
    // Makes up for the repaints that Invalidate skipped while redraw was off. The option has to be
    // stored first, since Invalidate tests it.
    if (number == SS_BOOL_REDRAW && value && !previous) Invalidate();
    return previous;
}

HFONT GridWindow::GridFont() const {
    return gridFont_ ? gridFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void GridWindow::OwnFont(HFONT font) {
    // Each font is listed once, however many cells use it, so the destructor does not delete it
    // twice.
    if (font && std::find(ownedFonts_.begin(), ownedFonts_.end(), font) == ownedFonts_.end())
        ownedFonts_.push_back(font);
}

int GridWindow::AverageCharWidth(HFONT font) const {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font ? font : GridFont());
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    // At least 1, because the conversions from pixels to units divide by it.
    return std::max<int>(1, metrics.tmAveCharWidth);
}

int GridWindow::ColumnPixels(int col) const {
    const ColumnWidth& width = widths_[col];
    if (width.inPixels) return width.pixels;
    // A width in units follows the column's font: 8.5 units at 7 pixels each give 59.5, rounded to
    // 60. A width in pixels ignores the font.
    return static_cast<int>(std::lround(width.units * AverageCharWidth(model_.ColumnFont(col))));
}

double GridWindow::ColumnUnits(int col) const {
    const ColumnWidth& width = widths_[col];
    if (!width.inPixels) return width.units;
    return static_cast<double>(width.pixels) / AverageCharWidth(model_.ColumnFont(col));
}

void GridWindow::SetColumnPixels(int col, int pixels) {
    widths_[col].inPixels = true;
    widths_[col].pixels = pixels;
    Invalidate();
}

void GridWindow::SetColumnUnits(int col, double units) {
    widths_[col].inPixels = false;
    widths_[col].units = units;
    Invalidate();
}

double GridWindow::TextUnits(int col, int row) const {
    const std::string& text = model_.Text(col, row);
    if (text.empty()) return 0;
    HDC dc = GetDC(window_);
    HFONT font = model_.Font(col, row);
    HGDIOBJ old = SelectObject(dc, font ? font : GridFont());
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    // The text is measured in the cell's font but expressed in units of the column's, the scale
    // that column widths use. Both side margins are included, matching the inset in PaintText.
    return static_cast<double>(size.cx + 2 * kCellMargin) / AverageCharWidth(model_.ColumnFont(col));
}

void GridWindow::ShowCell(int col, int row) {
    // If the edit cannot be committed, the grid stays where it is.
    if (!CommitEdit()) return;
    SetLeft(col);
    SetTop(row);
}

void GridWindow::Invalidate() {
    rowHeight_ = 0; // fonts may have changed
    // The row height is reset before this test, so a font change made with redraw off is not lost.
    // Scroll bars wait until redraw is on again.
    if (!options_[SS_BOOL_REDRAW]) return;
    UpdateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

} // namespace spreadkit
