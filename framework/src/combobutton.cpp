// The combo button: its events, its menu and its drawing (geometry in combobuttonlayout).
#include "framework/combobutton.h"

#include "combobuttonlayout.h"

#include <string>

namespace {

// Left and top sides in the first colour, from the bottom-left corner; then the right and
// bottom sides in the second, back to the bottom-left.
void DrawEdge(HDC dc, const SComboBevelEdge& edge) {
    const TRect& r = edge.rect;
    if (r.IsEmpty()) return;
    HPEN first = CreatePen(PS_SOLID, 1, GetSysColor(edge.firstColour));
    HPEN second = CreatePen(PS_SOLID, 1, GetSysColor(edge.secondColour));
    HGDIOBJ old = SelectObject(dc, first);
    // Right and bottom lie just outside a rectangle, hence the -1: for (0, 0, 10, 6) the line runs
    // (0, 5), (0, 0), (9, 0).
    POINT upAndAcross[3] = {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}};
    Polyline(dc, upAndAcross, 3);
    SelectObject(dc, second);
    POINT downAndBack[3] = {{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Polyline(dc, downAndBack, 3);
    // The old pen goes back first, because a pen must not be deleted while it is selected in a
    // device context.
    SelectObject(dc, old);
    DeleteObject(first);
    DeleteObject(second);
}

// A shape outlined and filled in one colour.
class SolidPaint {
public:
    // Members are initialised in the order they are declared, so the pen and brush must stay
    // declared above the old handles, whose initialisers select them.
    SolidPaint(HDC dc, COLORREF colour)
        : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), brush_(CreateSolidBrush(colour)),
          oldPen_(SelectObject(dc, pen_)), oldBrush_(SelectObject(dc, brush_)) {}
    ~SolidPaint() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    // A copy would restore and delete the same handles a second time.
    SolidPaint(const SolidPaint&) = delete;
    SolidPaint& operator=(const SolidPaint&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_;
    HGDIOBJ oldBrush_;
};

TSize MeasureCaption(HDC dc, const std::string& measured) {
    SIZE size = {0, 0};
    if (!measured.empty()) GetTextExtentPoint32A(dc, measured.c_str(), int(measured.size()), &size);
    // An empty caption measures 0 high. The font's height stands in for it, so the layout centres
    // as it would with text; the width stays 0.
    if (size.cy == 0) {
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    return TSize(size);
}

} // namespace

// Painting and the messages that change the button's look are taken over here, so that each change
// is drawn by DrawButton. Find tries this table before TButton's.
const TResponse SComboButton::Responses[] = {
    OnOwnNotify<&SComboButton::EvClicked>(BN_CLICKED),
    On<WM_LBUTTONDOWN, &SComboButton::EvLButtonDown>(),
    On<WM_PAINT, &SComboButton::EvPaint>(),
    OnMessage<&SComboButton::EvSetState>(BM_SETSTATE),
    OnMessage<&SComboButton::EvStateShown>(WM_SETFOCUS),
    OnMessage<&SComboButton::EvStateShown>(WM_KILLFOCUS),
    OnMessage<&SComboButton::EvStateShown>(WM_ENABLE),
};

SComboButton::SComboButton(TWindow* parent, int id, const char* caption, int x, int y, int w, int h,
                           bool isDefault, TResId menuId, TModule* module)
    : TButton(parent, id, caption, x, y, w, h, isDefault, module), menu_(menuId, module) {}

SComboButton::SComboButton(TWindow* parent, int resourceId, TResId menuId, TModule* module)
    : TButton(parent, resourceId, module), menu_(menuId, module) {}

SComboButton::SComboButton(TWindow* parent, int resourceId, TModule* module)
    : TButton(parent, resourceId, module), menu_(module) {}

bool SComboButton::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TButton::Find(event);
}

void SComboButton::ShowMenu() {
    HWND self = GetHandle();
    // The pushed state doubles as the sign that the menu is open: it is set before tracking and
    // cleared afterwards, so a call arriving in between returns at once.
    if (!self || (GetState() & BST_PUSHED)) return;
    HWND owner = ::GetParent(self);
    SendMessage(BM_SETSTATE, TRUE);
    // Opens at the bottom-left corner of the button: with a client height of 24 the menu starts at
    // (0, 24).
    menu_.Track(0, GetClientRect().Height(), self, owner);
    // The command may have closed the dialog and taken the button with it.
    if (IsWindow(self) && FromHandle(self) == this) SendMessage(BM_SETSTATE, FALSE);
}

// Serves clicks that arrive as a notification, such as one from the keyboard. A mouse press is
// dealt with in EvLButtonDown, which does not pass it on to the button's default handling.
void SComboButton::EvClicked() {
    ShowMenu();
}

void SComboButton::EvLButtonDown(UINT, const TPoint&) {
    // Taken before the menu runs, since a command may destroy the button; the code after ShowMenu
    // uses only this copy.
    HWND self = GetHandle();
    // The default handling that would give the button the focus is not run, so it is done here.
    SetFocus();
    ShowMenu();
    // The click that closed the menu over the button is still queued for it: taken out, so
    // that it does not open the menu again. A quick one arrives as a double-click.
    MSG pending;
    if (!PeekMessageA(&pending, self, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
        PeekMessageA(&pending, self, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_REMOVE);
}

void SComboButton::EvPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    // A hidden button skips the drawing, but BeginPaint and EndPaint still run as a pair and so
    // validate the area.
    if (dc && (GetStyle() & WS_VISIBLE)) DrawButton(dc);
    EndPaint(GetHandle(), &paint);
}

LRESULT SComboButton::EvSetState(WPARAM, LPARAM) {
    UINT before = GetState();
    LRESULT result = DefaultProcessingUnseen();
    // Draws only on a real change, so repeating the same BM_SETSTATE costs no redraw.
    if (GetState() != before) Redraw();
    return result;
}

LRESULT SComboButton::EvStateShown(WPARAM, LPARAM) {
    // The default handling goes first, so that the drawing reads the new focus or enabled state
    // and not the old one.
    LRESULT result = DefaultProcessingUnseen();
    Redraw();
    return result;
}

// Draws straight to the window without waiting for WM_PAINT, so it has to check visibility itself.
void SComboButton::Redraw() {
    if (!(GetStyle() & WS_VISIBLE)) return;
    if (HDC dc = GetDC(GetHandle())) {
        DrawButton(dc);
        ReleaseDC(GetHandle(), dc);
    }
}

void SComboButton::DrawButton(HDC dc) {
    // Holds 99 characters and the terminator; a longer caption is cut, for measuring and drawing
    // alike.
    char text[100] = "";
    GetWindowTextA(GetHandle(), text, sizeof text);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The font is selected before the caption is measured, so the layout fits the text as drawn. A
    // null font means that the button has none set, and the device context keeps its own.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const bool isDefault = (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    SComboButtonLayout layout = SComboButtonLayOut(GetClientRect(), GetState(), isDefault,
                                                   MeasureCaption(dc, SComboCaptionMeasureText(text)));

    if (layout.frame) FrameRect(dc, &layout.frameRect, GetSysColorBrush(COLOR_WINDOWFRAME));
    DrawEdge(dc, layout.outerEdge);
    DrawEdge(dc, layout.innerEdge);
    if (!layout.face.IsEmpty()) {
        SolidPaint face(dc, GetSysColor(COLOR_BTNFACE));
        Rectangle(dc, layout.face.left, layout.face.top, layout.face.right, layout.face.bottom);
    }

    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    COLORREF oldBackground = GetBkColor(dc);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT caption = layout.caption;
    // DrawText turns "&" into an underline and "&&" into one "&", which is why the measured text
    // was stripped in the same way.
    DrawTextA(dc, text, -1, &caption, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
    if (layout.focused) DrawFocusRect(dc, &layout.focus);
    {
        // The block ends the arrow's pen and brush here, putting the former ones back before the
        // rest is restored.
        SolidPaint arrow(dc, GetSysColor(COLOR_BTNTEXT));
        Polygon(dc, layout.arrow, 3);
    }
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBackground);
    SetTextColor(dc, oldText);
    if (oldFont) SelectObject(dc, oldFont);
}
