// Column widths in pixels and in character units of the column's font, and the widest text.
#include "gridfixture.h"

#include <cmath>

namespace {

using GeometryTest = GridTest;

// Measures on a screen DC with the font selected into it, and selects the old font back before the
// DC is released. The result is the pixel size of one width unit in the tests below.
int AverageCharWidth(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmAveCharWidth;
}

// The text's extent in pixels without any margin; a caller that compares it with a column width
// adds the margins itself.
int TextWidth(HFONT font, const char* text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// The negated height asks CreateFontA for a character height and not a cell height. The tests pass
// the font on to the grid and never delete it.
HFONT MakeFont(int height) {
    return CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

TEST_F(GeometryTest, UnitsAreTheColumnFontsAverageCharacterWidth) {
    HFONT font = MakeFont(16);
    ASSERT_TRUE(SSSetFont(grid_, 2, SS_ALL, font, TRUE)) << "the grid deletes it";
    int average = AverageCharWidth(font);
    // With an average of 0 the pixel comparisons below would hold for a column of no width.
    ASSERT_GT(average, 0);
    EXPECT_TRUE(SSSetColWidth(grid_, 2, 3.0));
    double units = 0;
    int pixels = 0;
    EXPECT_TRUE(SSGetColWidth(grid_, 2, &units));
    EXPECT_DOUBLE_EQ(units, 3.0);
    EXPECT_TRUE(SSGetColWidthInPixels(grid_, 2, &pixels));
    EXPECT_EQ(pixels, 3 * average);

    // A whole multiple of the average, so the way back to units gives exactly 5.0 with no
    // rounding.
    EXPECT_TRUE(SSSetColWidthInPixels(grid_, 2, 5 * average));
    SSGetColWidth(grid_, 2, &units);
    EXPECT_DOUBLE_EQ(units, 5.0);
    EXPECT_FALSE(SSSetColWidth(grid_, 2, -1.0));
    EXPECT_FALSE(SSSetColWidthInPixels(grid_, 6, 10)) << "no column 6";
}

TEST_F(GeometryTest, TheHeaderColumnAnswersUnderBothNumbers) {
    // SS_HEADER and column 0 name the same column: the width is set under one and read under the
    // other.
    EXPECT_TRUE(SSSetColWidthInPixels(grid_, SS_HEADER, 41));
    int pixels = 0;
    SSGetColWidthInPixels(grid_, 0, &pixels);
    EXPECT_EQ(pixels, 41);
    EXPECT_TRUE(SSSetColWidthInPixels(grid_, SS_ALL, 57));
    SSGetColWidthInPixels(grid_, 5, &pixels);
    EXPECT_EQ(pixels, 57);
    SSGetColWidthInPixels(grid_, 0, &pixels);
    EXPECT_EQ(pixels, 41) << "all columns are the data columns";
}

TEST_F(GeometryTest, WidestTextIsMeasuredWithItsFontAndMargins) {
    HFONT font = MakeFont(14);
    SSSetFont(grid_, SS_ALL, SS_ALL, font, TRUE);
    // Starts at -1, so that the 0 below must have been written by the call.
    double units = -1;
    EXPECT_TRUE(SSGetMaxTextColWidth(grid_, 3, &units));
    EXPECT_EQ(units, 0) << "no text";
    SSSetData(grid_, 3, 2, "12.5");
    SSSetData(grid_, 3, 4, "1042.117");
    // Row 0 is the header row. Its text is the longest in the column and must not count.
    SSSetData(grid_, 3, 0, "A much longer heading");
    SSGetMaxTextColWidth(grid_, 3, &units);
    // The 6.0 is the margin of 3 pixels on both sides; the sum is then turned into units of the
    // average character width.
    double expected = (TextWidth(font, "1042.117") + 6.0) / AverageCharWidth(font);
    EXPECT_NEAR(units, expected, 1e-9) << "data cells only, with 3 pixels each side";
}

TEST_F(GeometryTest, ClientRectIsTheWindowsClientArea) {
    RECT rect = {}, client = {};
    EXPECT_TRUE(SSGetClientRect(grid_, &rect));
    GetClientRect(grid_, &client);
    EXPECT_TRUE(EqualRect(&rect, &client));
    // The grid is created 600 pixels wide; this rules out that two empty rectangles were compared
    // as equal.
    EXPECT_GT(rect.right, 500);
    EXPECT_FALSE(SSGetClientRect(grid_, nullptr));
    EXPECT_TRUE(SSShowCell(grid_, SS_HEADER, 0, 0));
    EXPECT_FALSE(SSShowCell(grid_, 1, 1, 3)) << "only the top-left position";
}

} // namespace
