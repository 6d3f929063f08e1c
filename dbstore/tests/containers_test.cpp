// Containers: their tables with key fields and indexes, members put, walked, found and removed,
// memberships in "ObjCnt", and containers and members deleted without leaving half of them.
#include "support.h"

using namespace dbtest;

namespace {

// The table of a container is named by the container's object id in decimal, so the container with
// id 1 has its rows in the table "1". The project's own Count, Seek and AddIndex take this name.
std::string Name(int32_t id) {
    return std::to_string(id);
}

// Each test gets a new project with one empty list in it, held by one user. The list is the first
// object made, so it has id 1, and objects made after it take ascending ids as long as none is
// freed.
class ContainerTest : public testing::Test {
protected:
    void SetUp() override {
        list_ = NewList(project_.Db());
        ASSERT_NE(list_, nullptr);
        listId_ = IdOf(list_);
    }
    // A test that gives the list back itself must set list_ to null, or the list would be released
    // a second time here.
    void TearDown() override {
        if (list_) project_->ReleaseObject(list_);
    }

    // A record put into the list and given back.
    int32_t Member(const char* pointId, const char* fbName, uint32_t recNum, VObject* list = nullptr) {
        VObject* record = NewRecord(project_.Db(), pointId, fbName, recNum);
        // The id is read while the record is still handed out. Once released, the object belongs
        // to the cache, which may delete it.
        int32_t id = IdOf(record);
        EXPECT_TRUE(AsList(list ? list : list_)->Put(id, nullptr));
        project_->ReleaseObject(record);
        return id;
    }
    // Answers the member ids in the order of the active index. The walk moves the list's current
    // row and ends by running past the last one, which records DBI_AT_END; a test that looks at
    // the error state afterwards has to clear it first.
    std::vector<int32_t> Walk(VObject* list = nullptr) {
        std::vector<int32_t> ids;
        VDBContainerBase* walked = AsList(list ? list : list_);
        for (int32_t id = walked->FirstId(); id != kNullObjectId; id = walked->NextId())
            ids.push_back(id);
        return ids;
    }

    Project project_;
    VObject* list_ = nullptr;
    int32_t listId_ = kNullObjectId;
};

TEST_F(ContainerTest, AKeyListGivesItsFieldsAndIndexes) {
    // The literal table name "1" used below rests on this id.
    ASSERT_EQ(listId_, 1);
    project_->ReleaseObject(list_);
    list_ = nullptr;
    ASSERT_TRUE(project_->Close());
    FolderView view(project_.Folder());
    EXPECT_EQ(view.FieldCount("1"), 4);
    const struct {
        const char* name;
        uint16_t field;
        bool primary;
    } indexes[] = {{"ObjID", 1, true}, {"PointID", 2, false}, {"FBName", 3, false}, {"RecNum", 4, false}};
    // The position of a field in the table is counted from 1. Only the index on the member's id is
    // primary and unique; the other three admit equal keys, so two members may share a point id or
    // a field book. All four compare letters with case.
    for (const auto& expected : indexes) {
        DbiIndexDesc index = {};
        ASSERT_EQ(view.Index("1", expected.name, &index), DBI_OK) << expected.name;
        EXPECT_EQ(index.keyFieldCount, 1) << expected.name;
        EXPECT_EQ(index.keyFields[0], expected.field) << expected.name;
        EXPECT_EQ(index.primary, expected.primary ? 1 : 0) << expected.name;
        EXPECT_EQ(index.unique, expected.primary ? 1 : 0) << expected.name;
        EXPECT_EQ(index.caseInsensitive, 0) << expected.name;
    }
    // Both text columns take exactly 16 characters. A 17th is refused and not cut off, so a longer
    // property has to be shortened before it gets into a row.
    for (uint16_t field : {2, 3}) {
        EXPECT_EQ(view.PutText("1", field, std::string(16, 'x')), DBI_OK);
        EXPECT_EQ(view.PutText("1", field, std::string(17, 'x')), DBI_ERR_VALUE_TOO_LONG);
    }
}

TEST_F(ContainerTest, PuttingAMemberTwiceKeepsOneRowAndOneMembership) {
    VObject* record = NewRecord(project_.Db(), "P1", "FB1", 1);
    int32_t id = IdOf(record);
    EXPECT_TRUE(AsList(list_)->Put(id, nullptr));
    // The second put finds the row of the same id and rewrites it, and the membership is not added
    // again.
    EXPECT_TRUE(AsList(list_)->Put(id, nullptr));
    EXPECT_EQ(AsList(list_)->Count(), 1u);
    EXPECT_EQ(project_->Count(kMembershipTable), 1u);

    // Its key columns follow the member.
    SetText(record, rpPointId, "P1-MOVED-TO-A-VERY-LONG-ID");
    EXPECT_TRUE(AsList(list_)->Put(id, nullptr));
    EXPECT_EQ(AsList(list_)->Count(), 1u);
    ASSERT_TRUE(AsList(list_)->SetIndex("PointID"));
    EXPECT_EQ(AsList(list_)->FindByKey("P1-MOVED-TO-A-VE"), id) << "kept to 16 characters";
    // Cleared so that the code checked below comes from this look-up. "P1" is the start of the new
    // key but not the whole of it, and the row under the old key "P1" is gone, so nothing is
    // found.
    project_->ClearError();
    EXPECT_EQ(AsList(list_)->FindByKey("P1"), kNullObjectId);
    EXPECT_EQ(project_->GetErrorCode(), DBI_RECORD_NOT_FOUND);
    project_->ReleaseObject(record);
}

TEST_F(ContainerTest, PutFindsAMemberByIdWhileAnotherIndexIsActive) {
    ASSERT_TRUE(AsList(list_)->SetIndex("PointID"));
    // Made in the order P3, P1, P2, so the ids ascend in that order while the point ids do not. A
    // walk by id and a walk by point id therefore give different results.
    int32_t p3 = Member("P3", "FB", 3), p1 = Member("P1", "FB", 1), p2 = Member("P2", "FB", 2);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{p1, p2, p3}));
    Fetched record(project_.Db(), p3);
    SetText(record, rpPointId, "P0");
    // Put has to look for the row by member id although the point-id index is active. If it missed
    // the row it would add a second one and the count would be 4. The new key "P0" moves the
    // member from last place to first.
    EXPECT_TRUE(AsList(list_)->Put(p3, nullptr));

    EXPECT_EQ(AsList(list_)->Count(), 3u);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{p3, p1, p2})) << "still in point-id order";
    EXPECT_EQ(AsList(list_)->FindByKey("P2"), p2);

    ASSERT_TRUE(AsList(list_)->SetIndex("RecNum"));
    // As text "10" would come before "2"; as a number it comes after 3, so this member is expected
    // at the end.
    int32_t p10 = Member("P10", "FB", 10);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{p1, p2, p3, p10})) << "numbers in number order";
    // FindByKey takes the address of the key's value, here a 32-bit number like the RecNum
    // property. FindByKeys differs: its slots hold a number itself.
    uint32_t two = 2;
    EXPECT_EQ(AsList(list_)->FindByKey(&two), p2);
    // Null goes back to the primary index, the order of member ids.
    ASSERT_TRUE(AsList(list_)->SetIndex(nullptr));
    EXPECT_EQ(Walk(), (std::vector<int32_t>{p3, p1, p2, p10})) << "member ids";
    EXPECT_FALSE(AsList(list_)->SetIndex("NoSuch"));
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_NO_SUCH_INDEX);
}

TEST_F(ContainerTest, AnEmptyWalkAnswersNoneWithTheEndRecorded) {
    VDBContainerBase* list = AsList(list_);
    // An empty list answers the null id from both ends, and only the recorded code tells which end
    // was met: DBI_AT_END from the front, DBI_AT_BEGIN from the back.
    EXPECT_EQ(list->FirstId(), kNullObjectId);
    EXPECT_EQ(project_->GetErrorCode(), DBI_AT_END);
    EXPECT_EQ(project_->HasError(), 1u);
    EXPECT_EQ(list->LastId(), kNullObjectId);
    EXPECT_EQ(project_->GetErrorCode(), DBI_AT_BEGIN);
    // Without this the error of LastId could still stand, and the check that CurrentId records
    // none would say nothing.
    project_->ClearError();
    EXPECT_EQ(list->CurrentId(), kNullObjectId);
    EXPECT_EQ(project_->HasError(), 0u) << "no current row is no error";
    EXPECT_TRUE(list->Rewind());
    EXPECT_EQ(list->NextId(), kNullObjectId);
    EXPECT_EQ(list->Count(), 0u);
}

TEST_F(ContainerTest, WalksGoBothWaysAndBookmarksComeBack) {
    int32_t a = Member("A", "FB", 1), b = Member("B", "FB", 2), c = Member("C", "FB", 3);
    VDBContainerBase* list = AsList(list_);
    EXPECT_EQ(list->LastId(), c);
    EXPECT_EQ(list->PrevId(), b);
    EXPECT_EQ(list->CurrentId(), b);
    EXPECT_TRUE(list->SaveBookmark());
    EXPECT_EQ(list->PrevId(), a);
    // Stepping back from the first member leaves the walk without a current row; the bookmark must
    // bring it back to b even from there.
    EXPECT_EQ(list->PrevId(), kNullObjectId);
    EXPECT_EQ(project_->GetErrorCode(), DBI_AT_BEGIN);
    EXPECT_TRUE(list->GotoBookmark());
    EXPECT_EQ(list->CurrentId(), b);
    EXPECT_EQ(list->NextId(), c);
    EXPECT_FALSE(list->GotoBookmark()) << "a bookmark is used once";
    // Seek on the table by name moves the same current row that the list reads, so the list stands
    // on a afterwards.
    EXPECT_TRUE(project_->Seek(Name(listId_).c_str(), a));
    EXPECT_EQ(list->CurrentId(), a);
    EXPECT_FALSE(project_->Seek(Name(listId_).c_str(), 99));
}

TEST_F(ContainerTest, EmptyContainerLeavesTheMembersStored) {
    int32_t a = Member("A", "FB", 1), b = Member("B", "FB", 2);
    EXPECT_TRUE(project_->EmptyContainer(listId_));
    EXPECT_EQ(AsList(list_)->Count(), 0u);
    EXPECT_EQ(project_->Count(kMembershipTable), 0u);
    {
        Fetched record(project_.Db(), a);
        EXPECT_EQ(TextOf(record, rpPointId), "A");
    }
    // With the container emptied, no membership ties the members to it. Deleting both leaves one
    // row of the object table, the one of the list itself.
    EXPECT_TRUE(project_->DeleteObject(a));
    EXPECT_TRUE(project_->DeleteObject(b));
    EXPECT_EQ(project_->Count(kObjectTable), 1u) << "the list alone";
}

TEST_F(ContainerTest, RemoveTakesTheRowAndTheMembership) {
    ASSERT_TRUE(AsList(list_)->SetIndex("PointID"));
    int32_t b = Member("B", "FB", 2), a = Member("A", "FB", 1);
    // Remove takes a member id whatever index is active, here the one on point ids.
    EXPECT_TRUE(AsList(list_)->Remove(b));
    EXPECT_EQ(Walk(), std::vector<int32_t>{a});
    EXPECT_EQ(project_->Count(kMembershipTable), 1u);
    // Removing what is no longer a member is a failure with its own code, not a silent success.
    EXPECT_FALSE(AsList(list_)->Remove(b));
    EXPECT_EQ(project_->GetErrorCode(), DBI_RECORD_NOT_FOUND);
    // "0C" sorts before "A" but has the higher id, so c comes first only if the removals left the
    // point-id index active.
    int32_t c = Member("0C", "FB", 3);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{c, a})) << "the point-id index stays active";
}

TEST_F(ContainerTest, CompositeIndexesAndLookUpsByKeys) {
    KeyList twoKeys;
    // The numbers 2 and 3 are the positions of the two columns in the list's table, as in the
    // table of indexes above.
    twoKeys.Add("PointID", 2, rpPointId, vtString, 16).Add("FBName", 3, rpFBName, vtString, 16);
    project_->ClearError();
    EXPECT_FALSE(project_->AddIndex(Name(listId_).c_str(), twoKeys.List(), nullptr));
    EXPECT_EQ(project_->GetErrorCode(), DBI_NO_INDEX_KEYS);
    EXPECT_EQ(project_->HasError(), 1u);

    // The mixed case tells the two orders apart. Compared by character code, "P2" would come
    // before "p1" and the walk would give p1a, p2a, p1b; without case the two P1 members come
    // first and their field books decide.
    int32_t p1a = Member("P1", "fb-a", 1), p1b = Member("p1", "FB-B", 2), p2a = Member("P2", "FB-A", 3);
    ASSERT_TRUE(AsList(list_)->AddIndex("PtFB", twoKeys.List()));
    ASSERT_TRUE(AsList(list_)->SetIndex("PtFB"));
    EXPECT_EQ(Walk(), (std::vector<int32_t>{p1a, p1b, p2a})) << "letters compared without case";
    // One slot for each key field, in the order of the index's fields; a text key goes in as a
    // pointer. The member found is stored as "p1" and "FB-B".
    DBKeySlot pointAndBook[] = {reinterpret_cast<DBKeySlot>("P1"), reinterpret_cast<DBKeySlot>("fb-b")};
    EXPECT_EQ(AsList(list_)->FindByKeys(2, pointAndBook), p1b);
    // Each of the two keys occurs in some row, but no row has both, and a partial match must not
    // be answered.
    DBKeySlot missing[] = {reinterpret_cast<DBKeySlot>("P2"), reinterpret_cast<DBKeySlot>("FB-B")};
    EXPECT_EQ(AsList(list_)->FindByKeys(2, missing), kNullObjectId);
    // Unique: a second member with the same pair is refused.
    VObject* twin = NewRecord(project_.Db(), "P2", "fb-a", 4);
    EXPECT_FALSE(AsList(list_)->Put(IdOf(twin), nullptr));
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_KEY_VIOLATION);
    // Only the put was refused. The twin is still a stored object with one user and has to be
    // given back.
    project_->ReleaseObject(twin);
    EXPECT_EQ(AsList(list_)->Count(), 3u);

    ASSERT_TRUE(AsList(list_)->SetIndex("RecNum"));
    // A number goes into the slot by value, not by address.
    DBKeySlot recNum[] = {3};
    EXPECT_EQ(AsList(list_)->FindByKeys(1, recNum), p2a);
}

TEST_F(ContainerTest, NumericKeysKeepTheirOrder) {
    VObject* numbers = NewList(project_.Db(), ksNumbers);
    ASSERT_NE(numbers, nullptr);
    const struct {
        double height;
        int16_t flags;
    } rows[] = {{12.5, 7}, {-3.25, -3}, {0.0, 300}};
    std::vector<int32_t> ids;
    for (const auto& row : rows) {
        VObject* record = NewRecord(project_.Db(), "N", "FB", 1, row.height);
        // The flags are set before the put because Put copies the key properties into the member's
        // row at that moment.
        SvrSetPropValue(AsRtti(record), testids::kRecord, rpFlags, &row.flags);
        ids.push_back(IdOf(record));
        EXPECT_TRUE(AsList(numbers)->Put(ids.back(), nullptr));
        project_->ReleaseObject(record);
    }
    ASSERT_TRUE(AsList(numbers)->SetIndex("Height"));
    // The order is -3.25, 0.0, 12.5. Keys compared as plain bytes or unsigned bits would put the
    // negative height last, as its sign bit is set.
    EXPECT_EQ(Walk(numbers), (std::vector<int32_t>{ids[1], ids[2], ids[0]}));
    double height = 12.5;
    EXPECT_EQ(AsList(numbers)->FindByKey(&height), ids[0]);
    ASSERT_TRUE(AsList(numbers)->SetIndex("Flags"));
    // Signed order is -3, 7, 300. Read as an unsigned 16-bit number, -3 would be 65533 and come
    // last.
    EXPECT_EQ(Walk(numbers), (std::vector<int32_t>{ids[1], ids[0], ids[2]}));
    // The slot is wide enough for a pointer, so -3 is sign-extended in it; the look-up must match
    // it with the 16-bit value in the row.
    DBKeySlot flags[] = {static_cast<DBKeySlot>(-3)};
    EXPECT_EQ(AsList(numbers)->FindByKeys(1, flags), ids[1]);
    project_->ReleaseObject(numbers);
}

TEST_F(ContainerTest, APlainContainerAddsMembersWithoutKeys) {
    VObject* plain = project_->CreateContainer(ClassId::VDBContainer, nullptr);
    ASSERT_NE(plain, nullptr);
    VObject* record = NewRecord(project_.Db(), "A", "FB", 1);
    int32_t id = IdOf(record);
    EXPECT_TRUE(AsList(plain)->Add(id));
    // Unlike Put, which rewrites the row of an existing member, Add refuses one. The refused call
    // leaves neither a second row nor a second membership.
    EXPECT_FALSE(AsList(plain)->Add(id)) << "a member once";
    EXPECT_EQ(AsList(plain)->Count(), 1u);
    EXPECT_EQ(project_->Count(kMembershipTable), 1u);
    EXPECT_EQ(AsList(plain)->FirstId(), id);
    EXPECT_FALSE(AsList(plain)->Reserved26(1, 2));
    project_->ReleaseObject(record);
    project_->ReleaseObject(plain);
}

TEST_F(ContainerTest, ReleaseContainerGivesBackItsMembersHandedOut) {
    int32_t a = Member("A", "FB", 1), b = Member("B", "FB", 2);
    VObject* held = project_->GetObject(a, 0);
    // The list now has two users, one from SetUp and one from this call, so it takes two releases.
    VObject* again = project_->GetContainer(listId_, 0);
    EXPECT_EQ(again, list_);
    EXPECT_TRUE(project_->ReleaseContainer(again));
    // ReleaseContainer walks the members to give them back, and the end of that walk stays
    // recorded although the call succeeded.
    EXPECT_EQ(project_->GetErrorCode(), DBI_AT_END);
    // The one user that GetObject added for this member was taken by the container's release, so
    // code that releases a container must not count on members it fetched before.
    EXPECT_FALSE(project_->ReleaseObject(held)) << "given back with the container";
    EXPECT_FALSE(project_->ReleaseObjectId(b));
    EXPECT_TRUE(project_->ReleaseContainer(list_));
    list_ = nullptr;
}

TEST_F(ContainerTest, AContainerReadBackOpensItsTable) {
    int32_t a = Member("A", "FB", 1);
    project_->ReleaseObject(list_);
    list_ = nullptr;
    project_.Reopen();
    // A table that is not open also counts 0. Only the error code tells it from an empty list.
    EXPECT_EQ(project_->Count(Name(listId_).c_str()), 0u) << "not open";
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_NO_SUCH_TABLE);
    EXPECT_EQ(project_->GetContainer(a, 0), nullptr) << "a record is no container";
    // Fetching the container by its id is what opens its table; from here on the count and the
    // walk work.
    list_ = project_->GetContainer(listId_, 0);
    ASSERT_NE(list_, nullptr);
    EXPECT_EQ(AsList(list_)->Count(), 1u);
    EXPECT_EQ(AsList(list_)->FirstId(), a);
    EXPECT_EQ(project_->GetContainer(999, 0), nullptr);
}

TEST_F(ContainerTest, DeleteContainerTakesItsTableMembershipsAndId) {
    int32_t a = Member("A", "FB", 1), b = Member("B", "FB", 2);
    VObject* other = NewList(project_.Db());
    int32_t inOther = Member("A", "FB", 1, other);
    project_->ReleaseObject(list_);
    list_ = nullptr;
    EXPECT_TRUE(project_->DeleteContainer(listId_));
    // Three memberships existed, two in the deleted list and one in the other; only the last may
    // remain.
    EXPECT_EQ(project_->Count(kMembershipTable), 1u) << "the other list's";
    EXPECT_EQ(project_->GetObject(listId_, 0), nullptr);
    for (int32_t member : {a, b}) {
        Fetched record(project_.Db(), member);
        EXPECT_NE(record, nullptr) << "members stay stored";
    }
    // Its id comes back, and a container made under it has a table of its own.
    list_ = NewList(project_.Db());
    // The freed id is given to the next object made, so the new list uses the table name of the
    // deleted one. Had the old table stayed, the count below would be 2.
    EXPECT_EQ(IdOf(list_), listId_);
    EXPECT_EQ(AsList(list_)->Count(), 0u);
    int32_t c = Member("C", "FB", 3);
    EXPECT_EQ(Walk(), std::vector<int32_t>{c});
    // A leftover membership would tie this member to the reused id, and the deletion would look
    // for its row in the new list's table.
    EXPECT_TRUE(project_->DeleteObject(a)) << "no membership left behind";
    EXPECT_EQ(AsList(other)->Count(), 1u);
    EXPECT_EQ(AsList(other)->FirstId(), inOther);
    project_->ReleaseObject(other);
}

TEST_F(ContainerTest, DeleteObjectOpensTheTablesOfEveryContainerItIsIn) {
    VObject* second = NewList(project_.Db());
    int32_t secondId = IdOf(second);
    VObject* record = NewRecord(project_.Db(), "A", "FB", 1);
    int32_t id = IdOf(record);
    ASSERT_TRUE(AsList(list_)->Put(id, nullptr));
    ASSERT_TRUE(AsList(second)->Put(id, nullptr));
    project_->ReleaseObject(record);
    project_->ReleaseObject(second);
    project_->ReleaseObject(list_);
    project_.Reopen();
    list_ = project_->GetContainer(listId_, 0); // the second list's table stays closed
    // The memberships name both containers, but only the first one's table is open. The deletion
    // has to open the second by itself, or that list would keep a row for an object that is gone.
    EXPECT_TRUE(project_->DeleteObject(id));
    EXPECT_EQ(AsList(list_)->Count(), 0u);
    EXPECT_EQ(project_->Count(kMembershipTable), 0u);
    second = project_->GetContainer(secondId, 0);
    EXPECT_EQ(AsList(second)->Count(), 0u);
    project_->ReleaseObject(second);
}

TEST_F(ContainerTest, DeleteObjectThatCannotReachAContainerDeletesNothing) {
    VObject* second = NewList(project_.Db());
    int32_t secondId = IdOf(second);
    int32_t id = Member("A", "FB", 1);
    ASSERT_TRUE(AsList(second)->Put(id, nullptr));
    project_->ReleaseObject(second);
    project_->ReleaseObject(list_);
    list_ = nullptr;
    ASSERT_TRUE(project_->Close());
    // The table is removed while the project is closed. The view is a temporary that ends with
    // this statement, so it no longer holds the folder when the project is opened again.
    ASSERT_EQ(FolderView(project_.Folder()).DeleteTable(Name(secondId).c_str()), DBI_OK);
    ASSERT_TRUE(project_->Open(project_.Folder().c_str()));
    list_ = project_->GetContainer(listId_, 0);
    // The membership still names the second list, whose table is gone. The failure must undo
    // whatever was already removed: the first list keeps its row, both memberships stay, and the
    // record can still be read with its data.
    EXPECT_FALSE(project_->DeleteObject(id));
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_NO_SUCH_TABLE);
    EXPECT_EQ(AsList(list_)->FirstId(), id);
    EXPECT_EQ(project_->Count(kMembershipTable), 2u);
    Fetched record(project_.Db(), id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(TextOf(record, rpPointId), "A");
}

} // namespace
