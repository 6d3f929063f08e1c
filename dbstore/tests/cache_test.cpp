// The second cache: released objects are kept (at most 500, trimmed to the 475 most recently
// released) so that fetching them again reads nothing; objects handed out stay in the
// open-object table whatever the cache does.
#include "support.h"

#include <algorithm>

using namespace dbtest;

namespace {

class CacheTest : public testing::Test {
protected:
    Project project_;
};

TEST_F(CacheTest, The501stReleaseTrimsTheCacheTo475) {
    std::vector<VObject*> objects;
    for (int i = 0; i < 501; ++i) {
        VObject* object = project_->CreateObject(ClassId::VDBObject, nullptr);
        ASSERT_NE(object, nullptr);
        objects.push_back(object);
    }
    MessageLog log({hmObjectCreated, hmObjectDeleting});
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(project_->ReleaseObject(objects[i]));
    EXPECT_TRUE(log.Of(hmObjectDeleting).empty()) << "500 released objects fit";
    ASSERT_TRUE(project_->ReleaseObject(objects[500]));
    // The 26 least recently released, oldest first.
    std::vector<void*> expected(objects.begin(), objects.begin() + 26);
    EXPECT_EQ(log.Of(hmObjectDeleting), expected);

    // A kept object comes back as it was, without a read; a trimmed one is read again.
    EXPECT_EQ(project_->GetObject(27, 0), objects[26]);
    EXPECT_TRUE(log.Of(hmObjectCreated).empty());
    Fetched reread(project_.Db(), 26);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(IdOf(reread), 26);
    EXPECT_EQ(log.Of(hmObjectCreated), std::vector<void*>{reread});

    project_->ReleaseObjectId(27);
}

TEST_F(CacheTest, AChangedObjectIsWrittenBeforeItIsKept) {
    VObject* record = NewRecord(project_.Db(), "C1", "FB", 1, 10.0);
    int32_t id = IdOf(record);
    ASSERT_TRUE(project_->ReleaseObject(record));
    MessageLog log({hmObjectCreated});
    VObject* again = project_->GetObject(id, 0);
    EXPECT_EQ(again, record);
    EXPECT_TRUE(log.Of(hmObjectCreated).empty());
    ASSERT_TRUE(project_->ReleaseObject(again));
    // Kept, and written: the row in the folder holds the values.
    ASSERT_TRUE(project_->Close());
    FolderView view(project_.Folder());
    std::string blob = view.Blob(id);
    EXPECT_NE(blob.find("C1"), std::string::npos);
}

TEST_F(CacheTest, AnObjectFetchedTwiceAndReleasedOnceStaysHandedOut) {
    VObject* object = project_->CreateObject(ClassId::VDBObject, nullptr);
    int32_t id = IdOf(object);
    EXPECT_EQ(project_->GetObject(id, 0), object);
    EXPECT_TRUE(project_->ReleaseObject(object));
    MessageLog log({hmObjectDeleting});
    // Closing deletes the objects of the cache, not those still handed out.
    ASSERT_TRUE(project_->Close());
    EXPECT_TRUE(log.Of(hmObjectDeleting).empty());
    SvrDeleteObject(object);
}

TEST_F(CacheTest, FlushObjectCacheWritesTheKeptObjects) {
    VObject* record = NewRecord(project_.Db(), "F1", "FB", 1, 1.0);
    int32_t id = IdOf(record);
    ASSERT_TRUE(project_->ReleaseObject(record));
    // Changed while kept: only a flush of the cache writes it.
    SetHeight(record, 42.0);
    EXPECT_TRUE(project_->FlushObjectCache());
    project_.Reopen();
    Fetched read(project_.Db(), id);
    EXPECT_EQ(HeightOf(read), 42.0);
}

TEST_F(CacheTest, DeletingAKeptObjectDeletesItFromTheCache) {
    VObject* object = project_->CreateObject(ClassId::VDBObject, nullptr);
    project_->ReleaseObject(object);
    MessageLog log({hmObjectDeleting});
    project_->ClearError();
    EXPECT_TRUE(project_->DeleteObject(1));
    EXPECT_EQ(log.Of(hmObjectDeleting), std::vector<void*>{object});
    EXPECT_EQ(project_->GetErrorCode(), DBI_OK);
    EXPECT_EQ(project_->GetObject(1, 0), nullptr);
}

TEST_F(CacheTest, DeletingAHandedOutObjectDeletesItWhateverItsUsers) {
    VObject* object = project_->CreateObject(ClassId::VDBObject, nullptr);
    project_->GetObject(1, 0);
    MessageLog log({hmObjectDeleting});
    EXPECT_TRUE(project_->DeleteObject(1));
    EXPECT_EQ(log.Of(hmObjectDeleting), std::vector<void*>{object});
    EXPECT_FALSE(project_->ReleaseObjectId(1));
}

// A reduction holds every record of a field book at once: the open-object table takes more
// than 65 535 objects, finds each of them again without a read, and gives every one back.
TEST_F(CacheTest, MoreThan65535ObjectsAreHandedOutAtOnceAndFoundAgain) {
    const int kObjects = 70000;
    std::vector<VObject*> objects;
    objects.reserve(kObjects);
    SvrSendBeginBlockMessage(nullptr); // the rows wait and go in batches, as in an import
    for (int i = 0; i < kObjects; ++i) {
        VObject* object = project_->CreateObject(ClassId::VDBObject, nullptr);
        ASSERT_NE(object, nullptr) << "object " << i + 1;
        objects.push_back(object);
    }
    {
        MessageLog log({hmObjectCreated});
        for (int i : {0, 32767, 65534, 65535, 65536, kObjects - 1}) {
            EXPECT_EQ(project_->GetObject(IdOf(objects[i]), 0), objects[i]) << "object " << i + 1;
            EXPECT_TRUE(project_->ReleaseObject(objects[i]));
        }
        EXPECT_TRUE(log.Of(hmObjectCreated).empty()) << "an object handed out was read again";
    }
    const int32_t firstId = IdOf(objects[0]);
    for (VObject* object : objects)
        ASSERT_TRUE(project_->ReleaseObject(object));
    project_->ClearError();
    SvrSendEndBlockMessage(nullptr);
    EXPECT_EQ(project_->HasError() ? project_->GetErrorCode() : DBIResult(DBI_OK), DBI_OK);
    EXPECT_EQ(project_->Count(kObjectTable), uint32_t(kObjects));
    EXPECT_FALSE(project_->ReleaseObjectId(firstId)) << "every user was given back";
}

} // namespace
