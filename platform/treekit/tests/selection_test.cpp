// Caret, selection and current cell are three separate things set by message; ranges in a
// multiple-selection control; finding rows by text from a start row and by data.
#include "treefixture.h"

namespace {

// Extends the fixture with numbered rows and a way to read back the whole selection. Because
// Selected asks about each row in turn, comparing its result also catches rows that were selected
// or left selected by mistake. The tests cover the three positions together, then selection in a
// single-selection and in a multiple-selection control, and last the searches. Within a test the
// steps build on the state left by earlier ones, so their order matters.
class SelectionTest : public TreeTest {
protected:
    // The temporary string lives until Add returns, and Add sends its message synchronously, so
    // the pointer stays valid for the whole call.
    void Fill(int rows) {
        for (int row = 0; row < rows; ++row)
            Add(("row " + std::to_string(row)).c_str());
    }
    // Rows come out in ascending order, so expected lists must be written that way as well.
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int row = 0; row < Count(); ++row)
            if (Send(TKM_ISSELECTED, row)) rows.push_back(row);
        return rows;
    }
};

TEST_F(SelectionTest, CaretSelectionAndCurrentCellMoveIndependently) {
    TreeKitColumn columns[3] = {};
    for (auto& column : columns)
        column.width = 80;
    Send(TKM_DEFINECOLUMNS, 3, reinterpret_cast<LPARAM>(columns));
    Fill(6);
    EXPECT_EQ(Send(TKM_GETCARET), -1);
    EXPECT_EQ(Send(TKM_GETSELECTEDROW), -1);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), -1);
    EXPECT_EQ(Send(TKM_GETSELECTIONFLAGS), 0);

    EXPECT_EQ(Send(TKM_SETCARET, 2), 1);
    // Caret 2, selection 4 and current row 1 are all different, so a message that moved the wrong
    // one would show.
    EXPECT_EQ(Send(TKM_SETSELECTEDROW, 4, 0), 1);
    EXPECT_EQ(Send(TKM_SETCURRENTROW, 1), 1);
    EXPECT_EQ(Send(TKM_SETCURRENTCOLUMN, 2), 1);
    EXPECT_EQ(Send(TKM_GETCARET), 2);
    EXPECT_EQ(Send(TKM_GETSELECTEDROW), 4);
    EXPECT_EQ(Selected(), std::vector<int>{4});
    EXPECT_EQ(Send(TKM_GETCURRENTROW), 1);
    EXPECT_EQ(Send(TKM_GETCURRENTCOLUMN), 2);

    // Moving one leaves the other two where they were.
    Send(TKM_SETCARET, 5);
    EXPECT_EQ(Send(TKM_GETSELECTEDROW), 4);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), 1);
    Send(TKM_SETSELECTEDROW, 0, 0);
    EXPECT_EQ(Send(TKM_GETCARET), 5);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), 1);
    EXPECT_EQ(Send(TKM_GETCURRENTCOLUMN), 2);
    EXPECT_EQ(Send(TKM_GETSELECTIONFLAGS), TKSF_ANY);

    // Refused values change nothing.
    EXPECT_EQ(Send(TKM_SETCARET, 6), 0);
    // Three columns are defined, so 2 is the last valid index and 3 the first one refused;
    // likewise 6 is refused as a caret among six rows.
    EXPECT_EQ(Send(TKM_SETCURRENTCOLUMN, 3), 0);
    EXPECT_EQ(Send(TKM_SETCURRENTROW, static_cast<WPARAM>(-2)), 0);
    EXPECT_EQ(Send(TKM_GETCARET), 5);
    EXPECT_EQ(Send(TKM_GETCURRENTCOLUMN), 2);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), 1);

    // Deleting rows above moves all three with their rows; deleting their row clears them.
    Send(TKM_DELETEROW, 0);
    // Before the deletion the caret was on 5, the current row was 1 and the selected row was 0.
    // The first two move up by one, and the selection goes with its row.
    EXPECT_EQ(Send(TKM_GETCARET), 4);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), 0);
    EXPECT_EQ(Send(TKM_GETSELECTEDROW), -1);
    // The current row is now row 0, so this deletion clears it, while the caret moves from 4 to 3.
    Send(TKM_DELETEROW, 0);
    EXPECT_EQ(Send(TKM_GETCURRENTROW), -1);
    EXPECT_EQ(Send(TKM_GETCARET), 3);
}

TEST_F(SelectionTest, SingleSelectionKeepsOneRow) {
    Fill(5);
    EXPECT_EQ(Send(TKM_SELECTROW, 1, 1), 1);
    // Selecting row 3 replaces row 1 instead of adding to it.
    EXPECT_EQ(Send(TKM_SELECTROW, 1, 3), 1);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(Send(TKM_SELECTROW, 1, -1), 0);                 // every row: refused
    EXPECT_EQ(Send(TKM_SELECTRANGE, 1, MAKELPARAM(1, 2)), 0); // a range: refused
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(Send(TKM_SELECTROW, 0, 3), 1);
    EXPECT_EQ(Send(TKM_GETSELECTEDROW), -1);
}

TEST_F(SelectionTest, MultipleSelectionOfRanges) {
    // The style is given at creation, so the control is made anew; rows must be added afterwards
    // because the old control's rows go with it.
    Recreate(TKS_MULTISELECT);
    EXPECT_EQ(Send(TKM_GETSTYLEFLAGS) & TKS_MULTISELECT, TKS_MULTISELECT);
    Fill(8);
    // The cases run in order on one control, and each starts from the selection the one before it
    // left. Adding row 7 to {2, 5} gives {2, 5, 7}, and the backwards range 1 to 0 then adds rows
    // 0 and 1. Moving a case changes what the later ones must expect. TKSF_SEVERAL joins TKSF_ANY
    // from two selected rows upwards.
    struct Case {
        const char* what;
        UINT message;
        WPARAM select;
        LPARAM rows;
        std::vector<int> selected;
        LRESULT flags;
    } cases[] = {
        {"range 2 to 5", TKM_SELECTRANGE, 1, MAKELPARAM(2, 5), {2, 3, 4, 5}, TKSF_ANY | TKSF_SEVERAL},
        {"deselect 3 to 4", TKM_SELECTRANGE, 0, MAKELPARAM(3, 4), {2, 5}, TKSF_ANY | TKSF_SEVERAL},
        {"add row 7", TKM_SELECTROW, 1, 7, {2, 5, 7}, TKSF_ANY | TKSF_SEVERAL},
        {"range given backwards",
         TKM_SELECTRANGE,
         1,
         MAKELPARAM(1, 0),
         {0, 1, 2, 5, 7},
         TKSF_ANY | TKSF_SEVERAL},
        {"deselect to past the end", TKM_SELECTRANGE, 0, MAKELPARAM(1, 0xFFFF), {0}, TKSF_ANY},
        {"every row", TKM_SELECTROW, 1, -1, {0, 1, 2, 3, 4, 5, 6, 7}, TKSF_ANY | TKSF_SEVERAL},
        {"no row", TKM_SELECTROW, 0, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(c.message, c.select, c.rows), 1);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Send(TKM_GETSELECTIONFLAGS), c.flags);
    }
    // With eight rows, a range that starts at 8 is refused, although a range that starts on a row
    // and ends past the last one was accepted above.
    EXPECT_EQ(Send(TKM_SELECTRANGE, 1, MAKELPARAM(8, 9)), 0);
    EXPECT_EQ(Send(TKM_SELECTROW, 1, 8), 0);
}

TEST_F(SelectionTest, FindsRowsByTextFromAStartRowAndByData) {
    TreeKitColumn columns[2] = {};
    columns[0].width = 100;
    columns[1].width = -1;
    Send(TKM_DEFINECOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
    const char* ids[] = {"100", "101", "100", "1000", "102"};
    const char* codes[] = {"CP", "FENCE", "cp", "CP", "TREE"};
    for (int row = 0; row < 5; ++row) {
        Add(ids[row]);
        Send(TKM_SETTEXTCOLUMN, 1);
        Send(TKM_SETTEXT, row, reinterpret_cast<LPARAM>(codes[row]));
        Send(TKM_SETTEXTCOLUMN, 0);
        // The data values are 1000, 1010, 1020, 1030 and 1040, so 1030 belongs to row 3.
        Send(TKM_SETROWDATA, row, 1000 + row * 10);
    }
    // A search includes its start row, matches the whole text with case, and does not wrap. "100"
    // from row 1 finds row 2, but from row 3 it finds nothing although rows 0 and 2 match; "10"
    // matches no row, and "cp" passes over "CP" in row 0. A start of -1 still finds row 3, and a
    // start past the last row finds nothing.
    struct Case {
        int column;
        int start;
        const char* text;
        LRESULT row;
    } cases[] = {
        {0, 0, "100", 0}, {0, 1, "100", 2}, {0, 3, "100", -1}, {0, -1, "1000", 3}, {0, 0, "10", -1},
        {1, 0, "CP", 0},  {1, 1, "CP", 3},  {1, 0, "cp", 2},   {1, 0, "TREE", 4},  {1, 5, "TREE", -1},
    };
    for (const Case& c : cases) {
        Send(TKM_SETTEXTCOLUMN, c.column);
        EXPECT_EQ(Send(TKM_FINDTEXT, c.start, reinterpret_cast<LPARAM>(c.text)), c.row)
            << "column " << c.column << " from " << c.start << " \"" << c.text << "\"";
    }
    EXPECT_EQ(Send(TKM_FINDDATA, 0, 1030), 3);
    EXPECT_EQ(Send(TKM_FINDDATA, 4, 1030), -1);
    EXPECT_EQ(Send(TKM_FINDDATA, 0, 999), -1);
}

} // namespace
