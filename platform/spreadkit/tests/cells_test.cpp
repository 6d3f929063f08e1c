// The cell model through the kit's calls: addressing, texts, counts, clearing, row deletion,
// user data, options and the text limit.
#include "gridfixture.h"

#include <string>

namespace {

using CellsTest = GridTest;

// Each case sets texts, runs one operation, and checks cells afterwards.
struct CellCase {
    const char* name;
    void (*arrange)(HWND grid);
    struct Expect {
        SS_COORD col, row;
        // Null in a slot that a case leaves out, since missing initialisers are zeroed; the loop
        // skips such slots. An empty string is a real expectation.
        const char* text;
    } expect[6];
};

// Writes through 0 only; the case then reads through both 0 and SS_HEADER to show that they name
// the same cells.
void HeaderThroughRowZero(HWND grid) {
    SSSetData(grid, 2, 0, "North");
    SSSetData(grid, 0, 3, "R3");
}

// Rows 4 and 5 move up into 2 and 3, and 4 and 5 end empty. Texts carry their old row number and
// user data is 100 plus it, so a check can tell which row arrived where.
void DeleteRowsTwoToThree(HWND grid) {
    SSSetMaxRows(grid, 5);
    const char* ids[5] = {"P1", "P2", "P3", "P4", "P5"};
    for (int r = 1; r <= 5; ++r) {
        SSSetData(grid, 1, r, ids[r - 1]);
        SSSetData(grid, 2, r, (std::string("N") + ids[r - 1]).c_str());
        SSSetRowUserData(grid, r, 100 + r);
    }
    SSDelRowRange(grid, 2, 3);
}

void ClearColumnsOneToThree(HWND grid) {
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 4; ++c)
            SSSetData(grid, c, r, "x");
    // Column 4 and row 9 lie just outside the cleared block and must keep their "x", which catches
    // a range that reaches one too far.
    SSClearDataRange(grid, 1, 1, 3, 8);
}

const CellCase kCellCases[] = {
    {"header set through 0 reads through -32767",
     HeaderThroughRowZero,
     {{2, SS_HEADER, "North"}, {2, 0, "North"}, {SS_HEADER, 3, "R3"}, {0, 3, "R3"}, {2, 1, ""}, {0, 0, ""}}},
    {"rows 2-3 of five deleted",
     DeleteRowsTwoToThree,
     {{1, 1, "P1"}, {1, 2, "P4"}, {2, 2, "NP4"}, {1, 3, "P5"}, {1, 4, ""}, {2, 5, ""}}},
    {"columns 1-3, rows 1-8 cleared",
     ClearColumnsOneToThree,
     {{1, 1, ""}, {3, 8, ""}, {4, 1, "x"}, {4, 8, "x"}, {1, 9, "x"}, {3, 9, "x"}}},
};

TEST_F(CellsTest, OperationsLeaveTheseTexts) {
    for (const CellCase& test : kCellCases) {
        SCOPED_TRACE(test.name);
        // The cases share one grid, and the row deletion leaves it with 5 rows, so the size is set
        // again before each case.
        SSSetMaxRows(grid_, 20);
        SSClearDataRange(grid_, SS_ALL, SS_ALL, SS_ALL, SS_ALL);
        // Clearing with SS_ALL reaches only data cells, so the two header texts of the first case
        // are emptied by name.
        SSSetData(grid_, 2, 0, "");
        SSSetData(grid_, 0, 3, "");
        test.arrange(grid_);
        for (const auto& cell : test.expect) {
            if (!cell.text) continue;
            EXPECT_EQ(Data(cell.col, cell.row), cell.text) << "column " << cell.col << " row " << cell.row;
        }
    }
}

TEST_F(CellsTest, DeletedRowsTakeTheirUserDataAndKeepTheRowCount) {
    DeleteRowsTwoToThree(grid_);
    EXPECT_EQ(SSGetMaxRows(grid_), 5);
    long value = -1;
    const struct {
        SS_COORD row;
        // Old rows 4 and 5 bring 104 and 105 to rows 2 and 3, and the rows freed at the end have
        // no data.
        BOOL has;
        long value;
    } rows[] = {{1, TRUE, 101}, {2, TRUE, 104}, {3, TRUE, 105}, {4, FALSE, 0}, {5, FALSE, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(SSGetRowUserData(grid_, row.row, &value), row.has) << "row " << row.row;
        EXPECT_EQ(value, row.value) << "row " << row.row;
    }
    EXPECT_TRUE(SSDelRow(grid_, 1));
    EXPECT_EQ(Data(1, 1), "P4");
    // Rows 4 and 5 exist but 6 does not, so nothing may be deleted; the text check at the end
    // confirms that P5 is still in row 2.
    EXPECT_FALSE(SSDelRowRange(grid_, 4, 6)) << "past the last row";
    EXPECT_FALSE(SSDelRowRange(grid_, 3, 2));
    EXPECT_EQ(Data(1, 2), "P5");
}

TEST_F(CellsTest, DataCountAnswersTheLastColumnAndRowWithText) {
    SS_COORD cols = -1, rows = -1;
    EXPECT_TRUE(SSGetDataCnt(grid_, &cols, &rows));
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(rows, 0);
    // This header text lies below row 5, so it would show in the last check, where emptying row 9
    // must bring the count to 5 and not 7.
    SSSetData(grid_, 0, 7, "header only");
    SSSetData(grid_, 4, 2, "a");
    SSSetData(grid_, 2, 9, "b");
    SSSetData(grid_, 1, 5, "c");
    SSGetDataCnt(grid_, &cols, &rows);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 9);
    SSSetData(grid_, 2, 9, "");
    SSGetDataCnt(grid_, &cols, &rows);
    EXPECT_EQ(rows, 5) << "an emptied cell counts no more";
}

TEST_F(CellsTest, UserDataIsAnsweredOnlyWhereSet) {
    // A value other than 0, so that the check below proves the call writes 0 even when it answers
    // FALSE.
    long value = 77;
    EXPECT_FALSE(SSGetRowUserData(grid_, 3, &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(SSSetRowUserData(grid_, 3, 0));
    EXPECT_TRUE(SSGetRowUserData(grid_, 3, &value)) << "0 is a value too";
    EXPECT_FALSE(SSSetRowUserData(grid_, 21, 5)) << "past the rows";
    EXPECT_FALSE(SSGetColUserData(grid_, 2, &value));
    EXPECT_TRUE(SSSetColUserData(grid_, 2, 0x4319));
    EXPECT_TRUE(SSGetColUserData(grid_, 2, &value));
    EXPECT_EQ(value, 0x4319);
}

TEST_F(CellsTest, CellsOutsideTheGridAreRefused) {
    SSSetMaxCols(grid_, 3);
    SSSetMaxRows(grid_, 4);
    EXPECT_FALSE(SSSetData(grid_, 4, 1, "x"));
    EXPECT_FALSE(SSSetData(grid_, 1, 5, "x"));
    // -2 is neither the header nor SS_ALL, so it must be refused like any number outside the grid.
    EXPECT_FALSE(SSSetData(grid_, -2, 1, "x"));
    EXPECT_EQ(SSGetDataLen(grid_, 4, 1), 0);
    EXPECT_TRUE(SSSetData(grid_, 3, 4, "corner"));
    // Shrinking and growing back shows that the cell in row 4 is really dropped and not merely
    // hidden.
    SSSetMaxRows(grid_, 3);
    SSSetMaxRows(grid_, 4);
    EXPECT_EQ(Data(3, 4), "") << "a smaller grid drops the cells beyond it";
    EXPECT_FALSE(SSSetMaxRows(grid_, -1));
    EXPECT_FALSE(SSSetMaxCols(grid_, SPREADKIT_MAX_COLS + 1));
    EXPECT_TRUE(SSVSetMax(grid_, 100));
    EXPECT_EQ(SSGetMaxRows(grid_), 100);
    EXPECT_EQ(SSVGetMax(grid_), 100);
}

TEST_F(CellsTest, TextsAreKeptUpToTheLimit) {
    std::string longest(SPREADKIT_TEXT_MAX, 'q');
    // The text is too long by the length of "overflow" and must be cut at the limit, not refused.
    SSSetData(grid_, 1, 1, (longest + "overflow").c_str());
    EXPECT_EQ(SSGetDataLen(grid_, 1, 1), SPREADKIT_TEXT_MAX);
    EXPECT_EQ(Data(1, 1), longest);
    SSSetData(grid_, 1, 2, nullptr);
    EXPECT_EQ(Data(1, 2), "");
    SSSetData(grid_, SS_ALL, 3, "row");
    EXPECT_EQ(Data(1, 3), "row");
    EXPECT_EQ(Data(5, 3), "row");
    EXPECT_EQ(Data(0, 3), "") << "all columns are the data columns";
}

TEST_F(CellsTest, OptionsAreKeptAndVirtualModeStaysOff) {
    EXPECT_TRUE(SSGetBool(grid_, SS_BOOL_REDRAW)) << "redraw on at first";
    EXPECT_FALSE(SSGetBool(grid_, 11));
    // The FALSE here is the old value; the next line shows that the option was in fact set.
    EXPECT_FALSE(SSSetBool(grid_, 11, TRUE)) << "answers the previous value";
    EXPECT_TRUE(SSGetBool(grid_, 11));
    EXPECT_TRUE(SSSetBool(grid_, 11, FALSE));
    EXPECT_FALSE(SSGetBool(grid_, 11));
    // A FALSE answer alone could mean the previous value, so the option is read back to show that
    // it stayed off.
    EXPECT_FALSE(SSSetBool(grid_, SS_BOOL_VIRTUALMODE, TRUE));
    EXPECT_FALSE(SSGetBool(grid_, SS_BOOL_VIRTUALMODE));
    EXPECT_FALSE(SSSetBool(grid_, 0, TRUE));
    EXPECT_FALSE(SSSetBool(grid_, SS_BOOL_LAST + 1, TRUE));
    EXPECT_FALSE(SSGetBool(grid_, SS_BOOL_LAST + 1));
    EXPECT_TRUE(SSSetBool(grid_, SS_BOOL_REDRAW, FALSE));
    EXPECT_FALSE(SSGetBool(grid_, SS_BOOL_REDRAW));
}

TEST_F(CellsTest, ActiveCellModesAndBlocks) {
    SS_COORD col = 0, row = 0;
    EXPECT_TRUE(SSGetActiveCell(grid_, &col, &row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(SSSetActiveCell(grid_, 3, 7));
    EXPECT_FALSE(SSSetActiveCell(grid_, 0, 7)) << "a header cell is never active";
    SSGetActiveCell(grid_, &col, &row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(SSGetOperationMode(grid_), SS_OPMODE_NORMAL);
    EXPECT_EQ(SSSetOperationMode(grid_, SS_OPMODE_READONLY), SS_OPMODE_NORMAL);
    EXPECT_EQ(SSSetOperationMode(grid_, 9), -1);
    // The previous mode is still SS_OPMODE_READONLY, which shows that the refused mode 9 changed
    // nothing.
    EXPECT_EQ(SSSetOperationMode(grid_, SS_OPMODE_NORMAL), SS_OPMODE_READONLY);
    EXPECT_TRUE(SSSetEditEnterAction(grid_, SS_ENTERACTION_NEXT));
    EXPECT_FALSE(SSSetEditEnterAction(grid_, 6));
    EXPECT_EQ(SSSetSelBlockOptions(grid_, SS_SELBLOCK_ROWS), SS_SELBLOCK_NONE);
    // Setting the same value twice reveals, through the second answer, that the first call was
    // stored.
    EXPECT_EQ(SSSetSelBlockOptions(grid_, SS_SELBLOCK_ROWS), SS_SELBLOCK_ROWS);
    SS_CELLCOORD first = {9, 9}, last = {9, 9};
    EXPECT_FALSE(SSGetSelectBlock(grid_, &first, &last)) << "nothing selected";
    EXPECT_TRUE(SSDeSelectBlock(grid_));
}

TEST_F(CellsTest, AttributesOfTheLastSettingHold) {
    EXPECT_FALSE(SSGetLock(grid_, 1, 1));
    EXPECT_TRUE(SSSetLock(grid_, 1, SS_ALL, TRUE));
    EXPECT_TRUE(SSGetLock(grid_, 1, 5));
    EXPECT_FALSE(SSGetLock(grid_, 2, 5));
    EXPECT_TRUE(SSSetLock(grid_, 1, 5, FALSE));
    EXPECT_FALSE(SSGetLock(grid_, 1, 5)) << "a cell's own setting";
    // Setting the column again overrides the cell's own setting made in between: the order of the
    // calls decides, not how narrow the setting is.
    EXPECT_TRUE(SSSetLock(grid_, 1, SS_ALL, TRUE));
    EXPECT_TRUE(SSGetLock(grid_, 1, 5)) << "the column again, set last";
    EXPECT_TRUE(SSSetLock(grid_, SS_ALL, 5, FALSE));
    EXPECT_FALSE(SSGetLock(grid_, 1, 5)) << "the row, set last";
    EXPECT_TRUE(SSSetLock(grid_, SS_ALL, SS_ALL, FALSE));
    // Row 6 was locked only through the column, so this shows the setting for all cells overriding
    // a column's.
    EXPECT_FALSE(SSGetLock(grid_, 1, 6));
    EXPECT_EQ(SSGetGridType(grid_), SS_GRIDTYPE_LINES);
    EXPECT_TRUE(SSSetGridType(grid_, 0));
    EXPECT_EQ(SSGetGridType(grid_), 0);
    EXPECT_FALSE(SSSetCursor(grid_, 2, nullptr));
    EXPECT_TRUE(SSSetCursor(grid_, SS_CURSORTYPE_DEFAULT, LoadCursorA(nullptr, IDC_IBEAM)));
}

} // namespace
