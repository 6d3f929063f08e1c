// Gadgets: borders, buttons with glyphs, separators and text panes.
#include "winlib/gadgets.h"

#include "winlib/enabler.h"
#include "winlib/gadgetwindow.h"

namespace {

const int kBorder = 2;     // pixels of a raised or recessed border
const int kTextMargin = 3; // pixels between a pane's border and its text

// A button gadget's enabler: enabling and checking go to the gadget.
class TButtonGadgetEnabler : public TCommandEnabler {
public:
    TButtonGadgetEnabler(TButtonGadget& gadget, HWND receiver)
        : TCommandEnabler(UINT(gadget.GetId()), receiver), gadget_(gadget) {}
    void Enable(bool enable) override {
        TCommandEnabler::Enable(enable);
        gadget_.SetEnabled(enable);
    }
    // Maps the check state to the button's look, so a checked command keeps its button down.
    void SetCheck(int state) override {
        MarkHandled();
        gadget_.SetButtonState(state == Checked         ? TButtonGadget::Down
                               : state == Indeterminate ? TButtonGadget::Indeterminate
                                                        : TButtonGadget::Up);
    }

private:
    TButtonGadget& gadget_;
};

} // namespace

TGadget::TGadget(int id, TBorderStyle border) : id_(id), border_(border) {}

void TGadget::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
}

void TGadget::Invalidate() {
    // A gadget has no window of its own, so it invalidates its rectangle in the window that holds
    // it. Before insertion there is nothing to repaint.
    if (window_ && window_->GetHandle()) InvalidateRect(window_->GetHandle(), &bounds_, TRUE);
}

// The base size is the border alone, counted on both sides: 2 by 2 pixels for Plain, 4 by 4 for
// Raised or Recessed. Derived gadgets add their content.
TSize TGadget::GetDesiredSize() {
    int border = border_ == None ? 0 : border_ == Plain ? 1 : kBorder;
    return TSize(2 * border, 2 * border);
}

TRect TGadget::InnerRect() const {
    int border = border_ == None ? 0 : border_ == Plain ? 1 : kBorder;
    return TRect(bounds_.left + border, bounds_.top + border, bounds_.right - border,
                 bounds_.bottom - border);
}

void TGadget::PaintBorder(TDC& dc) {
    TRect rect = bounds_;
    switch (border_) {
    case None:
        break;
    case Plain:
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case Raised:
        DrawEdge(dc, &rect, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
        break;
    case Recessed:
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        break;
    }
}

void TGadget::Paint(TDC& dc) {
    PaintBorder(dc);
}

// The base gets no border because Paint draws the button's own edge, which changes with its state.
TButtonGadget::TButtonGadget(TResId glyph, int id, TType type, bool enabled, TState state)
    : TGadget(id, None), glyphId_(glyph), type_(type), state_(state) {
    SetEnabled(enabled);
}

TButtonGadget::~TButtonGadget() {
    if (glyph_) DeleteObject(glyph_);
}

// Loads the bitmap on first use, since the module is known only through the gadget window. The
// gadget owns the handle and frees it in its destructor. A null result is not remembered, so the
// next call tries again.
HBITMAP TButtonGadget::Glyph() {
    if (!glyph_ && GetGadgetWindow())
        glyph_ = static_cast<HBITMAP>(LoadImageA(GetGadgetWindow()->GetModule()->GetInstance(), glyphId_,
                                                 IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    return glyph_;
}

void TButtonGadget::SetButtonState(TState state) {
    if (state_ == state) return;
    state_ = state;
    Invalidate();
}

TSize TButtonGadget::GetDesiredSize() {
    BITMAP bitmap = {};
    // Without a glyph the structure stays zero and the button shrinks to its frame, 6 by 6 pixels.
    // A 16 by 15 glyph gives 22 by 21.
    if (HBITMAP glyph = Glyph()) GetObjectA(glyph, sizeof bitmap, &bitmap);
    // The glyph inside a raised frame of two pixels and a pixel of room on each side.
    return TSize(bitmap.bmWidth + 2 * (kBorder + 1), bitmap.bmHeight + 2 * (kBorder + 1));
}

namespace {

// A disabled glyph drawn embossed, as tool bars show it: every pixel that differs from the
// glyph's background (its top-left pixel) becomes part of a mask, drawn once in the highlight
// colour one pixel down and right, then in the shadow colour.
void DrawDisabledGlyph(HDC dc, HBITMAP glyph, int x, int y, int width, int height) {
    HDC source = CreateCompatibleDC(dc);
    HDC mask = CreateCompatibleDC(dc);
    // One bit per pixel, so the copy from the glyph reduces it to background and drawing.
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldSource = SelectObject(source, glyph);
    HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
    // Colour to monochrome: the background colour gives 1 (white), every other colour 0.
    SetBkColor(source, GetPixel(source, 0, 0));
    BitBlt(mask, 0, 0, width, height, source, 0, 0, SRCCOPY);

    // When a monochrome bitmap is copied to a colour device, 0 bits take the text colour and 1
    // bits the background colour. The raster operation needs them as pure black and white,
    // whatever colours the caller had set.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    // 0x00B8074A: where the mask is 0 paint the brush, elsewhere keep the destination.
    const DWORD kPaintBrushWhereMaskIsBlack = 0x00B8074A;
    const struct {
        int offset;
        int colour;
    } passes[] = {{1, COLOR_BTNHIGHLIGHT}, {0, COLOR_BTNSHADOW}};
    // The shadow pass comes last and covers the highlight where they overlap, leaving a light rim
    // at the lower right.
    for (const auto& pass : passes) {
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(pass.colour));
        BitBlt(dc, x + pass.offset, y + pass.offset, width, height, mask, 0, 0, kPaintBrushWhereMaskIsBlack);
        SelectObject(dc, oldBrush);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);

    // A bitmap cannot be deleted while it is selected into a device context, so the old ones go
    // back first. The glyph belongs to the gadget and is only deselected.
    SelectObject(mask, oldMask);
    SelectObject(source, oldSource);
    DeleteObject(maskBitmap);
    DeleteDC(mask);
    DeleteDC(source);
}

} // namespace

void TButtonGadget::Paint(TDC& dc) {
    TRect rect = GetBounds();
    // A held mouse button looks the same as a latched Down state, but pressed_ leaves state_
    // untouched until release.
    bool down = pressed_ || state_ == Down;
    ::FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rect, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    HBITMAP glyph = Glyph();
    if (!glyph) return;
    BITMAP bitmap = {};
    GetObjectA(glyph, sizeof bitmap, &bitmap);
    // Centres the glyph and shifts it by one pixel when down, so that it seems to move with the
    // button. A 16 pixel glyph in a 22 pixel button starts at 3, or at 4 when down.
    int x = rect.left + (rect.Width() - bitmap.bmWidth) / 2 + (down ? 1 : 0);
    int y = rect.top + (rect.Height() - bitmap.bmHeight) / 2 + (down ? 1 : 0);
    if (GetEnabled())
        DrawStateA(dc, nullptr, nullptr, LPARAM(glyph), 0, x, y, bitmap.bmWidth, bitmap.bmHeight,
                   DST_BITMAP | DSS_NORMAL);
    else
        DrawDisabledGlyph(dc, glyph, x, y, bitmap.bmWidth, bitmap.bmHeight);
}

// Asks the parent of the gadget window, since that is where the command will be routed. The answer
// comes back through the enabler into SetEnabled and SetButtonState before this call returns.
void TButtonGadget::CommandEnable() {
    TGadgetWindow* window = GetGadgetWindow();
    if (!window || !window->Parent()) return;
    TButtonGadgetEnabler enabler(*this, window->GetHandle());
    window->Parent()->EvCommandEnable(enabler);
}

void TButtonGadget::LButtonDown(const TPoint&) {
    if (!GetEnabled()) return;
    pressed_ = true;
    Invalidate();
}

// Completes a click only if the press began on this gadget, the button is still enabled and the
// mouse is released inside its bounds. Otherwise the button just springs back.
void TButtonGadget::LButtonUp(const TPoint& point) {
    if (!pressed_) return;
    pressed_ = false;
    Invalidate();
    if (!GetEnabled() || !GetBounds().Contains(point)) return;
    // NonExclusive toggles, with Indeterminate going to Down. Exclusive stays Down when clicked
    // again; raising the others is not done here. Further types keep their state.
    if (type_ == NonExclusive)
        SetButtonState(state_ == Down ? Up : Down);
    else if (type_ == Exclusive)
        SetButtonState(Down);
    // Sent last, so the command handler sees the new state and no member is used after it returns.
    if (TGadgetWindow* window = GetGadgetWindow()) window->SendMessage(WM_COMMAND, WPARAM(GetId()), 0);
}

TTextGadget::TTextGadget(int id, TBorderStyle border, TAlign align, unsigned numChars, const char* text)
    : TGadget(id, border), text_(text ? text : ""), align_(align), numChars_(numChars) {}

// Unchanged text causes no repaint, so this may be called often. A change repaints within the
// present bounds; the width is worked out again only at the next layout.
void TTextGadget::SetText(const char* text) {
    std::string value = text ? text : "";
    if (value == text_) return;
    text_ = value;
    Invalidate();
}

// Measures with the window's font, so before insertion only the border size is returned.
TSize TTextGadget::GetDesiredSize() {
    TSize size = TGadget::GetDesiredSize();
    TGadgetWindow* window = GetGadgetWindow();
    if (!window) return size;
    TClientDC dc(window->GetHandle());
    HGDIOBJ old = dc.SelectObject(window->GetFont());
    TEXTMETRICA metrics = dc.GetTextMetrics();
    // A character count fixes the width whatever the text. With 4 characters averaging 6 pixels
    // and a Plain border, the pane is 24 + 6 + 2 = 32 pixels wide. A count of 0 measures the
    // current text.
    int width = numChars_ ? int(numChars_) * metrics.tmAveCharWidth : dc.GetTextExtent(text_).cx;
    dc.SelectObject(old);
    size.cx += width + 2 * kTextMargin;
    size.cy += metrics.tmHeight + 2;
    return size;
}

void TTextGadget::Paint(TDC& dc) {
    PaintBorder(dc);
    TRect rect = InnerRect();
    rect.left += kTextMargin;
    rect.right -= kTextMargin;
    HGDIOBJ old = dc.SelectObject(GetGadgetWindow()->GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(GetEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // No prefix handling, so an ampersand in the text is shown as it is; text too long for the
    // pane ends in an ellipsis.
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    format |= align_ == Center ? DT_CENTER : align_ == Right ? DT_RIGHT : DT_LEFT;
    dc.DrawText(text_, rect, format);
    dc.SelectObject(old);
}
