// A populated tree grid on screen: a field book with stations and observations, headings,
// grid lines, row bitmaps, a selected row and coloured cells. The screenshot is kept for a
// person to look at; the test asserts only what the control answers.
#include "treefixture.h"

#include "testkit.h"

namespace {

using ScreenshotTest = TreeTest;

// Builds a grid of five columns and thirteen rows by messages, paints it and saves a picture of
// it. Columns come before rows, because the texts of columns 1 to 4 need those columns to exist.
// Collapsing, colours, selection and focus follow, and then pending messages are handled so that
// the picture shows the finished state. The two bitmaps are shared by several rows, so they are
// deleted only after the windows are destroyed.
TEST_F(ScreenshotTest, PopulatedTreeGrid) {
    Recreate(TKS_GRIDLINES);
    // Topmost keeps ordinary windows from covering the host while the picture is taken.
    SetWindowPos(host_, HWND_TOPMOST, 40, 40, 760, 420, SWP_SHOWWINDOW);
    MoveWindow(tree_, 8, 8, 730, 360, TRUE);
    TreeKitColumn columns[5] = {};
    const char* titles[5] = {"Reduced Point ID", "Record type", "DC", "Value", "Feature Code"};
    const int widths[5] = {170, 110, 30, 160, -1};
    const int alignments[5] = {TKA_LEFT, TKA_LEFT, TKA_CENTRE, TKA_RIGHT, TKA_LEFT};
    for (int c = 0; c < 5; ++c) {
        columns[c].title = titles[c];
        columns[c].width = widths[c];
        columns[c].cellAlignment = alignments[c];
        columns[c].headingAlignment = TKA_CENTRE;
        columns[c].flags = c ? TKC_ELLIPSIS : 0;
    }
    Send(TKM_DEFINECOLUMNS, 5, reinterpret_cast<LPARAM>(columns));

    HBITMAP station = SolidBitmap(12, 12, RGB(0, 120, 215));
    HBITMAP observation = SolidBitmap(12, 12, RGB(60, 170, 60));
    struct Line {
        int level;
        const char* id;
        const char* type;
        const char* dc;
        const char* value;
        const char* code;
    } lines[] = {
        {0, "", "JOB", "", "Northfield survey", ""},
        {1, "", "SCALE", "", "1.000000", ""},
        {1, "STN1", "STN", "CP", "1000.000", "CONTROL"},
        {2, "BS2", "OBS", "BS", "0.0000", "CONTROL"},
        {2, "101", "OBS", "SS", "45.1230", "FENCE"},
        {2, "102", "OBS", "SS", "92.4410", "FENCE POST NORTH CORNER"},
        {3, "", "Detail", "", "", ""},
        {4, "", "HD", "", "34.215", ""},
        {4, "", "VD", "", "-0.412", ""},
        {1, "STN2", "STN", "CP", "1042.117", "CONTROL"},
        {2, "201", "OBS", "SS", "12.0030", "TREE"},
        {2, "202", "OBS", "SS", "187.5500", "KERB"},
        {1, "", "NOTE", "", "Wet weather", ""},
    };
    for (const Line& line : lines) {
        int row = Add(line.id, line.level);
        // The first column's text went in with Add, so texts[0] belongs to column 1, hence the c -
        // 1 below.
        const char* texts[4] = {line.type, line.dc, line.value, line.code};
        for (int c = 1; c < 5; ++c) {
            Send(TKM_SETTEXTCOLUMN, c);
            Send(TKM_SETTEXT, row, reinterpret_cast<LPARAM>(texts[c - 1]));
        }
        // Puts the text column back to 0, so each row is added in the same state as the first one.
        Send(TKM_SETTEXTCOLUMN, 0);
        // Comparing through std::string compares characters; == on two char pointers would compare
        // addresses. Rows 2 and 9 get this bitmap, and rows 3, 4, 5, 10 and 11 the other.
        if (std::string(line.type) == "STN") Send(TKM_SETROWBITMAP, row, reinterpret_cast<LPARAM>(station));
        if (std::string(line.type) == "OBS")
            Send(TKM_SETROWBITMAP, row, reinterpret_cast<LPARAM>(observation));
    }
    Send(TKM_SETROWBITMAP, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(station));
    Send(TKM_EXPAND, 9, 0); // STN2 collapsed
    TreeKitCellInfo group = {4, 3, RGB(255, 255, 0), TREEKIT_DEFAULT_COLOR, nullptr, nullptr};
    Send(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&group));
    Send(TKM_SETSELECTEDROW, 5);
    Send(TKM_SETCARET, 5);
    Send(TKM_SETCURRENTROW, 5);
    Send(TKM_SETCURRENTCOLUMN, 3);
    SetFocus(tree_);
    UpdateWindow(host_);
    testkit::DispatchPending();

    EXPECT_EQ(Send(TKM_HEADINGSSHOWN), 1);
    EXPECT_EQ(Send(TKM_ROWBITMAPSSHOWN), 1);
    // Row 10 is point 201, a child of the collapsed row 9.
    EXPECT_EQ(Send(TKM_ISSHOWN, 10), 0);
    EXPECT_TRUE(testkit::SaveScreenshot(host_, "treekit_tree_grid"));
    // Destroying the host destroys its child control too, so nothing still draws with the bitmaps
    // when they are deleted.
    DestroyWindow(host_);
    host_ = nullptr;
    DeleteObject(station);
    DeleteObject(observation);
}

} // namespace
