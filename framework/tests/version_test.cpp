// Version resources, the product name that captions message boxes, centring, the captioned
// ancestor and system-colour bitmaps.
#include "framework/messagebox.h"
#include "framework/version.h"
#include "framework/winhelpers.h"

#include "fwtest.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

#include "framework_tests_ids.h"

namespace {

// Exercises the version reader, the message boxes and the window helpers on real modules, windows
// and bitmaps. The library fwversion.dll supplies a version block, while the test program serves
// as the module without one. A window carries the instance handle it was created with, and that
// ties a message box to a module's product name. The box test depends on the order of its steps,
// because the name is kept once it has been read. The remaining tests create their own windows and
// compare positions, ancestors and pixels with values worked out beforehand.
std::string VersionModulePath() {
    return std::string(TESSARUN_TEST_DIR) + "\\fwversion.dll";
}

// A top-level window made with the module's instance, so the window belongs to that module.
HWND WindowOfModule(HINSTANCE module, const char* caption) {
    return CreateWindowExA(0, "STATIC", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                           nullptr, module, nullptr);
}

TEST(VersionReader, ReadsTheModulesStringsForItsFirstTranslation) {
    HMODULE module = LoadLibraryA(VersionModulePath().c_str());
    ASSERT_NE(module, nullptr);
    SProjectRCVersion version(module);
    ASSERT_TRUE(version.HasBlock());
    // The language is in the high word and the code page in the low one; ValuePath writes the same
    // eight hex digits in lower case.
    EXPECT_EQ(version.GetTranslation(), 0x040904E4u);
    EXPECT_EQ(version.ValuePath("ProductName"), "\\StringFileInfo\\040904e4\\ProductName");
    const char* text = nullptr;
    ASSERT_TRUE(version.GetProductName(text));
    EXPECT_STREQ(text, "Field Test Kit");
    ASSERT_TRUE(version.GetBuildNumber(text));
    EXPECT_STREQ(text, "417");
    // A marker value shows that a failed lookup leaves the caller's pointer as it was.
    text = "unchanged";
    EXPECT_FALSE(version.GetSpecialBuild(text));
    EXPECT_STREQ(text, "unchanged");
    FreeLibrary(module);

    // The test program has no version resource at all.
    SProjectRCVersion none(GetModuleHandleA(nullptr));
    EXPECT_FALSE(none.HasBlock());
    EXPECT_FALSE(none.GetProductName(text));
}

TEST(VersionReader, FindsTheBlockOfAModuleInAFolderWithAccentedLetters) {
    testkit::TempFolder folder("ver");
    // "Prüfung" in the ANSI code page: the path must not pass through an OEM conversion.
    std::string accented = folder.Path() + "\\Pr\xfc"
                                           "fung";
    // The literal is split after \xfc because a hex escape takes every hex digit that follows and
    // would swallow the "f" of "fung".
    ASSERT_TRUE(CreateDirectoryA(accented.c_str(), nullptr));
    std::string copy = accented + "\\fwversion.dll";
    ASSERT_TRUE(CopyFileA(VersionModulePath().c_str(), copy.c_str(), FALSE));
    // Loading the copy gives the module a file name that contains the accented folder, and this is
    // the path its version block has to be read from.
    HMODULE module = LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    {
        SProjectRCVersion version(module);
        const char* text = nullptr;
        EXPECT_TRUE(version.GetProductName(text));
        if (text) {
            EXPECT_STREQ(text, "Field Test Kit");
        }
    }
    // Windows keeps the file of a loaded library from being deleted, so it is freed first; the
    // folder can go only once it is empty.
    FreeLibrary(module);
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(accented.c_str());
}

// One test, because the product name is read once per module and then kept: the first box
// over a module without version information has an empty caption, the first over the test
// library's window reads its name, and later boxes keep it.
TEST(MessageBoxes, CaptionIsTheProductNameOfTheTopLevelWindowsModule) {
    HWND plain = WindowOfModule(GetModuleHandleA(nullptr), "No version");
    {
        // The answerer has to exist before the box opens, because the box call does not return
        // until someone has pressed a button.
        fwtest::BoxAnswerer answer("Check the prism constant", IDOK);
        EXPECT_EQ(SWarningBox(plain, "Check the prism constant"), IDOK);
        ASSERT_TRUE(answer.Found());
        EXPECT_EQ(answer.Seen().caption, "");
    }

    HMODULE module = LoadLibraryA(VersionModulePath().c_str());
    ASSERT_NE(module, nullptr);
    // The frame carries the library's instance and the button inside it the program's. A caption
    // of "Field Test Kit" therefore proves that the top-level window decides and not the window
    // passed in.
    HWND frame = WindowOfModule(module, "Frame of the test library");
    HWND child = CreateWindowExA(0, "BUTTON", "child", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, frame, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    {
        fwtest::BoxAnswerer answer("Overwrite the field book?", IDNO);
        EXPECT_EQ(SMessageBox(child, "Overwrite the field book?", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
        ASSERT_TRUE(answer.Found());
        EXPECT_EQ(answer.Seen().caption, "Field Test Kit");
    }
    {
        fwtest::BoxAnswerer answer("Reduction finished", IDOK);
        EXPECT_EQ(SInfoBox(plain, "Reduction finished"), IDOK);
        ASSERT_TRUE(answer.Found());
        EXPECT_EQ(answer.Seen().caption, "Field Test Kit");
    }
    // The frame refers to the library's instance, so it is destroyed before the library is freed.
    DestroyWindow(frame);
    DestroyWindow(plain);
    FreeLibrary(module);
}

TEST(WindowHelpers, CenterWindowKeepsTheSizeAndStaysOnScreen) {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The window measures 200 by 100. The first row gives (600 - 200) / 2 = 200 and (400 - 100) /
    // 2 = 150. In the second, centring alone would put the left edge at screenWidth - 100, so it
    // is pulled back to screenWidth - 200. In the third, the left edge would be -300 and becomes
    // 0, and the top is pulled up to screenHeight - 100. In the last, (101 - 200) / 2 is -49 and
    // (51 - 100) / 2 is -24, giving 251 and 276; rounding down would give 250 and 275.
    struct Case {
        RECT reference;
        POINT expected;
    } cases[] = {
        {{0, 0, 600, 400}, {200, 150}},
        {{screenWidth - 300, 0, screenWidth + 300, 400}, {screenWidth - 200, 150}},
        {{-500, screenHeight - 50, 100, screenHeight + 350}, {0, screenHeight - 100}},
        {{100, 100, 401, 301}, {150, 150}}, // (301 - 200) / 2 = 50
        {{300, 300, 401, 351}, {251, 276}}, // halves of negative differences truncate toward zero
    };
    for (const Case& c : cases) {
        HWND reference =
            CreateWindowExA(0, "STATIC", "reference", WS_POPUP, c.reference.left, c.reference.top,
                            c.reference.right - c.reference.left, c.reference.bottom - c.reference.top,
                            nullptr, nullptr, nullptr, nullptr);
        // Starts at (7, 7), which is no expected result, so a call that moves nothing fails.
        HWND window = CreateWindowExA(0, "STATIC", "centred", WS_POPUP, 7, 7, 200, 100, nullptr, nullptr,
                                      nullptr, nullptr);
        CenterWindow(window, reference);
        RECT placed;
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, c.expected.x) << c.reference.left;
        EXPECT_EQ(placed.top, c.expected.y) << c.reference.left;
        EXPECT_EQ(placed.right - placed.left, 200);
        EXPECT_EQ(placed.bottom - placed.top, 100);
        DestroyWindow(window);
        DestroyWindow(reference);
    }
    // On the desktop.
    HWND window =
        CreateWindowExA(0, "STATIC", "centred", WS_POPUP, 7, 7, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // Without a reference window the whole screen is the area to centre in.
    CenterWindow(window);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, (screenWidth - 200) / 2);
    EXPECT_EQ(placed.top, (screenHeight - 100) / 2);
    DestroyWindow(window);
}

TEST(WindowHelpers, TopLevelWindowIsTheFirstCaptionedAncestor) {
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                 nullptr, nullptr);
    // WS_CAPTION is made up of WS_BORDER and WS_DLGFRAME. The border on this pane catches a check
    // that accepts any one of the bits, which would stop here instead of at the frame.
    HWND pane = CreateWindowExA(0, "STATIC", "pane", WS_CHILD | WS_BORDER, 0, 0, 200, 200, frame, nullptr,
                                nullptr, nullptr);
    HWND control =
        CreateWindowExA(0, "BUTTON", "control", WS_CHILD, 0, 0, 50, 20, pane, nullptr, nullptr, nullptr);
    // Being a child does not matter: the search begins at the window itself and ends there if it
    // has a caption.
    HWND captionedChild = CreateWindowExA(0, "STATIC", "tool", WS_CHILD | WS_CAPTION, 0, 0, 100, 100, frame,
                                          nullptr, nullptr, nullptr);
    EXPECT_EQ(GetTopLevelWindow(control), frame);
    EXPECT_EQ(GetTopLevelWindow(frame), frame);
    EXPECT_EQ(GetTopLevelWindow(captionedChild), captionedChild);
    HWND popup =
        CreateWindowExA(0, "STATIC", "bare", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetTopLevelWindow(popup), popup) << "no caption and no parent";
    DestroyWindow(popup);
    // Takes the pane, the control and the captioned child with it; the popup has no parent and had
    // to be destroyed separately.
    DestroyWindow(frame);
}

TEST(WindowHelpers, SixteenColourBitmapsTakeTheSystemColours) {
    HBITMAP bitmap = LoadSysColorBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_GLYPH16));
    ASSERT_NE(bitmap, nullptr);
    // The fixture is one row of sixteen pixels, pixel i drawn in colour-table entry i.
    BITMAPINFO info = {};
    // Asking for 32 bits makes each pixel one DWORD of the form 0x00RRGGBB, whatever format the
    // bitmap itself has.
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    DWORD pixels[16] = {};
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
    ReleaseDC(nullptr, screen);
    // A COLORREF holds red in its lowest byte and a DIB pixel holds blue there, so the channels
    // are swapped: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a pixel.
    auto asPixel = [](COLORREF c) {
        return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
    };
    // Entries 1 and 9 expect fixed colours, which shows that entries without a system colour keep
    // their own. The others are read with GetSysColor at run time, so the test holds under any
    // colour scheme.
    const struct {
        int entry;
        DWORD expected;
    } cases[] = {
        {0, asPixel(GetSysColor(COLOR_WINDOWTEXT))},      {1, 0x800000},
        {2, asPixel(GetSysColor(COLOR_INACTIVECAPTION))}, {7, asPixel(GetSysColor(COLOR_BTNFACE))},
        {8, asPixel(GetSysColor(COLOR_BTNSHADOW))},       {9, 0xFF0000},
        {10, asPixel(GetSysColor(COLOR_WINDOWFRAME))},    {11, asPixel(GetSysColor(COLOR_WINDOW))},
        {14, asPixel(GetSysColor(COLOR_BTNTEXT))},        {15, asPixel(GetSysColor(COLOR_BTNHIGHLIGHT))},
    };
    // The mask removes the top byte, which carries no colour.
    for (const auto& c : cases)
        EXPECT_EQ(pixels[c.entry] & 0xFFFFFF, c.expected) << c.entry;
    DeleteObject(bitmap);

    // A refused bitmap is reported as null, so callers have to check the handle before they use
    // it.
    EXPECT_EQ(LoadSysColorBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_GLYPH24)), nullptr);
    EXPECT_EQ(LoadSysColorBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4999)), nullptr);
}

} // namespace
