// Columns defined from 34-byte records, their widths read back, set and fitted, and the cell
// rectangle checked against the pixels the control paints into a memory device context.
#include "canvas.h"
#include "treefixture.h"

#include <stdint.h>
#include <string.h>

namespace {

// The field book page's columns, as 34-byte records written byte by byte: width at offset 8,
// the three small values at 12, 16 and 32, the title pointer at 20.
struct ColumnDef {
    // A null title is allowed and reads back from the control as an empty string.
    const char* title;
    // A width of -1 marks the column that fills the rest of the client area.
    int32_t width;
    // Named after their offsets in the record; the control gives them back as cellAlignment and
    // headingAlignment.
    int32_t at12, at16;
    // Only two bytes wide, so it ends exactly at byte 34, the end of the record. It reads back as
    // flags.
    uint16_t at32;
};
// Between them the entries cover the cases the tests need: three null titles, differing alignments
// and flags, and a last column of width -1.
const ColumnDef kPageColumns[] = {
    {"Reduced Point ID", 75, 2, 1, 0}, {"Record type", 100, 0, 1, 2}, {"DC", 25, 1, 1, 2},
    {nullptr, 100, 0, 1, 2},           {nullptr, 100, 0, 1, 2},       {nullptr, 100, 0, 1, 2},
    {"Feature Code", -1, 0, 1, 2},
};
// Must equal the number of entries above, because it sizes the records, the expected arrays and
// the loops in the tests.
constexpr int kPageColumnCount = 7;

// Packs the definitions back to back with a stride of 34 bytes. The buffer starts zeroed, so bytes
// 0 to 7 and 24 to 31 of a record stay zero. A record holds the title's address and not its
// characters, so the strings must still exist when the records are sent.
std::vector<uint8_t> ColumnRecords(const ColumnDef* defs, int count) {
    std::vector<uint8_t> bytes(34 * count, 0);
    for (int c = 0; c < count; ++c) {
        // Record 1 starts at byte 34, so its width lies at 42 and its title at 54. Neither is a
        // multiple of four, which is why the fields are copied with memcpy and not written through
        // typed pointers.
        uint8_t* record = &bytes[34 * c];
        memcpy(record + 8, &defs[c].width, 4);
        memcpy(record + 12, &defs[c].at12, 4);
        memcpy(record + 16, &defs[c].at16, 4);
        // Copies the pointer itself; four bytes are the whole of it in a 32-bit build, which this
        // record layout presumes.
        memcpy(record + 20, &defs[c].title, 4);
        memcpy(record + 32, &defs[c].at32, 2);
    }
    return bytes;
}

class ColumnsTest : public TreeTest {
protected:
    // ASSERT_EQ leaves only this helper when it fails; the calling test runs on and its own checks
    // then fail too.
    void DefinePageColumns() {
        std::vector<uint8_t> records = ColumnRecords(kPageColumns, kPageColumnCount);
        ASSERT_EQ(Send(TKM_DEFINECOLUMNS, kPageColumnCount, reinterpret_cast<LPARAM>(records.data())), 1);
    }
    // Asks for the count first, because the control writes one record per column into the vector
    // and answers how many it wrote.
    std::vector<TreeKitColumn> Columns() const {
        std::vector<TreeKitColumn> columns(Send(TKM_COLUMNCOUNT));
        EXPECT_EQ(Send(TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data())),
                  static_cast<LRESULT>(columns.size()));
        return columns;
    }
    // The control keeps one text column as state, and the heading is read from that column. It is
    // set back to 0 afterwards so that later text calls reach the tree column again.
    std::string Heading(int column) const {
        // One character more than the longest text, for the terminator. Starting empty makes an
        // unanswered request show up as an empty string.
        char buffer[TREEKIT_TEXT_MAX + 1] = "";
        EXPECT_EQ(Send(TKM_SETTEXTCOLUMN, column), column);
        Send(TKM_GETHEADING, 0, reinterpret_cast<LPARAM>(buffer));
        Send(TKM_SETTEXTCOLUMN, 0);
        return buffer;
    }
    // Selects the column, writes the text, then returns to column 0 for the same reason as
    // Heading. It can be const because it changes the control and not the fixture.
    void SetCell(int row, int column, const char* text) const {
        Send(TKM_SETTEXTCOLUMN, column);
        Send(TKM_SETTEXT, row, reinterpret_cast<LPARAM>(text));
        Send(TKM_SETTEXTCOLUMN, 0);
    }
};

TEST_F(ColumnsTest, DefinedFromRecordsAndReadBack) {
    // Before any definition the control has a single column and no headings; defining columns
    // brings the headings up.
    EXPECT_EQ(Send(TKM_COLUMNCOUNT), 1);
    EXPECT_EQ(Send(TKM_HEADINGSSHOWN), 0);
    DefinePageColumns();
    EXPECT_EQ(Send(TKM_COLUMNCOUNT), kPageColumnCount);
    EXPECT_EQ(Send(TKM_HEADINGSSHOWN), 1);
    std::vector<TreeKitColumn> columns = Columns();
    for (int c = 0; c < kPageColumnCount; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        EXPECT_EQ(columns[c].width, kPageColumns[c].width);
        EXPECT_EQ(columns[c].cellAlignment, kPageColumns[c].at12);
        EXPECT_EQ(columns[c].headingAlignment, kPageColumns[c].at16);
        EXPECT_EQ(columns[c].flags, kPageColumns[c].at32);
        // Covers bytes that ColumnRecords left at zero.
        EXPECT_EQ(columns[c].reserved0, 0u);
        // EXPECT_STREQ tells a null pointer from an empty string, so the expected text for a null
        // title has to be "".
        std::string title = kPageColumns[c].title ? kPageColumns[c].title : "";
        EXPECT_STREQ(columns[c].title, title.c_str());
        EXPECT_EQ(Heading(c), title);
    }
    // A count of zero and a null record pointer are both refused with 0, and the count below shows
    // that the seven columns survive the refusals.
    EXPECT_EQ(Send(TKM_DEFINECOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data())), 0);
    EXPECT_EQ(Send(TKM_DEFINECOLUMNS, 2, 0), 0);
    EXPECT_EQ(Send(TKM_COLUMNCOUNT), kPageColumnCount);
}

TEST_F(ColumnsTest, WidthsAreSetAndTheLastFillsTheRest) {
    DefinePageColumns();
    // CellRect needs a row to measure, and the rectangles below are those of row 0.
    Add("1");
    // The way a saved layout comes back: read the records, change the widths, write them.
    std::vector<TreeKitColumn> columns = Columns();
    // The six fixed widths add up to 410, so the filling column starts at x = 410.
    const int32_t widths[kPageColumnCount] = {120, 80, 30, 60, 60, 60, -1};
    for (int c = 0; c < kPageColumnCount; ++c)
        columns[c].width = widths[c];
    // The answer is the number of columns changed, seven here and one in the shorter call below.
    EXPECT_EQ(Send(TKM_SETCOLUMNS, kPageColumnCount, reinterpret_cast<LPARAM>(columns.data())),
              kPageColumnCount);
    columns = Columns();
    for (int c = 0; c < kPageColumnCount; ++c)
        EXPECT_EQ(columns[c].width, widths[c]) << "column " << c;
    // The titles travel with the records, so writing the widths back must not lose them.
    EXPECT_STREQ(columns[6].title, "Feature Code");

    // The text area of a cell runs from its column's left edge to one pixel before the next.
    RECT client;
    GetClientRect(tree_, &client);
    int left = 0;
    // Column 0 is left out because its text area starts after the tree indent and not at the
    // column's edge.
    for (int c = 1; c < kPageColumnCount; ++c) {
        // Sums the widths to the left: column 1 starts at 120 and column 2 at 120 + 80 = 200.
        left += widths[c - 1];
        RECT cell = CellRect(0, c);
        EXPECT_EQ(cell.left, left) << "column " << c;
        // Column 1 ends at 120 + 80 - 1 = 199. The last column has the width -1, which cannot be
        // added, so its end comes from the client area.
        int right = c + 1 < kPageColumnCount ? left + widths[c] - 1 : client.right - 1;
        EXPECT_EQ(cell.right, right) << "column " << c;
    }
    // Fewer records change only the first columns.
    TreeKitColumn first = columns[0];
    first.width = 90;
    // The count travels in wParam; with 1, column 1 must keep the 80 set earlier.
    EXPECT_EQ(Send(TKM_SETCOLUMNS, 1, reinterpret_cast<LPARAM>(&first)), 1);
    EXPECT_EQ(Columns()[0].width, 90);
    EXPECT_EQ(Columns()[1].width, 80);
}

TEST_F(ColumnsTest, FittingShowsEveryTextAndKeepsTheFillingColumn) {
    DefinePageColumns();
    const char* longest[kPageColumnCount] = {"PT-1000-NORTH", "Observation", "CP",        "123.4567",
                                             "987654.321",    "1.650",       "FENCE POST"};
    Add("1");
    // Two levels deep, so the fitted width of column 0 has to include the indent as well as the
    // text.
    Add("PT-1000-NORTH", 2);
    Add("2", 1);
    for (int c = 1; c < kPageColumnCount; ++c)
        SetCell(1, c, longest[c]);
    // A shorter text in a later row: the fit must take the widest text of the column and not the
    // last one.
    SetCell(2, 1, "GPS");

    // Column -1 stands for all columns in one call; the loop checks each width against the
    // control's own optimum.
    EXPECT_EQ(Send(TKM_FITCOLUMN, static_cast<WPARAM>(-1)), 1);
    std::vector<TreeKitColumn> columns = Columns();
    HDC dc = GetDC(tree_);
    // The extents must be measured in the font the cells are drawn with, here taken to be the
    // stock GUI font. Another font would upset both limits below.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int c = 0; c < kPageColumnCount; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        if (c + 1 == kPageColumnCount) {
            // Fitting leaves the filling column at -1, so it goes on following the window's width.
            EXPECT_EQ(columns[c].width, -1);
            continue;
        }
        EXPECT_EQ(columns[c].width, Send(TKM_GETOPTIMALWIDTH, c));
        SIZE text;
        GetTextExtentPoint32A(dc, longest[c], static_cast<int>(strlen(longest[c])), &text);
        // The text area leaves out the tree indent, so one pair of limits serves column 0 and the
        // others. A text 40 pixels wide must get an area of 46 to 52 pixels.
        RECT cell = CellRect(1, c);
        EXPECT_GE(cell.right - cell.left, text.cx + 6) << "the text and both margins fit";
        EXPECT_LE(cell.right - cell.left, text.cx + 12) << "and not much more";
    }
    // The device context gets its former font back before it is released; the stock font needs no
    // deleting.
    SelectObject(dc, old);
    ReleaseDC(tree_, dc);
    // Index 7 is one past the last column: the width request answers -1 and the fit answers 0.
    EXPECT_EQ(Send(TKM_GETOPTIMALWIDTH, kPageColumnCount), -1);
    EXPECT_EQ(Send(TKM_FITCOLUMN, kPageColumnCount), 0);
}

// ---- the cell rectangle against the painted pixels ------------------------------------------

bool Ink(COLORREF colour) {
    // All three channels must be dark, so black text counts, while the green lines and the red and
    // blue bitmaps each fail on their bright channel.
    return GetRValue(colour) < 128 && GetGValue(colour) < 128 && GetBValue(colour) < 128;
}
// White has a high red channel too, so the other two must be low. The same limits with the
// channels swapped make Blue, and no colour can pass both.
bool Red(COLORREF colour) {
    return GetRValue(colour) > 200 && GetGValue(colour) < 60 && GetBValue(colour) < 60;
}
bool Blue(COLORREF colour) {
    return GetBValue(colour) > 200 && GetRValue(colour) < 60 && GetGValue(colour) < 60;
}

TEST_F(ColumnsTest, CellRectangleIsWhereTheTextIsDrawn) {
    // Plain colours and a font without smoothing, so that the text's pixels are easy to tell.
    TreeKitColors colours;
    // Read first, so that the colours not set here go back unchanged.
    Send(TKM_GETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    colours.background = RGB(255, 255, 255);
    colours.text = RGB(0, 0, 0);
    // Green passes none of the three tests: 200 is too bright for Ink and above the 60 that Red
    // and Blue allow.
    colours.lines = RGB(0, 200, 0);
    Send(TKM_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
    Send(TKM_APPLYCOLORS);
    // A negative height asks for a character height of 13 pixels. Without smoothing there are no
    // blended edge pixels that could fall outside the Ink test.
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    // One column per alignment, so each rule for placing text is met once.
    ColumnDef defs[3] = {{"Point", 200, TKA_LEFT, TKA_CENTRE, 0},
                         {"Height", 120, TKA_RIGHT, TKA_CENTRE, 0},
                         {"Code", 150, TKA_CENTRE, TKA_CENTRE, 0}};
    std::vector<uint8_t> records = ColumnRecords(defs, 3);
    Send(TKM_DEFINECOLUMNS, 3, reinterpret_cast<LPARAM>(records.data()));

    // Colours and sizes both differ, so the boxes found later cannot be mistaken for each other.
    HBITMAP rowBitmap = SolidBitmap(12, 10, RGB(255, 0, 0));
    HBITMAP labelBitmap = SolidBitmap(14, 12, RGB(0, 0, 255));
    Add("STN");
    Add("1001", 1);
    Add("1002", 2);
    Send(TKM_SETROWBITMAP, 2, reinterpret_cast<LPARAM>(rowBitmap));
    Send(TKM_SETLABELBITMAP, 2, reinterpret_cast<LPARAM>(labelBitmap));
    for (int row = 0; row < 3; ++row) {
        SetCell(row, 1, "12.345");
        SetCell(row, 2, "CP");
    }
    // Painted once, here; a change made to the control after this line would not show in the
    // pixels.
    Canvas canvas(tree_);

    struct Case {
        int row, column, alignment;
    } cases[] = {{0, 0, TKA_LEFT},  {1, 0, TKA_LEFT},   {2, 0, TKA_LEFT},
                 {2, 1, TKA_RIGHT}, {0, 2, TKA_CENTRE}, {2, 2, TKA_CENTRE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        RECT cell = CellRect(c.row, c.column);
        // Look a little wider than the text area (the expand button stands further left).
        RECT band = {cell.left - 2, cell.top, std::min<LONG>(cell.right + 2, canvas.Width()), cell.bottom};
        RECT ink = canvas.Box(band, Ink);
        // Box returns an inverted rectangle when nothing matches, so the edge checks mean
        // something only after this one.
        ASSERT_FALSE(IsRectEmpty(&ink)) << "text drawn";
        // Three pixels stay clear on either side, which makes up the 6 that the fitting test adds
        // to a text's width.
        EXPECT_GE(ink.left, cell.left + 3);
        EXPECT_LE(ink.right, cell.right - 3);
        EXPECT_GE(ink.top, cell.top);
        EXPECT_LE(ink.bottom, cell.bottom);
        if (c.alignment == TKA_LEFT) {
            EXPECT_LE(ink.left, cell.left + 5);
        } else if (c.alignment == TKA_RIGHT) {
            EXPECT_GE(ink.right, cell.right - 5);
        } else {
            // Dividing by 2.0 keeps the half pixel when the sum of the edges is odd.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (cell.left + cell.right) / 2.0, 2.0);
        }
    }
    // The bitmaps stand left of the text area of their row, the row bitmap first.
    RECT cell = CellRect(2, 0);
    // Starts at the window's edge and not at the text area, because the bitmaps stand outside that
    // area.
    RECT band = {0, cell.top, cell.right, cell.bottom};
    RECT red = canvas.Box(band, Red), blue = canvas.Box(band, Blue);
    ASSERT_FALSE(IsRectEmpty(&red));
    ASSERT_FALSE(IsRectEmpty(&blue));
    // The full width is found although one corner is transparent, since other pixels of that edge
    // are red.
    EXPECT_EQ(red.right - red.left, 12);
    EXPECT_LE(red.right, blue.left);
    EXPECT_LE(blue.right, cell.left);
    EXPECT_EQ(blue.bottom - blue.top, 12);
    EXPECT_EQ(canvas.At(red.left, red.top), RGB(255, 255, 255)) << "the top-left pixel is transparent";
    // Rows without bitmaps start their text one level indent further left per level.
    EXPECT_LT(CellRect(1, 0).left, CellRect(2, 0).left);
    EXPECT_LT(CellRect(0, 0).left, CellRect(1, 0).left);

    // Takes the font away from the control before the handle is deleted.
    Send(WM_SETFONT, 0, 0);
    DeleteObject(font);
    DeleteObject(rowBitmap);
    DeleteObject(labelBitmap);
}

} // namespace
