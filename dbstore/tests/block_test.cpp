// Blocks of changes and changes of several tables under a killed process. A block (hook
// messages 8 and 9) is one engine transaction: a process killed inside it leaves the project
// as it was before the block, and everything of an ended block is there. The kill loop makes,
// puts and releases records, each step in a block or each operation on its own, and is killed
// from outside at random moments: after every reopen each list member has its object's data
// and no change is half done.
#include "child_modes.h"
#include "killablechild.h"
#include "support.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <set>

using namespace dbtest;

namespace {

const char kProjectName[] = "VantorProject";
const int kBlockRecords = 1000;

std::string PointIdOf(uint32_t recNum) {
    return "P" + std::to_string(recNum);
}

double HeightFor(uint32_t recNum) {
    return recNum * 0.5 + 1.0;
}

// A record with data that shows it is whole, put into the list and given back.
bool PutNewRecord(VDB* db, VObject* list, uint32_t recNum) {
    VObject* record = NewRecord(db, PointIdOf(recNum).c_str(), "FB-BLOCK", recNum, HeightFor(recNum));
    if (!record) return false;
    bool put = AsList(list)->Put(IdOf(record), nullptr);
    return db->ReleaseObject(record) && put;
}

bool AppendLine(const std::string& file, const std::string& line) {
    HANDLE handle = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool done = WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                written == line.size();
    CloseHandle(handle);
    return done;
}

size_t LinesOf(const std::string& file) {
    std::string text = testkit::ReadFileBytes(file);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// What a reopened project holds: the members of its list, each checked against its own row.
struct Contents {
    int32_t listId = kNullObjectId;
    std::vector<int32_t> members;
    int membersWithoutData = 0;
};

Contents ReadContents(const std::string& folder) {
    Contents contents;
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    EXPECT_TRUE(db->Open(folder.c_str()));
    contents.listId = db->GetNamedObject(kProjectName);
    VObject* list = db->GetContainer(contents.listId, 0);
    EXPECT_NE(list, nullptr);
    if (list) {
        for (int32_t id = AsList(list)->FirstId(); id != kNullObjectId; id = AsList(list)->NextId()) {
            contents.members.push_back(id);
            Fetched record(db, id);
            uint32_t recNum = record ? UIntOf(record, rpRecNum) : 0;
            bool whole = record && recNum != 0 && TextOf(record, rpPointId) == PointIdOf(recNum) &&
                         TextOf(record, rpFBName) == "FB-BLOCK" && HeightOf(record) == HeightFor(recNum);
            if (!whole) ++contents.membersWithoutData;
        }
        EXPECT_TRUE(db->ReleaseContainer(list));
    }
    EXPECT_TRUE(db->Close());
    SvrDeleteObject(db);
    return contents;
}

// Every member of the list has its row in "Main", every membership of "ObjCnt" is a member
// row and every member row has its membership; the objects of "Main" in no list (but the list)
// are answered.
size_t ObjectsOutsideTheList(const std::string& folder, const Contents& contents, int run) {
    FolderView view(folder);
    EXPECT_EQ(view.OpenResult(), DBI_OK);
    std::set<int32_t> objects;
    for (int32_t id : view.Ids(kObjectTable))
        if (id != contents.listId) objects.insert(id);
    std::set<int32_t> members(contents.members.begin(), contents.members.end());
    size_t outside = 0;
    for (int32_t id : objects)
        outside += members.count(id) ? 0 : 1;
    EXPECT_EQ(objects.size() - outside, members.size()) << "members without a row after kill " << run;
    std::vector<int32_t> memberships = view.Ids(kMembershipTable);
    EXPECT_EQ(std::set<int32_t>(memberships.begin(), memberships.end()), members) << "after kill " << run;
    EXPECT_EQ(memberships.size(), members.size()) << "after kill " << run;
    return outside;
}

void ExpectEveryObjectInTheList(const std::string& folder, const Contents& contents, int run) {
    EXPECT_EQ(ObjectsOutsideTheList(folder, contents, run), 0u) << "after kill " << run;
}

} // namespace

namespace dbtest {

int BlockChild(const char* folder, const char* mode, const char* reportFile) {
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db || !db->Create(folder)) return 2;
    VObject* list = NewList(db);
    if (!list || !db->SetNamedObject(kProjectName, IdOf(list))) return 3;
    SvrSendBeginBlockMessage(nullptr);
    for (uint32_t recNum = 1; recNum <= kBlockRecords; ++recNum)
        if (!PutNewRecord(db, list, recNum)) return 4;
    if (strcmp(mode, "ended") == 0) SvrSendEndBlockMessage(nullptr);
    if (!testkit::WriteFileBytes(reportFile, "done\n")) return 5;
    testkit::AwaitKill(); // the list still handed out and the database open
}

int LoopChild(const char* folder, int run, const char* mode, const char* reportFile) {
    bool blocks = strcmp(mode, "blocks") == 0;
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db || !db->Open(folder)) return 2;
    VObject* list = db->GetContainer(db->GetNamedObject(kProjectName), 0);
    if (!list) return 3;
    for (uint32_t step = 1;; ++step) {
        if (blocks) SvrSendBeginBlockMessage(nullptr);
        if (!PutNewRecord(db, list, static_cast<uint32_t>(run) * 100000u + step)) return 4;
        if (blocks) SvrSendEndBlockMessage(nullptr);
        if (!AppendLine(reportFile, std::to_string(step) + "\n")) return 5;
    }
}

} // namespace dbtest

namespace {

class BlockKillTest : public testing::TestWithParam<bool> {};

TEST_P(BlockKillTest, AKilledBlockLeavesNothingAndAnEndedOneEverything) {
    bool ended = GetParam();
    testkit::TempFolder folder("dbb");
    std::string project = folder.File("survey.dir");
    std::string report = folder.File("report.txt");
    ASSERT_TRUE(CreateDirectoryA(project.c_str(), nullptr));
    KillableChild child("--block-child \"" + project + "\" " + (ended ? "ended" : "open") + " \"" + report +
                            "\"",
                        ended ? "block-ended" : "block-open");
    ASSERT_TRUE(child.Started());
    testkit::WaitUntil([&] { return testkit::ReadFileBytes(report) == "done\n" || !child.Running(); },
                       300000);
    ASSERT_TRUE(child.KillFromOutside()) << "the child ended by itself";

    Contents contents = ReadContents(project);
    ASSERT_NE(contents.listId, kNullObjectId);
    EXPECT_EQ(contents.members.size(), ended ? size_t(kBlockRecords) : 0u);
    EXPECT_EQ(contents.membersWithoutData, 0);
    ExpectEveryObjectInTheList(project, contents, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, BlockKillTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Ended" : "LeftOpen");
                         });

TEST(Blocks, ClosingWithBlocksOpenCommitsWhatTheyWroteAndClearsTheirCount) {
    Project project;
    VObject* list = NewList(project.Db());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(project->SetNamedObject(kProjectName, IdOf(list)));
    SvrSendBeginBlockMessage(nullptr);
    SvrSendBeginBlockMessage(nullptr); // nested: one transaction
    for (uint32_t recNum = 1; recNum <= 10; ++recNum)
        ASSERT_TRUE(PutNewRecord(project.Db(), list, recNum));
    SvrSendEndBlockMessage(nullptr);
    ASSERT_TRUE(project->ReleaseContainer(list));
    ASSERT_TRUE(project->Close());
    project->ClearError(); // the walk of the release ends at the end of the list
    // The count went with the close: ends without a block change nothing.
    SvrSendEndBlockMessage(nullptr);
    SvrSendEndBlockMessage(nullptr);
    EXPECT_EQ(project->HasError(), 0u);
    Contents contents = ReadContents(project.Folder());
    EXPECT_EQ(contents.members.size(), 10u);
    EXPECT_EQ(contents.membersWithoutData, 0);
    ExpectEveryObjectInTheList(project.Folder(), contents, 0);
    // Blocks sent to a closed database begin nothing.
    SvrSendBeginBlockMessage(nullptr);
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    list = project->GetContainer(project->GetNamedObject(kProjectName), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PutNewRecord(project.Db(), list, 11));
    ASSERT_TRUE(project->ReleaseContainer(list));
    project->ClearError();
    SvrSendEndBlockMessage(nullptr);
    EXPECT_EQ(project->HasError(), 0u) << project->GetErrorCode();
    ASSERT_TRUE(project->Close());
    EXPECT_EQ(ReadContents(project.Folder()).members.size(), 11u);
}

// Inside a block the rows of the records it makes are appended in batches; whatever reads the
// tables meanwhile finds every record all the same: a walk of the list, its count, the object
// table's count, a record fetched again after the cache let it go, a deletion.
TEST(Blocks, WhatABlockMadeIsThereForEveryOperationBeforeItsEnd) {
    const uint32_t kRecords = 1200; // past the cache's 500 and several batches
    Project project;
    VObject* list = NewList(project.Db());
    ASSERT_NE(list, nullptr);
    int32_t listId = IdOf(list);
    ASSERT_TRUE(project->SetNamedObject(kProjectName, listId));
    SvrSendBeginBlockMessage(nullptr);
    for (uint32_t recNum = 1; recNum <= kRecords; ++recNum)
        ASSERT_TRUE(PutNewRecord(project.Db(), list, recNum));
    char table[kTableNameSize];
    project->TableName(listId, table);
    EXPECT_EQ(project->Count(table), kRecords);
    EXPECT_EQ(project->Count(kObjectTable), kRecords + 1);
    uint32_t walked = 0;
    for (int32_t id = AsList(list)->FirstId(); id != kNullObjectId; id = AsList(list)->NextId())
        ++walked;
    EXPECT_EQ(walked, kRecords);
    int32_t first = listId + 1, last = listId + static_cast<int32_t>(kRecords);
    {
        Fetched early(project.Db(), first); // long gone from the cache: read from its row
        ASSERT_NE(early, nullptr);
        EXPECT_EQ(TextOf(early, rpPointId), PointIdOf(1));
    }
    EXPECT_TRUE(project->DeleteObject(last));
    ASSERT_TRUE(PutNewRecord(project.Db(), list, kRecords + 1)); // takes the freed id
    project->ClearError();                                       // the walk ended at the end of the list
    SvrSendEndBlockMessage(nullptr);
    EXPECT_EQ(project->HasError() ? project->GetErrorCode() : DBIResult(DBI_OK), DBI_OK);
    ASSERT_TRUE(project->ReleaseContainer(list));
    ASSERT_TRUE(project->Close());
    Contents contents = ReadContents(project.Folder());
    EXPECT_EQ(contents.members.size(), size_t(kRecords));
    EXPECT_EQ(contents.membersWithoutData, 0);
    ExpectEveryObjectInTheList(project.Folder(), contents, 0);
}

// Each step makes a record, puts it into the list and releases it. In blocks, a kill leaves
// every object in the list; without, each kill may leave the one record made but not yet put
// outside it (its creation is a change of its own), and nothing else.
struct LoopCase {
    const char* mode;
    int kills;
};

class KillLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(KillLoop, EveryMemberHasItsDataAndNoChangeIsHalfDoneAfterEachKill) {
    bool blocks = strcmp(GetParam().mode, "blocks") == 0;
    testkit::TempFolder folder("dbl");
    std::string project = folder.File("survey.dir");
    ASSERT_TRUE(CreateDirectoryA(project.c_str(), nullptr));
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_TRUE(db->Create(project.c_str()));
    VObject* list = NewList(db);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(db->SetNamedObject(kProjectName, IdOf(list)));
    ASSERT_TRUE(db->ReleaseContainer(list));
    ASSERT_TRUE(db->Close());
    SvrDeleteObject(db);

    std::mt19937 random(20261219u); // fixed, so that the kill schedule replays
    const int kKills = GetParam().kills;
    size_t previous = 0, outside = 0;
    int hostKills = 0;
    for (int run = 1; run <= kKills; ++run) {
        std::string report = folder.File("report" + std::to_string(run) + ".txt");
        size_t reports = random() % 12;
        {
            KillableChild child("--loop-child \"" + project + "\" " + std::to_string(run) + " " +
                                    GetParam().mode + " \"" + report + "\"",
                                "loop-" + std::string(GetParam().mode) + "-" + std::to_string(run));
            ASSERT_TRUE(child.Started());
            // The child writes on while its report is counted: the kill lands anywhere in a step.
            testkit::WaitUntil([&] { return LinesOf(report) >= reports || !child.Running(); }, 60000);
            ASSERT_TRUE(child.KillFromOutside()) << "the child ended by itself in run " << run;
            hostKills += child.KilledByHost() ? 1 : 0;
        }
        Contents contents = ReadContents(project);
        EXPECT_EQ(contents.membersWithoutData, 0) << "after kill " << run;
        // Every reported block is there; at most the one in flight at the kill comes on top.
        size_t reported = LinesOf(report);
        EXPECT_GE(contents.members.size(), previous + reported) << "after kill " << run;
        EXPECT_LE(contents.members.size(), previous + reported + 1) << "after kill " << run;
        previous = contents.members.size();
        size_t nowOutside = ObjectsOutsideTheList(project, contents, run);
        EXPECT_LE(nowOutside, blocks ? 0u : outside + 1) << "after kill " << run;
        outside = nowOutside;
        if (HasFailure()) return;
    }
    EXPECT_EQ(hostKills, kKills) << "kills that were not the host's SIGKILL";
    printf("%s: killed %d times (%d by the host's SIGKILL); the list holds %u records, %u made outside it\n",
           GetParam().mode, kKills, hostKills, static_cast<unsigned>(previous),
           static_cast<unsigned>(outside));
}

INSTANTIATE_TEST_SUITE_P(Steps, KillLoop, testing::Values(LoopCase{"blocks", 60}, LoopCase{"plain", 30}),
                         [](const testing::TestParamInfo<LoopCase>& info) {
                             return std::string(info.param.mode);
                         });

} // namespace
