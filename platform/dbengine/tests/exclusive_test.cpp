// A folder is opened by one database handle at a time: a second open, from this process or
// another, fails with the engine's error, changes nothing, and the first open goes on working.
#include "child_modes.h"
#include "engine_fixture.h"

#include <windows.h>

#include <map>

using namespace enginetest;

namespace enginetest {

// Tests the folder lock by snapshots: a folder's files are read into a map of names to bytes, an
// open that must be refused is tried, and a second snapshot must equal the first. For the case of
// another process, the program starts itself with --open-child, which runs OpenChild and hands the
// DBIResult back as the exit code. The fixture keeps a cursor open on the first handle throughout,
// and rows appended after the refusals show that this handle still works.
int OpenChild(const char* folder) {
    if (DbiInitFn(300, nullptr) != DBI_OK) return 1;
    hDBIDb database = nullptr;
    DBIResult result = OpenFolder(folder, &database);
    if (result == DBI_OK) DbiCloseDatabase(&database);
    DbiExit();
    // This value becomes the exit code of the child, so it is the result of the open alone; the
    // results of closing and exiting are dropped.
    return result;
}

} // namespace enginetest

namespace {

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A search that cannot start gives an empty map, the same as a folder without files.
    if (search == INVALID_HANDLE_VALUE) return contents;
    do {
        // Subfolders are skipped, and with them the "." and ".." entries that a search for "*"
        // returns.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            contents[found.cFileName] = testkit::ReadFileBytes(folder + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return contents;
}

// Gives the child's exit code, or 0xFFFFFFFF when it could not be started. Both paths are quoted
// so that a space in one does not split it into two arguments.
DWORD RunOpenChild(const std::string& folder) {
    PROCESS_INFORMATION child = {};
    if (!testkit::StartProcess("\"" + testkit::ThisProgram() + "\" --open-child \"" + folder + "\"", &child))
        return 0xFFFFFFFF;
    // The wait is limited to 60 seconds, so a child that hangs cannot hang the whole test run.
    WaitForSingleObject(child.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

// Each test starts with one row, ID 1, in Main and a cursor still open on it, so the folder is
// really in use when the second open is tried.
class ExclusiveTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
        ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
        AppendId(1);
    }
    void AppendId(int32_t id) {
        Record record(cursor_);
        record.PutInt32(1, id);
        ASSERT_EQ(DbiAppendRecord(cursor_, record.Data()), DBI_OK);
    }
    hDBICur cursor_ = nullptr;
};

TEST_F(ExclusiveTest, SecondOpenInThisProcessFailsAndChangesNothing) {
    auto before = FolderContents(folder_.Path());
    hDBIDb second = nullptr;
    EXPECT_EQ(OpenFolder(folder_.Path(), &second), DBI_ERR_FOLDER_IN_USE);
    EXPECT_EQ(second, nullptr);
    // The same through a handle that keeps its own folder: it fails and keeps that folder.
    testkit::TempFolder other("dbo");
    ASSERT_EQ(OpenFolder(other.Path(), &second), DBI_OK);
    // The trailing backslash spells the same folder differently, so the refusal must depend on the
    // folder and not on the text of its path.
    EXPECT_EQ(DbiSetDirectory(second, (folder_.Path() + "\\").c_str()), DBI_ERR_FOLDER_IN_USE);
    ASSERT_EQ(CreateObjectTable(second), DBI_OK) << "the second handle still has its own folder";
    ASSERT_EQ(DbiCloseDatabase(&second), DBI_OK);
    EXPECT_EQ(FolderContents(folder_.Path()), before);

    AppendId(2);
    EXPECT_EQ(WalkIds(cursor_), (std::vector<int32_t>{1, 2}));
    // The walk above could be answered by the engine's open state; after a reopen the row added
    // since the refusals must come from the file.
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    EXPECT_EQ(WalkIds(cursor_), (std::vector<int32_t>{1, 2}));
}

TEST_F(ExclusiveTest, SecondOpenFromAnotherProcessFailsUntilTheFirstCloses) {
    auto before = FolderContents(folder_.Path());
    EXPECT_EQ(RunOpenChild(folder_.Path()), DBI_ERR_FOLDER_IN_USE);
    EXPECT_EQ(FolderContents(folder_.Path()), before);
    AppendId(2);
    EXPECT_EQ(WalkIds(cursor_), (std::vector<int32_t>{1, 2}));

    ASSERT_EQ(DbiCloseDatabase(&database_), DBI_OK);
    // The child now gets the folder and closes it again; the open after it succeeds only if the
    // child left no lock behind.
    EXPECT_EQ(RunOpenChild(folder_.Path()), DWORD(DBI_OK));
    ASSERT_EQ(OpenFolder(folder_.Path(), &database_), DBI_OK);
    ASSERT_EQ(OpenTable(database_, "Main", &cursor_), DBI_OK);
    EXPECT_EQ(WalkIds(cursor_), (std::vector<int32_t>{1, 2}));
}

TEST_F(ExclusiveTest, AFolderOnlyLookedIntoIsLeftAsItWasFound) {
    testkit::TempFolder other("dbl");
    ASSERT_TRUE(testkit::WriteFileBytes(other.File("notes.txt"), "no tables here"));
    auto before = FolderContents(other.Path());
    hDBIDb second = nullptr;
    ASSERT_EQ(OpenFolder(other.Path(), &second), DBI_OK);
    hDBICur cursor = nullptr;
    // Looking for a table that is not there must not leave a database file behind, which the
    // snapshot after the close checks.
    EXPECT_EQ(OpenTable(second, "Main", &cursor), DBI_ERR_NO_SUCH_TABLE);
    ASSERT_EQ(DbiCloseDatabase(&second), DBI_OK);
    EXPECT_EQ(FolderContents(other.Path()), before);
    // Given another folder instead of being closed: the same.
    ASSERT_EQ(OpenFolder(other.Path(), &second), DBI_OK);
    testkit::TempFolder third("dbm");
    // Moving the handle to a third folder has to release and tidy the one it leaves, just as a
    // close does.
    ASSERT_EQ(DbiSetDirectory(second, third.Path().c_str()), DBI_OK);
    EXPECT_EQ(FolderContents(other.Path()), before);
    ASSERT_EQ(DbiCloseDatabase(&second), DBI_OK);
    EXPECT_TRUE(FolderContents(third.Path()).empty());
    // A table made keeps the file.
    ASSERT_EQ(OpenFolder(other.Path(), &second), DBI_OK);
    ASSERT_EQ(CreateObjectTable(second), DBI_OK);
    ASSERT_EQ(DbiCloseDatabase(&second), DBI_OK);
    EXPECT_EQ(FolderContents(other.Path()).count("tables.sqlite3"), 1u);
}

TEST_F(ExclusiveTest, AFileThatIsNoDatabaseIsReportedAsDamaged) {
    testkit::TempFolder other("dbd");
    // 4096 bytes of "x" lack the header that starts an SQLite file, so the open must fail, and the
    // file must keep its bytes instead of being replaced by a new database.
    ASSERT_TRUE(testkit::WriteFileBytes(other.File("tables.sqlite3"), std::string(4096, 'x')));
    hDBIDb second = nullptr;
    EXPECT_EQ(OpenFolder(other.Path(), &second), DBI_ERR_FILE_DAMAGED);
    EXPECT_EQ(testkit::ReadFileBytes(other.File("tables.sqlite3")), std::string(4096, 'x'));
}

} // namespace
