// Combo-box cells: the value is the chosen item's text, and every cell owns its list.
#include "gridfixture.h"

namespace {

using ComboTest = GridTest;

// Sends one combo message to the list of a single cell. A message that carries no string leaves
// text null, so its lParam is 0.
LRESULT Combo(HWND grid, SS_COORD col, SS_COORD row, UINT message, WPARAM wParam = 0,
              const char* text = nullptr) {
    return SSComboBoxSendMessage(grid, col, row, message, wParam, reinterpret_cast<LPARAM>(text));
}

TEST_F(ComboTest, SettingAValueChoosesTheFirstEqualItem) {
    MakeCombo(1, SS_ALL, "a\tb\tc\tb");
    // SS_ALL typed the whole column, so one of its cells can be asked for the list right away.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCOUNT), 4);
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(SSSetValue(grid_, 1, 2, "b"));
    EXPECT_EQ(Value(1, 2), "b");
    EXPECT_EQ(Data(1, 2), "b");
    // "b" sits at indexes 1 and 3, and setting the value settles on the lower one.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCURSEL), 1) << "the first of the two";
    EXPECT_TRUE(SSSetData(grid_, 1, 2, "c"));
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCURSEL), 2);
    EXPECT_EQ(Value(1, 2), "c");
    SSSetValue(grid_, 1, 2, "not an item");
    // A value that matches nothing clears the earlier choice of index 2 instead of leaving it in
    // place.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Value(1, 2), "") << "no item chosen, no text";
    // CB_SETCURSEL answers with the index it chose, and the cell's data follows the choice without
    // being set itself.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(Data(1, 2), "a");
}

TEST_F(ComboTest, EachCellOwnsItsList) {
    MakeCombo(1, SS_ALL, "a\tb\tc");
    // CB_ADDSTRING returns the zero-based index of the new item: a, b and c hold 0 to 2, so "d"
    // gets 3 and the count becomes 4.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_ADDSTRING, 0, "d"), 3);
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCOUNT), 4);
    EXPECT_EQ(Combo(grid_, 1, 3, CB_GETCOUNT), 3) << "the neighbour's list is unchanged";
    // Chooses an item first, so that the reset below has a choice to take away.
    SSSetValue(grid_, 1, 3, "b");
    EXPECT_EQ(Combo(grid_, 1, 3, CB_RESETCONTENT), CB_OKAY);
    EXPECT_EQ(Combo(grid_, 1, 3, CB_GETCOUNT), 0);
    EXPECT_EQ(Value(1, 3), "") << "the chosen item went with the list";
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCOUNT), 4);
    EXPECT_EQ(Combo(grid_, 1, 4, CB_GETCOUNT), 3);

    char item[SPREADKIT_TEXT_MAX + 1] = "";
    // The length leaves out the terminating null, so "d" counts 1.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETLBTEXTLEN, 3), 1);
    EXPECT_EQ(SSComboBoxSendMessage(grid_, 1, 2, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(item)), 1);
    EXPECT_STREQ(item, "d");
    // The list ends at index 3, so index 9 is refused.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETLBTEXT, 9, item), CB_ERR);
    // A start of -1 searches from the first item on.
    EXPECT_EQ(Combo(grid_, 1, 2, CB_FINDSTRINGEXACT, WPARAM(-1), "c"), 2);

    // Typing the cell again gives it a fresh copy of the new list.
    MakeCombo(1, 2, "x\ty");
    EXPECT_EQ(Combo(grid_, 1, 2, CB_GETCOUNT), 2);
    // Only cell (1, 2) was typed again; row 4 keeps the three items it got from the column.
    EXPECT_EQ(Combo(grid_, 1, 4, CB_GETCOUNT), 3);
}

TEST_F(ComboTest, AComboWithoutItemsFillsLater) {
    // An empty item string means no items at all, not one empty item.
    MakeCombo(1, SS_ALL, "");
    EXPECT_EQ(Combo(grid_, 1, 1, CB_GETCOUNT), 0);
    // With no item to match, the value is dropped and not kept for later: it has to be set again
    // once "101" is in the list.
    SSSetValue(grid_, 1, 1, "101");
    EXPECT_EQ(Value(1, 1), "");
    Combo(grid_, 1, 1, CB_ADDSTRING, 0, "100");
    Combo(grid_, 1, 1, CB_ADDSTRING, 0, "101");
    SSSetValue(grid_, 1, 1, "101");
    EXPECT_EQ(Value(1, 1), "101");
    EXPECT_EQ(Combo(grid_, 1, 1, CB_INSERTSTRING, 0, "099"), 0);
    // The list went from 100, 101 to 099, 100, 101, so the chosen 101 moved from index 1 to 2.
    EXPECT_EQ(Combo(grid_, 1, 1, CB_GETCURSEL), 2) << "the choice follows its item";
    // CB_DELETESTRING returns how many items are left, 3 - 1 = 2. The deleted item was the chosen
    // one, so the value empties.
    EXPECT_EQ(Combo(grid_, 1, 1, CB_DELETESTRING, 2), 2);
    EXPECT_EQ(Value(1, 1), "");
}

TEST_F(ComboTest, OnlyComboCellsAnswerComboMessages) {
    EXPECT_EQ(Combo(grid_, 2, 1, CB_GETCOUNT), CB_ERR) << "an edit cell";
    MakeCombo(2, 1, "a");
    EXPECT_EQ(Combo(grid_, 2, 1, CB_GETCOUNT), 1);
    EXPECT_EQ(Combo(grid_, 2, 1, CB_SHOWDROPDOWN, 1), CB_ERR) << "not a list message";
    SS_CELLTYPE type;
    SSSetTypeEdit(&type, ES_RIGHT, 20, SS_CASE_AS_TYPED);
    // Chosen while the cell is still a combo, so the change of type has to carry the item's text
    // over.
    SSSetValue(grid_, 2, 1, "a");
    SSSetCellType(grid_, 2, 1, &type);
    EXPECT_EQ(Combo(grid_, 2, 1, CB_GETCOUNT), CB_ERR);
    EXPECT_EQ(Value(2, 1), "a") << "the text stays with the cell";
}

TEST_F(ComboTest, TypeRecordsAreFilledAsAsked) {
    SS_CELLTYPE type = {};
    // The setters return the record they were given, which MakeCombo relies on for its own check.
    EXPECT_EQ(SSSetTypeEdit(&type, 0x2882, 15, SS_CASE_AS_TYPED), &type);
    EXPECT_EQ(type.type, SS_TYPE_EDIT);
    EXPECT_EQ(type.style, 0x2882);
    EXPECT_EQ(type.maxLength, 15);
    EXPECT_EQ(type.caseMode, SS_CASE_AS_TYPED);
    EXPECT_EQ(SSSetTypeStaticText(&type, 9), &type);
    EXPECT_EQ(type.type, SS_TYPE_STATIC);
    EXPECT_EQ(type.style, 9);
    EXPECT_EQ(SSSetTypeComboBox(nullptr, 0, "a"), nullptr);
    type.type = 77;
    EXPECT_FALSE(SSSetCellType(grid_, 1, 1, &type)) << "no such type";
    EXPECT_FALSE(SSSetCellType(grid_, 1, 1, nullptr));
    // Fills the record again, because the type 77 left in it would be refused here too.
    SSSetTypeEdit(&type, 0x82, 30, SS_CASE_AS_TYPED);
    // Columns 2 to 4, rows 1 to 20. The combo made inside this block changes its own cell and not
    // the one below.
    EXPECT_TRUE(SSSetCellTypeRange(grid_, 2, 1, 4, 20, &type));
    MakeCombo(3, 5, "p\tq");
    EXPECT_EQ(Combo(grid_, 3, 5, CB_GETCOUNT), 2);
    EXPECT_EQ(Combo(grid_, 3, 6, CB_GETCOUNT), CB_ERR);

    // Whole columns 2 to 4.
    SSSetTypeComboBox(&type, 0, "r\ts\tt");
    // Row 17 was typed as an edit cell by the block call above, so a count of 3 shows that typing
    // whole columns also replaces the types of single cells.
    EXPECT_TRUE(SSSetCellTypeRange(grid_, 2, SS_ALL, 4, SS_ALL, &type));
    for (SS_COORD col : {2, 3, 4})
        EXPECT_EQ(Combo(grid_, col, 17, CB_GETCOUNT), 3) << "column " << col;
    EXPECT_EQ(Combo(grid_, 5, 17, CB_GETCOUNT), CB_ERR);
}

} // namespace
