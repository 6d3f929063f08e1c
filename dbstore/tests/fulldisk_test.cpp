// A block of changes on a disk that fills up (the engine's write limit): when the block's
// transaction is given up, whether the disk fills while the page cache spills in the middle of
// the block or only at its commit, the project is left byte for byte as it was before the
// block. Nothing that the block created comes back later: not the records released into the
// second cache (which a close would otherwise write as objects of no list), not one still
// handed out. The store's last error names the full disk, not the refusals that followed it.
#include "support.h"

#include <set>

using namespace dbtest;

namespace {

const char kProjectName[] = "VantorProject";
const int kRecordsBefore = 9;

// The database file of a closed project folder.
std::string FolderBytes(const std::string& folder) {
    return testkit::ReadFileBytes(folder + "\\tables.sqlite3");
}

bool PutNewRecord(VDB* db, VObject* list, uint32_t recNum) {
    VObject* record = NewRecord(db, ("P" + std::to_string(recNum)).c_str(), "FB-FULL", recNum, recNum * 0.5);
    if (!record) return false;
    bool put = AsList(list)->Put(IdOf(record), nullptr);
    bool released = db->ReleaseObject(record);
    return put && released;
}

struct FullBlockCase {
    const char* name;
    uint32_t room;     // bytes the database files may grow by once the block has begun
    int records;       // records the block makes, puts and releases, until the first failure
    uint32_t cacheKiB; // the engine's page cache (0: its own), small to make it spill
    bool failsEarly;   // a record of the block fails (the page cache spills), not only its commit
};

// A project of one list with nine records, closed once to take its bytes, open again.
class FullDiskProject : public testing::Test {
protected:
    void SetUp() override {
        VObject* list = NewList(project_.Db());
        ASSERT_NE(list, nullptr);
        listId_ = IdOf(list);
        ASSERT_TRUE(project_->SetNamedObject(kProjectName, listId_));
        for (int k = 1; k <= kRecordsBefore; ++k)
            ASSERT_TRUE(PutNewRecord(project_.Db(), list, k));
        ASSERT_TRUE(project_->ReleaseContainer(list));
        ASSERT_TRUE(project_->Close());
        before_ = FolderBytes(project_.Folder());
        ASSERT_FALSE(before_.empty());
        ASSERT_TRUE(project_->Open(project_.Folder().c_str()));
    }
    void TearDown() override {
        DbiLimitWrites(DBI_WRITES_UNLIMITED);
        DbiSetPageCache(0);
    }

    Project project_;
    int32_t listId_ = kNullObjectId;
    std::string before_;
};

class FullDiskBlock : public FullDiskProject, public testing::WithParamInterface<FullBlockCase> {};

TEST_P(FullDiskBlock, LeavesTheProjectByteForByteAsBefore) {
    const FullBlockCase& c = GetParam();
    DbiSetPageCache(c.cacheKiB);
    ASSERT_TRUE(project_->Close());
    ASSERT_TRUE(project_->Open(project_.Folder().c_str()));
    VObject* list = project_->GetContainer(listId_, 0);
    ASSERT_NE(list, nullptr);
    DbiLimitWrites(c.room);
    SvrSendBeginBlockMessage(nullptr);
    int made = 0;
    bool failed = false;
    for (int k = 1; k <= c.records && !failed; ++k, ++made)
        failed = !PutNewRecord(project_.Db(), list, kRecordsBefore + k);
    EXPECT_EQ(failed, c.failsEarly) << "after " << made << " records";
    if (failed) {
        EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_DISK_FULL);
    }
    project_->ClearError();
    SvrSendEndBlockMessage(nullptr);
    // The end tells that the block was not kept, and why.
    EXPECT_TRUE(project_->HasError());
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_DISK_FULL);
    DbiLimitWrites(DBI_WRITES_UNLIMITED);

    // The list walks the members it had; a record of the block is not to be had.
    std::vector<int32_t> members;
    for (int32_t id = AsList(list)->FirstId(); id != kNullObjectId; id = AsList(list)->NextId())
        members.push_back(id);
    EXPECT_EQ(members.size(), size_t(kRecordsBefore));
    EXPECT_EQ(project_->GetObject(listId_ + kRecordsBefore + 1, 0), nullptr);
    ASSERT_TRUE(project_->ReleaseContainer(list));
    ASSERT_TRUE(project_->Close());
    EXPECT_TRUE(FolderBytes(project_.Folder()) == before_) << "the database file changed";
    FolderView view(project_.Folder());
    EXPECT_EQ(view.Ids(kObjectTable).size(), size_t(kRecordsBefore + 1));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskBlock,
                         testing::Values(FullBlockCase{"FullAtTheCommit", 0, 600, 0, false},
                                         FullBlockCase{"FullWhenTheCacheSpills", 512 * 1024, 40000, 2048,
                                                       true}),
                         [](const testing::TestParamInfo<FullBlockCase>& info) { return info.param.name; });

TEST_F(FullDiskProject, ARecordStillHandedOutIsDeletedAtItsReleaseAndItsIdServesAgain) {
    SvrSendBeginBlockMessage(nullptr);
    VObject* kept = NewRecord(project_.Db(), "KEPT", "FB-FULL", 100, 1.0);
    ASSERT_NE(kept, nullptr);
    int32_t keptId = IdOf(kept);
    DbiLimitWrites(0);
    SvrSendEndBlockMessage(nullptr);
    DbiLimitWrites(DBI_WRITES_UNLIMITED);
    EXPECT_EQ(project_->GetErrorCode(), DBI_ERR_DISK_FULL);

    // Its id is free again: a new object takes it, and the old one's release does not touch it.
    VObject* next = NewRecord(project_.Db(), "NEXT", "FB-FULL", 101, 2.0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(IdOf(next), keptId);
    MessageLog log({hmObjectDeleting});
    EXPECT_TRUE(project_->ReleaseObject(kept));
    std::vector<void*> deleted = log.Of(hmObjectDeleting); // the record, then the parts it owns
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ(deleted.front(), kept);
    EXPECT_TRUE(project_->ReleaseObject(next));
    project_.Reopen();
    Fetched stored(project_.Db(), keptId);
    EXPECT_EQ(TextOf(stored, rpPointId), "NEXT");
}

} // namespace
