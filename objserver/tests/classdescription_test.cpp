// The class-description form: rows with offsets from offsetof, a property table made from the
// row array, and a class descriptor whose list and count come from that table.
#include "objserver/classdescription.h"
#include "objserver/valuetypes.h"

#include <gtest/gtest.h>

namespace {

#pragma pack(push, 1)
// Packing to one byte removes all padding, so the members start at 0, 4, 12 and 20 and the struct
// takes 24 bytes. With usual alignment north would move to 8, and the offset checks below would
// fail.
struct SampleData {
    uint32_t method;
    double north;
    double east;
    int32_t count;
};
#pragma pack(pop)

constexpr PropDescriptor kSampleRows[] = {
    {"Method", 101, vtEnum, pfEnum | pfNotNull, offsetof(SampleData, method), 0},
    {"North", 102, vtNorth, 0, offsetof(SampleData, north), 0},
    {"East", 103, vtEast, pfNotify, offsetof(SampleData, east), 0},
    {"Count", 104, vtInt, pfReadOnly, offsetof(SampleData, count), 0},
};
static_assert(RowsFitBlock(kSampleRows, sizeof(SampleData)), "sample rows");

// In a 64-byte block the last byte is 63, so a value starting at 64 lies wholly outside it.
constexpr PropDescriptor kRowsPastTheBlock[] = {{"Far", 1, vtReal, 0, 64, 0}};
static_assert(!RowsFitBlock(kRowsPastTheBlock, 64), "an offset past the block is caught");
// Offset 0 lies within the 8-byte block, which leaves the empty name as the reason for refusal.
constexpr PropDescriptor kUnnamedRows[] = {{"", 1, vtReal, 0, 0, 0}};
static_assert(!RowsFitBlock(kUnnamedRows, 8), "a row without a name is caught");
// Offset 40 is far beyond the 1-byte block, yet the row passes: the offset of a row with both
// custom flags is not measured against the block.
constexpr PropDescriptor kCustomRows[] = {{"Shown", 1, vtReal, pfCustomGet | pfCustomSet, 40, 0}};
static_assert(RowsFitBlock(kCustomRows, 1), "a custom row keeps its own offset");

// A level that owns the tail of a larger block: offsets count from its first member.
struct SharedBlock {
    double head;
    double first;
    double second;
};
// Each offset is the member's own minus that of first: 8 - 8 = 0 and 16 - 8 = 8.
constexpr PropDescriptor kSliceRows[] = {
    {"First", 105, vtReal, 0, OFFSET_IN_BLOCK(SharedBlock, first, first), 0},
    {"Second", 106, vtReal, 0, OFFSET_IN_BLOCK(SharedBlock, second, first), 0},
    {"Shown", 107, vtReal, pfCustomGet | pfCustomSet, kBlockStart, 0},
};
// The slice is 24 - 8 = 16 bytes long, so second, at 8, ends exactly at its limit.
static_assert(RowsFitBlock(kSliceRows, sizeof(SharedBlock) - offsetof(SharedBlock, first)), "slice rows");

constexpr PropertyTable<4> kSampleTable(kSampleRows);
constexpr auto kMadeTable = MakePropertyTable(kSampleRows);
static_assert(kSampleTable.Count() == 4 && kMadeTable.Count() == 4, "counts come from the array");

VObject* CreateNothing(uint32_t, void*) {
    return nullptr;
}

TEST(ClassDescription, RowsAndTableDescribeTheDataBlock) {
    EXPECT_EQ(kSampleRows[0].Offset, 0);
    EXPECT_EQ(kSampleRows[1].Offset, 4);
    EXPECT_EQ(kSampleRows[2].Offset, 12);
    EXPECT_EQ(kSampleRows[3].Offset, 20);
    // Addresses are compared, not contents: the table points at the rows in array order, so the
    // row array must outlive it.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(kSampleTable.list[i], &kSampleRows[i]) << i;
}

TEST(ClassDescription, ASliceCountsFromItsFirstMember) {
    EXPECT_EQ(kSliceRows[0].Offset, 0);
    EXPECT_EQ(kSliceRows[1].Offset, 8);
    EXPECT_EQ(kSliceRows[2].Offset, 0);
}

TEST(ClassDescription, TheDescriptorTakesListAndCountFromTheTable) {
    ClassDescriptor described =
        DescribeClass(0x7000, 0x0100, "VSample", 555, &CreateNothing, kSampleTable, cfPublic);
    EXPECT_EQ(described.ClassId, 0x7000u);
    EXPECT_EQ(described.Version, 0);
    EXPECT_EQ(described.BaseClassId, 0x0100u);
    EXPECT_EQ(described.BaseVersion, 0);
    EXPECT_STREQ(described.Name, "VSample");
    EXPECT_EQ(described.DescriptionStringId, 555);
    EXPECT_EQ(described.Flags, cfPublic);
    EXPECT_EQ(described.Factory, &CreateNothing);
    // The descriptor shares the table's list instead of copying it, so the table must live as long
    // as the descriptor.
    EXPECT_EQ(described.Properties, kSampleTable.list);
    EXPECT_EQ(described.PropertyCount, 4);

    ClassDescriptor bare = DescribeClass(0x7001, 0x7000, "VBare", 0, nullptr);
    EXPECT_EQ(bare.Properties, nullptr);
    EXPECT_EQ(bare.PropertyCount, 0);
    EXPECT_EQ(bare.Flags, 0);
    EXPECT_EQ(bare.Factory, nullptr);
}

} // namespace
