// Painting of the tab strip: the page frame, the scroll arrows and the tabs of every row,
// back rows first so that the front row, next to the pages, lies on top.
#include "unitsdialog/propertysheet.h"

#include "winlib/gdi.h"

namespace {

const int kCorner = 4;        // the diagonal corners at the top of a tab
const int kImageInset = 6;    // an image's distance from the tab's left edge
const int kImageToLabel = 12; // from the image's right edge to the label

// Keeps a one-pixel pen selected for the length of a scope. Several of them on one device context
// must end in reverse order, which nested scopes ensure, or the wrong pen would be restored.
class TPen {
public:
    TPen(HDC dc, COLORREF color) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, color)) {
        previous_ = SelectObject(dc_, pen_);
    }
    ~TPen() {
        // The old pen goes back first, because a GDI pen must not be deleted while it is selected
        // into a device context.
        SelectObject(dc_, previous_);
        DeleteObject(pen_);
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ previous_;
};

// LineTo leaves out the end point, so callers pass a coordinate one past the last pixel: from x 0
// to 10 the pixels 0 to 9 are drawn.
void Line(HDC dc, COLORREF color, int x1, int y1, int x2, int y2) {
    TPen pen(dc, color);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void Fill(HDC dc, const TRect& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawSystemBitmap(HDC dc, int bitmapId, const TRect& where) {
    // A null instance loads one of the system's predefined bitmaps. If there is none for the id,
    // nothing is drawn and the place keeps its background.
    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmapId));
    if (!bitmap) return;
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    StretchBlt(dc, where.left, where.top, where.Width(), where.Height(), memory, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    // The bitmap has to leave the memory context before either of them is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

} // namespace

// Draws one strip into a paint context.
class TPropertyTabPainter {
public:
    // The client rectangle is read once, so a painter is good for a single paint and must not
    // outlive the tab or the device context.
    TPropertyTabPainter(TPropertyTab& tab, HDC dc) : tab_(tab), dc_(dc), client_(tab.GetClientRect()) {}

    void Paint() {
        if (tab_.style_ & psNoTabs) {
            PaintSeparator();
            return;
        }
        PaintPageFrame();
        if (tab_.arrows_.Shown) PaintArrows();
        int rows = int(tab_.rowOrder_.size());
        for (int position = rows - 1; position >= 0; --position)
            PaintRow(tab_.rows_[size_t(tab_.rowOrder_[size_t(position)])], position == 0);
    }

private:
    // Uses the same row count and height as the layout, so the frame's top line falls just above
    // the area that TabPageArea gives to the pages.
    int TabAreaBottom() const { return int(tab_.rowOrder_.size()) * tab_.tabHeight_; }

    // Without tabs only a bar at the bottom is drawn, four pixels high. In a client area 100 high
    // the highlight is at 96, the face colour at 97 and 98, and the shadow at 99.
    void PaintSeparator() {
        int bottom = client_.bottom;
        Fill(dc_, TRect(0, bottom - 3, client_.right, bottom - 1), tab_.face_);
        Line(dc_, tab_.highlight_, 0, bottom - 4, client_.right, bottom - 4);
        Line(dc_, tab_.shadow_, 0, bottom - 1, client_.right, bottom - 1);
    }

    void PaintPageFrame() {
        int top = TabAreaBottom();
        Fill(dc_, TRect(0, 0, client_.right, top), tab_.face_);
        // This is the same rectangle as TabPageArea returns, so a change to the insets there has
        // to be made here too.
        Fill(dc_, TRect(1, top + 1, client_.right - 2, client_.bottom - 2), tab_.face_);
        Line(dc_, tab_.highlight_, 0, top, 0, client_.bottom - 1);
        Line(dc_, tab_.highlight_, 0, top, client_.right - 1, top);
        Line(dc_, tab_.frame_, 0, client_.bottom - 1, client_.right - 1, client_.bottom - 1);
        // Ending at bottom instead of bottom - 1 includes the corner pixel, which the horizontal
        // line before it stops short of.
        Line(dc_, tab_.frame_, client_.right - 1, top, client_.right - 1, client_.bottom);
        Line(dc_, tab_.shadow_, 1, client_.bottom - 2, client_.right - 2, client_.bottom - 2);
        Line(dc_, tab_.shadow_, client_.right - 2, top + 1, client_.right - 2, client_.bottom - 1);
    }

    void PaintArrows() {
        const TTabArrows& arrows = tab_.arrows_;
        Fill(dc_, arrows.Gap, tab_.face_);
        DrawSystemBitmap(dc_, tab_.GetLeftArrowBitmap(), arrows.Left);
        DrawSystemBitmap(dc_, tab_.GetRightArrowBitmap(), arrows.Right);
        // PaintRow does not extend the base line while the arrows are shown, so it is drawn here,
        // from the gap to the right edge. With one row, tabHeight_ is also where the frame's top
        // line lies.
        Line(dc_, tab_.highlight_, arrows.Gap.left, tab_.tabHeight_, client_.right, tab_.tabHeight_);
    }

    void PaintRow(const TTabRow& row, bool front) {
        int rightmost = 0;
        for (int i = row.First; i <= row.Last; ++i) {
            TRect rect = tab_.GetTabRect(i);
            // An empty rectangle marks an entry without a place in the strip, for example a hidden
            // one.
            if (rect.IsEmpty()) continue;
            bool selected = i == tab_.current_;
            // The raised look is kept for the front row, because only that row touches the page; a
            // current tab in a back row is painted like the others.
            PaintTab(i, rect, selected && front);
            if (rect.right > rightmost) rightmost = rect.right;
        }
        // Continues the base line to the right of the last tab. Back rows have no page edge below
        // them and so need none.
        if (front && !tab_.arrows_.Shown && rightmost < client_.right) {
            int base = TabAreaBottom();
            Line(dc_, tab_.highlight_, rightmost, base, client_.right - 1, base);
        }
    }

    void PaintTab(int index, const TRect& place, bool selected) {
        // A selected tab stands 2 pixels higher and 1 wider on the left, and opens into the page.
        TRect rect = place;
        if (selected) {
            // For a place of 0, 0, 60, 24 the selected tab's sides run down to y 24, the row of
            // the frame's top line. An unselected tab shrinks to 1, 2, 60, 24 and has the
            // highlight line drawn along y 24 below it.
            rect.bottom += 1;
        } else {
            rect.left += 1;
            rect.top += 2;
            Line(dc_, tab_.face_, place.left, place.bottom - 1, place.right, place.bottom - 1);
            Line(dc_, tab_.highlight_, place.left, place.bottom, place.right, place.bottom);
        }
        COLORREF background =
            selected && (tab_.style_ & psHighlightSelected) ? tab_.selectedColor_ : tab_.face_;
        // The outline runs from the bottom left over the two cut corners to the bottom right, and
        // Polygon closes it along the bottom.
        POINT shape[] = {{rect.left, rect.bottom - 1},         {rect.left, rect.top + kCorner},
                         {rect.left + kCorner, rect.top},      {rect.right - 1 - kCorner, rect.top},
                         {rect.right - 1, rect.top + kCorner}, {rect.right - 1, rect.bottom - 1}};
        HBRUSH brush = CreateSolidBrush(background);
        HGDIOBJ oldBrush = SelectObject(dc_, brush);
        // The null pen makes Polygon fill without an outline; the edges follow in three colours,
        // and the open bottom gets no line. Being a stock object, the pen needs no deletion.
        HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
        Polygon(dc_, shape, 6);
        SelectObject(dc_, oldPen);
        SelectObject(dc_, oldBrush);
        DeleteObject(brush);
        {
            // The left edge, its corner and the top are one connected path, each LineTo starting
            // where the last one ended. The scope gives the pen back before the shadow is drawn.
            TPen pen(dc_, tab_.highlight_);
            MoveToEx(dc_, rect.left, rect.bottom - 1, nullptr);
            LineTo(dc_, rect.left, rect.top + kCorner);
            LineTo(dc_, rect.left + kCorner, rect.top);
            LineTo(dc_, rect.right - 1 - kCorner, rect.top);
        }
        // The shadow lies one pixel inside the frame line at the right edge, matching the double
        // edge of the page frame.
        Line(dc_, tab_.shadow_, rect.right - 2, rect.top + kCorner - 1, rect.right - 2, rect.bottom);
        {
            TPen pen(dc_, tab_.frame_);
            MoveToEx(dc_, rect.right - 1 - kCorner, rect.top, nullptr);
            LineTo(dc_, rect.right - 1, rect.top + kCorner);
            LineTo(dc_, rect.right - 1, rect.bottom);
        }
        PaintLabel(index, rect, selected);
    }

    void PaintLabel(int index, const TRect& rect, bool selected) {
        const TPropertyEntry& entry = tab_.entries_[size_t(index)];
        TRect text = TRect(rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 1);
        // The label is centred in what remains to the right of the image, not in the whole tab.
        if ((tab_.style_ & psTabImages) && tab_.images_) text.left = PaintImage(index, rect) + kImageToLabel;
        HGDIOBJ previous = SelectObject(dc_, selected ? tab_.boldFont_ : tab_.normalFont_);
        SetBkMode(dc_, TRANSPARENT);
        ::SetTextColor(dc_, entry.Enabled ? GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128));
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        if (tab_.style_ & psTwoLineLabels) {
            // DT_CALCRECT changes the rectangle it is given, so the measuring is done on a copy
            // and the label's area stays intact.
            TRect wrapped = text;
            DrawTextA(dc_, entry.Label.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
            // A label that wraps is centred by hand, as DT_VCENTER works only together with
            // DT_SINGLELINE. With a text height of 13, a wrapped height of 26 exceeds 17; in an
            // area 31 high the text then moves down by (31 - 26) / 2 = 2.
            if (wrapped.Height() > tab_.textHeight_ + 4) {
                int offset = (text.Height() - wrapped.Height()) / 2;
                text.top += offset;
                format = DT_WORDBREAK | DT_CENTER;
            }
        }
        DrawTextA(dc_, entry.Label.c_str(), -1, &text, format);
        if (selected && GetFocus() == tab_.GetHandle()) {
            TRect measured = text;
            DrawTextA(dc_, entry.Label.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
            int width = measured.Width(), height = measured.Height();
            // The focus rectangle hugs the text instead of the tab. A label 40 wide in an area 100
            // wide from x 10 starts at 10 + 30 = 40, and the rectangle spans 38 to 82.
            int left = text.left + (text.Width() - width) / 2, top = text.top + (text.Height() - height) / 2;
            TRect focus(left - 2, top - 1, left + width + 2, top + height + 1);
            // DrawFocusRect works by XOR, so a second call at the same place would erase it. The
            // background painted before it in PaintTab gives it a fresh surface.
            DrawFocusRect(dc_, &focus);
        }
        SelectObject(dc_, previous);
    }

    // Draws the entry's image and answers its right edge.
    int PaintImage(int index, const TRect& rect) {
        BITMAP info = {};
        GetObjectA(tab_.images_, sizeof info, &info);
        int count = tab_.GetCount();
        // The bitmap holds one cell per entry side by side, in entry order: 96 pixels for 6
        // entries make cells of 16, and entry 2 starts at 32. The bitmap must therefore match the
        // entry count, hidden entries included. The test avoids a division by zero.
        int width = count ? info.bmWidth / count : 0;
        // A masked bitmap has the pictures in its upper half and the masks in its lower half, so a
        // cell is half as high.
        int height = tab_.imagesMasked_ ? info.bmHeight / 2 : info.bmHeight;
        int x = rect.left + kImageInset, y = rect.top + (rect.Height() - height) / 2;
        HDC memory = CreateCompatibleDC(dc_);
        HGDIOBJ previous = SelectObject(memory, tab_.images_);
        if (tab_.imagesMasked_) {
            // The mask must come first: AND clears the picture's shape to black and keeps the
            // background where the mask is white, then OR adds the picture, which has to be black
            // outside its shape.
            BitBlt(dc_, x, y, width, height, memory, index * width, height, SRCAND);
            BitBlt(dc_, x, y, width, height, memory, index * width, 0, SRCPAINT);
        } else {
            BitBlt(dc_, x, y, width, height, memory, index * width, 0, SRCCOPY);
        }
        // A bitmap can be selected into only one device context at a time, so it is released here
        // for the next image to use. It belongs to the tab and is not deleted.
        SelectObject(memory, previous);
        DeleteDC(memory);
        return x + width;
    }

    TPropertyTab& tab_;
    HDC dc_;
    TRect client_;
};

void TPropertyTab::EvPaint() {
    TPaintDC dc(GetHandle());
    // The painter is a temporary that ends with this statement, before the device context it draws
    // on.
    TPropertyTabPainter(*this, dc).Paint();
}
