// Helpers of the field book usage tests.
#include "support.h"

#include <vector>

#include "framework/winhelpers.h"
#include "treekit/treekit.h"

namespace butest {

namespace {

// Converts to 32 bits a pixel, so that bitmaps of different colour depths compare by value. Empty
// for a null bitmap or a failed read.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap) {
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {};
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != info.bmHeight) return {};
    return pixels;
}

} // namespace

HINSTANCE UsageLibrary() {
    // Loaded on the first call and kept, since later calls hand out the same handle.
    static HINSTANCE library = LoadLibraryA("bookusage.dll");
    return library;
}

int ShownState(HWND tree, int row) {
    std::vector<uint32_t> shown =
        PixelsOf(reinterpret_cast<HBITMAP>(SendMessageA(tree, TKM_GETLABELBITMAP, WPARAM(row), 0)));
    // Must end here: a picture that failed to load reads as empty too and would count as equal.
    if (shown.empty()) return -1;
    for (int state = 0; state < 3; ++state) {
        // State 0 is compared with 10308, 1 with 10309 and 2 with 10310, the order of the ids in
        // resource.h.
        HBITMAP picture = LoadSysColorBitmap(UsageLibrary(), MAKEINTRESOURCEA(10308 + state));
        bool same = PixelsOf(picture) == shown;
        DeleteObject(picture);
        if (same) return state;
    }
    return -1;
}

std::string RowText(HWND tree, int row) {
    char text[TREEKIT_TEXT_MAX + 1] = "";
    SendMessageA(tree, TKM_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    return text;
}

void ClickPicture(HWND tree, int row) {
    RECT cell = {};
    // The rectangle request passes a row but no column, so column 0 is set beforehand.
    SendMessageA(tree, TKM_SETTEXTCOLUMN, 0, 0);
    SendMessageA(tree, TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
    // The picture stands just before the text: its middle is half a picture to the left.
    LPARAM at = MAKELPARAM(cell.left - 8, (cell.top + cell.bottom) / 2);
    // Posted, not sent: the caller must pump, or let a dialog's loop run, before it looks at the
    // result.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace butest
