// Stored objects: ids, named objects, the life of a database, change tracking and the writes
// of a last release, and creations and closes that fail without losing anything.
#include "support.h"

#include <map>

#include <algorithm>

using namespace dbtest;

namespace {

// Freed ids go into a pool that is used before the counter grows. Here 3 is freed before 1, yet
// the next three creations get 1, then 3, then 4 once the pool is empty.
TEST(ObjectIds, StartAtOneGrowByOneAndFreedIdsComeBackSmallestFirst) {
    Project project;
    VObject* first = project->CreateObject(ClassId::VDBObject, nullptr);
    VObject* second = project->CreateObject(ClassId::VDBObject, nullptr);
    VObject* third = project->CreateObject(ClassId::VDBObject, nullptr);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(IdOf(first), 1);
    EXPECT_EQ(IdOf(second), 2);
    EXPECT_EQ(IdOf(third), 3);
    EXPECT_EQ(DatabaseOf(first), project.Db());
    // All three are released first, so the deletes below act on ids that no user holds.
    for (VObject* object : {first, second, third})
        EXPECT_TRUE(project->ReleaseObject(object));

    EXPECT_TRUE(project->DeleteObject(3));
    EXPECT_TRUE(project->DeleteObject(1));
    VObject* again = project->CreateObject(ClassId::VDBObject, nullptr);
    VObject* next = project->CreateObject(ClassId::VDBObject, nullptr);
    VObject* beyond = project->CreateObject(ClassId::VDBObject, nullptr);
    EXPECT_EQ(IdOf(again), 1);
    EXPECT_EQ(IdOf(next), 3);
    EXPECT_EQ(IdOf(beyond), 4);
    for (VObject* object : {again, next, beyond})
        project->ReleaseObject(object);

    // The pool of freed ids lives in the folder.
    EXPECT_TRUE(project->DeleteObject(2));
    project.Reopen();
    // Ids 1, 3 and 4 are taken. A pool lost with the close would make this creation return 5
    // instead of 2.
    VObject* reused = project->CreateObject(ClassId::VDBObject, nullptr);
    EXPECT_EQ(IdOf(reused), 2);
    project->ReleaseObject(reused);
}

TEST(ChangeTracking, APropertySetMarksTheObjectAndItsLastReleaseWritesIt) {
    Project project;
    VObject* record = project->CreateObject(testids::kRecord, nullptr);
    ASSERT_NE(record, nullptr);
    int32_t id = IdOf(record);
    ASSERT_TRUE(SetText(record, rpPointId, "STN-12"));
    ASSERT_TRUE(SetText(record, rpNote, "Benchmark on the church wall"));
    ASSERT_TRUE(SetUInt(record, rpRecNum, 4711));
    ASSERT_TRUE(SetHeight(record, 123.4567));
    // 70000 is above 65535, so the compact count that holds Tally has to carry more than 16 bits.
    ASSERT_TRUE(SetUInt(record, rpTally, 70000));
    EXPECT_TRUE(project->ReleaseObject(record));
    EXPECT_FALSE(project->ReleaseObject(record)) << "released twice";
    // Reopening makes the values below come from the tables and not from the object still in
    // memory.
    project.Reopen();

    Fetched read(project.Db(), id);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, record);
    EXPECT_EQ(IdOf(read), id);
    EXPECT_EQ(DatabaseOf(read), project.Db());
    EXPECT_EQ(TextOf(read, rpPointId), "STN-12");
    EXPECT_EQ(TextOf(read, rpNote), "Benchmark on the church wall");
    // FBName was never set, so it has to come back as a null string, distinct from an empty one.
    EXPECT_EQ(TextOf(read, rpFBName), "(null)");
    EXPECT_EQ(UIntOf(read, rpRecNum), 4711u);
    // The comparison is exact: the height is stored as its 8 bytes and must not pass through
    // rounded text.
    EXPECT_EQ(HeightOf(read), 123.4567);
    EXPECT_EQ(UIntOf(read, rpTally), 70000u);
}

// Shows the limit of change tracking: a write that bypasses the property-set path is lost at
// release. Offset 8 is the low byte of RecNum where pointers take 4 bytes, because two string
// pointers precede it in the data block.
TEST(ChangeTracking, ValuesStoredWithoutAPropertySetAreNotWritten) {
    Project project;
    VObject* record = project->CreateObject(testids::kRecord, nullptr);
    ASSERT_NE(record, nullptr);
    int32_t id = IdOf(record);
    // Straight into the data block: no property-set message, so the record is not changed.
    static_cast<uint8_t*>(AsRtti(record)->GetDataBlock(testids::kRecord))[8] = 99; // RecNum
    EXPECT_TRUE(project->ReleaseObject(record));
    project.Reopen();
    Fetched read(project.Db(), id);
    ASSERT_NE(read, nullptr);
    // The row still holds what creation stored, RecNum at its null value, and the 99 is gone.
    EXPECT_EQ(UIntOf(read, rpRecNum), kNullUInt32);
}

TEST(ChangeTracking, ASecondUserKeepsTheChangeUntilTheLastRelease) {
    Project project;
    VObject* record = NewRecord(project.Db(), "P1", "FB", 1);
    int32_t id = IdOf(record);
    // The same pointer comes back, now with two users, so two releases are needed before the
    // object is out of use. The first may go by pointer and the second by id, as both count
    // against the same object.
    EXPECT_EQ(project->GetObject(id, 0), record);
    EXPECT_TRUE(project->ReleaseObject(record));
    EXPECT_TRUE(SetHeight(record, 88.25)); // still handed out to its second user
    EXPECT_TRUE(project->ReleaseObjectId(id));
    EXPECT_FALSE(project->ReleaseObjectId(id)) << "no user left";
    EXPECT_FALSE(project->ReleaseObjectId(999)) << "never handed out";
    project.Reopen();
    // 88.25 was set between the two releases, so finding it here shows that the last one did the
    // writing.
    Fetched read(project.Db(), id);
    EXPECT_EQ(HeightOf(read), 88.25);
}

// Covers a failed lookup, replacement, the length limit and case. A lookup that finds nothing
// returns kNullObjectId and also records an error, which stays until ClearError.
TEST(NamedObjects, KeepAnIdUnderANameAcrossCloseAndOpen) {
    Project project;
    EXPECT_EQ(project->GetNamedObject("VantorProject"), kNullObjectId);
    EXPECT_EQ(project->GetErrorCode(), DBI_RECORD_NOT_FOUND);
    EXPECT_EQ(project->HasError(), 1u);
    project->ClearError();
    EXPECT_EQ(project->HasError(), 0u);
    EXPECT_EQ(project->GetErrorCode(), DBI_OK);

    EXPECT_TRUE(project->SetNamedObject("VantorProject", 7));
    EXPECT_TRUE(project->SetNamedObject("Other", 9));
    EXPECT_TRUE(project->SetNamedObject("VantorProject", 12)); // replaces
    // The limit is inclusive: 32 characters are kept and 33 are refused, not cut. A cut name would
    // collide with this one and replace its 5 with 6.
    EXPECT_TRUE(project->SetNamedObject("N23456789012345678901234567890AB", 5)) << "32 characters";
    EXPECT_FALSE(project->SetNamedObject("N23456789012345678901234567890ABC", 6)) << "33 characters";
    project.Reopen();
    EXPECT_EQ(project->GetNamedObject("VantorProject"), 12);
    EXPECT_EQ(project->GetNamedObject("Other"), 9);
    EXPECT_EQ(project->GetNamedObject("N23456789012345678901234567890AB"), 5);
    EXPECT_EQ(project->GetNamedObject("vantorproject"), kNullObjectId) << "names are case-sensitive";
}

// Open on an open database reports success but ignores the path it was given. The object created
// afterwards therefore lands in the project's own folder, which the LastId check at the end
// confirms.
TEST(DatabaseLife, OpenOnAnOpenDatabaseKeepsItsFolder) {
    Project project;
    testkit::TempFolder other("dbo");
    EXPECT_TRUE(project->Open(other.Path().c_str()));
    VObject* object = project->CreateObject(ClassId::VDBObject, nullptr);
    project->ReleaseObject(object);
    ASSERT_TRUE(project->Close());
    EXPECT_TRUE(project->Close()) << "closing a closed database";
    // The same path that was accepted while the database was open is really tried now, and fails
    // because the folder has no tables.
    EXPECT_FALSE(project->Open(other.Path().c_str())) << "the other folder holds no tables";
    EXPECT_NE(project->GetErrorCode(), DBI_OK);
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    EXPECT_EQ(project->LastId(kObjectTable), 1);
}

// Create starts afresh over existing tables: names, objects and the id counter are all gone, so
// the first new object gets 1 and not 4.
TEST(DatabaseLife, CreateInAFolderWithTablesReplacesThem) {
    Project project;
    for (int i = 0; i < 3; ++i)
        project->ReleaseObject(project->CreateObject(ClassId::VDBObject, nullptr));
    EXPECT_TRUE(project->SetNamedObject("VantorProject", 3));
    ASSERT_TRUE(project->Create(project.Folder().c_str()));
    EXPECT_EQ(project->GetNamedObject("VantorProject"), kNullObjectId);
    EXPECT_EQ(project->GetObject(3, 0), nullptr);
    VObject* first = project->CreateObject(ClassId::VDBObject, nullptr);
    EXPECT_EQ(IdOf(first), 1);
    project->ReleaseObject(first);
    // The folder itself must exist beforehand; Create does not make it.
    EXPECT_FALSE(project->Create((project.Folder() + "\\missing").c_str()));
    EXPECT_EQ(project->GetErrorCode(), DBI_ERR_NO_FOLDER);
}

TEST(DatabaseLife, ASecondDatabaseObjectCannotOpenAnOpenFolder) {
    Project project;
    VDB* second = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Open(project.Folder().c_str()));
    EXPECT_EQ(second->GetErrorCode(), DBI_ERR_FOLDER_IN_USE);
    char text[kErrorTextSize] = "";
    // GetErrorText returns the outcome of fetching the text, so DBI_OK here does not contradict
    // the error just recorded.
    EXPECT_EQ(second->GetErrorText(text), DBI_OK);
    EXPECT_NE(strstr(text, "already open"), nullptr) << text;
    SvrDeleteObject(second);
    VObject* object = project->CreateObject(ClassId::VDBObject, nullptr);
    EXPECT_EQ(IdOf(object), 1) << "the first database goes on working";
    project->ReleaseObject(object);
}

// Every file of a folder (not its sub-folders) with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    // An empty map stands for an empty folder and also for a search that could not start.
    std::map<std::string, std::string> contents;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return contents;
    do {
        // The directory test also drops the "." and ".." entries.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            contents[found.cFileName] = testkit::ReadFileBytes(folder + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return contents;
}

// A refused Open must not leave a new table file or alter an existing one. The check runs on an
// empty folder and then on one with two unrelated files; both rounds share the folder, so the
// first must leave it empty for the second to compare equal.
TEST(DatabaseLife, ARefusedOpenLeavesTheFolderByteForByteAsItFoundIt) {
    testkit::TempFolder folder("dbr");
    for (const auto& contents :
         {std::map<std::string, std::string>{},
          {{"survey.txt", "a folder with no tables\r\n"}, {"FB1.RAW", std::string(3000, 'R')}}}) {
        for (const auto& file : contents)
            ASSERT_TRUE(testkit::WriteFileBytes(folder.File(file.first), file.second));
        VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
        ASSERT_NE(db, nullptr);
        EXPECT_FALSE(db->Open(folder.Path().c_str()));
        EXPECT_EQ(db->GetErrorCode(), DBI_ERR_NO_SUCH_TABLE);
        EXPECT_EQ(FolderContents(folder.Path()), contents);
        // A second refusal by the same object, then its destruction: still nothing new.
        EXPECT_FALSE(db->Open(folder.Path().c_str()));
        SvrDeleteObject(db);
        EXPECT_EQ(FolderContents(folder.Path()), contents);
    }
    // The folder can still become a project.
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    // Two rounds of refusals must not have left a lock or a stray file that stops Create.
    ASSERT_TRUE(db->Create(folder.Path().c_str()));
    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(folder.Path().c_str()));
    EXPECT_TRUE(db->Close());
    SvrDeleteObject(db);
    // Create does put this file in the folder, so the comparisons above would have caught an Open
    // that made it too early.
    EXPECT_EQ(FolderContents(folder.Path()).count("tables.sqlite3"), 1u);
}

TEST(DatabaseLife, DeletingAnObjectThatNoTableHoldsRecordsNotFoundAndGoesOn) {
    Project project;
    VObject* object = project->CreateObject(ClassId::VDBObject, nullptr);
    project->ReleaseObject(object);
    project.Reopen(); // the second cache is empty again
    // Cleared so that the error code checked below can only come from the delete.
    project->ClearError();
    // The delete succeeds and still records DBI_RECORD_NOT_FOUND, so the return value and the
    // error code have to be read separately. The second delete of the same id returns false.
    EXPECT_TRUE(project->DeleteObject(1));
    EXPECT_EQ(project->GetErrorCode(), DBI_RECORD_NOT_FOUND);
    EXPECT_EQ(project->GetObject(1, 0), nullptr);
    EXPECT_FALSE(project->DeleteObject(1)) << "no row left";
    EXPECT_FALSE(project->DeleteObject(kNullObjectId));
}

// Creations that fail leave nothing behind: no row, the id free again, tracking on.
TEST(FailedCreation, LeavesNoRowGivesTheIdBackAndKeepsTracking) {
    Project project;
    VObject* kept = NewRecord(project.Db(), "KEEP", "FB", 1);
    ASSERT_NE(kept, nullptr);
    // The log starts after the kept record exists, so it sees only the creations that fail below.
    MessageLog log({hmObjectCreated, hmObjectDeleting});
    EXPECT_EQ(project->CreateObject(testids::kUnknown, nullptr), nullptr);
    // With Unstable at 1 the first Persist writes the normal form and the second adds a byte. Two
    // passes that disagree are what the store reports as kDBErrorStoredForm.
    TestRecordCtor unstable = {{0}, 1};
    EXPECT_EQ(project->CreateObject(testids::kRecord, &unstable), nullptr);
    EXPECT_EQ(project->GetErrorCode(), kDBErrorStoredForm);
    EXPECT_EQ(NewList(project.Db(), ksDated), nullptr);
    EXPECT_EQ(NewList(project.Db(), ksBadName), nullptr);
    EXPECT_EQ(project->GetErrorCode(), DBI_ERR_BAD_NAME);
    EXPECT_EQ(project->CreateContainer(testids::kRecord, nullptr), nullptr) << "not a container class";
    // Only the kept record has a row; each failed creation must have taken its own back.
    EXPECT_EQ(project->Count(kObjectTable), 1u);
    std::vector<void*> created = log.Of(hmObjectCreated), deleted = log.Of(hmObjectDeleting);
    // Sorted because objects may be deleted in another order than they were created. Equal lists
    // then mean that each creation notice has its matching deletion.
    std::sort(created.begin(), created.end());
    std::sort(deleted.begin(), deleted.end());
    EXPECT_FALSE(created.empty());
    EXPECT_EQ(created, deleted) << "every half-made object is deleted";

    VObject* next = project->CreateObject(testids::kRecord, nullptr);
    // The kept record has id 1, so a failed creation that held on to its id would push this one
    // past 2.
    EXPECT_EQ(IdOf(next), 2);
    project->ReleaseObject(next);
    EXPECT_TRUE(SetHeight(kept, 2.75)) << "an edit after the failures";
    EXPECT_TRUE(project->ReleaseObject(kept));
    project.Reopen();
    Fetched read(project.Db(), 1);
    EXPECT_EQ(HeightOf(read), 2.75);
}

// An object whose stored form cannot be made blocks release, flush and close alike. Close refuses
// instead of dropping the change, which leaves the caller a chance to correct the object and try
// again.
TEST(FailedClose, AnObjectThatCannotBeWrittenKeepsTheDatabaseOpen) {
    Project project;
    VObject* record = NewRecord(project.Db(), "P9", "FB", 9, 9.5);
    int32_t id = IdOf(record);
    ASSERT_TRUE(SetUInt(record, rpUnstable, 1));
    EXPECT_FALSE(project->ReleaseObject(record)) << "its stored form cannot be made";
    EXPECT_EQ(project->GetErrorCode(), kDBErrorStoredForm);
    EXPECT_FALSE(project->FlushDirty());
    EXPECT_FALSE(project->Close());
    char text[kErrorTextSize] = "";
    project->GetErrorText(text);
    EXPECT_NE(strstr(text, "counted"), nullptr) << text;

    // Still open: the object is still the store's, and once put right it is written.
    EXPECT_EQ(project->GetObject(id, 0), record);
    // With Unstable back at 0 every pass writes the same bytes, so the release and the close can
    // succeed.
    ASSERT_TRUE(SetUInt(record, rpUnstable, 0));
    EXPECT_TRUE(project->ReleaseObject(record));
    EXPECT_TRUE(project->Close());
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    Fetched read(project.Db(), id);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(read, rpPointId), "P9");
    EXPECT_EQ(HeightOf(read), 9.5);
}

// The record is never released before the close, so Close itself has to write it. It also stops
// being the store's object at that point, which is why the test destroys it directly at the end.
TEST(FailedClose, CloseWritesObjectsStillHandedOut) {
    Project project;
    VObject* record = NewRecord(project.Db(), "OPEN", "FB", 3, 3.25);
    int32_t id = IdOf(record);
    ASSERT_TRUE(project->Close());
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    VObject* read = project->GetObject(id, 0);
    EXPECT_EQ(TextOf(read, rpPointId), "OPEN");
    EXPECT_EQ(HeightOf(read), 3.25);

    SvrDeleteObject(record); // its user's, after the close
}

TEST(DatabaseObject, ReservedSlotsTextAndCopy) {
    Project project;
    EXPECT_FALSE(project->Reserved3(0));
    EXPECT_FALSE(project->Reserved21(1, 2, 3, 4));
    EXPECT_TRUE(project->Reserved43());
    EXPECT_TRUE(project->IsObjectCacheEnabled());
    EXPECT_TRUE(project->EnableObjectCache());
    char name[kTableNameSize];
    EXPECT_STREQ(project->TableName(-17, name), "-17");
    // The smallest 32-bit value gives the longest decimal text, 11 characters and the terminator,
    // and so tests the size of the name buffer.
    EXPECT_STREQ(project->TableName(kNullObjectId, name), "-2147483648");
    char text[kDBTextSize];
    // Filled with a non-zero character so that the check shows GetText really wrote the
    // terminator.
    memset(text, 'x', sizeof text);
    project->GetText(text);
    EXPECT_EQ(text[0], '\0');
    VObject* object = project->CreateObject(ClassId::VDBObject, nullptr);
    // Made outside the database, so it has no id until Copy takes over both the id and the
    // database of its source.
    VObject* copy = SvrCreateObject(ClassId::VDBObject, nullptr);
    EXPECT_EQ(IdOf(copy), kNullObjectId);
    EXPECT_TRUE(copy->Copy(object));
    EXPECT_EQ(IdOf(copy), 1);
    EXPECT_EQ(DatabaseOf(copy), project.Db());
    // Copy refuses a source of another class, in both directions, while a database accepts itself
    // as source.
    EXPECT_FALSE(copy->Copy(project.Db()));
    EXPECT_TRUE(project->Copy(project.Db()));
    EXPECT_FALSE(project->Copy(object));
    EXPECT_EQ(project->GetMetaClass()->GetId(), ClassId::VDB);
    EXPECT_TRUE(object->GetMetaClass()->IsKindOf(ClassId::VRtti));
    // The copy was never handed out by the database, so it is deleted directly; the original goes
    // back through ReleaseObject.
    SvrDeleteObject(copy);
    project->ReleaseObject(object);
}

} // namespace
