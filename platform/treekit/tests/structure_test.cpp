// The tree that the row levels define: after adds, an insert, level changes and the deletion
// of a branch, every row's parent, child count, first child, next sibling and end of branch,
// and the rows' expansion and visibility.
#include "treefixture.h"

namespace {

// Compares the control's whole tree with a table after each change to it. Rows form one flat list
// in which parent, first child, next sibling and end of branch are row indexes, with -1 for none,
// so an insertion or deletion renumbers the rows after it. A step holds one such table with its
// label, and ExpectShape asks the control about each row in it. Further tests cover refused
// arguments, row data, texts per column, and expansion.
struct RowShape {
    const char* text;
    int level, parent, children, firstChild, nextSibling, endOfBranch;
};

struct Step {
    const char* what;
    std::vector<RowShape> rows;
};

class StructureTest : public TreeTest {
protected:
    void ExpectShape(const Step& step) {
        SCOPED_TRACE(step.what);
        // A wrong count leaves this helper before the loop, which would otherwise index past the
        // expected rows; the calling test itself goes on.
        ASSERT_EQ(Count(), static_cast<int>(step.rows.size()));
        for (int row = 0; row < Count(); ++row) {
            const RowShape& want = step.rows[row];
            SCOPED_TRACE(testing::Message() << "row " << row << " " << want.text);
            EXPECT_EQ(Text(row), want.text);
            EXPECT_EQ(Send(TKM_GETLEVEL, row), want.level);
            EXPECT_EQ(Send(TKM_GETPARENT, row), want.parent);
            EXPECT_EQ(Send(TKM_GETCHILDCOUNT, row), want.children);
            EXPECT_EQ(Send(TKM_GETRELATIVE, row, TKR_FIRSTCHILD), want.firstChild);
            EXPECT_EQ(Send(TKM_GETSIBLING, row, TKR_NEXTSIBLING), want.nextSibling);
            EXPECT_EQ(Send(TKM_GETRELATIVE, row, TKR_ENDOFBRANCH), want.endOfBranch);
        }
    }
};

TEST_F(StructureTest, LevelsDefineTheTreeThroughEveryChange) {
    Add("A");
    Add("A1", 1);
    Add("A1a", 2);
    Add("A2", 1);
    Add("B");
    Add("B1", 1);
    // Row 0 reads as level 0, no parent, two children, first child 1, next sibling 4 (B), and
    // branch end 3 (A2). A row without children is the end of its own branch.
    ExpectShape({"after adds",
                 {{"A", 0, -1, 2, 1, 4, 3},
                  {"A1", 1, 0, 1, 2, 3, 2},
                  {"A1a", 2, 1, 0, -1, -1, 2},
                  {"A2", 1, 0, 0, -1, -1, 3},
                  {"B", 0, -1, 1, 5, -1, 5},
                  {"B1", 1, 4, 0, -1, -1, 5}}});

    // An inserted row takes the level of the row it displaces: a sibling before it.
    EXPECT_EQ(Send(TKM_INSERTROW, 3, reinterpret_cast<LPARAM>("A1b")), 3);
    // A2, B and B1 each move down one, so A's next sibling goes from 4 to 5 and its branch end
    // from 3 to 4.
    ExpectShape({"after insert before A2",
                 {{"A", 0, -1, 3, 1, 5, 4},
                  {"A1", 1, 0, 1, 2, 3, 2},
                  {"A1a", 2, 1, 0, -1, -1, 2},
                  {"A1b", 1, 0, 0, -1, 4, 3},
                  {"A2", 1, 0, 0, -1, -1, 4},
                  {"B", 0, -1, 1, 6, -1, 6},
                  {"B1", 1, 5, 0, -1, -1, 6}}});

    // At level 2 the nearest earlier row of a lower level is A1 in row 1, so A1b becomes its
    // second child and A drops from three children to two.
    EXPECT_EQ(Send(TKM_SETLEVEL, 3, 2), 1);
    ExpectShape({"after A1b moves under A1",
                 {{"A", 0, -1, 2, 1, 5, 4},
                  {"A1", 1, 0, 2, 2, 4, 3},
                  {"A1a", 2, 1, 0, -1, 3, 2},
                  {"A1b", 2, 1, 0, -1, -1, 3},
                  {"A2", 1, 0, 0, -1, -1, 4},
                  {"B", 0, -1, 1, 6, -1, 6},
                  {"B1", 1, 5, 0, -1, -1, 6}}});

    // B moves under A, and B1 with it becomes A's child beside B.
    EXPECT_EQ(Send(TKM_SETLEVEL, 5, 1), 1);
    // Only B's level changed. B1 was already at level 1, so it is now B's sibling; A has four
    // children, and its branch runs to the last row.
    ExpectShape({"after B moves under A",
                 {{"A", 0, -1, 4, 1, -1, 6},
                  {"A1", 1, 0, 2, 2, 4, 3},
                  {"A1a", 2, 1, 0, -1, 3, 2},
                  {"A1b", 2, 1, 0, -1, -1, 3},
                  {"A2", 1, 0, 0, -1, 5, 4},
                  {"B", 1, 0, 0, -1, 6, 5},
                  {"B1", 1, 0, 0, -1, -1, 6}}});

    // Deleting a row takes its branch along: rows 1 to 3 go, and seven rows become four, with A2
    // moving from 4 to 1.
    EXPECT_EQ(Send(TKM_DELETEROW, 1), 1);
    ExpectShape({"after A1's branch is deleted",
                 {{"A", 0, -1, 3, 1, -1, 3},
                  {"A2", 1, 0, 0, -1, 2, 1},
                  {"B", 1, 0, 0, -1, 3, 2},
                  {"B1", 1, 0, 0, -1, -1, 3}}});

    EXPECT_EQ(Send(TKM_DELETEALL), 1);
    ExpectShape({"after everything is deleted", {}});
}

TEST_F(StructureTest, RowsThatDoNotExistAnswerNone) {
    Add("A");
    // Row 0 is the only row, so 1 is the first index out of range. Some cases use the existing row
    // 0 with a relation or level that is refused. The answer for a refusal depends on the message:
    // -1 where 0 would be a valid row, level or length, and 0 for counts, data and changes.
    struct Case {
        UINT message;
        WPARAM row;
        LPARAM argument;
        LRESULT answer;
    } cases[] = {
        {TKM_GETPARENT, static_cast<WPARAM>(-1), 0, -1},
        {TKM_GETPARENT, 1, 0, -1},
        {TKM_GETCHILDCOUNT, 5, 0, 0},
        {TKM_GETRELATIVE, 1, TKR_FIRSTCHILD, -1},
        {TKM_GETRELATIVE, 0, 3, -1},
        {TKM_GETLEVEL, 1, 0, -1},
        {TKM_SETLEVEL, 1, 1, 0},
        {TKM_SETLEVEL, 0, -1, 0},
        {TKM_SETLEVEL, 0, TREEKIT_LEVEL_MAX + 1, 0},
        {TKM_DELETEROW, 1, 0, 0},
        {TKM_GETTEXT, 1, 0, -1},
        {TKM_SETTEXT, 1, reinterpret_cast<LPARAM>("x"), 0},
        {TKM_EXPAND, 2, 1, 0},
        {TKM_GETROWDATA, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The cast prints row -1 as -1 instead of as a huge unsigned number.
        EXPECT_EQ(Send(c.message, c.row, c.argument), c.answer)
            << "message 0x" << std::hex << c.message << " row " << std::dec << static_cast<int>(c.row);
    }
    EXPECT_EQ(Count(), 1);
}

TEST_F(StructureTest, RowDataAnswersThePreviousValue) {
    Add("A");
    Add("B");
    // The setter answers the old value, which is 0 for a row never given data. TKM_GETROWDATA also
    // answers 0 for a row that does not exist, so 0 alone cannot tell the two apart.
    EXPECT_EQ(Send(TKM_SETROWDATA, 1, 0x1234), 0);
    EXPECT_EQ(Send(TKM_SETROWDATA, 1, 0x5678), 0x1234);
    EXPECT_EQ(Send(TKM_GETROWDATA, 1), 0x5678);
    EXPECT_EQ(Send(TKM_GETROWDATA, 0), 0);
    // Data follows its row when a row is inserted above it.
    Send(TKM_INSERTROW, 0, reinterpret_cast<LPARAM>("first"));
    EXPECT_EQ(Send(TKM_GETROWDATA, 2), 0x5678);
}

TEST_F(StructureTest, TextsAreKeptPerColumnAndCut) {
    TreeKitColumn columns[2] = {};
    columns[0].width = 100;
    columns[1].width = -1;
    Send(TKM_DEFINECOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
    Add("first column");
    EXPECT_EQ(Send(TKM_SETTEXTCOLUMN, 1), 1);
    std::string longText(400, 'x');
    EXPECT_EQ(Send(TKM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str())), 1);
    // Without a buffer the message just answers the length, here the limit, since the 400
    // characters were cut when stored.
    EXPECT_EQ(Send(TKM_GETTEXT, 0, 0), TREEKIT_TEXT_MAX);
    EXPECT_EQ(Text(0), std::string(TREEKIT_TEXT_MAX, 'x'));
    // TKM_SETTEXTCOLUMN answers the column now chosen, or -1 for one that does not exist; with two
    // columns, 2 is refused.
    EXPECT_EQ(Send(TKM_SETTEXTCOLUMN, 2), -1);
    EXPECT_EQ(Send(TKM_SETTEXTCOLUMN, 0), 0);
    EXPECT_EQ(Text(0), "first column");
}

TEST_F(StructureTest, ExpansionHidesAndShowsBranches) {
    Add("A");
    Add("A1", 1);
    Add("A1a", 2);
    Add("B");
    EXPECT_EQ(Send(TKM_ISEXPANDED, 0), 1);
    // The low word of lParam says expand (1) or collapse (0), and a high word of 1 extends it to
    // the whole branch; 0x10001 further down sets both.
    EXPECT_EQ(Send(TKM_EXPAND, 0, MAKELPARAM(0, 1)), 1); // collapse A and its whole branch
    EXPECT_EQ(Send(TKM_ISEXPANDED, 0), 0);
    EXPECT_EQ(Send(TKM_ISEXPANDED, 1), 0);
    // A collapsed row stays shown itself; its descendants are hidden, and B outside the branch is
    // not affected.
    struct {
        int row;
        LRESULT shown;
    } hidden[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
    for (auto& h : hidden)
        EXPECT_EQ(Send(TKM_ISSHOWN, h.row), h.shown) << "row " << h.row;
    RECT rect = {0};
    // A hidden row has no cell rectangle. The message is sent directly because the CellRect helper
    // expects success.
    EXPECT_EQ(Send(TKM_GETCELLRECT, 2, reinterpret_cast<LPARAM>(&rect)), 0);

    EXPECT_EQ(Send(TKM_EXPAND, 0, 1), 1); // one level: A1 stays collapsed
    EXPECT_EQ(Send(TKM_ISSHOWN, 1), 1);
    EXPECT_EQ(Send(TKM_ISSHOWN, 2), 0);

    // Making a row shown expands every row above it in its branch.
    Send(TKM_EXPAND, 0, 0);
    // Both A and A1 are collapsed at this point, so showing row 2 has to expand the two of them.
    EXPECT_EQ(Send(TKM_SHOWROW, 2, 1), 1);
    EXPECT_EQ(Send(TKM_ISSHOWN, 2), 1);
    EXPECT_EQ(Send(TKM_ISEXPANDED, 0), 1);

    Send(TKM_EXPAND, 0, MAKELPARAM(0, 1));
    EXPECT_EQ(Send(TKM_EXPAND, 0, 0x10001), 1); // expand the whole branch
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Send(TKM_ISSHOWN, row), 1) << "row " << row;
}

} // namespace
