// Painting with GDI: headings, then for every row in view its cells with the tree lines and
// buttons, bitmaps (the colour of a bitmap's top-left pixel is transparent), texts in their
// fonts and colours, the grid and the caret's focus frame. WM_PAINT paints through a memory
// bitmap; WM_PRINTCLIENT paints straight into the device context it is given.
#include "treewindow.h"

#include <algorithm>

namespace treekit {

namespace {

// Draws from back to front: OnPaint chooses the target, Paint clears the area, draws the rows from
// top_ on and then the headings, and PaintRow passes each visible cell to PaintCell, which adds
// PaintTree and the row's bitmaps in column 0. Positions are client pixels taken from the layout,
// so EnsureLayout has to run before Paint. Functions that select a font, bitmap or clip region put
// the earlier state back before they return, because the device context is shared by the calls
// that follow.
void FillArea(HDC dc, const RECT& area, COLORREF colour) {
    if (IsRectEmpty(&area)) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// Bitmaps are drawn at the left of their area, centred vertically and clipped to the area.
void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& area, bool centreHorizontally = false) {
    BITMAP info;
    // GetObjectA also fills info, and a handle it cannot describe ends the call here, before the
    // size is used.
    if (!bitmap || IsRectEmpty(&area) || !GetObjectA(bitmap, sizeof info, &info)) return;
    int width = std::min<int>(info.bmWidth, area.right - area.left);
    // A bitmap's height can be negative for top-down rows, hence abs. Source and target get the
    // same size, so a bitmap too large for its area is cropped at the right and bottom, not
    // scaled.
    int height = std::min<int>(abs(info.bmHeight), area.bottom - area.top);
    int x = centreHorizontally ? area.left + (area.right - area.left - width) / 2 : area.left;
    int y = area.top + (area.bottom - area.top - height) / 2;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    COLORREF transparent = GetPixel(source, 0, 0);
    TransparentBlt(dc, x, y, width, height, source, 0, 0, width, height, transparent);
    // The bitmap belongs to the caller and can be selected into only one device context at a time,
    // so it is released before the context is deleted.
    SelectObject(source, old);
    DeleteDC(source);
}

// Dotted tree lines: every other pixel, in a pattern fixed to the content so that it does not
// shimmer when the view scrolls by whole rows.
void DottedVertical(HDC dc, int x, int top, int bottom, int phase, COLORREF colour) {
    for (int y = top; y < bottom; ++y)
        if (((x + y + phase) & 1) == 0) SetPixelV(dc, x, y, colour);
}

void DottedHorizontal(HDC dc, int left, int right, int y, int phase, COLORREF colour) {
    for (int x = left; x < right; ++x)
        if (((x + y + phase) & 1) == 0) SetPixelV(dc, x, y, colour);
}

UINT AlignmentFlags(int alignment) {
    return alignment == TKA_CENTRE ? DT_CENTER : alignment == TKA_RIGHT ? DT_RIGHT : DT_LEFT;
}

} // namespace

COLORREF TreeWindow::Colour(COLORREF value, int systemColour) const {
    return value == TREEKIT_DEFAULT_COLOR ? GetSysColor(systemColour) : value;
}

void TreeWindow::OnPaint(HDC given) {
    if (given) {
        // Layout may be out of date here, since changes only clear layoutValid_ and leave the
        // measuring to the next user.
        EnsureLayout();
        RECT area;
        GetClientRect(window_, &area);
        Paint(given, area);
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT area = paint.rcPaint;
    int width = area.right - area.left, height = area.bottom - area.top;
    // With redrawing off nothing is drawn, but BeginPaint and EndPaint still run: they validate
    // the area, and without them Windows would keep sending WM_PAINT.
    if (redraw_ && width > 0 && height > 0) {
        EnsureLayout();
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The memory bitmap is only as large as the area to repaint. Moving the origin lets Paint
        // go on using client coordinates: with area.left 40, client x 40 lands on bitmap column 0.
        SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
        Paint(memory, area);
        // The copy below reads from the bitmap's own corner, so the origin goes back to zero
        // first.
        SetViewportOrgEx(memory, 0, 0, nullptr);
        BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(window_, &paint);
}

void TreeWindow::Paint(HDC dc, const RECT& area) {
    FillArea(dc, area, Colour(colours_.background, COLOR_WINDOW));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, ItemFont());
    const std::vector<int>& shown = model_.ShownRows();
    // One row more than fits completely, for the row cut off by the bottom edge.
    int end = std::min<int>(static_cast<int>(shown.size()), top_ + FullRowsInView() + 1);
    for (int index = top_; index < end; ++index) {
        int top = RowsTop() + (index - top_) * metrics_.rowHeight;
        if (top < area.bottom && top + metrics_.rowHeight > area.top) PaintRow(dc, shown[index]);
    }
    // Headings come after the rows and select their own font; PaintHeadings puts the item font
    // back.
    if (HeadingsShown() && area.top < RowsTop()) PaintHeadings(dc);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

void TreeWindow::PaintHeadings(HDC dc) {
    SelectObject(dc, HeadingFont());
    SetTextColor(dc, Colour(colours_.headingText, COLOR_BTNTEXT));
    COLORREF background = Colour(colours_.headingBackground, COLOR_BTNFACE);
    int count = static_cast<int>(columns_.size());
    for (int c = 0; c <= count; ++c) {
        // The piece right of the last column is an empty heading.
        int left = c < count ? ColumnLeft(c) : ColumnLeft(count - 1) + ColumnWidth(count - 1);
        int right = c < count ? left + ColumnWidth(c) : metrics_.clientWidth;
        // Skips headings scrolled out of view, and the piece after the last column when the
        // columns already fill the width.
        if (right <= 0 || left >= metrics_.clientWidth || right <= left) continue;
        RECT cell = {left, 0, right, RowsTop()};
        FillArea(dc, cell, background);
        DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
        if (c == count || columns_[c].title.empty()) continue;
        RECT text = {left + kTextMargin + 1, 1, right - kTextMargin - 1, RowsTop() - 1};
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        DrawTextA(dc, columns_[c].title.c_str(), -1, &text,
                  flags | AlignmentFlags(columns_[c].headingAlignment));
    }
    SelectObject(dc, ItemFont());
}

void TreeWindow::PaintRow(HDC dc, int row) {
    int count = static_cast<int>(columns_.size());
    bool grid = (GetWindowLongA(window_, GWL_STYLE) & TKS_GRIDLINES) != 0;
    COLORREF gridColour = Colour(colours_.grid, COLOR_BTNFACE);
    for (int c = 0; c < count; ++c) {
        int left = ColumnLeft(c);
        if (left >= metrics_.clientWidth || left + ColumnWidth(c) <= 0) continue;
        CellGeometry cell = Geometry(row, c);
        PaintCell(dc, row, c, cell);
        if (!grid) continue;
        // The cell box leaves out its grid pixels, so the vertical line stands at box.right. It
        // also takes the corner pixel, and the horizontal line below stops just short of it.
        FillArea(dc, RECT{cell.box.right, cell.box.top, cell.box.right + 1, cell.box.bottom + 1}, gridColour);
        FillArea(dc, RECT{cell.box.left, cell.box.bottom, cell.box.right, cell.box.bottom + 1}, gridColour);
    }
    if (row == caret_ && GetFocus() == window_) {
        CellGeometry first = Geometry(row, 0);
        // The frame starts at the first column's text area, which leaves the tree and bitmaps
        // outside, and runs to the end of the last column.
        RECT frame = {first.text.left, first.box.top, ColumnLeft(count - 1) + ColumnWidth(count - 1) - 1,
                      first.box.bottom};
        SetTextColor(dc, Colour(colours_.text, COLOR_WINDOWTEXT));
        DrawFocusRect(dc, &frame);
    }
}

void TreeWindow::PaintCell(HDC dc, int row, int column, const CellGeometry& cell) {
    const Row& r = model_.At(row);
    CellStyle own = model_.Cell(row, column);
    auto pick = [](COLORREF first, COLORREF second, COLORREF fallback) {
        return first != TREEKIT_DEFAULT_COLOR ? first : second != TREEKIT_DEFAULT_COLOR ? second : fallback;
    };
    COLORREF windowBack = Colour(colours_.background, COLOR_WINDOW);
    COLORREF back = r.selected ? Colour(colours_.selectionBackground, COLOR_HIGHLIGHT) : windowBack;
    COLORREF fore = r.selected ? Colour(colours_.selectionText, COLOR_HIGHLIGHTTEXT)
                               : Colour(colours_.text, COLOR_WINDOWTEXT);
    // A colour set on the cell wins over one set on the row, and either wins over the selection
    // colours. A selected row with its own background therefore keeps that background, and the
    // highlight shows only where none was set.
    back = pick(own.background, r.whole.background, back);
    fore = pick(own.text, r.whole.text, fore);

    RECT content = cell.box;
    if (column == 0) {
        // The tree lines stand on the row's background, outside the selection's highlight.
        FillArea(dc, cell.tree, pick(r.whole.background, TREEKIT_DEFAULT_COLOR, windowBack));
        content.left = cell.tree.right;
    }
    FillArea(dc, content, back);
    if (column == 0) {
        PaintTree(dc, row, cell);
        DrawBitmap(dc, r.rowBitmap, cell.rowBitmap);
        DrawBitmap(dc, r.labelBitmap, cell.labelBitmap);
    }
    DrawBitmap(dc, CellBitmap(row, column), cell.cellBitmap);

    const std::string& text = model_.Text(row, column);
    // Leaving here is possible because no font has been selected yet that would have to be
    // restored.
    if (text.empty()) return;
    HFONT font = own.font ? own.font : r.whole.font ? r.whole.font : ItemFont();
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, fore);
    RECT area = {cell.text.left + kTextMargin, cell.text.top, cell.text.right - kTextMargin,
                 cell.text.bottom};
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentFlags(columns_[column].cellAlignment);
    if (columns_[column].flags & TKC_ELLIPSIS) flags |= DT_END_ELLIPSIS;
    if (area.right > area.left) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, flags);
    SelectObject(dc, old);
}

void TreeWindow::PaintTree(HDC dc, int row, const CellGeometry& cell) {
    const Row& r = model_.At(row);
    int indent = metrics_.indent;
    // The middle of a level's slot: with an indent of 16, level 0 is centred 8 pixels and level 1
    // is centred 24 pixels from the tree's left edge.
    auto centre = [&](int level) { return cell.tree.left + level * indent + indent / 2; };
    // Goes to the full row height, past the cell box and over its grid line, so that vertical
    // lines meet those of the next row without a gap.
    int top = cell.box.top, bottom = cell.box.top + metrics_.rowHeight;
    int middle = (cell.box.top + cell.box.bottom) / 2;
    // Adds the parity of the scrolled distance to the screen position. With rows 17 pixels high
    // and top_ at 3 that is 51, so phase is 1 and the dots stay on the same content pixels.
    int phase = (top_ * metrics_.rowHeight) & 1;
    COLORREF lines = Colour(colours_.lines, COLOR_BTNSHADOW);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 only when a clip region was set; that region is kept in clip to be
    // restored at the end.
    bool clipped = GetClipRgn(dc, clip) == 1;
    IntersectClipRect(dc, cell.tree.left, cell.tree.top, cell.tree.right, cell.tree.bottom + 1);

    int parent = model_.Parent(row);
    int x = centre(r.level);
    bool lineAbove = parent >= 0 || row > 0; // every row but the very first has one above it
    // The line runs on to the next row only when a sibling follows; for the last child it ends at
    // the middle, where the horizontal piece turns off.
    DottedVertical(dc, x, lineAbove ? top : middle, model_.NextSibling(row) >= 0 ? bottom : middle + 1, phase,
                   lines);
    DottedHorizontal(dc, x, cell.tree.right, middle, phase, lines);
    // Each ancestor with a later sibling needs its line carried through this row. With levels 0,
    // 1, 0, row 1 shows the full line of row 0 at level 0, while its own line stops at the middle.
    for (int above = parent; above >= 0; above = model_.Parent(above))
        if (model_.NextSibling(above) >= 0)
            DottedVertical(dc, centre(model_.At(above).level), top, bottom, phase, lines);
    PaintButton(dc, row, cell.button);

    // A null region removes the clipping altogether. SelectClipRgn works with a copy, so clip can
    // be deleted afterwards.
    SelectClipRgn(dc, clipped ? clip : nullptr);
    DeleteObject(clip);
}

void TreeWindow::PaintButton(HDC dc, int row, const RECT& slot) {
    const Row& r = model_.At(row);
    bool children = model_.ChildCount(row) > 0;
    if (itemBitmapsSet_) {
        // Slot 0 is for a collapsed row, 1 for an expanded row and 2 for a row without children.
        // When item bitmaps are set they replace the drawn button, even if the one needed here is
        // null.
        HBITMAP bitmap = itemBitmaps_[children ? (r.expanded ? 1 : 0) : 2];
        if (bitmap) FillArea(dc, slot, Colour(colours_.background, COLOR_WINDOW));
        DrawBitmap(dc, bitmap, slot, true);
        return;
    }
    if (!children) return;
    int x = (slot.left + slot.right) / 2, y = (slot.top + slot.bottom) / 2;
    // Right and bottom edges are exclusive, hence the extra 1: for x 20 the box covers pixels 16
    // to 24.
    RECT box = {x - kButtonHalf, y - kButtonHalf, x + kButtonHalf + 1, y + kButtonHalf + 1};
    FillArea(dc, box, Colour(colours_.background, COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(Colour(colours_.lines, COLOR_BTNSHADOW));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    COLORREF sign = Colour(colours_.text, COLOR_WINDOWTEXT);
    FillArea(dc, RECT{x - 2, y, x + 3, y + 1}, sign);
    // The upright bar turns the minus into a plus, the sign of a collapsed row.
    if (!r.expanded) FillArea(dc, RECT{x, y - 2, x + 1, y + 3}, sign);
}

} // namespace treekit
