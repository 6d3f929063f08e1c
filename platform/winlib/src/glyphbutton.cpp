// The glyph button: its window class, its bitmaps and its drawing.
#include "winlib/glyphbutton.h"

// A push button that paints itself with a bitmap on its face. Its window class is a copy of the
// system's button class, so the standard procedure still tracks the pushed, focus and enabled
// state, while the response table takes over painting. Messages that change the state run the
// default processing first and then redraw. The paths that draw meet in DrawButton, which reads
// the state afresh each time.
const char TGlyphButton::kClassName[] = "OWL_GlyphBtn";

const TResponse TGlyphButton::Responses[] = {
    On<WM_PAINT, &TGlyphButton::EvPaint>(),
    OnMessage<&TGlyphButton::EvPrintClient>(WM_PRINTCLIENT),
    OnMessage<&TGlyphButton::EvSetState>(BM_SETSTATE),
    OnMessage<&TGlyphButton::EvStateShown>(WM_SETFOCUS),
    OnMessage<&TGlyphButton::EvStateShown>(WM_KILLFOCUS),
    OnMessage<&TGlyphButton::EvStateShown>(WM_ENABLE),
};

TGlyphButton::TGlyphButton(TWindow* parent, int resourceId, TResId bitmap, TResId disabledBitmap,
                           TModule* module)
    : TButton(parent, resourceId, module) {
    TModule* resources = GetModule();
    RegisterWindowClass(resources->GetInstance());
    bitmap_ = resources->LoadBitmap(bitmap);
    disabledBitmap_ = resources->LoadBitmap(disabledBitmap);
}

TGlyphButton::~TGlyphButton() {
    // The button owns both bitmaps from the constructor on, so they are released here.
    if (bitmap_) DeleteObject(bitmap_);
    if (disabledBitmap_) DeleteObject(disabledBitmap_);
}

bool TGlyphButton::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TButton::Find(event);
}

bool TGlyphButton::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass;
    if (GetClassInfoA(instance, kClassName, &windowClass)) return true;
    // A copy of the system's button class under the library's name, local to the module.
    if (!GetClassInfoA(nullptr, "BUTTON", &windowClass)) return false;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // Without CS_GLOBALCLASS the copy belongs to this instance, so another module can register the
    // same name for itself.
    windowClass.style &= ~UINT(CS_GLOBALCLASS);
    // A class registered by another thread since the check above counts as success.
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HBITMAP TGlyphButton::GetShownBitmap() const {
    // Without a disabled bitmap, or before the window exists, the normal one is used.
    if (GetHandle() && !IsEnabled() && disabledBitmap_) return disabledBitmap_;
    return bitmap_;
}

void TGlyphButton::EvPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    // A hidden button skips the drawing but not BeginPaint and EndPaint: they validate the update
    // region, and without them WM_PAINT would keep coming.
    if (dc && (GetStyle() & WS_VISIBLE)) DrawButton(dc);
    EndPaint(GetHandle(), &paint);
}

LRESULT TGlyphButton::EvPrintClient(WPARAM dc, LPARAM) {
    if (dc) DrawButton(reinterpret_cast<HDC>(dc));
    return 0;
}

// The standard procedure keeps the state and draws at once; it draws nothing here, and the
// button is drawn again only when the state changed.
LRESULT TGlyphButton::EvSetState(WPARAM, LPARAM) {
    UINT before = GetState();
    LRESULT result = DefaultProcessingUnseen();
    if (GetState() != before) Redraw();
    return result;
}

LRESULT TGlyphButton::EvStateShown(WPARAM, LPARAM) {
    LRESULT result = DefaultProcessingUnseen();
    Redraw();
    return result;
}

void TGlyphButton::Redraw() {
    if (!(GetStyle() & WS_VISIBLE)) return;
    if (HDC dc = GetDC(GetHandle())) {
        DrawButton(dc);
        ReleaseDC(GetHandle(), dc);
    }
}

void TGlyphButton::DrawButton(HDC dc) {
    TRect rect = GetClientRect();
    const UINT state = GetState();
    const bool pushed = (state & BST_PUSHED) != 0;
    if ((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The default button's frame takes one pixel on each side; the face, bitmap and focus
        // rectangle then fit inside it.
        rect = TRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    }
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    // The bitmap is centred, and moves one pixel right and down while pushed.
    if (HBITMAP bitmap = GetShownBitmap()) {
        BITMAP size = {};
        GetObjectA(bitmap, sizeof size, &size);
        int shift = pushed ? 1 : 0;
        // In a face 75 wide starting at 0, a bitmap 16 wide lands at (75 - 16) / 2 = 29, or at 30
        // while pushed.
        int x = rect.left + (rect.Width() - size.bmWidth) / 2 + shift;
        int y = rect.top + (rect.Height() - size.bmHeight) / 2 + shift;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before that is deleted, as a bitmap can be
        // selected into one context at a time.
        SelectObject(source, old);
        DeleteDC(source);
    }
    if (state & BST_FOCUS) {
        RECT focus = {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
        DrawFocusRect(dc, &focus);
    }
}
