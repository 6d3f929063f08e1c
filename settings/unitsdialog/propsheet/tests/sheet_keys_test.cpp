// Property sheets under Wine, the keyboard: mnemonics, Escape in a page and the keys that move
// between tabs, strip, page and sheet buttons.
#include "sheetfixture.h"

#include <memory>

namespace {

using namespace sheettest;

// Each posted key is handled by the modal loop after its step returns, so a step reads the outcome
// of the step before it. The selection goes from 0 to 2 (N), to 0 (G) and stays 0 on S, since the
// label of tab 1 holds only a doubled, literal ampersand.
TEST_F(SheetTest, AltLetterSelectsTheTabWithThatMnemonicAndThenControls) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    sheet.Add("Save && Load", IDD_PAGE_UNITS);
    sheet.Add("&Names", IDD_PAGE_NAMES);
    TPropertyTab* tab = sheet.GetTabStrip();
    int afterN = -1, afterG = -1, afterS = -1;
    bool verboseClicked = false;
    owner_.steps = {
        [&](HWND s) { PostAltLetter(Strip(s), 'n'); },
        [&](HWND s) {
            afterN = tab->GetCurrent();
            PostAltLetter(Strip(s), 'g');
        },
        [&](HWND s) {
            afterG = tab->GetCurrent();
            PostAltLetter(Strip(s), 's');
        },
        [&](HWND s) {
            afterS = tab->GetCurrent();
            // Not a tab: the control of the current page with that mnemonic is clicked.
            SetFocus(Strip(s));
            // This needs General to be current again, as G left it: V belongs to no tab here, and
            // the check box is on that page.
            PostAltLetter(Strip(s), 'v');
        },
        [&](HWND s) {
            verboseClicked =
                SendMessageA(GetDlgItem(general->GetHandle(), IDC_VERBOSE), BM_GETCHECK, 0, 0) == BST_CHECKED;
            PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(2, afterN);
    EXPECT_EQ(0, afterG);
    EXPECT_EQ(0, afterS) << "a doubled ampersand is no mnemonic";
    EXPECT_TRUE(verboseClicked);
}

// No step posts a command here, so only the second Escape can make Execute return IDCANCEL; the
// first one goes to a check box and must leave the sheet up for the second step to run.
TEST_F(SheetTest, EscapeInAPageEditCancelsTheSheet) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    sheet.Add("&Units", IDD_PAGE_UNITS);
    bool escapeOnCheckKeptOpen = false;
    owner_.steps = {
        [&](HWND s) {
            HWND verbose = GetDlgItem(general->GetHandle(), IDC_VERBOSE);
            SetFocus(verbose);
            PostKey(verbose, VK_ESCAPE);
        },
        [&](HWND s) {
            escapeOnCheckKeptOpen = IsWindowVisible(s) != 0;
            HWND edit = GetDlgItem(general->GetHandle(), IDC_STATION);
            SetFocus(edit);
            PostKey(edit, VK_ESCAPE);
        },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_TRUE(escapeOnCheckKeptOpen) << "Escape outside an edit is only consumed";
    EXPECT_EQ(0, general->applied);
}

// From tab 0 the keys lead to 1, 0, 1, 0 and, after the focus part, 1; the disabled third tab is
// passed over. General must be current when the focus part starts, because the edit and the check
// box compared there are its controls.
TEST_F(SheetTest, KeysMoveBetweenTabsAndTheTabKeyRunsThroughStripPageAndSheet) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    sheet.Add("&Units", IDD_PAGE_UNITS);
    sheet.Add("&Names", IDD_PAGE_NAMES, false);
    TPropertyTab* tab = sheet.GetTabStrip();
    std::vector<int> selections;
    std::vector<HWND> focus;
    HWND station = nullptr, verbose = nullptr, okButton = nullptr;
    std::unique_ptr<HeldKeys> held;
    owner_.steps = {
        [&](HWND s) { PostKey(Strip(s), VK_RIGHT); },
        [&](HWND s) {
            selections.push_back(tab->GetCurrent());
            PostKey(Strip(s), VK_RIGHT); // wraps past the disabled tab
        },
        [&](HWND s) {
            selections.push_back(tab->GetCurrent());
            // The key is only posted, so the held Control has to outlive this step: what counts is
            // the keyboard state when the loop gets to the message.
            held.reset(new HeldKeys({VK_CONTROL}));
            PostKey(Strip(s), VK_NEXT);
        },
        [&](HWND s) {
            // The old object goes before a new one is made. With reset(new ...) alone, the new one
            // would save a state with Control down, and the old one's destructor would then lift
            // Control again before the key is handled.
            held.reset();
            selections.push_back(tab->GetCurrent());
            held.reset(new HeldKeys({VK_CONTROL}));
            PostKey(Strip(s), VK_PRIOR);
        },
        [&](HWND s) {
            held.reset();
            selections.push_back(tab->GetCurrent());
            station = GetDlgItem(general->GetHandle(), IDC_STATION);
            verbose = GetDlgItem(general->GetHandle(), IDC_VERBOSE);
            okButton = GetDlgItem(s, IDOK);
            SetFocus(Strip(s));
            PostKey(Strip(s), VK_TAB);
        },
        [&](HWND s) {
            focus.push_back(GetFocus());
            PostKey(GetFocus(), VK_TAB);
        },
        [&](HWND s) {
            focus.push_back(GetFocus());
            PostKey(GetFocus(), VK_TAB);
        },
        [&](HWND s) {
            focus.push_back(GetFocus());
            // Shift turns the next Tab round, from OK back to the check box.
            held.reset(new HeldKeys({VK_SHIFT}));
            PostKey(GetFocus(), VK_TAB);
        },
        [&](HWND s) {
            held.reset();
            focus.push_back(GetFocus());
            // Ctrl+Page Down from a control of the page.
            held.reset(new HeldKeys({VK_CONTROL}));
            PostKey(GetFocus(), VK_NEXT);
        },
        [&](HWND s) {
            held.reset();
            selections.push_back(tab->GetCurrent());
            PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 1}), selections);
    // Stops the test before the indexing below if a step did not run.
    ASSERT_EQ(4u, focus.size());
    EXPECT_EQ(station, focus[0]) << "from the strip into the page";
    EXPECT_EQ(verbose, focus[1]);
    EXPECT_EQ(okButton, focus[2]) << "from the page's last control to the sheet's control after the strip";
    EXPECT_EQ(verbose, focus[3]) << "back from the sheet's button into the page's last control";
}

} // namespace
