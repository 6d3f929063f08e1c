// The tab strip's geometry over injected text metrics: every character 6 pixels wide, a line
// 13 pixels high, words wrapped greedily. No window and no device context are involved.
#include "unitsdialog/tabgeometry.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Exercises the tab strip's layout functions as plain calculations: sizes and flags go in, numbers
// and rectangles come out. FixedMetrics stands in for the font, so each expected pixel value can
// be worked out by hand. The tests follow the order in which a strip is built, from style bits
// over the width of one tab to rows, justification, arrows, rectangles and the place in the
// dialog. They share no state, and several cases sit exactly on an edge, where a changed
// comparison or margin shows at once.
const int kCharWidth = 6;
const int kLineHeight = 13;

// Counts how often wrapping is asked for, so a test can bound the search for a two-line width as
// well as check its result.
class FixedMetrics : public TTabMetrics {
public:
    int TextHeight() override { return kLineHeight; }
    int LabelWidth(const std::string& label) override {
        int characters = 0;
        for (size_t i = 0; i < label.size(); ++i) {
            // An ampersand before another character only marks the mnemonic and takes no width, so
            // "&General" counts 7 characters, 42 pixels. A doubled or a trailing ampersand counts
            // as one character.
            if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&') continue;
            if (label[i] == '&') ++i;
            ++characters;
        }
        return characters * kCharWidth;
    }
    // Breaks at blanks only. At 64 pixels a line holds 10 characters, so "Latitude Longitude" (8 +
    // 1 + 9 = 18) needs two lines, 26 pixels. Unlike LabelWidth it counts ampersands, so labels
    // measured here should have none.
    int WrappedHeight(const std::string& label, int width) override {
        ++wrapCalls;
        std::istringstream words(label);
        std::string word;
        int lines = 0, used = 0;
        int perLine = width / kCharWidth;
        while (words >> word) {
            int length = int(word.size());
            // The first word of a line is placed without a check, so a word longer than the line
            // stands alone instead of being split.
            if (used == 0) {
                ++lines;
                used = length;
            } else if (used + 1 + length <= perLine) {
                used += 1 + length;
            } else {
                ++lines;
                used = length;
            }
        }
        return lines * kLineHeight;
    }
    int wrapCalls = 0;
};

// Multi-row brings justify with it and drops hide-disabled, which stays when multi-row is absent.
// No-tabs removes the row, justify, two-line and hide-disabled bits but leaves the label padding.
TEST(TabStyle, MultiRowAndNoTabsAdjustTheOtherBits) {
    const struct {
        uint32_t given;
        uint32_t normalized;
    } cases[] = {
        {0, 0},
        {psMultiRow, psMultiRow | psJustify},
        {psMultiRow | psHideDisabled, psMultiRow | psJustify},
        {psHideDisabled | psJustify, psHideDisabled | psJustify},
        {psNoTabs | psMultiRow | psJustify | psTwoLineLabels | psPadLabels, psNoTabs | psPadLabels},
        {psNoTabs | psMultiRow | psHideDisabled, psNoTabs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.normalized, NormalizeTabStyle(c.given)) << c.given;
}

// Nine points are 9 x dpi / 72 pixels: 9 x 96 / 72 = 12. The negative sign asks Windows for a
// character height instead of a cell height.
TEST(TabFonts, NinePointsAtTheScreenResolution) {
    EXPECT_EQ(-12, SheetFontHeight(96));
    EXPECT_EQ(-15, SheetFontHeight(120));
    EXPECT_EQ(-9, SheetFontHeight(72));
    EXPECT_STREQ("(|&y#", kTabHeightSample);
}

// One line gets 11 pixels on top of the text height, 13 + 11 = 24. Two lines get 9 on top of both,
// 2 x 13 + 9 = 35. Justify has no influence.
TEST(TabGeometry, TabHeightHasRoomForOneOrTwoLines) {
    EXPECT_EQ(24, TabHeight(13, 0));
    EXPECT_EQ(24, TabHeight(13, psJustify));
    EXPECT_EQ(35, TabHeight(13, psTwoLineLabels));
}

// Fixed width returns the minimum whatever the label. In two-line style the 9 pixels are added
// after the wrapping width is found: "One Two Three Four Five Six" fits two lines only at 13
// characters a line, so 80 + 9 = 89.
TEST(TabGeometry, MeasureTabByStyle) {
    const struct {
        const char* label;
        uint32_t style;
        int minWidth;
        int expected;
    } cases[] = {
        {"&General", 0, 64, 64},                       // 42 + 9 is below the minimum
        {"&General", 0, 40, 51},                       // 7 characters + 9
        {"&Latitude/Longitude", 0, 64, 117},           // 18 characters + 9
        {"&Latitude/Longitude", psPadLabels, 64, 129}, // + twice the margin of 6
        {"&Latitude/Longitude", psTabImages, 64, 145}, // + a 16-pixel image + 12
        {"&Latitude/Longitude", psFixedWidth, 64, 64},
        {"&Latitude/Longitude", psFixedWidth, 90, 90},
        // Two lines: 64 pixels already wrap into two lines.
        {"Latitude Longitude", psTwoLineLabels, 64, 73},
        // 64 and 72 give three lines, 80 two.
        {"One Two Three Four Five Six", psTwoLineLabels, 64, 89},
        // No blank: measured on one line.
        {"Latitude/Longitude", psTwoLineLabels, 64, 117},
    };
    for (const auto& c : cases) {
        FixedMetrics metrics;
        TTabMeasure measure;
        measure.Style = c.style;
        measure.MinWidth = c.minWidth;
        measure.ImageWidth = 16;
        measure.TextHeight = kLineHeight;
        EXPECT_EQ(c.expected, MeasureTab(c.label, measure, metrics)) << c.label << " style " << c.style;
    }
}

// The search for a two-line width must end although no width can satisfy it.
TEST(TabGeometry, ALabelThatNeverWrapsEndsTheWidening) {
    FixedMetrics metrics;
    TTabMeasure measure;
    measure.Style = psTwoLineLabels;
    measure.TextHeight = 0; // every height is at least three of these
    int width = MeasureTab("a b", measure, metrics);
    EXPECT_GE(width, 4096);
    // Steps of 8 pixels need about 512 calls to reach 4096. The bound leaves a little slack but
    // fails if the steps are halved.
    EXPECT_LT(metrics.wrapCalls, 600);
}

// A doubled ampersand is a literal one and is skipped as a pair, so "&&&X" still yields X. The
// result is in upper case, and 0 means that the label has no mnemonic.
TEST(TabMnemonics, TheLetterAfterASingleAmpersand) {
    const struct {
        const char* label;
        char mnemonic;
    } cases[] = {
        {"&General", 'G'}, {"&angle", 'A'},        {"Save && Load", 0}, {"A&&B &c", 'C'},
        {"&", 0},          {"Tom && &Jerry", 'J'}, {"No mnemonic", 0},  {"&&&X", 'X'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mnemonic, LabelMnemonic(c.label)) << c.label;
}

// A row holds its first and last entry, both inclusive. With an edge of 250, two tabs end at 200
// and a third would end at 300, so it opens the next row.
TEST(TabRows, ATabJoinsTheRowWhileTheRunningWidthStaysBelowTheEdge) {
    std::vector<int> widths = {100, 100, 100, 100, 100};
    std::vector<bool> visible(5, true);
    std::vector<TTabRow> expected = {{0, 1}, {2, 3}, {4, 4}};
    EXPECT_EQ(expected, LayoutTabRows(widths, visible, 0, 250, true));
    // Exactly reaching the edge starts the next row.
    std::vector<TTabRow> atEdge = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(atEdge, LayoutTabRows(widths, visible, 0, 200, true));
    // A hidden entry belongs to the row it lies in and takes no room.
    visible[2] = false;
    std::vector<TTabRow> hidden = {{0, 2}, {3, 4}};
    EXPECT_EQ(hidden, LayoutTabRows(widths, visible, 0, 250, true));
    // One row without multi-row, however wide.
    std::vector<TTabRow> single = {{0, 4}};
    EXPECT_EQ(single, LayoutTabRows(widths, visible, 0, 250, false));
    EXPECT_TRUE(LayoutTabRows({}, {}, 0, 250, true).empty());
}

// Each visible tab takes the spare pixels left divided by the tabs left: 10 / 3 = 3, then 7 / 2 =
// 3, then the last 4. The rounding remainder thus ends up at the right, and the row fills the
// width exactly.
TEST(TabRows, JustifySharesTheSpareSpaceInTurn) {
    std::vector<int> widths = {64, 64, 64};
    std::vector<bool> visible(3, true);
    JustifyTabRows(widths, visible, {{0, 2}}, 202); // 10 pixels to spare
    EXPECT_EQ((std::vector<int>{67, 67, 68}), widths);

    // A hidden tab gets nothing.
    std::vector<int> some = {50, 80, 50};
    JustifyTabRows(some, {true, false, true}, {{0, 2}}, 105);
    EXPECT_EQ((std::vector<int>{52, 80, 53}), some);

    // A row already too wide stops the sharing for the rows after it.
    std::vector<int> rows = {60, 60, 150, 40, 40};
    // The first row shares 140 - 120 = 20 pixels. The last row would have 60 to spare but comes
    // after the 150-pixel row, so it keeps its widths.
    JustifyTabRows(rows, std::vector<bool>(5, true), {{0, 1}, {2, 2}, {3, 4}}, 140);
    EXPECT_EQ((std::vector<int>{70, 70, 150, 40, 40}), rows);
}

// The left arrow is active once a tab is scrolled out. The right one is active while the tabs from
// the first visible on are wider than the 258 pixels left: from tab 2 they need 300, from tab 3
// only 200.
TEST(TabArrows, ASingleRowWiderThanTheStripShowsTheArrows) {
    std::vector<int> widths(5, 100);
    std::vector<bool> visible(5, true);
    TSize arrow(17, 17);
    const struct {
        int firstVisible;
        bool left;
        bool right;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}, {4, true, false}};
    for (const auto& c : cases) {
        TTabArrows arrows = LayoutTabArrows(widths, visible, c.firstVisible, 300, 24, arrow);
        EXPECT_TRUE(arrows.Shown) << c.firstVisible;
        EXPECT_EQ(c.left, arrows.LeftActive) << c.firstVisible;
        EXPECT_EQ(c.right, arrows.RightActive) << c.firstVisible;
        EXPECT_EQ(258, arrows.TabRight); // 300 - 2 x 17 - 8
        EXPECT_EQ(TRect(266, 7, 283, 24), arrows.Left);
        EXPECT_EQ(TRect(283, 7, 300, 24), arrows.Right);
        EXPECT_EQ(TRect(258, 0, 266, 24), arrows.Gap);
    }
    // Three tabs fill the 300 pixels exactly, which still counts as fitting.
    TTabArrows fits =
        LayoutTabArrows(std::vector<int>(3, 100), std::vector<bool>(3, true), 0, 300, 24, arrow);
    EXPECT_FALSE(fits.Shown);
    EXPECT_EQ(300, fits.TabRight);
}

// The order list names the front row first, and that row lies lowest, next to the page. Swapping
// the order moves whole rows up or down and leaves the horizontal positions alone.
TEST(TabRects, RowsStackFromTheFrontRowUpAndASingleRowStartsAtItsFirstVisibleTab) {
    std::vector<int> widths(4, 100);
    std::vector<bool> visible(4, true);
    std::vector<TTabRow> rows = {{0, 1}, {2, 3}};
    std::vector<TRect> front0 = LayoutTabRects(widths, visible, rows, {0, 1}, 24, 0, 250);
    EXPECT_EQ(TRect(0, 24, 100, 48), front0[0]);
    EXPECT_EQ(TRect(100, 0, 200, 24), front0[3]);
    std::vector<TRect> front1 = LayoutTabRects(widths, visible, rows, {1, 0}, 24, 0, 250);
    EXPECT_EQ(TRect(0, 0, 100, 24), front1[0]);
    EXPECT_EQ(TRect(0, 24, 100, 48), front1[2]);

    std::vector<int> five(5, 100);
    std::vector<TRect> single = LayoutTabRects(five, std::vector<bool>(5, true), {{0, 4}}, {0}, 24, 1, 250);
    EXPECT_TRUE(single[0].IsEmpty());
    EXPECT_EQ(TRect(0, 0, 100, 24), single[1]);
    EXPECT_EQ(TRect(200, 0, 300, 24), single[3]); // starts before the edge
    EXPECT_TRUE(single[4].IsEmpty());             // would start beyond it
    EXPECT_EQ(1, RowOfEntry(rows, 3));
    // An index past the last row gives -1.
    EXPECT_EQ(-1, RowOfEntry(rows, 4));
}

// The page begins one pixel below the tab rows, 2 x 24 + 1 = 49, and ends two pixels inside the
// right and bottom edges.
TEST(TabPlacement, PageAreaAndTheStripInItsDialog) {
    EXPECT_EQ(TRect(1, 49, 298, 198), TabPageArea(TSize(300, 200), 2, 24));
    EXPECT_EQ(TRect(1, 25, 398, 278), TabPageArea(TSize(400, 280), 1, 24));
    TRect client(0, 0, 400, 300);
    EXPECT_EQ(TRect(8, 8, 392, 292), StripRectInClient(client, 0, 24));
    // Without tabs the strip is shifted up by a whole tab height, so the tab row falls outside the
    // client area.
    EXPECT_EQ(TRect(-2, -24, 402, 302), StripRectInClient(client, psNoTabs, 24));
    TRect ok(320, 10, 395, 33);
    // The strip ends 8 pixels left of a button at the right, 320 - 8 = 312, but 6 pixels above a
    // button below it, 260 - 6 = 254.
    EXPECT_EQ(TRect(8, 8, 312, 292), FitStripToButton(TRect(8, 8, 392, 292), psButtonsRight, ok));
    TRect okBelow(250, 260, 320, 283);
    EXPECT_EQ(TRect(8, 8, 392, 254), FitStripToButton(TRect(8, 8, 392, 292), 0, okBelow));
}

} // namespace
