// The gauge: its value held within the range, the label in percent, and the bar with its
// label drawn as far as the value (pixels of a memory device context through WM_PRINTCLIENT).
#include "winlib/gauge.h"
#include "winlib/window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

class GaugeHost : public TWindow {
public:
    GaugeHost() : TWindow(nullptr, "Gauge host") {
        Attr.Style = WS_OVERLAPPEDWINDOW;
        Attr.X = 40;
        Attr.Y = 40;
        Attr.W = 400;
        Attr.H = 120;
        gauge = new TGauge(this, "%d%%", 134, 10, 10, 200, 20);
        Create();
    }
    TGauge* gauge;
};

// The colour at x, y of the gauge's client area as it draws itself.
COLORREF DrawnPixel(HWND gauge, int x, int y) {
    RECT client;
    GetClientRect(gauge, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(gauge, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    COLORREF pixel = GetPixel(dc, x, y) & 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixel;
}

TEST(Gauge, TheLabelShowsThePercentOfTheRange) {
    GaugeHost host;
    TGauge& gauge = *host.gauge;
    ASSERT_TRUE(IsWindow(gauge.GetHandle()));
    EXPECT_EQ(134, GetDlgCtrlID(gauge.GetHandle()));
    EXPECT_EQ("0%", gauge.GetLabel());
    struct Case {
        int minimum, maximum, value;
        int held;
        const char* label;
    };
    const Case cases[] = {
        {0, 100, 42, 42, "42%"},
        {0, 100, 150, 100, "100%"},
        {0, 100, -5, 0, "0%"},
        {0, 200, 50, 50, "25%"},
        {10, 20, 15, 15, "50%"},
        {0, 3, 1, 1, "33%"},
        {0, 2000000000, 1999999999, 1999999999, "99%"},
    };
    for (const Case& c : cases) {
        gauge.SetRange(c.minimum, c.maximum);
        gauge.SetValue(c.value);
        EXPECT_EQ(c.held, gauge.GetValue()) << c.label;
        EXPECT_EQ(c.label, gauge.GetLabel());
    }
    gauge.SetRange(0, 100);
    gauge.SetRange(5, 5); // empty: kept as it was
    gauge.SetValue(100);
    EXPECT_EQ("100%", gauge.GetLabel());
    EXPECT_EQ(100, int(SendMessageA(gauge.GetHandle(), PBM_GETPOS, 0, 0))) << "the control holds the value";
    TGauge plain(nullptr, 7, 0, 0, 10, 10);
    EXPECT_EQ("", plain.GetLabel()) << "no format, no label";
}

TEST(Gauge, TheBarIsFilledAsFarAsTheValue) {
    GaugeHost host;
    TGauge& gauge = *host.gauge;
    gauge.SetValue(25);
    RECT client;
    GetClientRect(gauge.GetHandle(), &client);
    const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
    EXPECT_EQ(bar, DrawnPixel(gauge.GetHandle(), 1, 1));
    EXPECT_EQ(bar, DrawnPixel(gauge.GetHandle(), client.right / 4 - 2, 1));
    EXPECT_NE(bar, DrawnPixel(gauge.GetHandle(), client.right / 4 + 2, 1));
    EXPECT_NE(bar, DrawnPixel(gauge.GetHandle(), client.right - 2, 1));
    // "25%" in the window text colour in the middle, over the empty part.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
    int inked = 0;
    for (int x = client.right / 2 - 15; x < client.right / 2 + 15; ++x)
        for (int y = 2; y < client.bottom - 2; ++y)
            inked += DrawnPixel(gauge.GetHandle(), x, y) == ink;
    EXPECT_GT(inked, 10) << "the label is drawn";
    gauge.SetValue(100);
    EXPECT_EQ(bar, DrawnPixel(gauge.GetHandle(), client.right - 2, 1));
}

} // namespace
