// Layout of the control: row height, heading height and level indent from the fonts and
// bitmaps, column positions at the window's width, where each piece of a cell stands, what a
// point hits, and the scroll position with its scroll bars. Painting and TKM_GETCELLRECT both
// take their positions from Geometry, so an owner's editor placed on a cell's text area covers
// exactly the text the control draws there.
#include "treewindow.h"

#include <algorithm>
#include <stdlib.h>

namespace treekit {

namespace {

// A null handle or a failed query gives 0 by 0, so callers may pass bitmaps that are not set. The
// sign of the height is dropped because it is used as a pixel count.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info;
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, abs(info.bmHeight)};
}

int BitmapWidth(HBITMAP bitmap) {
    return BitmapSize(bitmap).cx;
}

// Measures with whatever font is selected in the device context, so the caller selects the right
// one first.
int TextWidth(HDC dc, const std::string& text) {
    SIZE size = {0, 0};
    if (!text.empty()) GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

HFONT TreeWindow::ItemFont() const {
    return itemFont_ ? itemFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT TreeWindow::HeadingFont() const {
    return headingFont_ ? headingFont_ : ItemFont();
}

bool TreeWindow::HeadingsShown() const {
    for (const Column& column : columns_)
        if (!column.title.empty()) return true;
    return false;
}

// The previous font goes back into the device context because the caller still owns and releases
// it.
int TreeWindow::TextHeight(HDC dc, HFONT font) const {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight;
}

// Uses the tallest font and bitmap gathered by NoteFont and NoteBitmap, so those must have run for
// the content. With a 13-pixel item font, a 20-pixel cell font and a 16-pixel bitmap the
// candidates are 17, 24 and 18; rows become 24 high unless the button term is larger.
void TreeWindow::Measure(HDC dc) {
    int text = TextHeight(dc, ItemFont());
    metrics_.rowHeight = std::max({text + 4, tallestCellFont_ + 4, tallestBitmap_ + 2, 2 * kButtonHalf + 7});
    metrics_.headingHeight = HeadingsShown() ? TextHeight(dc, HeadingFont()) + 6 : 0;
    int itemBitmapWidth = 0;
    for (HBITMAP bitmap : itemBitmaps_)
        itemBitmapWidth = std::max(itemBitmapWidth, BitmapWidth(bitmap));
    // Only the item bitmaps widen the indent; bitmaps of single rows and cells get their own areas
    // in Geometry.
    metrics_.indent = std::max(kMinIndent, itemBitmapWidth + 4);
    measured_ = true;
}

// Fonts and bitmaps of single rows and cells only ever make the rows taller until the next
// re-measuring of everything (TKM_RELAYOUT, TKM_DELETEALL).
void TreeWindow::NoteFont(HFONT font) {
    // Each font handle is measured once, which saves fetching a device context for every cell that
    // shares it.
    if (!font || std::find(notedFonts_.begin(), notedFonts_.end(), font) != notedFonts_.end()) return;
    notedFonts_.push_back(font);
    HDC dc = GetDC(window_);
    int height = TextHeight(dc, font);
    ReleaseDC(window_, dc);
    if (height > tallestCellFont_) {
        tallestCellFont_ = height;
        measured_ = false;
        layoutValid_ = false;
    }
}

// A null bitmap has height 0 and so changes nothing. A taller one only clears the flags; the
// measuring waits for the next EnsureLayout.
void TreeWindow::NoteBitmap(HBITMAP bitmap) {
    int height = BitmapSize(bitmap).cy;
    if (height > tallestBitmap_) {
        tallestBitmap_ = height;
        measured_ = false;
        layoutValid_ = false;
    }
}

void TreeWindow::RemeasureContent() {
    // Starting from zero is what lets rows shrink again. The font list must be emptied along with
    // the heights, or NoteFont would skip the known fonts and their height would be lost.
    tallestBitmap_ = tallestCellFont_ = 0;
    notedFonts_.clear();
    auto noteStyle = [this](const CellStyle& style) {
        NoteBitmap(style.bitmap);
        NoteFont(style.font);
    };
    for (int row = 0; row < model_.Count(); ++row) {
        const Row& r = model_.At(row);
        NoteBitmap(r.rowBitmap);
        NoteBitmap(r.labelBitmap);
        noteStyle(r.whole);
        for (const CellStyle& cell : r.cells)
            noteStyle(cell);
    }
    for (HBITMAP bitmap : {referenceRowBitmap_, referenceLabelBitmap_, referenceCellBitmapAll_})
        NoteBitmap(bitmap);
    for (HBITMAP bitmap : referenceCellBitmaps_)
        NoteBitmap(bitmap);
    for (HBITMAP bitmap : itemBitmaps_)
        NoteBitmap(bitmap);
    // Needed even when no height grew from zero, since the maxima may now be smaller than those
    // last measured.
    measured_ = false;
}

void TreeWindow::EnsureLayout() {
    // Showing or hiding a scroll bar changes the client area: lay out again, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        RECT client;
        GetClientRect(window_, &client);
        bool resized = client.right != metrics_.clientWidth || client.bottom != metrics_.clientHeight;
        // A later pass ends here once the scroll bars have left the client size unchanged.
        if (layoutValid_ && measured_ && !resized) return;
        metrics_.clientWidth = client.right;
        metrics_.clientHeight = client.bottom;
        if (!measured_) {
            HDC dc = GetDC(window_);
            Measure(dc);
            ReleaseDC(window_, dc);
        }
        PlaceColumns();
        // Columns are placed first because the horizontal limit depends on their total width. The
        // outer max handles content narrower than the window: 300 in 400 gives a limit of -100,
        // which becomes 0.
        top_ = std::max(0, std::min(top_, MaxTop()));
        horizontal_ = std::max(0, std::min(horizontal_, ContentWidth() - metrics_.clientWidth));
        layoutValid_ = true;
        if (redraw_) UpdateScrollBars();
    }
}

// Stores one more edge than there are columns, so that a width is the difference of two neighbours
// and the last edge is the content width. A negative width means automatic: the last column fills
// what is left, others get the default. In a 400-pixel window, widths 100, 80 and -1 give edges 0,
// 100, 180 and 400, provided the minimum fill width is not above 220.
void TreeWindow::PlaceColumns() {
    int count = static_cast<int>(columns_.size());
    columnLeft_.assign(count + 1, 0);
    int x = 0;
    for (int c = 0; c < count; ++c) {
        columnLeft_[c] = x;
        int width = columns_[c].width;
        if (width < 0)
            width = c + 1 < count ? kDefaultWidth : std::max(kMinFillWidth, metrics_.clientWidth - x);
        x += width;
    }
    columnLeft_[count] = x;
}

int TreeWindow::ColumnWidth(int column) const {
    return columnLeft_[column + 1] - columnLeft_[column];
}

// Converts from content coordinates, as kept in columnLeft_, to window coordinates.
int TreeWindow::ColumnLeft(int column) const {
    return columnLeft_[column] - horizontal_;
}

int TreeWindow::ContentWidth() const {
    return columnLeft_.empty() ? 0 : columnLeft_.back();
}

// A partly visible row at the bottom does not count: 185 pixels at 18 per row give 10. The minimum
// of 1 keeps paging moving in a very low window. Measure must have run, since the row height is
// the divisor.
int TreeWindow::FullRowsInView() const {
    return std::max(1, (metrics_.clientHeight - RowsTop()) / metrics_.rowHeight);
}

int TreeWindow::MaxTop() const {
    return std::max(0, static_cast<int>(model_.ShownRows().size()) - FullRowsInView());
}

// Gives a usable position only for a shown row; rows scrolled off above the view get values less
// than RowsTop().
int TreeWindow::RowTop(int row) const {
    return RowsTop() + (model_.ShownIndex(row) - top_) * metrics_.rowHeight;
}

HBITMAP TreeWindow::CellBitmap(int row, int column) const {
    HBITMAP own = model_.Cell(row, column).bitmap;
    return own ? own : model_.At(row).whole.bitmap;
}

// Reserving the widest of the cell's own and the reference bitmaps keeps texts aligned when only
// some cells have a bitmap. The column indexes the reference list directly, so it needs an entry
// for every column.
int TreeWindow::CellBitmapReserve(int row, int column) const {
    return std::max({BitmapWidth(CellBitmap(row, column)), BitmapWidth(referenceCellBitmapAll_),
                     BitmapWidth(referenceCellBitmaps_[column])});
}

// The box leaves out the last pixel column and row of the cell. Areas that are not reserved stay
// empty rectangles, which no point hits. For a level 1 row with indent 20 and only a 16-pixel
// label bitmap, in a wide first column at 0, the tree spans 0 to 40, the button 20 to 40, the
// bitmap 40 to 56, and the text starts one gap later.
CellGeometry TreeWindow::Geometry(int row, int column) const {
    CellGeometry cell = {};
    int left = ColumnLeft(column), right = left + ColumnWidth(column);
    int top = RowTop(row), bottom = top + metrics_.rowHeight;
    SetRect(&cell.box, left, top, std::max(left, right - 1), bottom - 1);
    const int end = cell.box.right;
    int x = left;
    // Each reserved area takes its width from the left, never past the cell's right edge.
    auto take = [&](RECT& area, int width) {
        // Without a bitmap neither the area nor its gap is taken.
        if (width <= 0) return;
        SetRect(&area, x, cell.box.top, std::min(x + width, end), cell.box.bottom);
        x = std::min(x + width + kBitmapGap, end);
    };
    if (column == 0) {
        const Row& r = model_.At(row);
        int indent = metrics_.indent;
        SetRect(&cell.tree, left, cell.box.top, std::min(left + (r.level + 1) * indent, end),
                cell.box.bottom);
        SetRect(&cell.button, std::min(left + r.level * indent, end), cell.box.top, cell.tree.right,
                cell.box.bottom);
        x = cell.tree.right;
        take(cell.rowBitmap, std::max(BitmapWidth(r.rowBitmap), BitmapWidth(referenceRowBitmap_)));
        take(cell.labelBitmap, std::max(BitmapWidth(r.labelBitmap), BitmapWidth(referenceLabelBitmap_)));
    }
    // The order of the take calls is the order on screen, since each one moves x; the text gets
    // the remainder, possibly nothing.
    take(cell.cellBitmap, CellBitmapReserve(row, column));
    SetRect(&cell.text, x, cell.box.top, end, cell.box.bottom);
    return cell;
}

// Width from a cell's left edge to its text area when the column is wide enough.
int TreeWindow::PrefixWidth(int row, int column) const {
    // These sums must match what Geometry reserves, without its clamping; if they differ,
    // OptimalWidth no longer fits the text.
    auto reserve = [](int width) { return width > 0 ? width + kBitmapGap : 0; };
    int width = reserve(CellBitmapReserve(row, column));
    if (column == 0) {
        const Row& r = model_.At(row);
        width += (r.level + 1) * metrics_.indent;
        width += reserve(std::max(BitmapWidth(r.rowBitmap), BitmapWidth(referenceRowBitmap_)));
        width += reserve(std::max(BitmapWidth(r.labelBitmap), BitmapWidth(referenceLabelBitmap_)));
    }
    return width;
}

// Considers all rows, also those inside collapsed branches, so expanding one later does not call
// for a wider column. The layout comes first because the prefix uses the measured indent.
int TreeWindow::OptimalWidth(int column) {
    EnsureLayout();
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, HeadingFont());
    int width = 2 * kTextMargin + 1;
    const std::string& title = columns_[column].title;
    if (!title.empty()) width = std::max(width, TextWidth(dc, title) + 2 * kTextMargin + 2);
    HFONT selected = nullptr;
    for (int row = 0; row < model_.Count(); ++row) {
        const Row& r = model_.At(row);
        HFONT font = model_.Cell(row, column).font;
        if (!font) font = r.whole.font ? r.whole.font : ItemFont();
        // Starting from null makes the first row replace the heading font; after that the font is
        // selected only when it changes.
        if (font != selected) SelectObject(dc, selected = font);
        int text = TextWidth(dc, model_.Text(row, column));
        // The extra 1 makes up for the pixel that Geometry leaves out at the right of the box.
        width = std::max(width, PrefixWidth(row, column) + text + 2 * kTextMargin + 1);
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return width;
}

Hit TreeWindow::HitTest(POINT point) {
    EnsureLayout();
    Hit hit;
    if (point.x < 0 || point.y < 0 || point.x >= metrics_.clientWidth || point.y >= metrics_.clientHeight)
        return hit;
    int count = static_cast<int>(columns_.size());
    for (int c = 0; c < count; ++c)
        if (point.x >= ColumnLeft(c) && point.x < ColumnLeft(c) + ColumnWidth(c)) hit.column = c;
    if (point.y < RowsTop()) {
        // Distances up to and including kDividerZone count. The divider belongs to the column on
        // its left, so a point just right of the edge reports that column instead of the one under
        // it. On equal distances the earlier column wins.
        int nearest = kDividerZone + 1;
        for (int c = 0; c < count; ++c) {
            int distance = abs(point.x - (ColumnLeft(c) + ColumnWidth(c)));
            if (distance < nearest) {
                nearest = distance;
                hit.part = Part::Divider;
                hit.column = c;
            }
        }
        if (hit.part != Part::Divider) hit.part = Part::Heading;
        return hit;
    }
    const std::vector<int>& shown = model_.ShownRows();
    int index = top_ + (point.y - RowsTop()) / metrics_.rowHeight;
    // Below the last row the hit keeps its column but names no row.
    if (index >= static_cast<int>(shown.size())) return hit;
    hit.row = shown[index];
    hit.part = Part::Cell;
    if (hit.column != 0) return hit;
    CellGeometry cell = Geometry(hit.row, 0);
    const Row& r = model_.At(hit.row);
    // The areas may be reserved without anything in them: a row without children has no button,
    // and a reference bitmap alone makes space but is not a hit.
    if (PtInRect(&cell.button, point) && model_.ChildCount(hit.row) > 0)
        hit.part = Part::Button;
    else if (r.rowBitmap && PtInRect(&cell.rowBitmap, point))
        hit.part = Part::RowBitmap;
    else if (r.labelBitmap && PtInRect(&cell.labelBitmap, point))
        hit.part = Part::LabelBitmap;
    return hit;
}

void TreeWindow::ScrollRowIntoView(int row) {
    if (!model_.IsShown(row)) return;
    EnsureLayout();
    // Scrolls the least distance needed. With 10 full rows in view from index 0, a row at index 12
    // sets the top to 3, so it becomes the last full row.
    int index = model_.ShownIndex(row);
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + FullRowsInView())
        SetTop(index - FullRowsInView() + 1);
}

void TreeWindow::ScrollColumnIntoView(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    EnsureLayout();
    int left = columnLeft_[column], right = columnLeft_[column + 1];
    int offset = horizontal_;
    // The left edge is checked last so that it wins for a column wider than the window: in a
    // 200-pixel window, a column from 150 to 450 first gives offset 250, then 150.
    if (right - offset > metrics_.clientWidth) offset = right - metrics_.clientWidth;
    if (left < offset) offset = left;
    SetHorizontal(offset);
}

// Takes any value and clamps it, so callers can pass positions past either end. The limit relies
// on a current layout.
void TreeWindow::SetTop(int top) {
    top = std::max(0, std::min(top, MaxTop()));
    if (top == top_) return;
    top_ = top;
    if (redraw_) UpdateScrollBars();
    Invalidate();
}

void TreeWindow::SetHorizontal(int offset) {
    offset = std::max(0, std::min(offset, ContentWidth() - metrics_.clientWidth));
    if (offset == horizontal_) return;
    horizontal_ = offset;
    if (redraw_) UpdateScrollBars();
    Invalidate();
}

void TreeWindow::UpdateScrollBars() {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive, and Windows limits the position to nMax - nPage + 1. For 25 rows and
    // a page of 10 that is 24 - 10 + 1 = 15, the same as MaxTop(). A page covering the whole range
    // hides the bar, which is why EnsureLayout checks the client size again.
    info.nMax = std::max(0, static_cast<int>(model_.ShownRows().size()) - 1);
    info.nPage = FullRowsInView();
    info.nPos = top_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    info.nMax = std::max(0, ContentWidth() - 1);
    info.nPage = std::max(1, metrics_.clientWidth);
    info.nPos = horizontal_;
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
}

} // namespace treekit
