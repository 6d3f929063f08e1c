// The splash window: the picture as a device-independent bitmap of the program, its texts
// and its time-out.
#include "splashwindow.h"

#include <string>

#include "framework/version.h"
#include "resource.h"
#include "winlib/application.h"
#include "winlib/gdi.h"

namespace {

// Loads a bitmap resource, shows it in a topmost popup and ends that popup by a timer. The texts
// are drawn into the bitmap itself, so painting is a plain copy of the picture and DrawVersionText
// works with or without a window. The bitmap belongs to the object and outlives the window: the
// time-out destroys only the window, the destructor deletes the bitmap.
const UINT kTimeoutTimer = 1;
const int kVersionHeight = -20; // logical units: a character height of 20 pixels
const int kCopyrightHeight = -14;
const int kCopyrightLeft = 20;   // pixels from the left
const int kCopyrightBottom = 15; // pixels above the bottom

// The caller owns the font and deletes it once no device context has it selected. A face name
// longer than 31 characters is cut to fit LF_FACESIZE with its terminator.
HFONT MakeFont(const std::string& face, int height, int weight) {
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

} // namespace

const TResponse SSplashWindow::Responses[] = {
    On<WM_PAINT, &SSplashWindow::EvPaint>(),
    On<WM_TIMER, &SSplashWindow::EvTimer>(),
};

SSplashWindow::SSplashWindow(TResId bitmap, TApplication& application, UINT timeout, int x, int y)
    : TWindow(static_cast<TWindow*>(nullptr), nullptr, &application), application_(application),
      timeout_(timeout), textX_(x), textY_(y) {
    // The zero sizes keep the resource's own size. The handle is not shared, so the destructor has
    // to delete it.
    picture_ = static_cast<HBITMAP>(
        LoadImageA(application.GetInstance(), bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info = {};
    // If loading fails, size_ stays 0 by 0 and the window is 2 by 2 pixels; drawing and painting
    // then skip the picture.
    if (picture_ && GetObjectA(picture_, sizeof info, &info)) size_ = {info.bmWidth, info.bmHeight};
    Attr.Style = WS_POPUP | WS_BORDER;
    Attr.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    // Centred on the screen; the border adds a pixel on each side.
    int width = size_.cx + 2, height = size_.cy + 2;
    Attr.W = width;
    Attr.H = height;
    // A 600 by 400 picture gives a 602 by 402 window; on a 1024 by 768 screen it stands at (211,
    // 183).
    Attr.X = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    Attr.Y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
}

SSplashWindow::~SSplashWindow() {
    if (GetHandle()) KillTimer(GetHandle(), kTimeoutTimer);
    if (picture_) DeleteObject(picture_);
}

bool SSplashWindow::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

void SSplashWindow::GetWindowClass(WNDCLASSA& windowClass) {
    TWindow::GetWindowClass(windowClass);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

void SSplashWindow::SetupWindow() {
    TWindow::SetupWindow();
    // SetTimer needs the window's handle, so the timer starts here and not in the constructor. A
    // time-out of 0 starts none.
    if (timeout_) SetTimer(GetHandle(), kTimeoutTimer, timeout_, nullptr);
}

bool SSplashWindow::ShowSplash() {
    if (!Create()) return false;
    // Shown without taking the activation; UpdateWindow paints now instead of waiting for a
    // message loop.
    ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
    UpdateWindow(GetHandle());
    return true;
}

void SSplashWindow::DrawVersionText() {
    if (!picture_) return;
    SProjectRCVersion version(application_.GetInstance());
    const char* productVersion = nullptr;
    const char* alphaBeta = nullptr;
    std::string text;
    if (version.GetProductVersion(productVersion) && productVersion) text = productVersion;
    // The space goes in only between two parts: "2.1" and "Beta" give "2.1 Beta", "Beta" alone
    // stays as it is.
    if (version.GetAlphaBeta(alphaBeta) && alphaBeta)
        text += text.empty() ? alphaBeta : std::string(" ") + alphaBeta;
    std::string face = application_.LoadString(IDS_SPLASHFONT);

    TMemoryDC dc;
    HGDIOBJ oldBitmap = dc.SelectObject(picture_);
    dc.SetBkMode(TRANSPARENT);
    HFONT versionFont = MakeFont(face, kVersionHeight, FW_BOLD);
    HGDIOBJ oldFont = dc.SelectObject(versionFont);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    if (!text.empty()) dc.TextOut(textX_, textY_, text);

    const char* copyright = nullptr;
    HFONT copyrightFont = MakeFont(face, kCopyrightHeight, FW_NORMAL);
    dc.SelectObject(copyrightFont);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    if (version.GetCopyright(copyright) && copyright)
        dc.TextOut(kCopyrightLeft, size_.cy - kCopyrightBottom, copyright);

    // oldFont is the context's original font, so putting it back frees both fonts for deletion.
    // The bitmap must leave this context too, because EvPaint selects it into another.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    DeleteObject(versionFont);
    DeleteObject(copyrightFont);
    if (GetHandle()) {
        InvalidateRect(GetHandle(), nullptr, FALSE);
        UpdateWindow(GetHandle());
    }
}

void SSplashWindow::EvPaint() {
    // Made before the picture test, because beginning the paint validates the window; otherwise
    // WM_PAINT would keep coming.
    TPaintDC dc(GetHandle());
    if (!picture_) return;
    TMemoryDC memory(dc);
    HGDIOBJ old = memory.SelectObject(picture_);
    BitBlt(dc, 0, 0, size_.cx, size_.cy, memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void SSplashWindow::EvTimer(UINT id) {
    if (id != kTimeoutTimer) return;
    KillTimer(GetHandle(), kTimeoutTimer);
    Destroy();
}
