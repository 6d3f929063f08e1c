// How rows look: colours from the cell, then the row, then the selection, then the control's
// defaults; fonts that set the row and heading heights; the three item bitmaps in place of the
// drawn expand buttons; and the reference bitmap that every row's cell reserves room for.
#include "canvas.h"
#include "treefixture.h"

namespace {

// The five colours all differ, so one pixel is enough to tell which rule painted a cell.
constexpr COLORREF kWindow = RGB(250, 250, 250);
constexpr COLORREF kSelection = RGB(0, 0, 160);
constexpr COLORREF kRowColour = RGB(255, 200, 200);
constexpr COLORREF kCellColour = RGB(200, 255, 200);
constexpr COLORREF kGroupColour = RGB(255, 255, 0);

class LookTest : public TreeTest {
protected:
    // Gives all columns the same width and title, and replaces the columns defined before.
    void Columns(int count, int width, const char* title = nullptr) {
        std::vector<TreeKitColumn> columns(count);
        for (TreeKitColumn& column : columns) {
            column.width = width;
            column.title = title;
        }
        Send(TKM_DEFINECOLUMNS, count, reinterpret_cast<LPARAM>(columns.data()));
    }
    // Column -1 addresses the whole row and row -1 the reference cell. Each call sends the
    // complete record, so a bitmap or font left out is cleared, not kept. False means that the
    // control refused the cell.
    bool SetCellInfo(int row, int column, COLORREF background, HBITMAP bitmap = nullptr,
                     HFONT font = nullptr) {
        TreeKitCellInfo info = {row, column, background, TREEKIT_DEFAULT_COLOR, bitmap, font};
        return Send(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)) == 1;
    }
    // The distance between the first two rows, so the heading's height cancels out. Rows 0 and 1
    // must both be showing.
    int RowHeight() const { return CellRect(1, 0).top - CellRect(0, 0).top; }
};

// The negative height asks for the character height without the internal leading. The caller has
// to delete the font.
HFONT Font(int height, int weight = FW_NORMAL) {
    return CreateFontA(-height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

TEST_F(LookTest, ColoursComeFromTheCellThenTheRowThenTheSelection) {
    Columns(3, 100);
    TreeKitColors colours;
    Send(TKM_GETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    EXPECT_EQ(colours.background, TREEKIT_DEFAULT_COLOR) << "system colours until set";
    colours.background = kWindow;
    colours.selectionBackground = kSelection;
    Send(TKM_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    Send(TKM_APPLYCOLORS);
    for (int row = 0; row < 4; ++row)
        Add("");
    ASSERT_TRUE(SetCellInfo(1, -1, kRowColour));
    ASSERT_TRUE(SetCellInfo(1, 2, kCellColour));
    // This cell lies in the row selected below, so its own colour has to win over the selection.
    ASSERT_TRUE(SetCellInfo(2, 1, kGroupColour));
    Send(TKM_SETSELECTEDROW, 2);

    Canvas canvas(tree_);
    // Cell (1, 1) has no colour of its own and takes the row's, (1, 2) has one and keeps it, and
    // row 2 shows the selection everywhere but in its coloured cell.
    struct Case {
        int row, column;
        COLORREF colour;
    } cases[] = {{0, 1, kWindow},    {1, 0, kRowColour},   {1, 1, kRowColour}, {1, 2, kCellColour},
                 {2, 0, kSelection}, {2, 1, kGroupColour}, {2, 2, kSelection}, {3, 2, kWindow}};
    for (const Case& c : cases) {
        RECT cell = CellRect(c.row, c.column);
        // One pixel in from the corner is plain background, since the cells hold no text.
        EXPECT_EQ(canvas.At(cell.left + 1, cell.top + 1), c.colour)
            << "row " << c.row << " column " << c.column;
    }
    RECT selected = CellRect(2, 0);
    EXPECT_EQ(canvas.At(1, selected.top + 1), kWindow) << "the tree lines stand outside the highlight";

    // Row and column say which cell is asked for; the other fields are filled in by the control.
    TreeKitCellInfo info = {1, 2, 0, 0, nullptr, nullptr};
    ASSERT_EQ(Send(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.background, kCellColour);
    EXPECT_EQ(info.text, TREEKIT_DEFAULT_COLOR);
    // Nothing was set for this cell, yet the request succeeds and reports the defaults.
    info = {3, 1, 0, 0, nullptr, nullptr};
    ASSERT_EQ(Send(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.background, TREEKIT_DEFAULT_COLOR);
    EXPECT_EQ(info.bitmap, nullptr);
    // Three columns and four rows make index 3 and index 4 the first ones out of range.
    EXPECT_FALSE(SetCellInfo(1, 3, kCellColour)) << "no such column";
    EXPECT_FALSE(SetCellInfo(4, 0, kCellColour)) << "no such row";
}

TEST_F(LookTest, FontsSetTheRowAndHeadingHeights) {
    Columns(2, 150, "Heading");
    Add("row 0");
    Add("row 1");
    Add("row 2");
    // Taken with the control's first fonts; the checks below ask only for a growth over these, not
    // for exact heights.
    int headingTop = CellRect(0, 0).top, rowHeight = RowHeight();
    EXPECT_GT(headingTop, 0);

    // The item and bold fonts share a height and differ in weight alone, so the later width check
    // sees only the weight.
    HFONT heading = Font(26), item = Font(22), tall = Font(34), bold = Font(22, FW_BOLD);
    Send(TKM_SETHEADINGFONT, reinterpret_cast<WPARAM>(heading), 1);
    EXPECT_GE(CellRect(0, 0).top, headingTop + 10);
    Send(TKM_SETITEMFONT, reinterpret_cast<WPARAM>(item), 1);
    EXPECT_GE(RowHeight(), rowHeight + 8);
    EXPECT_EQ(Send(WM_GETFONT), reinterpret_cast<LRESULT>(item));

    // One cell's tall font makes every row tall enough for it, until the control measures again
    // without it.
    int itemHeight = RowHeight();
    ASSERT_TRUE(SetCellInfo(1, 1, TREEKIT_DEFAULT_COLOR, nullptr, tall));
    // The tall font is 12 pixels higher than the item font, and 10 of them must show in the row
    // height.
    EXPECT_GE(RowHeight(), itemHeight + 10);
    // The same cell again without a font, which clears the tall one; the smaller height is
    // expected after the relayout.
    ASSERT_TRUE(SetCellInfo(1, 1, TREEKIT_DEFAULT_COLOR));
    Send(TKM_RELAYOUT);
    EXPECT_EQ(RowHeight(), itemHeight);

    // A row's font reaches every cell of the row.
    Send(TKM_SETTEXTCOLUMN, 1);
    Send(TKM_SETTEXT, 2, reinterpret_cast<LPARAM>("Wide text in a bold font"));
    Send(TKM_SETTEXTCOLUMN, 0);
    // Measured before the row gets its bold font, as the width to beat.
    LRESULT plain = Send(TKM_GETOPTIMALWIDTH, 1);
    ASSERT_TRUE(SetCellInfo(2, -1, TREEKIT_DEFAULT_COLOR, nullptr, bold));
    EXPECT_GT(Send(TKM_GETOPTIMALWIDTH, 1), plain);

    // The control lets go of the item and heading fonts before their handles are deleted.
    Send(WM_SETFONT, 0, 0);
    Send(TKM_SETHEADINGFONT, 0, 0);
    for (HFONT font : {heading, item, tall, bold})
        DeleteObject(font);
}

TEST_F(LookTest, ItemBitmapsStandInForTheExpandButtons) {
    HBITMAP collapsed = SolidBitmap(16, 16, RGB(255, 0, 0));
    HBITMAP expanded = SolidBitmap(16, 16, RGB(0, 255, 0));
    HBITMAP leaf = SolidBitmap(16, 16, RGB(0, 0, 255));
    Add("A");
    Add("A1", 1);
    Add("B");
    Add("B1", 1);
    // A last argument of 0 closes B, which gives the collapsed bitmap a row to stand in.
    Send(TKM_EXPAND, 2, 0);
    // The order is fixed: collapsed, expanded, then the one for rows without children.
    HBITMAP bitmaps[3] = {collapsed, expanded, leaf};
    EXPECT_EQ(Send(TKM_SETITEMBITMAPS, 0, reinterpret_cast<LPARAM>(bitmaps)), 1);

    Canvas canvas(tree_);
    // Text at level 1 starts after two indents, so half of its left edge is one.
    int indent = CellRect(1, 0).left / 2; // level 1, no other bitmaps
    EXPECT_GE(indent, 16);
    // A is open, A1 has no children and B is closed, so each bitmap is met once. B1 is hidden and
    // has no case.
    struct Case {
        int row, level;
        COLORREF colour;
    } cases[] = {{0, 0, RGB(0, 255, 0)}, {1, 1, RGB(0, 0, 255)}, {2, 0, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        RECT cell = CellRect(c.row, 0);
        // With an indent of 20, a level 1 row has its slot from 20 to 40.
        RECT slot = {c.level * indent, cell.top, (c.level + 1) * indent, cell.bottom};
        RECT found = canvas.Box(slot, [&](COLORREF colour) { return colour == c.colour; });
        EXPECT_EQ(found.right - found.left, 16) << "row " << c.row;
        EXPECT_EQ(found.bottom - found.top, 16) << "row " << c.row;
    }
    // Row -1 sets a reference cell bitmap: every row's text in that column moves right of it.
    LONG before = CellRect(0, 0).left;
    ASSERT_TRUE(SetCellInfo(-1, 0, TREEKIT_DEFAULT_COLOR, leaf));
    // The bitmap's 16 pixels and a gap of 2 are reserved in row 0, which has no cell bitmap of its
    // own.
    EXPECT_EQ(CellRect(0, 0).left, before + 16 + 2);
    TreeKitCellInfo info = {-1, 0, 0, 0, nullptr, nullptr};
    Send(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.bitmap, leaf);

    // A null array takes the item bitmaps away again.
    Send(TKM_SETITEMBITMAPS, 0, 0);
    Send(TKM_RELAYOUT);
    // The first canvas holds the pixels of its own moment, so the change needs a new one.
    Canvas drawn(tree_);
    RECT row = CellRect(0, 0);
    RECT anyGreen = drawn.Box(RECT{0, row.top, row.left, row.bottom},
                              [](COLORREF colour) { return colour == RGB(0, 255, 0); });
    EXPECT_TRUE(IsRectEmpty(&anyGreen)) << "the drawn buttons are back";
    for (HBITMAP bitmap : {collapsed, expanded, leaf})
        DeleteObject(bitmap);
}

} // namespace
