// The row and cell records: a new cell description shows and edits its value, and the packed
// sizes that other modules and the kit's item data rely on.
#include <gtest/gtest.h>

#include "bookedit/celldescr.h"

TEST(CellRecords, ANewCellShowsAndEditsItsValueAndHasNoPathOrChoices) {
    CellDescr cell;
    EXPECT_EQ(cell.ValueFlag, 1u);
    EXPECT_EQ(cell.EditableFlag, 1u);
    EXPECT_EQ(cell.ClassId, 0u);
    EXPECT_EQ(cell.Index, 0u);
    EXPECT_EQ(cell.Column, 0u);
    EXPECT_EQ(cell.Component, 0u);
    EXPECT_EQ(cell.Element, 0u);
    EXPECT_EQ(cell.ChoiceCount, 0u);
    EXPECT_EQ(cell.Choices, nullptr);
    EXPECT_EQ(cell.PathDepth, 0u);
    EXPECT_EQ(cell.Path, nullptr);
}

TEST(CellRecords, PackedSizes) {
    struct Size {
        const char* record;
        size_t size, expected;
    } sizes[] = {
        {"ItemDescr", sizeof(ItemDescr), 13},       {"CellDescr", sizeof(CellDescr), 36},
        {"CellPathStep", sizeof(CellPathStep), 10}, {"LineDescr", sizeof(LineDescr), 5},
        {"FBItemDescr", sizeof(FBItemDescr), 21},   {"CellRef", sizeof(CellRef), 11},
        {"CellKey", sizeof(CellKey), 14},           {"CellIndexEntry", sizeof(CellIndexEntry), 5},
    };
    for (const Size& s : sizes)
        EXPECT_EQ(s.size, s.expected) << s.record;
}
