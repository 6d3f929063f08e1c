// Fonts, bitmaps and device contexts.
#include "winlib/gdi.h"

// Wraps GDI calls so that callers get plain values, and builds a font from the system's status bar
// font. The queries start from zeroed structures, so a wrapper without a handle reports zeros.
LOGFONTA TFont::GetObject() const {
    LOGFONTA font = {};
    if (handle_) ::GetObjectA(handle_, sizeof font, &font);
    return font;
}

namespace {

LOGFONTA StatusFont(int pointSize, bool bold, bool italic) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA font = metrics.lfStatusFont;
    HDC screen = GetDC(nullptr);
    // A negative lfHeight asks for a character height instead of a cell height. A point is 1/72
    // inch, so 9 points at 96 dpi give -MulDiv(9, 96, 72) = -12.
    font.lfHeight = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic;
    return font;
}

} // namespace

TGadgetWindowFont::TGadgetWindowFont(int pointSize, bool bold, bool italic)
    : TFont(StatusFont(pointSize, bold, italic)) {}

TSize TBitmap::Size() const {
    BITMAP bitmap = {};
    if (handle_) ::GetObjectA(handle_, sizeof bitmap, &bitmap);
    return TSize(bitmap.bmWidth, bitmap.bmHeight);
}

TSize TDC::GetTextExtent(const std::string& text) const {
    SIZE size = {};
    GetTextExtentPoint32A(handle_, text.c_str(), int(text.size()), &size);
    return size;
}

TEXTMETRICA TDC::GetTextMetrics() const {
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(handle_, &metrics);
    return metrics;
}
