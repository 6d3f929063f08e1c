// The layout preview window; see previewwindow.h.
#include "previewwindow.h"

#include "winlib/controls.h"

namespace {

// Measures the texts before the window exists, then shows and paints them from the stored
// geometry. The constructor makes the font and calls Measure, so the window is created at its
// final width; Execute runs a message loop of its own until CmClose sets done_. EvPaint uses the
// same font and geometry_, which keeps the drawn texts within their measured boxes. The close id 2
// is IDCANCEL, so Escape, handled by IsDialogMessage, closes the window too.
constexpr int kCloseId = 2;
constexpr int kHeight = 200;

// Draws the text without its last character (its trailing blank or comma).
void DrawShort(HDC dc, const std::string& text, int x, int y) {
    // "A,B," is drawn as "A,B"; a text of one character, such as the blank of a separator without
    // a code, draws nothing.
    if (text.size() > 1) TextOutA(dc, x, y, text.c_str(), int(text.size() - 1));
}

} // namespace

const TResponse TPreviewWin::Responses[] = {
    On<WM_PAINT, &TPreviewWin::EvPaint>(),
    OnCommand<&TPreviewWin::CmClose>(kCloseId),
};

bool TPreviewWin::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

TPreviewWin::TPreviewWin(TWindow* parent, const std::string& title, const std::string& names,
                         const std::string& aliases, const std::vector<std::string>& elementTexts)
    : TWindow(parent, title.c_str()), names_(names), aliases_(aliases), elementTexts_(elementTexts) {
    Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    font_ = CreateFontA(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "ms sans serif");
    // Measure reads font_ and Attr.Style, so both are set before it, and it fills the windowWidth
    // that Attr.W takes below.
    Measure();
    Attr.X = 50;
    Attr.Y = 50;
    Attr.W = geometry_.windowWidth;
    Attr.H = kHeight;
    new TButton(this, kCloseId, "&Close", 10, 10, 80, 20);
}

TPreviewWin::~TPreviewWin() {
    if (font_) DeleteObject(font_);
}

void TPreviewWin::Measure() {
    // No window exists yet, so the texts are measured on the screen's device context.
    HDC screen = GetDC(nullptr);
    // Binds a font to a measure. The former font is selected back after each text, so the caption
    // font is out of the context when it is deleted. The measure holds the screen context and must
    // not be used after ReleaseDC.
    auto extentIn = [screen](HFONT font) {
        return [screen, font](const std::string& text, int& width, int& height) {
            HGDIOBJ old = SelectObject(screen, font);
            SIZE size = {};
            GetTextExtentPoint32A(screen, text.c_str(), int(text.size()), &size);
            SelectObject(screen, old);
            width = size.cx;
            height = size.cy;
        };
    };
    // The caption is drawn in the system's caption font, not the window's.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    HFONT captionFont = nullptr;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        captionFont = CreateFontIndirectA(&metrics.lfCaptionFont);
    RECT frame = {0, 0, 0, 0};
    // Starting from an empty rectangle, the result is the frame alone: left -3 and right 3 make a
    // frameWidth of 6.
    AdjustWindowRectEx(&frame, Attr.Style, FALSE, Attr.ExStyle);
    PreviewFrame around;
    // The stock font stands in when no caption font could be made; it belongs to the system, so
    // the cleanup below deletes captionFont alone.
    around.captionExtent = extentIn(captionFont ? captionFont : HFONT(GetStockObject(SYSTEM_FONT)));
    around.frameWidth = frame.right - frame.left;
    // The close button, the icon's place and the margins of the caption text.
    around.captionExtra = 2 * GetSystemMetrics(SM_CXSIZE) + 16;
    geometry_ = ComputePreview(GetCaption(), names_, aliases_, elementTexts_, extentIn(font_), around);
    if (captionFont) DeleteObject(captionFont);
    ReleaseDC(nullptr, screen);
}

void TPreviewWin::SetupWindow() {
    TWindow::SetupWindow();
    SetClassLongPtrA(GetHandle(), GCLP_HBRBACKGROUND, LONG_PTR(GetSysColorBrush(COLOR_APPWORKSPACE)));
}

int TPreviewWin::Execute() {
    // The top-level window is disabled, not the parent itself, which may be a child; this is what
    // makes the popup modal.
    HWND owner = Parent() ? GetAncestor(Parent()->GetHandle(), GA_ROOT) : nullptr;
    if (!Create()) return 2;
    if (owner) ::EnableWindow(owner, FALSE);
    ShowWindow(GetHandle(), SW_SHOW);
    MSG message;
    while (!done_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(GetHandle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The owner is enabled before the popup is destroyed; while it is disabled Windows cannot
    // activate it and could bring another application's window forward.
    if (owner) ::EnableWindow(owner, TRUE);
    if (GetHandle()) DestroyWindow(GetHandle());
    return 2;
}

void TPreviewWin::CmClose() {
    // Execute tests done_ between messages; the WM_NULL posted next makes a waiting GetMessage
    // return, so the loop sees the flag.
    done_ = true;
    ::PostMessageA(GetHandle(), WM_NULL, 0, 0);
}

void TPreviewWin::EvClose() {
    CmClose();
}

void TPreviewWin::DrawCaption(HDC dc, const PreviewText& caption) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    DrawShort(dc, caption.text, caption.x, caption.y);
}

void TPreviewWin::DrawBox(HDC dc, const PreviewText& box) {
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    HPEN highlight = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_3DHILIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_3DDKSHADOW));
    HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DFACE));
    HGDIOBJ oldPen = SelectObject(dc, highlight);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The frame reaches 2 pixels beyond the measured box, as ComputePreview reckons: a box at 20
    // of width 35 spans 18 to 57. The shadow and face lines are then drawn over this highlighted
    // border.
    Rectangle(dc, x - 2, y - 2, x + w + 2, y + h + 2);
    SelectObject(dc, shadow);
    MoveToEx(dc, x - 2, y + h, nullptr);
    LineTo(dc, x - 2, y - 2);
    LineTo(dc, x + w, y - 2);
    SelectObject(dc, face);
    MoveToEx(dc, x - 1, y + h, nullptr);
    LineTo(dc, x + w, y + h);
    LineTo(dc, x + w, y - 1);
    // The former pen and brush go back first, since a pen still selected in a device context must
    // not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(highlight);
    DeleteObject(shadow);
    DeleteObject(face);
    SetTextColor(dc, RGB(0, 0, 0xFF));
    SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
    DrawShort(dc, box.text, x + 1, y + 2);
}

void TPreviewWin::EvPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    RECT client;
    ::GetClientRect(GetHandle(), &client);
    HBRUSH faceBrush = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    HPEN outline = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HGDIOBJ oldBrush = SelectObject(dc, faceBrush);
    HGDIOBJ oldPen = SelectObject(dc, outline);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(faceBrush);
    DeleteObject(outline);
    // This is the font Measure used; another one would not fit the computed boxes.
    HGDIOBJ oldFont = SelectObject(dc, font_);
    DrawCaption(dc, geometry_.layoutCaption);
    DrawBox(dc, geometry_.namesBox);
    DrawCaption(dc, geometry_.descriptionCaption);
    for (const PreviewText& box : geometry_.elementBoxes)
        DrawBox(dc, box);
    SelectObject(dc, oldFont);
    EndPaint(GetHandle(), &paint);
}
