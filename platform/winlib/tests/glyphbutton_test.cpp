// Glyph buttons of a dialog template: the library's window class is there for templates, and
// a button object draws its own bitmap while enabled, its disabled bitmap while disabled, one
// pixel further right and down while pushed. Checked on pixels of a memory device context
// (the fixtures come from tests/data/make-glyphs.py: a 16 x 16 arrow, black or grey, on a
// light grey face).
#include "winlib/dialog.h"
#include "winlib/glyphbutton.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "winlib_tests_ids.h"

namespace {

const COLORREF kInk = RGB(0, 0, 0);
const COLORREF kDisabledInk = RGB(0x80, 0x80, 0x80);
const COLORREF kFace = RGB(0xF0, 0xF0, 0xF0);

class GlyphDialog : public TDialog {
public:
    GlyphDialog() : TDialog(nullptr, IDD_GLYPHS) {
        byClass = new TGlyphButton(this, IDC_GLYPHCLASS, IDB_ARROW, IDB_ARROWDISABLED);
        onPlainButton = new TGlyphButton(this, IDC_GLYPHPLAIN, IDB_ARROW, IDB_ARROWDISABLED);
    }
    TGlyphButton* byClass;
    TGlyphButton* onPlainButton;
};

// The button drawn into a memory device context of its client size.
class Drawing {
public:
    explicit Drawing(HWND button) {
        RECT client;
        GetClientRect(button, &client);
        width_ = client.right;
        height_ = client.bottom;
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageA(button, WM_PRINTCLIENT, WPARAM(dc_), PRF_CLIENT);
    }
    ~Drawing() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // The pixel at (x, y) of the glyph, centred as the button centres it, shifted by (by, by).
    COLORREF GlyphPixel(int x, int y, int by = 0) const {
        return GetPixel(dc_, (width_ - 16) / 2 + x + by, (height_ - 16) / 2 + y + by) & 0xFFFFFF;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST(GlyphButton, TemplatesFindTheLibrarysWindowClass) {
    GlyphDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(testkit::ClassName(dialog.GetDlgItem(IDC_GLYPHCLASS)), TGlyphButton::kClassName);
    EXPECT_STREQ(TGlyphButton::kClassName, "OWL_GlyphBtn");
    // Without an object the class is a plain push button.
    HWND bare = dialog.GetDlgItem(IDC_GLYPHBARE);
    EXPECT_EQ(testkit::ClassName(bare), "OWL_GlyphBtn");
    EXPECT_EQ(testkit::WindowText(bare), "Bare");
    EXPECT_EQ(SendMessageA(bare, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(dialog.byClass->GetHandle(), dialog.GetDlgItem(IDC_GLYPHCLASS));
    EXPECT_EQ(dialog.onPlainButton->GetHandle(), dialog.GetDlgItem(IDC_GLYPHPLAIN));
}

TEST(GlyphButton, DrawsTheBitmapOfItsState) {
    GlyphDialog dialog;
    ASSERT_TRUE(dialog.Create());
    for (TGlyphButton* button : {dialog.byClass, dialog.onPlainButton}) {
        HWND window = button->GetHandle();
        struct Case {
            const char* what;
            std::function<void()> act;
            COLORREF centre; // the arrow's middle, (8, 8) of the glyph
            int shift;
        } cases[] = {
            {"enabled", [] {}, kInk, 0},
            {"disabled", [&] { EnableWindow(window, FALSE); }, kDisabledInk, 0},
            {"enabled again", [&] { EnableWindow(window, TRUE); }, kInk, 0},
            {"pushed", [&] { SendMessageA(window, BM_SETSTATE, TRUE, 0); }, kInk, 1},
            {"released", [&] { SendMessageA(window, BM_SETSTATE, FALSE, 0); }, kInk, 0},
        };
        for (const Case& c : cases) {
            c.act();
            Drawing drawing(window);
            EXPECT_EQ(drawing.GlyphPixel(8, 8, c.shift), c.centre) << c.what;
            EXPECT_EQ(drawing.GlyphPixel(0, 0, c.shift), kFace) << c.what << ": the glyph's corner";
            // The shaft's first pixel, (2, 6) of the glyph, moves with the press: a pushed
            // button shows the glyph's face pixel (1, 5) there.
            EXPECT_EQ(drawing.GlyphPixel(2, 6), c.shift ? kFace : c.centre) << c.what;
        }
    }
    dialog.byClass->EnableWindow(false);
    RedrawWindow(dialog.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testkit::SaveScreenshot(dialog.GetHandle(), "glyphbuttons");
}

} // namespace
