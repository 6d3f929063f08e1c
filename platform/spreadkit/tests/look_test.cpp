// What the grid paints, read back from WM_PRINTCLIENT: header and lock colours, grid lines,
// the active cell's frame, a selected block, text alignment by style, redraw off and on, and
// clicks landing in the cell drawn under them after scrolling.
#include "gridfixture.h"

namespace {

using LookTest = GridTest;

// The colours differ from each other, so a pixel read back tells which of the settings painted it.
constexpr COLORREF kFace = RGB(10, 20, 30);
constexpr COLORREF kLockBack = RGB(200, 220, 240);
constexpr COLORREF kGrid = RGB(0, 0, 255);

// Each pixel is picked to be touched by one setting only: header and cell colours are read a few
// pixels inside a corner, clear of the edges, and the lines halfway along an edge.
TEST_F(LookTest, ColoursOfHeadersLockedCellsAndGridLines) {
    RECT header = DrawnCell(2, 0), cell = DrawnCell(2, 3);
    SSSetShadowColor(grid_, kFace, RGB(0, 0, 0), RGB(60, 60, 60), RGB(250, 250, 250));
    SSSetLockColor(grid_, kLockBack, RGB(128, 128, 128));
    SSSetGridColor(grid_, kGrid);
    SSSetLock(grid_, 2, SS_ALL, TRUE);
    // The active cell is moved away from column 2, row 3, so its frame can cover neither the
    // cell's corner nor the two lines read below.
    SSSetActiveCell(grid_, 4, 4);
    EXPECT_EQ(PaintedPixel(header.left + 1, header.top + 1), kFace);
    EXPECT_EQ(PaintedPixel(cell.right - 3, cell.top + 3), kLockBack);
    // A RECT's right and bottom lie one past its last pixel, so cell.right is the column of the
    // line itself and not of the cell.
    EXPECT_EQ(PaintedPixel(cell.right, (cell.top + cell.bottom) / 2), kGrid) << "the line right of the cell";
    EXPECT_EQ(PaintedPixel((cell.left + cell.right) / 2, cell.bottom), kGrid) << "the line below it";
    SSSetGridType(grid_, 0);
    // The rectangle is asked for again because the cell may lie elsewhere once the lines are gone.
    RECT unlined = DrawnCell(2, 3);
    // The width may stay or shrink but not grow: for a lined cell 64 wide, 64 passes and 65 fails.
    EXPECT_LT(unlined.right - unlined.left, 0 + (cell.right - cell.left) + 1);
    EXPECT_NE(PaintedPixel(unlined.right, (unlined.top + unlined.bottom) / 2), kGrid) << "no grid lines";
}

// SS_HEADER for both column and row reaches the header row and the header column at once, while
// SS_HEADER with SS_ALL reaches the header column alone. The second call therefore turns the row
// header blue and must leave the column header red from the first.
TEST_F(LookTest, HeaderCellsAreSetTogetherOrByRowAndColumn) {
    RECT columnHeader = DrawnCell(2, 0), rowHeader = DrawnCell(0, 3), cell = DrawnCell(2, 3);
    auto inside = [](const RECT& box) { return POINT{box.left + 2, box.top + 2}; };
    SSSetColor(grid_, SS_HEADER, SS_HEADER, RGB(250, 0, 0), RGB(0, 0, 0));
    // One painting serves all three reads, so they show the same state; the second colour needs a
    // painting of its own.
    Painting all = Paint();
    EXPECT_EQ(all.At(inside(columnHeader).x, inside(columnHeader).y), RGB(250, 0, 0));
    EXPECT_EQ(all.At(inside(rowHeader).x, inside(rowHeader).y), RGB(250, 0, 0));
    EXPECT_EQ(all.At(cell.right - 3, cell.top + 3), GetSysColor(COLOR_WINDOW)) << "data cells apart";
    SSSetColor(grid_, SS_HEADER, SS_ALL, RGB(0, 0, 250), RGB(0, 0, 0));
    Painting column = Paint();
    EXPECT_EQ(column.At(inside(rowHeader).x, inside(rowHeader).y), RGB(0, 0, 250)) << "the header column";
    EXPECT_EQ(column.At(inside(columnHeader).x, inside(columnHeader).y), RGB(250, 0, 0))
        << "the header row kept";
}

TEST_F(LookTest, TheActiveCellIsFramedAndABlockHighlighted) {
    RECT active = DrawnCell(1, 2), selected = DrawnCell(3, 4);
    SSSetActiveCell(grid_, 1, 2);
    // The frame is read at its outermost pixel and the next one in, so it has to be at least two
    // pixels thick; halfway down the edge the corners play no part.
    EXPECT_EQ(PaintedPixel(active.left, (active.top + active.bottom) / 2), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(PaintedPixel(active.left + 1, (active.top + active.bottom) / 2), GetSysColor(COLOR_WINDOWTEXT));
    // This reading before the click makes sure that the highlight found at the end comes from the
    // selection.
    EXPECT_EQ(PaintedPixel(selected.right - 2, selected.top + 2), GetSysColor(COLOR_WINDOW));
    SSSetSelBlockOptions(grid_, SS_SELBLOCK_ROWS);
    SetWindowPos(host_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The point lies in the header column at the height of row 4. The click selects the whole row,
    // which is why the cell in column 3 is expected to change though it was not clicked.
    POINT header = {(DrawnCell(0, 4).left + DrawnCell(0, 4).right) / 2, (selected.top + selected.bottom) / 2};
    SendMessageA(grid_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header.x, header.y));
    SendMessageA(grid_, WM_LBUTTONUP, 0, MAKELPARAM(header.x, header.y));
    EXPECT_EQ(PaintedPixel(selected.right - 2, selected.top + 2), GetSysColor(COLOR_HIGHLIGHT));
}

// The leftmost and rightmost column of the cell holding anything but its background.
std::pair<int, int> InkSpan(const GridTest& test, const RECT& box) {
    // The span starts out empty, with left greater than right. A cell without ink returns it
    // unchanged, and the caller's check of left against right catches that.
    int left = box.right, right = box.left - 1;
    GridTest::Painting painting = test.Paint();
    // Two pixels are left out on every side, so that a frame or line at the cell's edge does not
    // count as ink.
    for (int x = box.left + 2; x < box.right - 2; ++x)
        for (int y = box.top + 2; y < box.bottom - 2; ++y)
            if (painting.At(x, y) != RGB(255, 255, 255)) {
                // Columns are visited from left to right, so left is fixed by the first one with
                // ink and right moves on to the last; one inked pixel settles a column.
                left = std::min(left, x);
                right = std::max(right, x);
                break;
            }
    return {left, right};
}

TEST_F(LookTest, StaticTextsAreAlignedByTheirStyle) {
    // The width is set before the box is read, and is large against two digits, so the three
    // alignments give clearly different spans.
    SSSetColWidthInPixels(grid_, 1, 120);
    RECT box = DrawnCell(1, 2);
    // InkSpan takes everything but pure white as ink, so the background is set to white here and
    // again after each change of cell type, whatever the system's window colour is.
    SSSetColor(grid_, 1, 2, RGB(255, 255, 255), RGB(0, 0, 0));
    SSSetData(grid_, 1, 2, "88");
    const struct {
        long style;
        const char* alignment;
    } cases[] = {{SS_STATIC_LEFT, "left"}, {9, "centred"}, {10, "right"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.alignment);
        SS_CELLTYPE type;
        SSSetTypeStaticText(&type, test.style);
        SSSetCellType(grid_, 1, 2, &type);
        SSSetColor(grid_, 1, 2, RGB(255, 255, 255), RGB(0, 0, 0));
        auto [left, right] = InkSpan(*this, box);
        ASSERT_LE(left, right) << "text drawn";
        // For a box from 100 to 220 the centre is 160: left-aligned ink must start by 105, centred
        // ink must have its middle from 157 to 163, and right-aligned ink must reach at least 214.
        int centre = (box.left + box.right) / 2;
        // The text stands 3 pixels inside the cell; a glyph's ink may start a pixel or two in.
        if (test.style == SS_STATIC_LEFT) {
            EXPECT_LE(left, box.left + 3 + 2);
        } else if (test.style == 9) {
            EXPECT_NEAR((left + right) / 2, centre, 3);
        } else {
            EXPECT_GE(right, box.right - 3 - 3);
        }
    }
}

TEST_F(LookTest, RedrawOffPaintsNothingAndOnPaintsAgain) {
    // The window has to be visible, because Windows gathers no update region for a hidden one and
    // the GetUpdateRect checks would then tell nothing.
    SetWindowPos(host_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    UpdateWindow(host_);
    RECT box = DrawnCell(2, 2);
    POINT inside = {box.right - 3, box.top + 3};
    SSSetColor(grid_, 2, 2, RGB(250, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PaintedPixel(inside.x, inside.y), RGB(250, 0, 0));
    SSSetBool(grid_, SS_BOOL_REDRAW, FALSE);
    // The colour change above may have left an area waiting to be painted. It is cleared after
    // redraw goes off, so that any update region found below must come from the two changes that
    // follow.
    ValidateRect(grid_, nullptr);
    SSSetColor(grid_, 2, 2, RGB(0, 250, 0), RGB(0, 0, 0));
    SSSetData(grid_, 2, 2, "changed");
    RECT update = {};
    EXPECT_FALSE(GetUpdateRect(grid_, &update, FALSE)) << "changes while off ask for no painting";
    EXPECT_EQ(PaintedPixel(inside.x, inside.y), RGB(0, 0, 0)) << "nothing painted into the black bitmap";
    SSSetBool(grid_, SS_BOOL_REDRAW, TRUE);
    EXPECT_TRUE(GetUpdateRect(grid_, &update, FALSE)) << "switching it on repaints";
    // The green was set while redraw was off, so the change itself was kept and only its painting
    // held back.
    EXPECT_EQ(PaintedPixel(inside.x, inside.y), RGB(0, 250, 0));
}

TEST_F(LookTest, ClicksLandInTheCellDrawnThereAfterScrolling) {
    SSSetMaxRows(grid_, 60);
    SSSetMaxCols(grid_, 12);
    // Widths are set for column 3 and the header column, so finding the cell under a click must
    // add up unequal columns: with column 3 leftmost, column 4 begins at about 30 + 90 = 120
    // pixels.
    SSSetColWidthInPixels(grid_, 3, 90);
    SSSetColWidthInPixels(grid_, 0, 30);
    SSShowCell(grid_, 3, 20, 0);
    SetWindowPos(host_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // A right edge of -1 is the answer for a cell that is not drawn.
    EXPECT_EQ(DrawnCell(2, 20).right, -1) << "column 2 scrolled away";
    // The cells go forward and then back, so every press has to move the active cell and none can
    // pass on the result of the one before.
    for (SS_CELLCOORD cell : {SS_CELLCOORD{3, 20}, SS_CELLCOORD{5, 24}, SS_CELLCOORD{4, 21}}) {
        PressCell(cell.col, cell.row);
        EXPECT_EQ(ActiveCell().col, cell.col);
        EXPECT_EQ(ActiveCell().row, cell.row);
    }
    RECT header = DrawnCell(0, 21), top = DrawnCell(4, 0);
    EXPECT_LE(header.left, 1) << "the header column stays";
    EXPECT_LE(top.top, 1) << "the header row stays";
    EXPECT_TRUE(GetWindowLongA(grid_, GWL_STYLE) & WS_VSCROLL) << "rows that do not fit";
    EXPECT_TRUE(GetWindowLongA(grid_, GWL_STYLE) & WS_HSCROLL) << "columns that do not fit";
    SendMessageA(grid_, WM_VSCROLL, SB_TOP, 0);
    // SB_TOP has the same value as SB_LEFT, so it sends the columns back to the first one too.
    SendMessageA(grid_, WM_HSCROLL, SB_TOP, 0);
    EXPECT_LT(DrawnCell(1, 1).left, DrawnCell(1, 1).right) << "back at the first cell";
}

} // namespace
