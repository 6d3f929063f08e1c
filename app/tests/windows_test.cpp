// The splash window and the wait cursor with its status texts.
#include <gtest/gtest.h>

#include "mainframe.h"
#include "resource.h"
#include "splashwindow.h"
#include "testapp.h"
#include "testkit.h"
#include "wait.h"
#include "winlib/gadgetwindow.h"

namespace {

// Reads the text back from the status bar itself, so the wait tests check what the bar holds and
// not what SWait remembers.
std::string StatusText() {
    return App().GetStatusBar()->GetPaneText();
}

// Takes the cursor from the window class of the client window, not the pointer now on screen.
// LoadCursorA hands out the same shared handle for a system cursor on each call, so the tests can
// compare handles directly.
HCURSOR ClientCursor() {
    return reinterpret_cast<HCURSOR>(
        GetClassLongPtrA(App().GetFrame()->GetClient().GetHandle(), GCLP_HCURSOR));
}

TEST(Wait, NestedWaitsShowTheInnermostTextAndOneWaitCursor) {
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT), arrow = LoadCursorA(nullptr, IDC_ARROW);
    {
        SWait outer("Opening project: survey.tpq");
        EXPECT_EQ(StatusText(), "Opening project: survey.tpq");
        EXPECT_EQ(ClientCursor(), wait);
        {
            SWait inner("Copying project survey.tpq to survey_bak.tpq");
            EXPECT_EQ(StatusText(), "Copying project survey.tpq to survey_bak.tpq");
            EXPECT_EQ(SWait::Innermost(), &inner);
            // Changes the inner wait only; the outer text must come back unchanged once the inner
            // scope closes.
            inner.SetText("Copying the project folder");
            EXPECT_EQ(StatusText(), "Copying the project folder");
        }
        // The inner wait has been destroyed at the brace above. The outer text returns, while the
        // cursor must not fall back to the arrow as one wait is still alive.
        EXPECT_EQ(StatusText(), "Opening project: survey.tpq");
        EXPECT_EQ(ClientCursor(), wait);
        EXPECT_TRUE(SWait::CursorShown());
    }
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(ClientCursor(), arrow);
    EXPECT_FALSE(SWait::CursorShown());
    EXPECT_EQ(SWait::Innermost(), nullptr);
}

TEST(Wait, HideClearsTheTextAndTheCursorBeforeAMessage) {
    SWait wait("Creating new project: survey.tpq");
    wait.Hide();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(ClientCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // Called without a text after Hide, SetText must bring back the text given to the constructor,
    // and the wait cursor with it.
    wait.SetText();
    EXPECT_EQ(StatusText(), "Creating new project: survey.tpq");
    EXPECT_EQ(ClientCursor(), LoadCursorA(nullptr, IDC_WAIT));
}

// The picture's pixels as 32-bit values, top row first.
std::vector<uint32_t> Pixels(HBITMAP picture, SIZE& size) {
    BITMAP info = {};
    GetObjectA(picture, sizeof info, &info);
    size = {info.bmWidth, info.bmHeight};
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for rows from the top down, which lets Changed find pixel
    // (x, y) at y * width + x.
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    // Rows of 32-bit pixels need no padding, so width times height values hold the whole picture.
    std::vector<uint32_t> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, picture, 0, UINT(info.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// How many pixels of the rectangle differ between two pictures.
int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, SIZE size, RECT area) {
    int changed = 0;
    // The right and bottom edges are excluded: {460, 260, 521, 282} covers x 460 to 520 and y 260
    // to 281. The area must lie inside the picture, because the indexes are not checked.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a[size_t(y) * size_t(size.cx) + size_t(x)] != b[size_t(y) * size_t(size.cx) + size_t(x)])
                ++changed;
    return changed;
}

TEST(Splash, ShowsThePictureWithTheVersionAndCopyrightDrawnOnIt) {
    SSplashWindow splash(IDB_SPLASH, App(), 0, 520, 260);
    ASSERT_TRUE(splash.ShowSplash());
    HWND window = splash.GetHandle();
    ASSERT_TRUE(IsWindowVisible(window));
    // WS_CAPTION is made of two style bits, so the masked value is compared with the whole
    // constant; a window with just a border still passes.
    EXPECT_NE(DWORD(GetWindowLongA(window, GWL_STYLE)) & WS_CAPTION, DWORD(WS_CAPTION));
    RECT client;
    GetClientRect(window, &client);
    SIZE size;
    // Pixels returns a copy, so this snapshot keeps its values when the text is drawn into the
    // picture.
    std::vector<uint32_t> before = Pixels(splash.GetPicture(), size);
    EXPECT_EQ(client.right, size.cx);
    EXPECT_EQ(client.bottom, size.cy);

    splash.DrawVersionText();
    std::vector<uint32_t> after = Pixels(splash.GetPicture(), size);
    // The version ends at x 520 below y 260, the copyright line stands 15 pixels above the
    // bottom from x 20; nothing else of the picture changes.
    EXPECT_GT(Changed(before, after, size, RECT{460, 260, 521, 282}), 20);
    // Checks the right-hand limit of the version text: from x 521 on, no pixel may change over the
    // full height.
    EXPECT_EQ(Changed(before, after, size, RECT{521, 0, size.cx, size.cy}), 0);
    EXPECT_GT(Changed(before, after, size, RECT{20, size.cy - 32, 200, size.cy - 15}), 20);
    EXPECT_EQ(Changed(before, after, size, RECT{0, 0, size.cx, 250}), 0);
    testkit::DispatchPending();
    testkit::SaveScreenshot(window, "tessarun_splash");
}

TEST(Splash, ClosesItselfAfterItsTimeOut) {
    SSplashWindow splash(IDB_SPLASH, App(), 200, 520, 260);
    ASSERT_TRUE(splash.ShowSplash());
    HWND window = splash.GetHandle();
    // It outlives the messages of its showing; only its timer closes it.
    testkit::DispatchPending();
    EXPECT_TRUE(IsWindow(window));
    // The wait limit of 3000 is far above the time-out of 200, so a slow machine does not fail the
    // test.
    EXPECT_TRUE(testkit::PumpUntil([&] { return !IsWindow(window); }, 3000));
}

} // namespace
