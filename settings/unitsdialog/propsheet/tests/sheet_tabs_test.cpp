// Property sheets under Wine, their tab strip: switching pages by a click, scrolling a single
// row, bringing the selected row next to the pages, no tabs, tab images and right clicks.
#include "sheetfixture.h"

#include "testkit.h"

namespace {

using namespace sheettest;

// The windows are gone once Execute returns, so the steps copy visibility and rectangles into
// locals and the checks follow. The page and strip objects live on until the inner block ends,
// which lets the counters and GetPageArea be read after the run.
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
                // GetWindow with GW_CHILD gives the child at the top of the Z-order.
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
        EXPECT_EQ(okRect.top - 6, stripRect.bottom) << "the strip ends 6 pixels above OK";
        EXPECT_TRUE(thirdShown);
        EXPECT_TRUE(othersHidden);
        // The page area is relative to the strip, so adding the strip's screen corner gives screen
        // coordinates: a strip at 70 with an area from 2 puts the page at 72.
        EXPECT_EQ(stripRect.left + tab->GetPageArea().left, pageRect.left);
        EXPECT_EQ(stripRect.top + tab->GetPageArea().top, pageRect.top);
        // The first selection is reported as well as the click on the third tab.
        EXPECT_EQ((std::vector<int>{0, 2}), sheet.changes);
        EXPECT_EQ(1, general->activated);
        EXPECT_EQ(1, names->activated);
        EXPECT_EQ(0, units->activated);
        // OK validated every page and applied those with a window.
        EXPECT_EQ(1, general->validated);
        // Units was never shown, yet OK asks it to validate.
        EXPECT_EQ(1, units->validated);
        EXPECT_EQ(1, names->applied);
        EXPECT_EQ(3, CountedPage::Alive());
    }
    EXPECT_EQ(IDOK, result);
}

// Without psMultiRow the six labels share one row. One closure is queued ten times: each run notes
// the first visible tab and clicks the arrow, and the next run sees the result. If three positions
// are seen, firstVisible is {0, 1, 2}, and the click on the inactive arrow must leave 2.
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
        // Left-over copies do nothing once the end is reached, so the position stays as the last
        // click left it.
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
                        // The entry's own width, to be set against its width in the laid-out row:
                        // equal means that psJustify stretched nothing.
                        justifiedWidth = tab->GetEntry(0).Width;
                        measuredWidth = tab->GetTabRect(0).Width();
                        Shoot(s, "propsheet-arrows");
                    }};
    // Ten is more than enough for six tabs: at one tab a click, the first visible index can be 5
    // at most.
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
    // One position alone would mean that nothing scrolled.
    ASSERT_GE(firstVisible.size(), 2u);
    for (size_t i = 0; i < firstVisible.size(); ++i)
        EXPECT_EQ(int(i), firstVisible[i]) << "each click scrolls by one tab";
    EXPECT_EQ(OBM_RGARROWI, rightBitmapAtEnd) << "the right arrow turns inactive once the last tab fits";
    EXPECT_EQ(OBM_LFARROW, leftBitmapAtEnd);
    EXPECT_EQ(int(firstVisible.size()) - 1, firstAfterInactiveClick);
    EXPECT_EQ(0, tab->GetCurrent()) << "scrolling does not select";
}

// The click goes to the first tab of the last row, and that row must then be first in the row
// order. GetRows numbers the rows, while GetRowOrder()[0] names the one that lies next to the
// pages.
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
    // With one row the back row is the front row and the test would prove nothing.
    ASSERT_GE(rows, 2);
    EXPECT_EQ(stripWidth, justifiedRight);
    EXPECT_EQ(rowOfBack, frontRowAfter);
    // Tops count from the strip's upper edge: with 3 rows of 20 pixels the front row starts at 2 *
    // 20 = 40.
    EXPECT_EQ((rows - 1) * tabHeight, tabTopAfter) << "the front row lies next to the pages";
    EXPECT_EQ(backEntry, tab->GetCurrent());
}

// psMultiRow is given to show that it is dropped: the strip reports psNoTabs alone.
TEST_F(SheetTest, NoTabsLiftsTheTabRowOutOfSightAndTakesNoTabStop) {
    TestSheet sheet(&owner_, psNoTabs | psMultiRow);
    sheet.Add("&General", IDD_PAGE_GENERAL);
    TPropertyTab* tab = sheet.GetTabStrip();
    LONG style = 0;
    RECT strip = {};
    owner_.steps = {[&](HWND s) {
        style = GetWindowLongA(Strip(s), GWL_STYLE);
        GetWindowRect(Strip(s), &strip);
        // Screen to sheet client coordinates; a RECT is taken as its two corner points, hence the
        // 2.
        MapWindowPoints(nullptr, s, reinterpret_cast<POINT*>(&strip), 2);
        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
    }};
    EXPECT_EQ(IDCANCEL, sheet.Execute());
    EXPECT_EQ(0, style & WS_TABSTOP);
    // A tab height of 20 puts the top at -20, so the row lies above the client area and is
    // clipped.
    EXPECT_EQ(-tab->GetTabHeight(), strip.top);
    EXPECT_EQ(-2, strip.left);
    EXPECT_EQ(uint32_t(psNoTabs), tab->GetStyleBits()) << "no rows without tabs";
}

// Two runs that differ only in the image arguments; the one without images gives the base width. A
// plain tab 100 wide must become 100 + 16 + 12 = 128.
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
        // The style argument is 0 in both runs, so the bit comes from the bitmap argument. The
        // strip is asked before the delete below, which ends the dialog and its pages.
        EXPECT_EQ(images, (dialog->GetTabStrip()->GetStyleBits() & psTabImages) != 0);
        delete dialog;
    }
    EXPECT_EQ(plain + 16 + 12, withImages);
}

class RightClickPage : public CountedPage {
public:
    explicit RightClickPage(TWindow* owner) : CountedPage(owner, IDD_PAGE_UNITS) {}
    // The keys are ignored; the point is kept as it arrives, in the coordinates of the strip.
    void TabRightClick(UINT keys, const TPoint& point) override { clicks.push_back(point); }
    std::vector<TPoint> clicks;
};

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
            // Both positions of tab 2 are read in one step, on either side of the SetTabEnabled
            // call, so the strip has to be laid out again at once.
            namesLeftBefore = tab->GetTabRect(2).left;
            // -1 stands for the page's own tab, as the text and state checks at the end show.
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
    // Only rules out the hidden page; which other tab took the click is left open.
    EXPECT_NE(1, current);
}

} // namespace
