// Out of memory inside an operation that another module calls: the operation answers its
// failure with DBI_OUT_OF_MEMORY recorded, nothing is thrown into the caller, the project is
// as it was, and the same operation succeeds once memory is back.
#include "exhaustedmemory.h"
#include "support.h"

using namespace dbtest;

namespace {

TEST(Boundary, OutOfMemoryInsidePutAnswersFalseAndTheStoreGoesOn) {
    Project project;
    VObject* list = NewList(project.Db());
    ASSERT_NE(list, nullptr);
    VObject* record = NewRecord(project.Db(), "SHORT", "FB-OOM", 1);
    ASSERT_NE(record, nullptr);
    // Its key text is copied into the member row: the copy needs a block that cannot come.
    std::string longId(testkit::ExhaustedMemory::kFailingSize, 'Q');
    ASSERT_TRUE(SetText(record, rpPointId, longId.c_str()));
    int32_t id = IdOf(record);
    project->ClearError();
    bool put = true;
    {
        testkit::ExhaustedMemory exhausted;
        put = AsList(list)->Put(id, nullptr);
    }
    EXPECT_FALSE(put);
    EXPECT_EQ(project->GetErrorCode(), DBI_OUT_OF_MEMORY);
    EXPECT_EQ(AsList(list)->Count(), 0u);
    // Nothing was left half done: no membership, no open transaction, the record still counted.
    project->ClearError();
    ASSERT_TRUE(AsList(list)->Put(id, nullptr));
    EXPECT_EQ(AsList(list)->Count(), 1u);
    ASSERT_TRUE(AsList(list)->SetIndex("PointID"));
    EXPECT_EQ(AsList(list)->FindByKey(std::string(16, 'Q').c_str()), id);
    EXPECT_TRUE(project->ReleaseObject(record));
    EXPECT_TRUE(project->ReleaseContainer(list));
    project.Reopen();
    Fetched again(project.Db(), id);
    ASSERT_NE(static_cast<VObject*>(again), nullptr);
    EXPECT_EQ(TextOf(again, rpPointId), longId);
    EXPECT_EQ(TextOf(again, rpFBName), "FB-OOM");
}

} // namespace
