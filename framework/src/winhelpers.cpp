// Centring, the captioned ancestor, and system-colour bitmaps.
#include "framework/winhelpers.h"

#include <string.h>

#include <vector>

// The window keeps its size and is centred on the reference's rectangle, or on the desktop's when
// reference is null. The arithmetic stays in screen coordinates until the final move.
void CenterWindow(HWND window, HWND reference) {
    if (!window) return;
    RECT own, area;
    GetWindowRect(window, &own);
    GetWindowRect(reference ? reference : GetDesktopWindow(), &area);
    int width = own.right - own.left, height = own.bottom - own.top;
    // Halves truncate toward zero, as integer division does.
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The right and bottom limits are applied first so that the left and top ones win: a window
    // 1100 wide on a screen of 1024 gets left -76, then 0, and its top-left corner stays visible.
    if (left + width > screenWidth) left = screenWidth - width;
    if (top + height > screenHeight) top = screenHeight - height;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    POINT place = {left, top};
    // A child window moves in its parent's client coordinates.
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && GetParent(window))
        ScreenToClient(GetParent(window), &place);
    MoveWindow(window, place.x, place.y, width, height, TRUE);
}

// The walk starts at the window itself and ends at the first one with a caption, or at the last
// one without a parent even if that has none. Only a null argument gives null.
HWND GetTopLevelWindow(HWND window) {
    while (window) {
        HWND parent = GetParent(window);
        // WS_CAPTION combines two style bits, so both are compared; a mere nonzero test would also
        // accept a window with just a border.
        if ((GetWindowLongA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION || !parent) return window;
        window = parent;
    }
    return nullptr;
}

// Returns null when the resource is missing or is not a 4-bit bitmap with a plain
// BITMAPINFOHEADER. The caller owns the result, whose colours stay those of the moment of loading.
HBITMAP LoadSysColorBitmap(HINSTANCE instance, const char* name) {
    HRSRC resource = FindResourceA(instance, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    DWORD size = SizeofResource(instance, resource);
    const unsigned char* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    HBITMAP bitmap = nullptr;
    BITMAPINFOHEADER header;
    if (bytes && size >= sizeof header) memcpy(&header, bytes, sizeof header);
    if (bytes && size >= sizeof header && header.biSize == sizeof header && header.biBitCount == 4) {
        // The colour table holds biClrUsed entries (16 when 0); the bits follow it.
        DWORD stored = header.biClrUsed ? header.biClrUsed : 16;
        size_t bitsOffset = sizeof header + stored * sizeof(RGBQUAD);
        if (stored <= 16 && bitsOffset <= size) {
            // Room for all 16 entries, zero-filled, lets entry 15 be replaced even when the
            // resource stores fewer.
            std::vector<unsigned char> info(sizeof header + 16 * sizeof(RGBQUAD), 0);
            memcpy(info.data(), bytes, sizeof header + stored * sizeof(RGBQUAD));
            RGBQUAD* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof header);
            reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biClrUsed = 16;
            const struct {
                int entry;
                int systemColor;
            } replaced[] = {{0, COLOR_WINDOWTEXT}, {2, COLOR_INACTIVECAPTION}, {7, COLOR_BTNFACE},
                            {8, COLOR_BTNSHADOW},  {10, COLOR_WINDOWFRAME},    {11, COLOR_WINDOW},
                            {14, COLOR_BTNTEXT},   {15, COLOR_BTNHIGHLIGHT}};
            for (const auto& r : replaced) {
                COLORREF color = GetSysColor(r.systemColor);
                table[r.entry] = RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
            }
            HDC screen = GetDC(nullptr);
            // The bits come straight from the resource, at an offset counted from the stored
            // entries: 40 + 16 * 4 = 104 for a full table.
            bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(info.data()), CBM_INIT,
                                    bytes + bitsOffset, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                    DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
        }
    }
    if (loaded) FreeResource(loaded);
    return bitmap;
}
