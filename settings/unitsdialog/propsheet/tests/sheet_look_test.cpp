// Property sheets under Wine, their look: the shared face brush, the sheet font and the layout
// after a resize.
#include "sheetfixture.h"

namespace {

using namespace sheettest;

// The colour messages are sent by hand with a memory DC, so the returned brush and the colours set
// in the DC can be read without waiting for a paint. The colours start at 1, not 0, because black
// is 0 and would match a step that never ran.
TEST_F(SheetTest, ButtonsStaticsAndPagesTakeTheSharedFaceBrush) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    LRESULT forStatic = 0, forPage = 0, forEdit = 0;
    COLORREF text = 1, disabledText = 1, background = 1;
    HBRUSH shared = nullptr;
    owner_.steps = {[&](HWND s) {
        shared = TPropertyTab::SharedFaceBrush();
        HDC dc = CreateCompatibleDC(nullptr);
        HWND ok = GetDlgItem(s, IDOK);
        forStatic = SendMessageA(s, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(ok));
        text = GetTextColor(dc);
        background = GetBkColor(dc);
        // Text and background are read before this, as the next message writes its colours into
        // the same DC.
        EnableWindow(ok, FALSE);
        SendMessageA(s, WM_CTLCOLORBTN, WPARAM(dc), LPARAM(ok));
        disabledText = GetTextColor(dc);
        EnableWindow(ok, TRUE);
        HWND verbose = GetDlgItem(general->GetHandle(), IDC_VERBOSE);
        forPage = SendMessageA(general->GetHandle(), WM_CTLCOLORBTN, WPARAM(dc), LPARAM(verbose));
        forEdit = SendMessageA(s, WM_CTLCOLOREDIT, WPARAM(dc),
                               LPARAM(GetDlgItem(general->GetHandle(), IDC_STATION)));
        DeleteDC(dc);
        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
    }};
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    // A null brush would equal a result of 0 and let the comparisons below pass.
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(LRESULT(shared), forStatic);
    EXPECT_EQ(RGB(0, 0, 0), text);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), background);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), disabledText);
    EXPECT_EQ(LRESULT(shared), forPage);
    EXPECT_NE(LRESULT(shared), forEdit) << "edits keep the default colours";
    // The sheet object still exists here, so it is the end of its window, not the destructor, that
    // takes the strip off the list.
    EXPECT_TRUE(TPropertyTab::LiveStrips().empty()) << "the strip left the live list with its sheet";
}

// Handles are collected in the second step while the windows exist; afterwards only the font held
// by the sheet object can be asked for.
TEST_F(SheetTest, TheSheetFontReachesTheSheetsAndThePagesControls) {
    TestSheet sheet(&owner_, psSheetFont | psFocusPage);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    HFONT okFont = nullptr, editFont = nullptr;
    HWND focus = nullptr, verbose = nullptr;
    owner_.steps = {[](HWND) {},
                    [&](HWND s) {
                        okFont = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(s, IDOK), WM_GETFONT, 0, 0));
                        editFont = reinterpret_cast<HFONT>(
                            SendMessageA(GetDlgItem(general->GetHandle(), IDC_STATION), WM_GETFONT, 0, 0));
                        focus = GetFocus();
                        verbose = GetDlgItem(general->GetHandle(), IDC_VERBOSE);
                        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                    }};
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    // WM_GETFONT answers null for the system font, so two nulls would compare equal without this.
    ASSERT_NE(nullptr, sheet.GetSheetFont());
    EXPECT_EQ(sheet.GetSheetFont(), okFont);
    EXPECT_EQ(sheet.GetSheetFont(), editFont);
    EXPECT_EQ(verbose, focus) << "the page's next tab stop after its second child";
}

TEST_F(SheetTest, ResizeWithDialogLaysTheStripOutAgain) {
    TestSheet sheet(&owner_, psResizeWithDialog);
    sheet.Add("&General", IDD_PAGE_GENERAL);
    int before = 0, after = 0;
    owner_.steps = {[&](HWND s) {
        RECT strip;
        GetWindowRect(Strip(s), &strip);
        before = strip.right - strip.left;
        RECT window;
        GetWindowRect(s, &window);
        // SetWindowPos sends the size messages before it returns, so the strip can be measured
        // again in the same step. Only the width grows: a strip 300 wide must then be 340.
        SetWindowPos(s, nullptr, 0, 0, window.right - window.left + 40, window.bottom - window.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(Strip(s), &strip);
        after = strip.right - strip.left;
        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
    }};
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(before + 40, after);
}

} // namespace
