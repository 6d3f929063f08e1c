// Where things stand in the client area: row heights from the fonts, columns from their
// widths, the first row and column in view, hit testing and the scroll bars. Painting and hit
// testing both use CellRect and HitTest's walk, so a click lands in the cell drawn there.
#include "gridwindow.h"

#include <algorithm>

namespace spreadkit {

namespace {

// The code turns a column and row into pixels and pixels back into a cell. Row 0 and column 0 are
// headers that stay in place; the body starts at topRow_ and leftCol_, and a line of 0 or 1 pixel
// follows each row and column. Scrolling, whether asked for by ScrollIntoView or by a scroll bar,
// goes through SetTop and SetLeft, which limit the position, store it, refresh the bars and
// repaint.
int FontHeight(HDC dc, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    // Zeroed, so that a failed call counts as height 0.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight;
}

} // namespace

// Gives pixels and not a flag, so that callers can add it to their sums directly.
int GridWindow::Line() const {
    return (look_.gridType & SS_GRIDTYPE_LINES) ? 1 : 0;
}

int GridWindow::RowHeight() const {
    // A value above 0 is the height measured earlier. A change of font takes effect only after
    // rowHeight_ has been set back to 0.
    if (rowHeight_ > 0) return rowHeight_;
    HDC dc = GetDC(window_);
    int tallest = FontHeight(dc, GridFont());
    // One body cell, the corner and one header of each kind stand for the whole grid, as all rows
    // share one height. A cell without a font of its own is covered by the grid's font.
    for (HFONT font : {model_.Font(1, 1), model_.Font(0, 0), model_.Font(1, 0), model_.Font(0, 1)})
        if (font) tallest = std::max(tallest, FontHeight(dc, font));
    ReleaseDC(window_, dc);
    rowHeight_ = tallest + 4;
    return rowHeight_;
}

int GridWindow::HeaderWidth() const {
    return ColumnPixels(0);
}

RECT GridWindow::CellRect(int col, int row) const {
    RECT box = {0, 0, 0, 0};
    int line = Line(), height = RowHeight();
    if (col == 0) {
        box.right = HeaderWidth();
    } else {
        if (col < leftCol_) return RECT{0, 0, 0, 0};
        int x = HeaderWidth() + line;
        for (int c = leftCol_; c < col; ++c)
            x += ColumnPixels(c) + line;
        box.left = x;
        box.right = x + ColumnPixels(col);
    }
    if (row == 0) {
        box.bottom = height;
    } else {
        if (row < topRow_) return RECT{0, 0, 0, 0};
        box.top = height + line + (row - topRow_) * (height + line);
        box.bottom = box.top + height;
    }
    return box;
}

// A square as wide as the cell is high, at its right end: a cell from 100 to 180 and 20 high has
// its button from 160. In a narrower cell the button stops at the cell's left edge.
RECT GridWindow::ComboButtonRect(const RECT& cell) {
    const int side = cell.bottom - cell.top;
    return RECT{std::max(cell.left, cell.right - side), cell.top, cell.right, cell.bottom};
}

Hit GridWindow::HitTest(POINT point) const {
    Hit hit;
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, point)) return hit;
    int line = Line(), height = RowHeight();
    int row = -1, col = -1;
    if (point.y < height + line) {
        row = 0;
    } else {
        row = topRow_ + (point.y - height - line) / (height + line);
        if (row > model_.Rows()) return hit;
    }
    if (point.x < HeaderWidth() + line) {
        col = 0;
    } else {
        int x = HeaderWidth() + line;
        for (int c = leftCol_; c <= model_.Cols(); ++c) {
            x += ColumnPixels(c) + line;
            // x is already the left edge of the next column, so the line to the right of a column
            // counts as part of it.
            if (point.x < x) {
                col = c;
                break;
            }
        }
        if (col < 0) return hit;
    }
    hit.col = col;
    hit.row = row;
    hit.part = col == 0 && row == 0 ? Part::Corner
               : row == 0           ? Part::ColumnHeader
               : col == 0           ? Part::RowHeader
                                    : Part::Cell;
    return hit;
}

int GridWindow::VisibleRows() const {
    RECT client;
    GetClientRect(window_, &client);
    int step = RowHeight() + Line();
    // One step is taken off for the header row, and a row cut off at the bottom is not counted:
    // 120 pixels with a step of 21 give 99 / 21 = 4. The least is 1, so paging moves on even in a
    // tiny window.
    return std::max(1, static_cast<int>((client.bottom - step) / step));
}

int GridWindow::VisibleCols() const {
    RECT client;
    GetClientRect(window_, &client);
    int x = HeaderWidth() + Line(), count = 0;
    for (int c = leftCol_; c <= model_.Cols(); ++c) {
        x += ColumnPixels(c) + Line();
        if (x > client.right) break;
        ++count;
    }
    return std::max(1, count);
}

void GridWindow::ScrollIntoView(int col, int row) {
    // Columns and rows start at 1 here, so a caller can pass -1 to leave one direction alone, as
    // OnMouseMove does.
    if (row >= 1) {
        if (row < topRow_)
            SetTop(row);
        else if (row >= topRow_ + VisibleRows())
            SetTop(row - VisibleRows() + 1);
    }
    if (col >= 1) {
        // Columns differ in width, so the number in view changes with each step and is asked for
        // again. The test leftCol_ < col ends the loop for a column wider than the window.
        if (col < leftCol_)
            SetLeft(col);
        else
            while (leftCol_ < col && col >= leftCol_ + VisibleCols())
                SetLeft(leftCol_ + 1);
    }
}

void GridWindow::SetTop(int row) {
    // The last page stays full: 50 rows with 10 in view stop at top row 41.
    int last = std::max(1, model_.Rows() - VisibleRows() + 1);
    row = std::max(1, std::min(row, last));
    if (row == topRow_) return;
    topRow_ = row;
    UpdateScrollBars();
    Invalidate();
}

void GridWindow::SetLeft(int col) {
    // Unlike the rows, the columns may scroll until the last one stands at the left edge.
    col = std::max(1, std::min(col, std::max(1, model_.Cols())));
    if (col == leftCol_) return;
    leftCol_ = col;
    UpdateScrollBars();
    Invalidate();
}

void GridWindow::UpdateScrollBars() {
    // Showing a bar changes the client size, which comes back here through WM_SIZE.
    if (updatingScrollBars_) return;
    updatingScrollBars_ = true;
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 1, std::max(1, model_.Rows()), 0, 0, 0};
    // With a page set, Windows ends the thumb's travel at nMax - nPage + 1, which is 41 for 50
    // rows and a page of 10, the same limit as in SetTop.
    info.nPage = static_cast<UINT>(VisibleRows());
    info.nPos = topRow_;
    if (model_.Rows() <= VisibleRows() && topRow_ == 1) info.nMax = 0; // hides the bar
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    // Counted from column 1, while VisibleCols counts from leftCol_. The bar goes only when all
    // columns fit and none is scrolled off, or there would be no way back.
    int fitting = 0;
    {
        RECT client;
        GetClientRect(window_, &client);
        int x = HeaderWidth() + Line();
        for (int c = 1; c <= model_.Cols(); ++c) {
            x += ColumnPixels(c) + Line();
            if (x > client.right) break;
            ++fitting;
        }
    }
    SCROLLINFO across = {
        sizeof across, SIF_RANGE | SIF_PAGE | SIF_POS, 1, std::max(1, model_.Cols()), 0, 0, 0};
    across.nPage = static_cast<UINT>(std::max(1, VisibleCols()));
    across.nPos = leftCol_;
    if (fitting >= model_.Cols() && leftCol_ == 1) across.nMax = 0;
    SetScrollInfo(window_, SB_HORZ, &across, TRUE);
    updatingScrollBars_ = false;
}

void GridWindow::OnScroll(bool vertical, UINT code) {
    int current = vertical ? topRow_ : leftCol_;
    int page = vertical ? VisibleRows() : VisibleCols();
    int last = vertical ? model_.Rows() : model_.Cols();
    int target = current;
    switch (code) {
    case SB_LINEUP:
        target = current - 1;
        break;
    case SB_LINEDOWN:
        target = current + 1;
        break;
    case SB_PAGEUP:
        target = current - page;
        break;
    case SB_PAGEDOWN:
        target = current + page;
        break;
    case SB_TOP:
        target = 1;
        break;
    case SB_BOTTOM:
        target = last;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Asked of the bar itself, because the scroll message carries the thumb position in 16
        // bits only.
        SCROLLINFO info = {sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(window_, vertical ? SB_VERT : SB_HORZ, &info);
        target = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    // The editor is a child window placed over its cell, so it has to go before the cells move
    // under it. False means that the grid was destroyed while its owner was being told.
    if (!CommitEdit()) return;
    if (vertical)
        SetTop(target);
    else
        SetLeft(target);
}

} // namespace spreadkit
