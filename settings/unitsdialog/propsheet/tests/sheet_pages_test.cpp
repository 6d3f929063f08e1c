// Property sheets under Wine, their pages: refusals, one or no pages, the pages' lifetime, what
// leaving a page does, menu commands and the window library's modal loop.
#include "sheetfixture.h"

#include "testkit.h"

#include <memory>

namespace {

using namespace sheettest;

// Two refusals in turn. General refuses to be left, so the click on tab 1 keeps tab 0; then Units
// refuses validation, so OK moves the selection to tab 1, applies nothing and leaves the sheet up.
// Only the second OK, after the refusal is lifted, ends it, which is why Units is applied exactly
// once.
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
            // Lifted so that validation is the one refusal left; otherwise General could also hold
            // the selection.
            general->refuseDeactivate = false;
            units->refuseValidate = true;
            PostMessageA(s, WM_COMMAND, IDOK, 0);
        },
        [&](HWND s) {
            afterInvalid = tab->GetCurrent();
            stillOpen = IsWindowVisible(s) != 0;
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
        // A new owner is needed: an Owner never rewinds its step counter, and the script above has
        // used three steps, so a one-step script on owner_ would not run and the sheet would stay
        // open.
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
        // Without a strip both calls report failure, also after the run.
        EXPECT_FALSE(sheet.SelectPage(0));
        EXPECT_FALSE(sheet.SelectNextPage());
    }
}

// Pages belong to the sheet they are constructed with. The block ends before the next count, as
// the pages live on after Execute and go with the sheet object: 3 inside, 0 after, and likewise
// from 1 to 0 for a sheet that never ran.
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

// Each case runs its own owner and sheet, with the owner declared first so the sheet is destroyed
// before its parent.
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
        // Starts as the opposite of what is expected, so a step that did not run fails the check.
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

// Same number as IDB_TAB_IMAGES, which is a bitmap resource and not a command. No control id in
// propsheet_tests_ids.h has this value.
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

// The page's table is searched first; what it lacks goes on to the base class, so inherited
// handling is kept.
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

// IDC_APPLY has an entry here and in the page's table; the counters show which of the two got the
// command.
bool ApplySheet::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TestSheet::Find(event);
}

// IDC_APPLY arrives twice: once with lParam 0 and once from the button, whose window handle is in
// lParam. The first goes to the current page and the second to the sheet, so each counter ends at
// 1.
TEST_F(SheetTest, MenuCommandsReachTheCurrentPageFirstAndTheSheetsButtonsStayTheSheets) {
    ApplySheet sheet(&owner_, 0);
    auto* page = new CommandPage(&sheet);
    sheet.AddPage("&General", page);
    owner_.steps = {
        [&](HWND s) {
            PostMessageA(s, WM_COMMAND, kRecalculate, 0);           // a menu command
            PostMessageA(s, WM_COMMAND, IDC_APPLY, 0);              // an accelerator
            // BM_CLICK is sent, so it is handled ahead of the two posted commands; the counters do
            // not depend on that order.
            SendMessageA(GetDlgItem(s, IDC_APPLY), BM_CLICK, 0, 0); // the sheet's button
        },
        [&](HWND s) { PostMessageA(s, WM_COMMAND, IDCANCEL, 0); },
    };
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(1, page->recalculated);
    EXPECT_EQ(1, page->applyClicks);
    EXPECT_EQ(1, sheet.applyClicks);
}

// Ends this process's visible "Survey Sheet" with OK once it is up.
void CALLBACK OkTheSheet(HWND, UINT, UINT_PTR, DWORD) {
    // Null while the sheet is not up; the timer then calls again.
    HWND sheet = testkit::WaitForTopWindow("Survey Sheet", 0);
    if (sheet) PostMessageA(sheet, WM_COMMAND, IDOK, 0);
}

TEST_F(SheetTest, DoExecuteRunsTheWindowLibrarysLoopUntilTheSheetEnds) {
    TestSheet sheet(&owner_, 0);
    CountedPage* general = sheet.Add("&General", IDD_PAGE_GENERAL);
    // No step script here: a timer without a window is served by any loop that dispatches the
    // thread's messages. The id passed is ignored then, and KillTimer needs the returned one.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, OkTheSheet);
    EXPECT_EQ(IDOK, sheet.DoExecute());
    KillTimer(nullptr, timer);
    EXPECT_EQ(1, general->applied);
    EXPECT_EQ(nullptr, sheet.GetHandle());
}

} // namespace
