// Saved views: a new view information object, the view list written to a project folder and
// read back, and the copies each class refuses.
#include "support.h"

#include "recschema/viewlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using docs::GetText;
using docs::U32;

namespace {

// Checks view information objects by themselves and as members of a view list in a store. The
// tests on single objects create them by class id and read them through properties, with a server
// hook recording the property messages of a creation. The store test saves three views, keeps only
// the list's id across Reopen, and compares the members in index order with the table they were
// made from.
const uint32_t kViewInfo = ClassId::VViewInfo;

// Counts the property-set messages about view information objects.
class PropSetCounter : public VServerHook {
public:
    // The hook is active exactly as long as the counter lives, so a test creates the counter
    // before the object it wants to observe.
    PropSetCounter() { SvrAddHook(this, hmPropSet); }
    ~PropSetCounter() { SvrRemoveHook(this, hmPropSet); }
    void OnMessage(uint32_t message, void* data) override {
        const PropSetMessage* set = static_cast<const PropSetMessage*>(data);
        // The message is tested first, because data is a PropSetMessage only for hmPropSet.
        // Objects of other classes are passed over.
        if (message == hmPropSet && set->ClassId == kViewInfo) indexes.push_back(set->Index);
    }
    // Property indexes in the order the messages came, repeats included.
    std::vector<uint16_t> indexes;
};

TEST(ViewInfo, ANewOneIsHiddenNormalAndWithoutPlacementAndSaysSoTwice) {
    PropSetCounter counter;
    docs::Owned<VViewInfo> view = docs::Create<VViewInfo>(kViewInfo);
    ASSERT_NE(view, nullptr);
    // Comparing the whole vector fixes the number and the order: Visible, then ViewState, and no
    // message for the type or the placement.
    EXPECT_EQ(counter.indexes, (std::vector<uint16_t>{ViewInfoProp::Visible, ViewInfoProp::ViewState}));
    EXPECT_EQ(U32(view.get(), kViewInfo, ViewInfoProp::Visible), 0u);
    EXPECT_EQ(U32(view.get(), kViewInfo, ViewInfoProp::ViewState), 0u);
    // "<null>" is how GetText shows a string that was never set, as distinct from an empty one.
    EXPECT_EQ(GetText(view.get(), kViewInfo, ViewInfoProp::SizeAndPosition), "<null>");
}

TEST(ViewInfo, CopyTakesTheValuesOfAnotherViewOnly) {
    docs::Owned<VViewInfo> source = docs::Create<VViewInfo>(kViewInfo);
    docs::Owned<VViewInfo> target = docs::Create<VViewInfo>(kViewInfo);
    docs::Owned<VRtti> record = docs::Create<VRtti>(ClassId::VRecNote);
    ASSERT_TRUE(source && target && record);
    docs::SetU32(source.get(), kViewInfo, ViewInfoProp::ViewType, 1);
    docs::SetU32(source.get(), kViewInfo, ViewInfoProp::Visible, 1);
    docs::SetText(source.get(), kViewInfo, ViewInfoProp::SizeAndPosition, "0,0,640,480");
    docs::SetU32(source.get(), kViewInfo, ViewInfoProp::ViewState, 2);
    // The refused copy comes first, while the target still has its initial values. After the
    // accepted copy Visible would be 1 anyway, and a partial copy could not be seen.
    EXPECT_FALSE(target->Copy(record.get()));
    EXPECT_EQ(U32(target.get(), kViewInfo, ViewInfoProp::Visible), 0u);
    EXPECT_TRUE(target->Copy(source.get()));
    EXPECT_EQ(U32(target.get(), kViewInfo, ViewInfoProp::ViewType), 1u);
    EXPECT_EQ(U32(target.get(), kViewInfo, ViewInfoProp::Visible), 1u);
    EXPECT_EQ(GetText(target.get(), kViewInfo, ViewInfoProp::SizeAndPosition), "0,0,640,480");
    EXPECT_EQ(U32(target.get(), kViewInfo, ViewInfoProp::ViewState), 2u);
}

// Both kinds are lists, so the refusal depends on the class and not on being a container. Copying
// from an empty view list succeeds and leaves no keys.
TEST(ViewList, CopyIsRefusedFromAnotherKindOfContainer) {
    docs::Owned<VViewList> list = docs::Create<VViewList>(ClassId::VViewList);
    docs::Owned<VViewList> other = docs::Create<VViewList>(ClassId::VViewList);
    docs::Owned<VObject> fieldBooks = docs::Create<VObject>(ClassId::VFBList);
    ASSERT_TRUE(list && other && fieldBooks);
    EXPECT_FALSE(list->Copy(fieldBooks.get()));
    EXPECT_TRUE(list->Copy(other.get()));
    EXPECT_EQ(list->GetKeyList()->GetCount(), 0u);
}

struct SavedView {
    uint32_t type;
    uint32_t visible;
    const char* placement; // nullptr: none
    uint32_t state;
};

class ViewListStore : public docs::StoreTest {};

TEST_F(ViewListStore, TheSavedViewsComeBackInTheOrderTheyWereSaved) {
    // The rows differ in at least one value from each other, so views that came back in another
    // order would fail. The last row has no placement and has to come back without one.
    const SavedView views[] = {
        {1, 1, "0,0,400,300", 0},
        {0, 1, "20,40,1024,700", 2},
        {0, 0, nullptr, 1},
    };
    VViewList* list = static_cast<VViewList*>(NewContainer(ClassId::VViewList));
    ASSERT_NE(list, nullptr);
    int32_t listId = docs::IdOf(list);
    for (const SavedView& v : views) {
        VViewInfo* view = static_cast<VViewInfo*>(NewObject(kViewInfo));
        ASSERT_NE(view, nullptr);
        docs::SetU32(view, kViewInfo, ViewInfoProp::ViewType, v.type);
        docs::SetU32(view, kViewInfo, ViewInfoProp::Visible, v.visible);
        if (v.placement) docs::SetText(view, kViewInfo, ViewInfoProp::SizeAndPosition, v.placement);
        docs::SetU32(view, kViewInfo, ViewInfoProp::ViewState, v.state);
        // The list takes the view's id, not the object, so the view can be released straight
        // after.
        EXPECT_TRUE(list->Put(docs::IdOf(view), nullptr));
        db->ReleaseObject(view);
    }
    EXPECT_TRUE(db->ReleaseContainer(list));
    Reopen();

    list = static_cast<VViewList*>(db->GetContainer(listId, 0));
    ASSERT_NE(list, nullptr);
    std::vector<int32_t> members = Members(list);
    // Has to stop the test on a wrong count, because the loop uses each member's position as an
    // index into the three rows.
    ASSERT_EQ(members.size(), 3u);
    for (size_t i = 0; i < members.size(); ++i) {
        VViewInfo* view = static_cast<VViewInfo*>(db->GetObject(members[i], 0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(U32(view, kViewInfo, ViewInfoProp::ViewType), views[i].type) << i;
        EXPECT_EQ(U32(view, kViewInfo, ViewInfoProp::Visible), views[i].visible) << i;
        EXPECT_EQ(GetText(view, kViewInfo, ViewInfoProp::SizeAndPosition),
                  views[i].placement ? views[i].placement : "<null>")
            << i;
        EXPECT_EQ(U32(view, kViewInfo, ViewInfoProp::ViewState), views[i].state) << i;
        db->ReleaseObject(view);
    }
    EXPECT_TRUE(db->ReleaseContainer(list));
}

} // namespace
