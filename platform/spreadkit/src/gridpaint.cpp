// Painting with GDI: the header row and column in the shadow colours, the cells in their
// colours and fonts, grid lines, the selected block and the active cell's frame. WM_PAINT
// paints through a memory bitmap; WM_PRINTCLIENT paints straight into the device context it is
// given. With redraw off nothing is painted.
#include "gridwindow.h"

#include <algorithm>
#include <string>

namespace spreadkit {

namespace {

// The system colour is looked up at each call, so a default colour follows a change of the
// desktop's colours at the next paint.
COLORREF Colour(COLORREF value, int systemColour) {
    return value == SS_COLOR_DEFAULT ? GetSysColor(systemColour) : value;
}

void FillArea(HDC dc, const RECT& area, COLORREF colour) {
    if (IsRectEmpty(&area)) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// LineTo leaves out the end point, so callers that need the last pixel pass a coordinate one
// further.
void LineBetween(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // The old pen goes back first, since a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// "A" to "Z", then "AA" on: a column's header text when none is set.
std::string ColumnLetters(int col) {
    std::string letters;
    // Works from the last letter to the first in a base 26 without a zero, hence the n - 1. Column
    // 28 gives 27 % 26 = 1, "B", then n = 1 gives "A": "AB". Column 26 gives "Z" and stops, as 25
    // / 26 is 0.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

// DrawText flags for a cell's type and style.
UINT AlignmentFlags(const CellType& type) {
    // Left alignment has no flag of its own, so combo cells and other types not handled below stay
    // at the left, centred vertically.
    UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (type.type == SS_TYPE_STATIC) {
        if (type.style & SS_STATIC_CENTRE)
            flags |= DT_CENTER;
        else if (type.style & SS_STATIC_RIGHT)
            flags |= DT_RIGHT;
        // Static cells sit at the top unless their style asks for vertical centring.
        if (!(type.style & SS_STATIC_VCENTRE)) flags &= ~DT_VCENTER;
    } else if (type.type == SS_TYPE_EDIT) {
        if (type.style & ES_RIGHT)
            flags |= DT_RIGHT;
        else if (type.style & ES_CENTER)
            flags |= DT_CENTER;
    }
    return flags;
}

} // namespace

void GridWindow::OnPaint(HDC given) {
    RECT client;
    GetClientRect(window_, &client);
    if (given) {
        if (Option(SS_BOOL_REDRAW)) Paint(given, client);
        return;
    }
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even with redraw off: they validate the update region, and
    // without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window_, &paint);
    if (Option(SS_BOOL_REDRAW) && !IsRectEmpty(&client)) {
        HDC memory = CreateCompatibleDC(dc);
        // Made from the window's context, because a new memory context holds a monochrome bitmap
        // and would yield a monochrome one here.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory context before it is deleted.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(window_, &paint);
}

void GridWindow::Paint(HDC dc, const RECT& client) {
    FillArea(dc, client, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    int line = Line();
    COLORREF gridColour = look_.gridColour;
    // Goes one row past the visible count, so that a row cut off by the lower edge is painted too;
    // the columns below do the same.
    int lastRow = std::min(model_.Rows(), topRow_ + VisibleRows());
    int lastCol = std::min(model_.Cols(), leftCol_ + VisibleCols());
    int right = client.left, bottom = client.top;
    // After the header the loop jumps to the first scrolled row: with topRow_ at 8 it visits 0, 8,
    // 9 and so on. The column loop does the same with leftCol_.
    for (int row = 0; row <= lastRow; row = row == 0 ? topRow_ : row + 1) {
        for (int col = 0; col <= lastCol; col = col == 0 ? leftCol_ : col + 1) {
            RECT box = CellRect(col, row);
            if (box.top >= client.bottom || box.left >= client.right) continue;
            if (col == 0 || row == 0)
                PaintHeader(dc, col, row, box);
            else
                PaintCell(dc, col, row, box);
            right = std::max<int>(right, box.right + line);
            bottom = std::max<int>(bottom, box.bottom + line);
            if (line && col > 0 && row > 0) {
                // The lines lie just outside the box, on the pixels at its right and bottom. The
                // added 1 makes both reach the corner pixel where they meet.
                LineBetween(dc, box.right, box.top, box.right, box.bottom + 1, gridColour);
                LineBetween(dc, box.left, box.bottom, box.right + 1, box.bottom, gridColour);
            }
            if (model_.Cols() == 0) break;
        }
        if (model_.Rows() == 0) break;
    }
    // The active cell's frame, over the grid lines.
    if (active_.col >= leftCol_ && active_.row >= topRow_ && !editor_) {
        // A cell scrolled off above or to the left gets no frame, nor does any cell while an
        // editor is open.
        RECT box = CellRect(active_.col, active_.row);
        if (!IsRectEmpty(&box)) {
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
            FrameRect(dc, &box, frame);
            RECT inner = box;
            InflateRect(&inner, -1, -1);
            // FrameRect draws a border one unit wide, so the second, inset frame makes it two.
            FrameRect(dc, &inner, frame);
            DeleteObject(frame);
        }
    }
}

void GridWindow::PaintHeader(HDC dc, int col, int row, const RECT& box) {
    COLORREF face = Colour(look_.shadowFace, COLOR_BTNFACE);
    COLORREF background = model_.Background(col, row);
    // Covers the grid line's pixels as well, since Paint draws grid lines for data cells only.
    FillArea(dc, RECT{box.left, box.top, box.right + Line(), box.bottom + Line()},
             background == SS_COLOR_DEFAULT ? face : background);
    COLORREF light = Colour(look_.shadowLight, COLOR_BTNHIGHLIGHT);
    COLORREF dark = Colour(look_.shadowDark, COLOR_BTNSHADOW);
    // Light edges at the top and left and dark ones at the bottom and right make the header look
    // raised. The dark ones come last and win where they share a corner pixel with the light ones.
    LineBetween(dc, box.left, box.top, box.right, box.top, light);
    LineBetween(dc, box.left, box.top, box.left, box.bottom, light);
    // With a grid line of 1 the edge falls on box.bottom, the line's own pixel; with 0 it falls on
    // the last pixel inside the box.
    LineBetween(dc, box.left, box.bottom - 1 + Line(), box.right + Line(), box.bottom - 1 + Line(), dark);
    LineBetween(dc, box.right - 1 + Line(), box.top, box.right - 1 + Line(), box.bottom + Line(), dark);
    COLORREF text = model_.TextColour(col, row);
    PaintText(dc, col, row, box, text == SS_COLOR_DEFAULT ? Colour(look_.shadowText, COLOR_BTNTEXT) : text);
}

bool GridWindow::InBlock(int col, int row) const {
    if (!block_.any) return false;
    // Both corners belong to the block, and upperLeft must not lie beyond lowerRight, or no cell
    // would match.
    return col >= block_.upperLeft.col && col <= block_.lowerRight.col && row >= block_.upperLeft.row &&
           row <= block_.lowerRight.row;
}

void GridWindow::PaintCell(HDC dc, int col, int row, const RECT& box) {
    bool locked = model_.Locked(col, row);
    COLORREF background = Colour(model_.Background(col, row), COLOR_WINDOW);
    COLORREF text = Colour(model_.TextColour(col, row), COLOR_WINDOWTEXT);
    // Later choices override earlier ones: the cell's colours, then the grid's lock colours if
    // they are set, then the highlight for a selected cell, locked or not.
    if (locked && look_.lockBackground != SS_COLOR_DEFAULT) background = look_.lockBackground;
    if (locked && look_.lockText != SS_COLOR_DEFAULT) text = look_.lockText;
    if (InBlock(col, row)) {
        background = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    FillArea(dc, box, background);
    PaintText(dc, col, row, box, text);
    // Drawn after the text so that the button covers whatever runs beneath it. Only the active
    // combo cell shows one.
    if (model_.IsCombo(col, row) && col == active_.col && row == active_.row) {
        RECT button = ComboButtonRect(box);
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    }
}

void GridWindow::PaintText(HDC dc, int col, int row, const RECT& box, COLORREF colour) {
    std::string text = model_.Text(col, row);
    // An empty header cell shows its column letters or row number without storing them in the
    // model, so Text still returns an empty string for it. The corner gets neither.
    if (text.empty() && row == 0 && col > 0) text = ColumnLetters(col);
    if (text.empty() && col == 0 && row > 0) text = std::to_string(row);
    if (text.empty()) return;
    HFONT font = model_.Font(col, row);
    HGDIOBJ old = SelectObject(dc, font ? font : GridFont());
    SetTextColor(dc, colour);
    RECT area = box;
    InflateRect(&area, -kCellMargin, 0);
    // Headers are centred whatever type is set for them; only data cells follow their type's
    // style.
    UINT flags = col == 0 || row == 0 ? DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_CENTER
                                      : AlignmentFlags(model_.Type(col, row));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, flags | DT_END_ELLIPSIS);
    SelectObject(dc, old);
}

} // namespace spreadkit
