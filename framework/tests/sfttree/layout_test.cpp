// The page layout of a printed tree: row links, rows per page, sub-pages and tree lines.
#include "treeprintlayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace treeprint {
std::ostream& operator<<(std::ostream& out, const LineSegment& line) {
    return out << "(" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2 << ")";
}
} // namespace treeprint

namespace {

using treeprint::LineSegment;
using treeprint::PrintRow;

// A station with two observations, the second with a note, then a second station:
//   0 S1 / 1 obs / 2 obs / 3 note / 4 S2 / 5 obs
std::vector<PrintRow> SampleRows() {
    return treeprint::LinkRows({0, 1, 2, 3, 4, 5}, {0, 1, 1, 2, 0, 1}, {-1, 0, 0, 2, -1, 4}, 6);
}

TEST(LinkRows, FindParentsSiblingsAndLastChildren) {
    std::vector<PrintRow> rows = SampleRows();
    struct Expected {
        int parent, previousSibling, lastChild;
    };
    const Expected expected[] = {{-1, -1, 2}, {0, -1, -1}, {0, 1, 3}, {2, -1, -1}, {-1, -1, 5}, {4, -1, -1}};
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].parent, expected[i].parent) << "row " << i;
        EXPECT_EQ(rows[i].previousSibling, expected[i].previousSibling) << "row " << i;
        EXPECT_EQ(rows[i].lastChild, expected[i].lastChild) << "row " << i;
    }
}

TEST(LinkRows, CountOnlyPrintedRows) {
    // Tree rows 1 to 3 left out (a collapsed station): printed index 1 is tree row 4.
    std::vector<PrintRow> rows = treeprint::LinkRows({0, 4, 5}, {0, 0, 1}, {-1, -1, 4}, 6);
    EXPECT_EQ(rows[1].kitRow, 4);
    EXPECT_EQ(rows[2].parent, 1);
    EXPECT_EQ(rows[0].lastChild, -1);
}

struct PageCase {
    int pageHeight, headingHeight, rowHeight, rows;
};
class RowsPerPage : public ::testing::TestWithParam<PageCase> {};
TEST_P(RowsPerPage, FillTheBodyBelowTheHeadings) {
    const PageCase& sample = GetParam();
    EXPECT_EQ(treeprint::RowsPerPage(sample.pageHeight, sample.headingHeight, sample.rowHeight), sample.rows);
}
INSTANTIATE_TEST_SUITE_P(Samples, RowsPerPage,
                         ::testing::Values(PageCase{1000, 40, 40, 24}, PageCase{1000, 0, 40, 25},
                                           PageCase{79, 40, 40, 0}, PageCase{80, 40, 40, 1},
                                           PageCase{30, 0, 40, 0}, PageCase{100, 0, 0, 0}));

struct SplitCase {
    std::vector<int> widths;
    int pageWidth;
    bool split;
    std::vector<int> firsts;
};
class SubPages : public ::testing::TestWithParam<SplitCase> {};
TEST_P(SubPages, StartBeforeAColumnThatPassesThePageWidth) {
    const SplitCase& sample = GetParam();
    EXPECT_EQ(treeprint::SubPageFirstColumns(sample.widths, sample.pageWidth, sample.split), sample.firsts);
}
INSTANTIATE_TEST_SUITE_P(Samples, SubPages,
                         ::testing::Values(SplitCase{{300, 300, 300}, 1000, true, {0}},
                                           SplitCase{{300, 300, 300}, 900, true, {0}},
                                           SplitCase{{300, 300, 300}, 899, true, {0, 2}},
                                           // Each column wider than the page stands on a sub-page of its own.
                                           SplitCase{{1200, 1200, 1200}, 1000, true, {0, 1, 2}},
                                           SplitCase{{200, 1200, 200, 200}, 1000, true, {0, 1, 2}},
                                           SplitCase{{1200, 1200, 1200}, 1000, false, {0}}));

// left 100, rows from y 200, rows 40 high, 20 per level, the level-0 line 10 from the edge.
const treeprint::TreeLineGeometry kGeometry = {100, 200, 40, 20, 10};

TEST(TreeLines, JoinEachChildToItsParent) {
    std::vector<LineSegment> lines = treeprint::TreeLines(SampleRows(), 0, 6, kGeometry);
    const std::vector<LineSegment> expected = {
        {110, 240, 110, 260}, {110, 260, 130, 260}, // row 1 from S1's row down and across
        {110, 260, 110, 300}, {110, 300, 130, 300}, // row 2 from row 1's middle
        {130, 320, 130, 340}, {130, 340, 150, 340}, // the note under row 2
        {110, 400, 110, 420}, {110, 420, 130, 420}, // the second station's observation
    };
    EXPECT_EQ(lines, expected);
}

TEST(TreeLines, GoOnAcrossAPageBreak) {
    // Pages of two rows: rows 0-1, then 2-3.
    std::vector<LineSegment> first = treeprint::TreeLines(SampleRows(), 0, 2, kGeometry);
    const std::vector<LineSegment> expectedFirst = {
        {110, 240, 110, 260},
        {110, 260, 130, 260},
        // S1 has row 2 on the next page: its line goes on from row 1's middle to the bottom.
        {110, 260, 110, 280},
    };
    EXPECT_EQ(first, expectedFirst);

    std::vector<LineSegment> second = treeprint::TreeLines(SampleRows(), 2, 4, kGeometry);
    const std::vector<LineSegment> expectedSecond = {
        // Row 2's line comes from the top of the page, its parent being on the page before.
        {110, 200, 110, 220},
        {110, 220, 130, 220},
        {130, 240, 130, 260},
        {130, 260, 150, 260},
    };
    EXPECT_EQ(second, expectedSecond);
}

TEST(TreeLines, OfAncestorsGoOnOnlyWhenTheyHaveChildrenBelowTheBreak) {
    // Break before S2 (row 4): nothing of S1 is below it, so no line reaches the bottom.
    EXPECT_EQ(treeprint::TreeLines(SampleRows(), 0, 4, kGeometry).size(), 6u);
    // Break before the note (row 3): S1's last child, row 2, is above the break, and row 2 is
    // the page's last row, so no line runs on either; the note's line starts at the top.
    EXPECT_EQ(treeprint::TreeLines(SampleRows(), 0, 3, kGeometry).size(), 4u);
    const std::vector<LineSegment> note = {{130, 200, 130, 220}, {130, 220, 150, 220}};
    EXPECT_EQ(treeprint::TreeLines(SampleRows(), 3, 4, kGeometry), note);
}

} // namespace
