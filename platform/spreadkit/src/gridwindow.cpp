// The grid window's state that is not cells: sizes, column widths, options, fonts, and the
// window messages it answers.
#include "gridwindow.h"

#include <algorithm>
#include <cmath>

namespace spreadkit {

GridWindow::GridWindow(HWND window) : window_(window) {
    options_[SS_BOOL_REDRAW] = 1;
    widths_.resize(model_.Cols() + 1);
    widths_[0].units = kHeaderColumnUnits;
}

GridWindow::~GridWindow() {
    for (HFONT font : ownedFonts_)
        DeleteObject(font);
}

LRESULT GridWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        gridFont_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(gridFont_);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (look_.cursor && reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT) {
            SetCursor(look_.cursor);
            return TRUE;
        }
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void GridWindow::SetCols(int count) {
    model_.SetCols(count);
    widths_.resize(count + 1);
    active_.col = std::min<int32_t>(active_.col, std::max(count, 1));
    leftCol_ = std::min(leftCol_, std::max(count, 1));
    Invalidate();
}

void GridWindow::SetRows(int count) {
    model_.SetRows(count);
    active_.row = std::min<int32_t>(active_.row, std::max(count, 1));
    topRow_ = std::min(topRow_, std::max(count, 1));
    Invalidate();
}

BOOL GridWindow::SetOption(int number, BOOL value) {
    BOOL previous = options_[number];
    if (number == SS_BOOL_VIRTUALMODE) return previous;
    options_[number] = value ? 1 : 0;
    if (number == SS_BOOL_REDRAW && value && !previous) InvalidateRect(window_, nullptr, FALSE);
    return previous;
}

HFONT GridWindow::GridFont() const {
    return gridFont_ ? gridFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void GridWindow::OwnFont(HFONT font) {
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
    return std::max<int>(1, metrics.tmAveCharWidth);
}

int GridWindow::ColumnPixels(int col) const {
    const ColumnWidth& width = widths_[col];
    if (width.inPixels) return width.pixels;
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
    return static_cast<double>(size.cx + 2 * kCellMargin) / AverageCharWidth(model_.ColumnFont(col));
}

void GridWindow::ShowCell(int col, int row) {
    leftCol_ = std::max(col, 1);
    topRow_ = std::max(row, 1);
    Invalidate();
}

void GridWindow::Invalidate() {
    if (options_[SS_BOOL_REDRAW]) InvalidateRect(window_, nullptr, FALSE);
}

} // namespace spreadkit
