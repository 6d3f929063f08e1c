// A process killed right after an object's last release loses nothing of that object: the
// release wrote it, and every write of the engine is on disk before the call returns.
#include "child_modes.h"
#include "support.h"

#include <stdio.h>

using namespace dbtest;

namespace dbtest {

int KillChild(const char* folder, const char* reportFile) {
    RegisterClasses();
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db || !db->Create(folder)) return 2;
    VObject* list = NewList(db);
    VObject* record = NewRecord(db, "KILL-7", "FB-K", 7, 1234.5678);
    if (!list || !record) return 3;
    SetText(record, rpNote, "written by its last release");
    int32_t id = IdOf(record);
    if (!AsList(list)->Put(id, nullptr) || !db->SetNamedObject("VantorProject", IdOf(list))) return 4;
    // The edit after the put, then the last release: only the release can have written it.
    SetHeight(record, 2345.6789);
    if (!db->ReleaseObject(record)) return 5;
    std::string report = std::to_string(id) + " " + std::to_string(IdOf(list)) + "\n";
    if (!testkit::WriteFileBytes(reportFile, report)) return 6;
    testkit::AwaitKill(); // the list still handed out and the database open
}

} // namespace dbtest

namespace {

TEST(KilledProcess, LosesNothingOfAnObjectAfterItsLastRelease) {
    testkit::TempFolder folder("dbk");
    std::string report = folder.File("report.txt");
    std::string project = folder.Path() + "\\survey.dir";
    ASSERT_TRUE(CreateDirectoryA(project.c_str(), nullptr));
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(testkit::StartProcess(
        "\"" + testkit::ThisProgram() + "\" --kill-child \"" + project + "\" \"" + report + "\"", &child));
    testkit::WaitUntil(
        [&] {
            return testkit::ReadFileBytes(report).find('\n') != std::string::npos ||
                   WaitForSingleObject(child.hProcess, 0) != WAIT_TIMEOUT;
        },
        60000);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    TerminateProcess(child.hProcess, 99);
    WaitForSingleObject(child.hProcess, 30000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(code, DWORD(STILL_ACTIVE)) << "the child ended by itself with " << code;

    int id = 0, listId = 0;
    ASSERT_EQ(sscanf(testkit::ReadFileBytes(report).c_str(), "%d %d", &id, &listId), 2);
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_TRUE(db->Open(project.c_str()));
    VObject* record = db->GetObject(id, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(TextOf(record, rpPointId), "KILL-7");
    EXPECT_EQ(TextOf(record, rpFBName), "FB-K");
    EXPECT_EQ(TextOf(record, rpNote), "written by its last release");
    EXPECT_EQ(UIntOf(record, rpRecNum), 7u);
    EXPECT_EQ(HeightOf(record), 2345.6789);
    EXPECT_EQ(db->GetNamedObject("VantorProject"), listId);
    VObject* list = db->GetContainer(listId, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(AsList(list)->SetIndex("PointID"));
    EXPECT_EQ(AsList(list)->FindByKey("KILL-7"), id);
    db->ReleaseObject(record);
    db->ReleaseContainer(list);
    EXPECT_TRUE(db->Close());
    SvrDeleteObject(db);
}

} // namespace
