// Property sheets run modally for real under Wine: an owner window drives each step from the
// WM_ENTERIDLE that the modal loop sends it whenever the loop runs out of messages, posting
// mouse, keyboard and command messages to the sheet's windows and reading their state back.
#include "unitsdialog/propertysheet.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "propsheet_tests_ids.h"

namespace {

// A page that counts the live page objects and records what the sheet asks of it.
class CountedPage : public SPropertyPage {
public:
    // The count goes up with the object, not with its window, so a page that never gets a window
    // still counts. The owner passed here is the sheet, which deletes the page in the end.
    CountedPage(TWindow* owner, int resourceId) : SPropertyPage(owner, resourceId) { ++Alive(); }
    ~CountedPage() override { --Alive(); }
    // One counter shared by every test: it must be back at 0 when a test ends, or the tests after
    // it start from a wrong base. Handing out a reference lets constructor and destructor change
    // it.
    static int& Alive() {
        static int alive = 0;
        return alive;
    }

    // Asked when the selection is about to leave this page; false keeps it current, as
    // ARefusingPageKeepsTheSelectionOrTheSheetOpen checks.
    bool CanDeactivate() override { return !refuseDeactivate; }
    // Counts the call before answering, so a refusal is counted too.
    bool ValidatePage() override {
        ++validated;
        return !refuseValidate;
    }
    // Counts and then lets the base class do its own applying and decide the result; a false from
    // there would pass through to the caller.
    bool ApplyPage() override {
        ++applied;
        return SPropertyPage::ApplyPage();
    }
    // Also called for the page shown at start-up: general->activated is 1 in the first test
    // although its tab was never clicked.
    void PageActivated() override { ++activated; }

    // Set from within a step, so a page can change its answer while the sheet is up.
    bool refuseDeactivate = false;
    bool refuseValidate = false;
    int validated = 0;
    int applied = 0;
    int activated = 0;
};

// A sheet that logs selection changes and fills itself with counted pages. The sheet owns its
// pages: pointers returned by Add are valid until the TestSheet is destroyed, also after Execute,
// and must not be deleted by the test.
class TestSheet : public SPropertyDialog {
public:
    TestSheet(TWindow* parent, uint32_t style, int resourceId = IDD_SHEET)
        : SPropertyDialog(parent, resourceId, style) {}
    // Runs for the initial selection too, so a run that shows page 0 and then clicks tab 2 logs
    // {0, 2}.
    void PageChanged(int index) override { changes.push_back(index); }
    CountedPage* Add(const char* label, int resourceId, bool enabled = true) {
        // The page is constructed with the sheet as its parent before AddPage gives it a tab;
        // construction alone is enough for the sheet to delete it later.
        auto* page = new CountedPage(this, resourceId);
        AddPage(label, page, enabled);
        return page;
    }
    std::vector<int> changes;
};

// The sheet's parent: runs one step of its script each time the modal loop is idle.
class Owner : public TWindow {
public:
    // Attr must be filled before Create, which builds the window from it. The sheet's modal loop
    // sends WM_ENTERIDLE to the sheet's parent, so this window has to exist before Execute is
    // called.
    Owner() : TWindow(nullptr, "Sheet owner") {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = 60;
        Attr.Y = 40;
        Attr.W = 800;
        Attr.H = 600;
        Create();
    }
    bool Find(TEventInfo& event) override;

    // A script for one run. The closures capture locals of the test by reference, so the sheet
    // must be run while those locals are in scope, and the script has to end the sheet or Execute
    // does not return.
    std::vector<std::function<void(HWND sheet)>> steps;
    // Index of the step to run, never set back to 0. A second script on the same Owner would start
    // where the first one stopped, so each further sheet that is run gets an Owner of its own.
    size_t next = 0;

private:
    // Sets the pace of each test. The modal loop sends WM_ENTERIDLE when its queue is empty, so
    // what the previous step posted has been handled by then. One step runs per idle message; when
    // the list is used up, only the loop is kept turning.
    void EvEnterIdle(UINT source, HWND sheet) {
        // An open menu sends the same message with MSGF_MENU; a step must not be spent on that.
        if (source != MSGF_DIALOGBOX) return;
        // next moves on before the call, so if the step itself brings about another idle message,
        // the same step is not entered twice.
        if (next < steps.size()) steps[next++](sheet);
        // A loop that waits for input sends no further idle message, so an empty message is posted
        // to wake it and bring on the next step. The check covers a step that has already taken
        // the window down.
        if (IsWindow(sheet)) ::PostMessageA(sheet, WM_NULL, 0, 0);
    }
    static const TResponse Responses[];
};

const TResponse Owner::Responses[] = {
    On<WM_ENTERIDLE, &Owner::EvEnterIdle>(),
};

// Tries the idle handler first and leaves other events to the base window.
bool Owner::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

// Null when the sheet has no strip, as in a sheet without pages.
HWND Strip(HWND sheet) {
    return GetDlgItem(sheet, TPropertyTab::ControlId);
}

// The result is in the coordinates of the rectangle; for a tab from GetTabRect that is what a
// mouse message to the strip takes. A tab from 10 to 50 gives x = 30; integer division drops a
// half.
TPoint CentreOf(const TRect& rect) {
    return TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Posts, so nothing has happened yet when it returns; the effect is there for the next step. The
// point is in client coordinates of the window. The button is in the flags for the press only,
// since on release it is already up.
void Click(HWND window, const TPoint& point) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// Keys held down as the thread's keyboard state shows them while the object lives.
class HeldKeys {
public:
    // Saves the whole table and sets the high bit, which means down, for the given keys. The
    // destructor puts the saved table back, so objects must end in reverse order of their
    // creation; otherwise one restores the held keys of another. Each key is used as an index and
    // must be below 256.
    explicit HeldKeys(std::vector<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

// lParam 1 is a repeat count of one. No key-up follows, and modifiers are not part of the message:
// they come from HeldKeys.
void PostKey(HWND window, UINT key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
}

// Bit 29 is the context code, set while Alt is down: with the repeat count of 1 the value is
// 0x20000001. The character message is posted directly, so no WM_SYSKEYDOWN has to be translated
// first.
void PostAltLetter(HWND window, char letter) {
    PostMessageA(window, WM_SYSCHAR, WPARAM(letter), LPARAM(1 | (1 << 29)));
}

// Paints what is pending first: a step may run before the loop has painted anything.
void Shoot(HWND window, const char* name) {
    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes strip, page and
    // buttons along, so the picture is complete when it is taken.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::SaveScreenshot(window, name);
}

// The handle is tested first because a page object can be without a window, before its first
// showing or after it was destroyed on leaving. IsWindowVisible also looks at the parents, so a
// page in a hidden sheet counts as hidden.
bool Visible(SPropertyPage* page) {
    return page->GetHandle() && IsWindowVisible(page->GetHandle());
}

class SheetTest : public testing::Test {
protected:
    // Runs after the test body, when the sheets local to it are gone, and before owner_ is
    // destroyed. A page still counted here was deleted by nobody.
    void TearDown() override { EXPECT_EQ(0, CountedPage::Alive()) << "no page outlives its sheet"; }
    Owner owner_;
};

// Start-up and one click: the first step sees General alone and posts a click on the third tab,
// the second sees Names alone and posts OK. result is declared outside the block so it is checked
// after the sheet and its pages are destroyed.
TEST_F(SheetTest, ThreePagesShowTheFirstAndAClickedTabSwitchesPages) {
    int result = 0;
    {
        TestSheet sheet(&owner_, 0);
        CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
        CountedPage* units = sheet.Add("&Units", IDD_PAGE_UNITS);
        CountedPage* names = sheet.Add("&Names", IDD_PAGE_NAMES);
        bool firstShown = false, onlyFirst = false, stripFocused = false, stripFirst = false;
        std::string className;
        TRect stripRect, okRect, pageRect;
        bool thirdShown = false, othersHidden = false;
        TPropertyTab* tab = sheet.GetTabStrip();
        owner_.steps = {
            [&](HWND s) {
                className = testkit::ClassName(Strip(s));
                stripFirst = GetWindow(s, GW_CHILD) == Strip(s);
                firstShown = Visible(general);
                onlyFirst = !Visible(units) && !Visible(names);
                stripFocused = GetFocus() == Strip(s);
                GetWindowRect(Strip(s), &stripRect);
                GetWindowRect(GetDlgItem(s, IDOK), &okRect);
                Click(Strip(s), CentreOf(tab->GetTabRect(2)));
            },
            [&](HWND s) {
                thirdShown = Visible(names);
                othersHidden = !Visible(general) && !Visible(units);
                RECT page;
                GetWindowRect(names->GetHandle(), &page);
                pageRect = page;
                Shoot(s, "propsheet-three-pages");
                PostMessageA(s, WM_COMMAND, IDOK, 0);
            },
        };
        result = sheet.Execute();
        EXPECT_EQ("tbProperty", className);
        EXPECT_TRUE(stripFirst) << "the strip is first in the Z-order";
        EXPECT_TRUE(firstShown);
        EXPECT_TRUE(onlyFirst);
        EXPECT_TRUE(stripFocused);
        // With OK starting at 300 the strip ends at 294.
        EXPECT_EQ(okRect.top - 6, stripRect.bottom) << "the strip ends 6 pixels above OK";
        EXPECT_TRUE(thirdShown);
        EXPECT_TRUE(othersHidden);
        // The strip's corner on the screen plus the offset of the page area within the strip gives
        // the expected screen position of the page.
        EXPECT_EQ(stripRect.left + tab->GetPageArea().left, pageRect.left);
        EXPECT_EQ(stripRect.top + tab->GetPageArea().top, pageRect.top);
        EXPECT_EQ((std::vector<int>{0, 2}), sheet.changes);
        EXPECT_EQ(1, general->activated);
        EXPECT_EQ(1, names->activated);
        EXPECT_EQ(0, units->activated);
        // OK validated every page and applied those with a window.
        EXPECT_EQ(1, general->validated);
        EXPECT_EQ(1, units->validated);
        EXPECT_EQ(1, names->applied);
        // Execute ends the windows, not the page objects.
        EXPECT_EQ(3, CountedPage::Alive());
    }
    EXPECT_EQ(IDOK, result);
}

// Scrolls to the end one click at a time and checks that the first visible tab moves by exactly
// one per click. Stopping at the third tab gives firstVisible {0, 1, 2}, so its size minus one is
// also the position that the last, ineffective click has to leave.
TEST_F(SheetTest, ASingleRowWiderThanTheStripScrollsByTheRightArrow) {
    TestSheet sheet(&owner_, psJustify);
    const char* labels[] = {"Station &1 Setup", "Station &2 Setup", "Station &3 Setup",
                            "Station &4 Setup", "Station &5 Setup", "Station &6 Setup"};
    for (const char* label : labels)
        sheet.Add(label, IDD_PAGE_GENERAL);
    TPropertyTab* tab = sheet.GetTabStrip();
    std::vector<int> firstVisible;
    bool shownAtStart = false, leftInactiveAtStart = false, rightActiveAtStart = false, done = false;
    int rightBitmapAtEnd = 0, leftBitmapAtEnd = 0, firstAfterInactiveClick = -1;
    int justifiedWidth = 0, measuredWidth = 0;
    auto scrollStep = [&](HWND s) {
        // The closure is queued more often than needed; once the end is reached the spare runs
        // must not click or record.
        if (done) return;
        firstVisible.push_back(tab->GetFirstVisible());
        if (tab->GetArrows().RightActive) {
            Click(Strip(s), CentreOf(tab->GetArrows().Right));
            return;
        }
        done = true;
        rightBitmapAtEnd = tab->GetRightArrowBitmap();
        leftBitmapAtEnd = tab->GetLeftArrowBitmap();
        Shoot(s, "propsheet-scrolled-row");
        // The inactive arrow does nothing.
        Click(Strip(s), CentreOf(tab->GetArrows().Right));
    };
    owner_.steps = {[](HWND) {}, // the screen shows the sheet once the loop has waited
                    [&](HWND s) {
                        shownAtStart = tab->GetArrows().Shown;
                        leftInactiveAtStart = tab->GetLeftArrowBitmap() == OBM_LFARROWI;
                        rightActiveAtStart = tab->GetRightArrowBitmap() == OBM_RGARROW;
                        justifiedWidth = tab->GetEntry(0).Width;
                        measuredWidth = tab->GetTabRect(0).Width();
                        Shoot(s, "propsheet-arrows");
                    }};
    // Six tabs allow at most six positions, 0 to 5, so ten runs reach the end.
    for (int i = 0; i < 10; ++i)
        owner_.steps.push_back(scrollStep);
    owner_.steps.push_back([&](HWND s) {
        firstAfterInactiveClick = tab->GetFirstVisible();
        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_TRUE(shownAtStart);
    EXPECT_TRUE(leftInactiveAtStart);
    EXPECT_TRUE(rightActiveAtStart);
    EXPECT_EQ(justifiedWidth, measuredWidth) << "no justification while arrows are shown";
    ASSERT_GE(firstVisible.size(), 2u);
    for (size_t i = 0; i < firstVisible.size(); ++i)
        EXPECT_EQ(int(i), firstVisible[i]) << "each click scrolls by one tab";
    EXPECT_EQ(OBM_RGARROWI, rightBitmapAtEnd) << "the right arrow turns inactive once the last tab fits";
    EXPECT_EQ(OBM_LFARROW, leftBitmapAtEnd);
    EXPECT_EQ(int(firstVisible.size()) - 1, firstAfterInactiveClick);
    EXPECT_EQ(0, tab->GetCurrent()) << "scrolling does not select";
}

// The back row is picked from the layout rather than by a fixed tab index, because how the six
// labels break into rows depends on the font and the strip width.
TEST_F(SheetTest, MultiRowBringsTheRowOfTheSelectedTabNextToThePages) {
    TestSheet sheet(&owner_, psMultiRow);
    const char* labels[] = {"Station &1 Setup", "Station &2 Setup", "Station &3 Setup",
                            "Station &4 Setup", "Station &5 Setup", "Station &6 Setup"};
    for (const char* label : labels)
        sheet.Add(label, IDD_PAGE_GENERAL);
    TPropertyTab* tab = sheet.GetTabStrip();
    int rows = 0, backEntry = -1, frontRowAfter = -1, rowOfBack = -1;
    int tabTopAfter = -1, tabHeight = 0, justifiedRight = 0, stripWidth = 0;
    owner_.steps = {
        [&](HWND s) {
            rows = tab->GetRowCount();
            tabHeight = tab->GetTabHeight();
            // Justified: the front row's last tab ends at the strip's right edge.
            justifiedRight = tab->GetTabRect(tab->GetRows()[0].Last).right;
            stripWidth = tab->GetClientRect().Width();
            backEntry = tab->GetRows().back().First;
            rowOfBack = int(tab->GetRows().size()) - 1;
            Click(Strip(s), CentreOf(tab->GetTabRect(backEntry)));
        },
        [&](HWND s) {
            frontRowAfter = tab->GetRowOrder()[0];
            tabTopAfter = tab->GetTabRect(backEntry).top;
            Shoot(s, "propsheet-multirow");
            PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    // A single row would let the row checks below hold without any row having moved.
    ASSERT_GE(rows, 2);
    EXPECT_EQ(stripWidth, justifiedRight);
    EXPECT_EQ(rowOfBack, frontRowAfter);
    // For 3 rows of 20 pixels the expected top is 40, the lowest of 0, 20 and 40.
    EXPECT_EQ((rows - 1) * tabHeight, tabTopAfter) << "the front row lies next to the pages";
    EXPECT_EQ(backEntry, tab->GetCurrent());
}

// N must give 2 and G 0, and S must leave 0: if the doubled ampersand counted as a mnemonic, S
// would have selected tab 1.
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
            // Works on General, which has been current since the G step.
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

// A refused change of tab leaves the selection alone, while a refused OK moves it to the page that
// refused. Each refusal is lifted in the step after it took effect, so the two do not mix.
TEST_F(SheetTest, ARefusingPageKeepsTheSelectionOrTheSheetOpen) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    CountedPage* units = sheet.Add("&Units", IDD_PAGE_UNITS);
    sheet.Add("&Names", IDD_PAGE_NAMES);
    TPropertyTab* tab = sheet.GetTabStrip();
    int keptBy = -1, afterInvalid = -1, appliedAfterInvalid = -1;
    bool stillOpen = false;
    owner_.steps = {
        [&](HWND s) {
            general->refuseDeactivate = true;
            Click(Strip(s), CentreOf(tab->GetTabRect(1)));
        },
        [&](HWND s) {
            keptBy = tab->GetCurrent();
            general->refuseDeactivate = false;
            units->refuseValidate = true;
            PostMessageA(s, WM_COMMAND, IDOK, 0);
        },
        [&](HWND s) {
            afterInvalid = tab->GetCurrent();
            stillOpen = IsWindowVisible(s) != 0;
            // Read now, before the second OK raises it to 1.
            appliedAfterInvalid = units->applied;
            units->refuseValidate = false;
            // IDOK sent to a page goes to the sheet.
            SendMessageA(units->GetHandle(), WM_COMMAND, IDOK, 0);
        },
    };
    EXPECT_EQ(IDOK, sheet.Execute());
    EXPECT_EQ(0, keptBy);
    EXPECT_EQ(1, afterInvalid) << "the page that refused became current";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(0, appliedAfterInvalid) << "the refused OK applied nothing";
    EXPECT_EQ(1, units->applied);
}

// Both steps only post Escape. The second step runs only if the first Escape left the loop going,
// so IDCANCEL can come from the second Escape alone.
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
            // Kept in held beyond the end of this step, since the key message is handled only
            // after it.
            held.reset(new HeldKeys({VK_CONTROL}));
            PostKey(Strip(s), VK_NEXT);
        },
        [&](HWND s) {
            // Must come before the next HeldKeys is made, so that the new one saves the released
            // state and not the held one.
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
    // Right, Right, Ctrl+Page Down, Ctrl+Page Up and the last Ctrl+Page Down, in that order; 2
    // never shows up because tab 2 is disabled.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0, 1}), selections);
    ASSERT_EQ(4u, focus.size());
    EXPECT_EQ(station, focus[0]) << "from the strip into the page";
    EXPECT_EQ(verbose, focus[1]);
    EXPECT_EQ(okButton, focus[2]) << "from the page's last control to the sheet's control after the strip";
    EXPECT_EQ(verbose, focus[3]) << "back from the sheet's button into the page's last control";
}

TEST_F(SheetTest, OnePageStaysSelectedAndNoPagesMakeAPlainDialog) {
    {
        TestSheet sheet(&owner_, 0);
        sheet.Add("&General", IDD_PAGE_GENERAL);
        TPropertyTab* tab = sheet.GetTabStrip();
        std::vector<int> selections;
        std::unique_ptr<HeldKeys> held;
        owner_.steps = {
            [&](HWND s) {
                HeldKeys control({VK_CONTROL});
                PostKey(Strip(s), VK_NEXT);
            },
            [&](HWND s) {
                selections.push_back(tab->GetCurrent());
                PostKey(Strip(s), VK_RIGHT);
                PostKey(Strip(s), VK_LEFT);
            },
            [&](HWND s) {
                selections.push_back(tab->GetCurrent());
                PostMessageA(s, WM_COMMAND, IDOK, 0);
            },
        };
        EXPECT_EQ(IDOK, sheet.Execute());
        EXPECT_EQ((std::vector<int>{0, 0}), selections);
    }
    {
        // owner_ has already run three steps and would look for index 3 in a script of one, so
        // this block takes a fresh Owner.
        Owner plainOwner;
        TestSheet sheet(&plainOwner, 0, IDD_PLAIN_SHEET);
        bool noStrip = false;
        plainOwner.steps = {
            [&](HWND s) {
                noStrip = Strip(s) == nullptr && sheet.GetTabStrip() == nullptr;
                PostMessageA(s, WM_COMMAND, IDOK, 0);
            },
        };
        EXPECT_EQ(IDOK, sheet.Execute());
        EXPECT_TRUE(noStrip);
        EXPECT_FALSE(sheet.SelectPage(0));
        EXPECT_FALSE(sheet.SelectNextPage());
    }
}

// Three pages in three states: shown, added but without a window, and never added. The sheet's
// destructor has to delete them all, and also the page of a sheet that was never executed.
TEST_F(SheetTest, TheSheetDeletesEveryPageWhetherItsWindowExistsOrNot) {
    {
        TestSheet sheet(&owner_, psCreateOnShow);
        sheet.Add("&General", IDD_PAGE_GENERAL);
        CountedPage* units = sheet.Add("&Units", IDD_PAGE_UNITS);
        new CountedPage(&sheet, IDD_PAGE_NAMES); // constructed but never added
        bool unitsWithoutWindow = false;
        owner_.steps = {[&](HWND s) {
            unitsWithoutWindow = units->GetHandle() == nullptr;
            PostMessageA(s, WM_COMMAND, IDOK, 0);
        }};
        EXPECT_EQ(IDOK, sheet.Execute());
        EXPECT_TRUE(unitsWithoutWindow) << "created only when first shown";
        EXPECT_EQ(3, CountedPage::Alive());
    }
    EXPECT_EQ(0, CountedPage::Alive());
    {
        TestSheet neverRun(&owner_, 0);
        neverRun.Add("&General", IDD_PAGE_GENERAL);
        EXPECT_EQ(1, CountedPage::Alive());
    }
    EXPECT_EQ(0, CountedPage::Alive());
}

} // namespace

namespace {

// The table pairs a style with the expected number of ApplyPage calls and whether the window
// survives. psDestroyInactive expects one call as well, though it is not combined with
// psApplyOnLeave.
TEST_F(SheetTest, LeavingAPageHidesItAppliesItOrDestroysItsWindowAsTheStyleSays) {
    const struct {
        uint32_t style;
        int applied;
        bool windowKept;
    } cases[] = {{0, 0, true}, {psApplyOnLeave, 1, true}, {psDestroyInactive, 1, false}};
    for (const auto& c : cases) {
        Owner owner;
        TestSheet sheet(&owner, c.style);
        CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
        sheet.Add("&Units", IDD_PAGE_UNITS);
        TPropertyTab* tab = sheet.GetTabStrip();
        int applied = -1;
        bool windowKept = !c.windowKept, hidden = false, backShown = false;
        owner.steps = {
            [&](HWND s) { Click(Strip(s), CentreOf(tab->GetTabRect(1))); },
            [&](HWND s) {
                applied = general->applied;
                windowKept = general->GetHandle() != nullptr;
                hidden = !Visible(general);
                Click(Strip(s), CentreOf(tab->GetTabRect(0)));
            },
            [&](HWND s) {
                backShown = Visible(general);
                PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
            },
        };
        EXPECT_EQ(IDCANCEL, sheet.Execute());
        EXPECT_EQ(c.applied, applied) << c.style;
        EXPECT_EQ(c.windowKept, windowKept) << c.style;
        EXPECT_TRUE(hidden) << c.style;
        EXPECT_TRUE(backShown) << "shown again, made anew when it was destroyed: " << c.style;
    }
}

// The brush is checked for a control of the sheet and for one of the page, each through its own
// parent; the message for the edit is the counter-example.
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
    // Otherwise a null brush and a result of 0 would pass as equal.
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(LRESULT(shared), forStatic);
    EXPECT_EQ(RGB(0, 0, 0), text);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), background);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), disabledText);
    EXPECT_EQ(LRESULT(shared), forPage);
    EXPECT_NE(LRESULT(shared), forEdit) << "edits keep the default colours";
    EXPECT_TRUE(TPropertyTab::LiveStrips().empty()) << "the strip left the live list with its sheet";
}

} // namespace

namespace {

const UINT kRecalculate = 500;

// A page with a menu command of its own.
class CommandPage : public CountedPage {
public:
    CommandPage(TWindow* owner) : CountedPage(owner, IDD_PAGE_GENERAL) {}
    bool Find(TEventInfo& event) override;
    int recalculated = 0;
    int applyClicks = 0;

private:
    void CmRecalculate() { ++recalculated; }
    void CmApply() { ++applyClicks; }
    static const TResponse Responses[];
};

const TResponse CommandPage::Responses[] = {
    OnCommand<&CommandPage::CmRecalculate>(kRecalculate),
    OnCommand<&CommandPage::CmApply>(IDC_APPLY),
};

// Own entries win over inherited ones, and a command without an entry falls through to
// CountedPage.
bool CommandPage::Find(TEventInfo& event) {
    return event.Search(this, Responses) || CountedPage::Find(event);
}

class ApplySheet : public TestSheet {
public:
    using TestSheet::TestSheet;
    bool Find(TEventInfo& event) override;
    int applyClicks = 0;

private:
    void CmApply() { ++applyClicks; }
    static const TResponse Responses[];
};

const TResponse ApplySheet::Responses[] = {
    OnCommand<&ApplySheet::CmApply>(IDC_APPLY),
};

bool ApplySheet::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TestSheet::Find(event);
}

// A command with lParam 0 has no control behind it and is offered to the current page first; one
// with a control's handle in lParam stays with the sheet.
TEST_F(SheetTest, MenuCommandsReachTheCurrentPageFirstAndTheSheetsButtonsStayTheSheets) {
    ApplySheet sheet(&owner_, 0);
    auto* page = new CommandPage(&sheet);
    sheet.AddPage("&General", page);
    owner_.steps = {
        [&](HWND s) {
            PostMessageA(s, WM_COMMAND, kRecalculate, 0);           // a menu command
            PostMessageA(s, WM_COMMAND, IDC_APPLY, 0);              // an accelerator
            SendMessageA(GetDlgItem(s, IDC_APPLY), BM_CLICK, 0, 0); // the sheet's button
        },
        [&](HWND s) { PostMessageA(s, WM_COMMAND, IDCANCEL, 0); },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(1, page->recalculated);
    EXPECT_EQ(1, page->applyClicks);
    EXPECT_EQ(1, sheet.applyClicks);
}

} // namespace

namespace {

// The strip is not hidden but shifted: its top lies one tab height above the sheet's client area,
// at -20 for tabs 20 high.
TEST_F(SheetTest, NoTabsLiftsTheTabRowOutOfSightAndTakesNoTabStop) {
    TestSheet sheet(&owner_, psNoTabs | psMultiRow);
    sheet.Add("&General", IDD_PAGE_GENERAL);
    TPropertyTab* tab = sheet.GetTabStrip();
    LONG style = 0;
    RECT strip = {};
    owner_.steps = {[&](HWND s) {
        style = GetWindowLongA(Strip(s), GWL_STYLE);
        GetWindowRect(Strip(s), &strip);
        MapWindowPoints(nullptr, s, reinterpret_cast<POINT*>(&strip), 2);
        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
    }};
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(0, style & WS_TABSTOP);
    EXPECT_EQ(-tab->GetTabHeight(), strip.top);
    EXPECT_EQ(-2, strip.left);
    EXPECT_EQ(uint32_t(psNoTabs), tab->GetStyleBits()) << "no rows without tabs";
}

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
    // Null on both sides would compare equal.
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
        // SWP_NOMOVE and SWP_NOZORDER make the zeros and the null pointer count for nothing, so
        // only the size changes: 40 more in width, the same height.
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

namespace {

// Each round has its own Owner, whose step counter starts at 0, and deletes the dialog while that
// Owner still exists.
TEST_F(SheetTest, TabImagesWidenEachTabByTheImageAndItsGap) {
    int plain = 0, withImages = 0;
    for (bool images : {false, true}) {
        Owner owner;
        SPropertyDialog* dialog = images ? new SPropertyDialog(&owner, IDD_SHEET, 0, IDB_TAB_IMAGES, false)
                                         : new SPropertyDialog(&owner, IDD_SHEET, 0);
        for (const char* label : {"&Latitude/Longitude", "&Units", "&Names"})
            dialog->AddPage(label, new CountedPage(dialog, IDD_PAGE_GENERAL));
        owner.steps = {[](HWND) {},
                       [&](HWND s) {
                           (images ? withImages : plain) = dialog->GetTabStrip()->GetTabRect(0).Width();
                           if (images) Shoot(s, "propsheet-tab-images");
                           PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                       }};
        EXPECT_EQ(IDCANCEL, dialog->Execute());
        EXPECT_EQ(images, (dialog->GetTabStrip()->GetStyleBits() & psTabImages) != 0);
        delete dialog;
    }
    EXPECT_EQ(plain + 16 + 12, withImages);
}

} // namespace

namespace {

// Ends this process's visible "Survey Sheet" with OK once it is up.
void CALLBACK OkTheSheet(HWND, UINT, UINT_PTR, DWORD) {
    // A null result is skipped, as the timer comes round again.
    HWND sheet = testkit::WaitForTopWindow("Survey Sheet", 0);
    if (sheet) PostMessageA(sheet, WM_COMMAND, IDOK, 0);
}

TEST_F(SheetTest, DoExecuteRunsTheWindowLibrarysLoopUntilTheSheetEnds) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    // DoExecute is ended by this timer instead of a script. It repeats every 20 milliseconds until
    // KillTimer, which takes the id returned here because a timer without a window gets a new one.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, OkTheSheet);
    EXPECT_EQ(IDOK, sheet.DoExecute());
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, general->applied);
    EXPECT_EQ(nullptr, sheet.GetHandle());
}

} // namespace

namespace {

class RightClickPage : public CountedPage {
public:
    explicit RightClickPage(TWindow* owner) : CountedPage(owner, IDD_PAGE_UNITS) {}
    void TabRightClick(UINT keys, const TPoint& point) override { clicks.push_back(point); }
    std::vector<TPoint> clicks;
};

// A right click must reach Units although General is current. Units then hides its own tab, and a
// left click on the old spot must not select it, since Names has moved left into that place.
TEST_F(SheetTest, ARightClickGoesToThePageOfTheTabAndHiddenTabsTakeNoRoom) {
    TestSheet sheet(&owner_, psHideDisabled);
    sheet.Add("&General", IDD_PAGE_GENERAL);
    auto* units = new RightClickPage(&sheet);
    sheet.AddPage("&Units", units);
    sheet.Add("&Names", IDD_PAGE_NAMES);
    TPropertyTab* tab = sheet.GetTabStrip();
    TPoint clicked;
    bool hiddenHasNoRect = false;
    int namesLeftBefore = 0, namesLeftAfter = 0, current = -1;
    owner_.steps = {
        [&](HWND s) {
            clicked = CentreOf(tab->GetTabRect(1));
            PostMessageA(Strip(s), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(clicked.x, clicked.y));
        },
        [&](HWND s) {
            namesLeftBefore = tab->GetTabRect(2).left;
            units->SetTabEnabled(-1, false);
            hiddenHasNoRect = tab->GetTabRect(1).IsEmpty();
            namesLeftAfter = tab->GetTabRect(2).left;
            // The hidden tab's place now belongs to the next tab.
            Click(Strip(s), clicked);
        },
        [&](HWND s) {
            current = tab->GetCurrent();
            PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    ASSERT_EQ(1u, units->clicks.size());
    EXPECT_EQ(clicked, units->clicks[0]);
    EXPECT_TRUE(hiddenHasNoRect);
    EXPECT_LT(namesLeftAfter, namesLeftBefore);
    EXPECT_FALSE(units->IsTabEnabled(-1));
    EXPECT_EQ("&Units", units->GetTabText(-1));
    EXPECT_NE(1, current);
}

} // namespace
