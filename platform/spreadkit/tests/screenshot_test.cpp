// Two grids on screen as the program's dialogs set them up: a two-column field link grid
// (locked names, combo cells, one list open) and a five-column point grid with row headers
// and a selected block of rows. The screenshots are kept for a person to look at; the tests
// assert only what the grids answer.
#include "gridfixture.h"

#include "testkit.h"

namespace {

using ScreenshotTest = GridTest;

// A negative height asks for characters 11 pixels high, without the internal leading. The caller
// owns the font and must delete it.
HFONT DialogFont() {
    return CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

// The grid is filled first and the list opened last, through the keyboard as a user would. The
// list's state is then checked twice, before and after the waiting messages are handled.
TEST_F(ScreenshotTest, FieldLinkGridWithAListOpen) {
    // Not topmost: the open list is a pop-up above the host.
    SetWindowPos(host_, HWND_TOP, 40, 40, 420, 360, SWP_SHOWWINDOW);
    SetForegroundWindow(host_);
    MoveWindow(grid_, 8, 8, 390, 300, TRUE);
    HFONT font = DialogFont();
    SSSetFont(grid_, SS_HEADER, SS_HEADER, font, FALSE);
    SSSetFont(grid_, SS_ALL, SS_ALL, font, TRUE);
    SSSetMaxCols(grid_, 2);
    SSSetMaxRows(grid_, 8);
    SSSetBool(grid_, 11, TRUE);
    SSSetBool(grid_, 10, FALSE);
    SSSetBool(grid_, 4, FALSE);
    SSSetData(grid_, 1, SS_HEADER, "Field");
    SSSetData(grid_, 2, SS_HEADER, "Linked to");
    // The widths add up to 28 + 160 + 180 = 368, which leaves 22 of the grid's 390 pixels.
    SSSetColWidthInPixels(grid_, 0, 28);
    SSSetColWidthInPixels(grid_, 1, 160);
    SSSetColWidthInPixels(grid_, 2, 180);
    SS_CELLTYPE type;
    SSSetTypeStaticText(&type, 9);
    SSSetCellType(grid_, 1, SS_ALL, &type);
    SSSetLock(grid_, 1, SS_ALL, TRUE);
    // Locked cells get the ordinary window background, so the field names are set apart by their
    // grey text alone.
    SSSetLockColor(grid_, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_GRAYTEXT));
    // The items are separated by tabs and counted from 0, so "(none)" is 0 and "East" is 3, the
    // selection expected once the list of row 3 is open.
    MakeCombo(2, SS_ALL, "(none)\tPoint ID\tNorth\tEast\tElevation\tCode");
    const char* fields[] = {"Point", "Northing", "Easting", "Height", "Feature", "Note", "Date", "Operator"};
    const char* links[] = {"Point ID", "North", "East", "Elevation", "Code", "(none)", "(none)", "(none)"};
    // Rows count from 1 because row 0 is the header, hence the r - 1 into the arrays.
    for (int r = 1; r <= 8; ++r) {
        SSSetData(grid_, 1, r, fields[r - 1]);
        // Each link is spelled exactly like one of the combo's items, as the value is given by
        // text and not by index.
        SSSetValue(grid_, 2, r, links[r - 1]);
    }
    SSSetActiveCell(grid_, 2, 3);
    SetFocus(grid_);
    // SendMessageA returns only when the grid has handled the key, so the editor can be asked for
    // on the next line.
    SendMessageA(grid_, WM_KEYDOWN, VK_F2, 1);
    HWND list = Editor();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 3) << "East's list opens on its choice";
    UpdateWindow(host_);
    // Messages still queued, such as those about focus or activation, could close a dropped list,
    // so they are handled before the list is checked again and pictured.
    testkit::DispatchPending();
    EXPECT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0)) << "still open";
    EXPECT_EQ(Value(2, 2), "North");
    EXPECT_TRUE(testkit::SaveScreenshot(nullptr, "spreadkit_link_grid"));
    // Destroying the host destroys the grid in it as well. That comes before the font is deleted,
    // because the grid was given the font and must not outlive it; clearing host_ keeps the
    // fixture from holding a dead handle.
    DestroyWindow(host_);
    host_ = nullptr;
    DeleteObject(font);
}

// The block is made as a user would make it, by a press on one row header and a second with Shift
// on another, after the columns have been fitted to the grid and the rows filled.
TEST_F(ScreenshotTest, PointGridWithASelectedBlock) {
    SetWindowPos(host_, HWND_TOPMOST, 40, 40, 640, 330, SWP_SHOWWINDOW);
    MoveWindow(grid_, 8, 8, 610, 270, TRUE);
    HFONT font = DialogFont();
    SSSetFont(grid_, SS_HEADER, SS_HEADER, font, FALSE);
    SSSetFont(grid_, SS_ALL, SS_ALL, font, TRUE);
    SSSetColor(grid_, SS_ALL, SS_ALL, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    SSSetShadowColor(grid_, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                     GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    SSSetGridColor(grid_, RGB(0, 0, 0));
    SSSetMaxCols(grid_, 5);
    SSSetMaxRows(grid_, 12);
    SSSetSelBlockOptions(grid_, SS_SELBLOCK_ROWS);
    const char* headers[] = {"Point ID", "North", "East", "Elevation", "Code"};
    for (int c = 1; c <= 5; ++c)
        SSSetData(grid_, c, SS_HEADER, headers[c - 1]);
    SS_CELLTYPE type;
    SSSetTypeStaticText(&type, 9);
    SSSetCellType(grid_, 1, SS_ALL, &type);
    SSSetCellType(grid_, 5, SS_ALL, &type);
    SSSetTypeStaticText(&type, 10);
    // The range covers columns 2 to 4 in all rows, so the three number columns share one type
    // while the columns on either side keep the first.
    SSSetCellTypeRange(grid_, 2, SS_ALL, 4, SS_ALL, &type);
    RECT client;
    SSGetClientRect(grid_, &client);
    int header = 0;
    SSGetColWidthInPixels(grid_, 0, &header);
    // The five columns share what the header column and a spare 8 pixels leave. With a client
    // width of 606 and a header of 36 that is 562, so each gets 112, and the 2 left by the
    // whole-number division stay unused.
    int w = client.right - header - 8;
    for (int c = 1; c <= 5; ++c)
        SSSetColWidthInPixels(grid_, c, w / 5);
    const struct {
        const char *id, *north, *east, *elevation, *code;
    } points[] = {
        {"STN1", "1000.000", "5000.000", "100.000", "CONTROL"},
        {"BS2", "1042.117", "5012.880", "101.215", "CONTROL"},
        {"101", "1010.442", "5003.127", "99.874", "FENCE"},
        {"102", "1013.906", "5006.551", "99.912", "FENCE"},
        {"103", "1017.360", "5009.993", "100.004", "FENCE"},
        {"201", "988.210", "4994.002", "98.660", "TREE"},
        {"202", "985.771", "4991.315", "98.702", "KERB"},
    };
    // Row 0 is the header, so the points fill rows 1 to 7 of the 12 and the rest stay empty.
    int row = 1;
    for (const auto& point : points) {
        const char* texts[] = {point.id, point.north, point.east, point.elevation, point.code};
        for (int c = 1; c <= 5; ++c)
            SSSetData(grid_, c, row, texts[c - 1]);
        // Each row gets a different number, 0x431A for the first and 0x4320 for the seventh.
        SSSetRowUserData(grid_, row, 0x4319 + row);
        ++row;
    }
    SetFocus(grid_);
    UpdateWindow(host_);
    // Both points lie in column 0, the row headers, where a press selects rows and not a single
    // cell.
    POINT third = {Centre(0, 3).x, Centre(0, 3).y}, fifth = {Centre(0, 5).x, Centre(0, 5).y};
    Press(third);
    // The first press fixes one end of the block at row 3, and Shift moves the other end to row 5.
    // Without MK_SHIFT the second press would not extend the first.
    Press(fifth, MK_SHIFT);
    SS_CELLCOORD first = {}, last = {};
    ASSERT_TRUE(SSGetSelectBlock(grid_, &first, &last));
    EXPECT_EQ(first.row, 3);
    EXPECT_EQ(last.row, 5);
    UpdateWindow(host_);
    testkit::DispatchPending();
    EXPECT_TRUE(testkit::SaveScreenshot(host_, "spreadkit_point_grid"));
    DestroyWindow(host_);
    host_ = nullptr;
    DeleteObject(font);
}

} // namespace
