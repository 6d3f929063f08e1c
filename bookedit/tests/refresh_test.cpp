// Keeping texts current: a property set anywhere refreshes every row that shows it, the cells
// reached through a path are indexed under the object at the path's end, a path that meets a
// missing object shows the null text and is not indexed, and the unit and transformation
// notices refresh every row.
#include "gridfixture.h"

using namespace gridtest;

namespace {

class Refresh : public GridTest {
protected:
    std::string DistanceText(double value) {
        char text[81] = {};
        grid->units_->Format(vtDist, &value, text, sizeof text);
        return std::string("Distance: ") + text;
    }
    std::string NullDistanceText() {
        double null;
        TySetNull(vtDist, &null);
        return DistanceText(null);
    }
    CellKey KeyOf(VRtti* object, uint16_t index) const {
        CellKey key = {0, uint32_t(reinterpret_cast<uintptr_t>(object)), kThingClass, index};
        return key;
    }
    CellDescr PartnerCell(uint8_t column) {
        auto* step = new CellPathStep{kThingClass, tpDistance, 0};
        steps.emplace_back(step);
        CellDescr cell = Cell(tpPartner, column);
        cell.PathDepth = 1;
        cell.Path = step;
        return cell;
    }
    void SetDistance(VRtti* thing, double value) {
        ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpDistance, &value));
    }

    std::vector<std::unique_ptr<CellPathStep>> steps;
};

} // namespace

TEST_F(Refresh, APropertySetOnAnObjectInTwoRowsRefreshesBoth) {
    VRtti* thing = NewThing(1.5, "A");
    VRtti* other = NewThing(9.0, "B");
    AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN");
    AddRow(1, other, {Cell(tpDistance, 1)}, "Other");
    AddRow(1, thing, {Cell(tpDistance, 2)}, "Again");
    EXPECT_EQ(grid->CountIndexed(KeyOf(thing, tpDistance)), 2);
    EXPECT_EQ(Text(0, 1), DistanceText(1.5));
    EXPECT_EQ(Text(2, 2), DistanceText(1.5));

    SetDistance(thing, 4.75);
    EXPECT_EQ(Text(0, 1), DistanceText(4.75));
    EXPECT_EQ(Text(2, 2), DistanceText(4.75));
    EXPECT_EQ(Text(1, 1), DistanceText(9.0));

    VString* name = SvrCreateStringA("North pillar", 0, -1);
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpName, &name));
    name->Release();
    EXPECT_EQ(Text(0, 2), "Name: North pillar");
}

TEST_F(Refresh, ACellThroughAPathIsIndexedUnderTheObjectAtItsEnd) {
    VRtti* partner = NewThing(2.0, "P");
    VRtti* thing = NewThing(1.0, "A");
    VObject* object = partner;
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpPartner, &object));
    AddRow(0, thing, {PartnerCell(1)}, "Via partner");
    EXPECT_EQ(Text(0, 1), DistanceText(2.0));
    EXPECT_EQ(grid->CountIndexed(KeyOf(partner, tpDistance)), 1);
    EXPECT_EQ(grid->CountIndexed(KeyOf(thing, tpPartner)), 0);
    SetDistance(partner, 6.5);
    EXPECT_EQ(Text(0, 1), DistanceText(6.5));
}

TEST_F(Refresh, APathThatMeetsAMissingObjectShowsTheNullTextAndIsNotIndexed) {
    VRtti* lonely = NewThing(1.0, "A");
    AddRow(0, lonely, {PartnerCell(1)}, "No partner");
    EXPECT_EQ(Text(0, 1), NullDistanceText());

    // Not indexed: a partner given later, and its distance changed, leaves the row alone
    // until it is refreshed as a whole.
    VRtti* partner = NewThing(3.0, "P");
    VObject* object = partner;
    ASSERT_TRUE(SvrSetPropValue(lonely, kThingClass, tpPartner, &object));
    SetDistance(partner, 5.0);
    EXPECT_EQ(grid->CountIndexed(KeyOf(partner, tpDistance)), 0);
    EXPECT_EQ(Text(0, 1), NullDistanceText());
    grid->RefreshRow(0, false);
    EXPECT_EQ(Text(0, 1), DistanceText(5.0));
}

TEST_F(Refresh, AnArrayElementHasItsIndexInThePrefix) {
    VRtti* thing = NewThing(1.0, "A");
    double height = 1.625;
    ASSERT_TRUE(SvrGetArraySize(thing, kThingClass, tpHeights) == 3);
    ASSERT_TRUE(SvrSetPropArrayRange(thing, kThingClass, tpHeights, 1, 1, &height));
    AddRow(0, thing, {Cell(tpHeights, 1, 1)}, "Heights");
    char text[81] = {};
    grid->units_->Format(vtDist, &height, text, sizeof text);
    EXPECT_EQ(Text(0, 1), std::string("Height[1]: ") + text);
}

TEST_F(Refresh, AValueFlagOfZeroShowsTheValueWithoutAPrefix) {
    VRtti* thing = NewThing(1.0, "Plain");
    CellDescr cell = Cell(tpName, 1);
    cell.ValueFlag = 0;
    AddRow(0, thing, {cell}, "Row");
    EXPECT_EQ(Text(0, 1), "Plain");
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    grid->BeginEdit();
    EXPECT_EQ(grid->GetEditorWindow(), nullptr); // the value flag also allows editing
}

TEST_F(Refresh, UnitAndTransformationNoticesRefreshEveryRow) {
    VRtti* thing = NewThing(1.0, "A");
    AddRow(0, thing, {Cell(tpName, 1)}, "One");
    AddRow(0, thing, {Cell(tpName, 2)}, "Two");
    for (uint32_t message : {uint32_t(hmUnitSettingsChanged), uint32_t(hmTransformChanged)}) {
        grid->SetTextColumn(1);
        grid->SendMessage(TKM_SETTEXT, 0, reinterpret_cast<LPARAM>("stale"));
        grid->SetTextColumn(2);
        grid->SendMessage(TKM_SETTEXT, 1, reinterpret_cast<LPARAM>("stale"));
        SvrCallHookChain(message, nullptr);
        EXPECT_EQ(Text(0, 1), "Name: A") << message;
        EXPECT_EQ(Text(1, 2), "Name: A") << message;
    }
}

TEST_F(Refresh, DeletingABranchTakesOnlyItsRowsOutOfTheIndex) {
    VRtti* thing = NewThing(1.0, "A");
    AddRow(0, thing, {Cell(tpDistance, 1)}, "STN 1");
    AddRow(1, thing, {Cell(tpDistance, 1)}, "P1");
    AddRow(0, thing, {Cell(tpDistance, 1)}, "STN 2");
    AddRow(1, thing, {Cell(tpDistance, 1)}, "P2");
    ASSERT_EQ(grid->CountIndexed(KeyOf(thing, tpDistance)), 4);
    ASSERT_TRUE(grid->SetCurrentCell(3, 1));
    grid->DeleteBranch(2);
    EXPECT_EQ(grid->GetCurrentRow(), -1); // the current cell went with its row
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(grid->CountIndexed(KeyOf(thing, tpDistance)), 2);
    SetDistance(thing, 8.0);
    EXPECT_EQ(Text(0, 1), DistanceText(8.0));
    EXPECT_EQ(Text(1, 1), DistanceText(8.0));
    grid->ClearRows();
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->CountIndexed(KeyOf(thing, tpDistance)), 0);
}

TEST_F(Refresh, FindsAndAFittedColumn) {
    VRtti* first = NewThing(1.0, "A");
    VRtti* second = NewThing(1.0, "A much longer name that needs a wider column than it has");
    AddRow(0, first, {Cell(tpName, 1)}, "One");
    AddRow(0, second, {Cell(tpName, 1)}, "Two");
    EXPECT_EQ(grid->FindMemoryRow(second), 1);
    EXPECT_EQ(grid->FindMemoryRow(grid), -1);
    EXPECT_EQ(grid->FindDatabaseRow(1), -1);
    EXPECT_TRUE(grid->MatchRowBinding(0, 0, uint32_t(reinterpret_cast<uintptr_t>(first))));
    EXPECT_FALSE(grid->MatchRowBinding(0, 1, uint32_t(reinterpret_cast<uintptr_t>(first))));
    int optimal = grid->GetOptimalWidth(1);
    ASSERT_GT(optimal, 200);
    grid->FitColumns();
    std::vector<TreeKitColumn> columns = grid->GetColumns();
    EXPECT_EQ(columns[1].width, optimal);
    EXPECT_EQ(columns[2].width, -1); // a filling last column keeps filling
}
