// Selection notices between two grids that share a selection set: a grid whose current row
// changes sends the set with its row's binding, and the other grid selects its rows that show
// the same object, the first one alone or, with the multiple-selection style, all of them.
#include "gridfixture.h"

#include "baselib/linklist.h"

using namespace gridtest;

namespace {

class Selection : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        selection = XebCreateLinkList(sizeof(void*), 8);
        ASSERT_NE(selection, nullptr);
        a = NewThing(1.0, "A");
        b = NewThing(2.0, "B");
        AddRow(0, a, {Cell(tpName, 1)}, "A");
        AddRow(0, b, {Cell(tpName, 1)}, "B");
    }
    void TearDown() override {
        GridTest::TearDown();
        selection->Destroy();
    }
    TestGrid* MakeOther(DWORD style) {
        auto* other = new TestGrid(host.get(), 302, 4, 200, 620, 120);
        other->Attr.Style |= style;
        EXPECT_TRUE(other->Create());
        TreeKitColumn columns[2] = {};
        columns[0].width = 200;
        columns[1].width = -1;
        other->SendMessage(TKM_DEFINECOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
        BindRowIn(other, 0, 0, uint32_t(reinterpret_cast<uintptr_t>(b)), {Cell(tpName, 1)}, "B first");
        BindRowIn(other, 0, 0, uint32_t(reinterpret_cast<uintptr_t>(a)), {Cell(tpName, 1)}, "A");
        BindRowIn(other, 0, 0, uint32_t(reinterpret_cast<uintptr_t>(b)), {Cell(tpName, 1)}, "B again");
        return other;
    }

    VLinkList* selection = nullptr;
    VRtti* a = nullptr;
    VRtti* b = nullptr;
};

} // namespace

TEST_F(Selection, TheOtherGridMakesItsFirstMatchingRowCurrent) {
    TestGrid* other = MakeOther(0);
    grid->selection_ = selection;
    other->selection_ = selection;
    ASSERT_TRUE(grid->SetCurrentCell(1, 1)); // thing B
    ASSERT_EQ(selection->GetCount(), 1u);
    // The set names thing B (the grid that followed put its own row's binding there).
    ItemDescr* named = XebNodePointer<ItemDescr>(selection->GetHead());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Kind, 0u);
    EXPECT_EQ(named->ObjectId, uint32_t(reinterpret_cast<uintptr_t>(b)));
    EXPECT_EQ(other->GetCurrentRow(), 0);
    EXPECT_EQ(other->SendMessage(TKM_GETSELECTEDROW), 0);
    ASSERT_TRUE(grid->SetCurrentCell(0, 1)); // thing A
    EXPECT_EQ(other->GetCurrentRow(), 1);
    EXPECT_EQ(grid->GetCurrentRow(), 0); // its own notice does not move the sender
}

TEST_F(Selection, WithSeveralRowsSelectableEveryMatchingRowIsSelected) {
    TestGrid* other = MakeOther(TKS_MULTISELECT);
    grid->selection_ = selection;
    other->selection_ = selection;
    ASSERT_TRUE(grid->SetCurrentCell(1, 1));
    EXPECT_TRUE(other->IsSelected(0));
    EXPECT_FALSE(other->IsSelected(1));
    EXPECT_TRUE(other->IsSelected(2));
}

TEST_F(Selection, ANoticeWithAnotherSetIsIgnored) {
    TestGrid* other = MakeOther(0);
    other->selection_ = selection;
    VLinkList* foreign = XebCreateLinkList(sizeof(void*), 8);
    ItemDescr* binding = grid->GetRowBinding(1);
    foreign->AddTail(&binding);
    SvrCallHookChain(hmSelect, foreign);
    EXPECT_EQ(other->GetCurrentRow(), -1);
    foreign->Destroy();
}
