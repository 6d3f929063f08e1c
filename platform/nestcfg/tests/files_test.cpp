// Files: opening and creating, flushing and closing, renaming, full paths, and writes that
// replace a file only once the new text is complete.
#include "nestcfg_testing.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <windows.h>

using namespace nestcfg_testing;

namespace {

// A saved file without sections of its own must consist of exactly these bytes.
const char kOpeningLines[] = "11,[Version_I]\r\n23,version              =1\r\n";

class Files : public ::testing::Test {
protected:
    // A definition with one entry, on disk.
    void WriteDefinition(const std::string& path, const char* name) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails at its next check of the file.
        OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
        ASSERT_TRUE(doc);
        ini_CreateEntryString(ini_CreateSection(doc.get(), "TDF Description"), "Name", name);
        ASSERT_EQ(doc.CloseSaving(), 1);
    }

    // Opens the path as a second, separate document, so the answer is what has reached the disk,
    // even while the test still holds its own document with unsaved changes. It returns a string,
    // which rules out ASSERT, so a failed opening shows up as "<no file>" in the comparison.
    std::string NameIn(const std::string& path) {
        OpenDocument doc(ini_OpenFile(path.c_str()));
        return doc ? TextAt(doc.get(), "TDF Description", "Name") : "<no file>";
    }

    std::string FileName(HINIFILE file) {
        char name[MAX_PATH] = "";
        return ini_GetFileName(file, name, sizeof name) ? name : "<none>";
    }

    // Each test runs on a new fixture object and so gets a folder of its own; names such as
    // JOB.TDF can't collide between tests.
    testkit::TempFolder folder_{"ncfg"};
};

TEST_F(Files, OpenFileAnswersNoneForAMissingFileAndCreatesNothing) {
    std::string path = folder_.File("MISSING.TDF");
    // Clears any older error code, so that the one checked below must come from this opening. It
    // has to be read before further Windows calls, which may replace it.
    SetLastError(0);
    EXPECT_EQ(ini_OpenFile(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // Creating covers the file only: a folder that doesn't exist is not made, and the call answers
    // null.
    EXPECT_EQ(ini_OpenOrCreateFile(folder_.File("NO FOLDER\\NEW.TDF").c_str()), nullptr);
    EXPECT_EQ(ini_OpenFile(nullptr), nullptr);
    EXPECT_EQ(ini_OpenOrCreateFile(""), nullptr);
    EXPECT_EQ(ini_Flush(nullptr), 0);
    EXPECT_EQ(ini_Close(nullptr, 1), 0);
}

TEST_F(Files, CloseWritesOnlyWhenAskedAndFlushKeepsTheDocumentOpen) {
    std::string path = folder_.File("JOB.TDF");
    WriteDefinition(path, "First");
    const std::string first = testkit::ReadFileBytes(path);
    {
        OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
        ini_CreateEntryString(ini_FindSection(doc.get(), "TDF Description"), "Name", "Discarded");
        // Closes the handle behind the wrapper's back, so doc keeps a dead value and its
        // destructor closes it once more at the end of the block. The library therefore has to
        // recognize a closed handle and answer 0.
        EXPECT_EQ(ini_Close(doc.get(), 0), 1);
        EXPECT_EQ(testkit::ReadFileBytes(path), first);
        EXPECT_EQ(ini_Close(doc.get(), 1), 0); // the handle is gone
    }
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    HINISECTION description = ini_FindSection(doc.get(), "TDF Description");
    // Creating an entry under a name that exists replaces its text; the lookup below finds
    // "Second", not the older "First".
    ini_CreateEntryString(description, "Name", "Second");
    ASSERT_EQ(ini_Flush(doc.get()), 1);
    EXPECT_EQ(NameIn(path), "Second");
    // The same section handle is used again after the flush, so flushing must not invalidate
    // handles into the document.
    ini_CreateEntryString(description, "Name", "Third");
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(NameIn(path), "Third");
}

TEST_F(Files, SetFileNameRenamesTheFileAndRefusesANameInUse) {
    std::string path = folder_.File("OLD.TDF"), other = folder_.File("OTHER.TDF");
    WriteDefinition(path, "Old");
    WriteDefinition(other, "Other");
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));

    // A refused rename must change neither side: the document keeps its old name and the other
    // file its contents.
    EXPECT_EQ(ini_SetFileName(doc.get(), other.c_str()), 0);
    EXPECT_EQ(FileName(doc.get()), path);
    EXPECT_EQ(NameIn(other), "Other");

    std::string renamed = folder_.File("RENAMED.TDF");
    // The file moves on disk at once, without a flush: the old path is gone and the new one
    // already holds the entry.
    ASSERT_EQ(ini_SetFileName(doc.get(), renamed.c_str()), 1);
    EXPECT_EQ(FileName(doc.get()), renamed);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(NameIn(renamed), "Old");

    // A change of case only is no clash with another file.
    std::string lower = folder_.File("renamed.tdf");
    ASSERT_EQ(ini_SetFileName(doc.get(), lower.c_str()), 1);
    EXPECT_EQ(FileName(doc.get()), lower);
    // Two files are the renamed one and OTHER.TDF; a third would mean that a rename had left a
    // copy behind.
    EXPECT_EQ(FilesMatching(folder_.Path(), "*.tdf").size(), 2u);

    // A later save has to go to the new name, not to the path the document was opened with.
    ini_CreateEntryString(ini_FindSection(doc.get(), "TDF Description"), "Name", "Renamed");
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(NameIn(lower), "Renamed");
    EXPECT_EQ(NameIn(other), "Other");
}

TEST_F(Files, TheDocumentKeepsTheFullPathItWasOpenedWith) {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.Path().c_str()));
    // The subfolder must exist beforehand, because opening doesn't create folders.
    CreateDirectoryA("sub", nullptr);
    HINIFILE file = ini_OpenOrCreateFile("sub\\REL.TDF");
    // The current folder belongs to the whole process, so it is put back before the handle is
    // checked; a failing ASSERT would otherwise leave later tests in the temporary folder. From
    // here on the relative path no longer leads to the file, so the flush works only with the
    // stored full path.
    SetCurrentDirectoryA(previous);
    ASSERT_TRUE(file);
    OpenDocument doc(file);
    EXPECT_EQ(FileName(file), folder_.File("sub\\REL.TDF"));
    ini_CreateSection(file, "Record");
    ASSERT_EQ(ini_Flush(file), 1);
    EXPECT_TRUE(testkit::ReadFileBytes(folder_.File("sub\\REL.TDF")).find("8,[Record]") != std::string::npos);

    // Seven marks and the terminator fill the buffer, which is too short for the path. The call
    // must answer 0 and empty the text, not leave a cut-off path or the marks.
    char small[8] = "#######";
    EXPECT_EQ(ini_GetFileName(file, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

// "INSTDRV.INI" without a folder names the same file wherever the current folder is.
TEST_F(Files, AFileNameWithoutAFolderIsTakenBesideTheLibrary) {
    char bare[64];
    // The process id keeps test runs going on at the same time from sharing one file, since this
    // one lies outside the temporary folder.
    snprintf(bare, sizeof bare, "NCFG%lu.INI", GetCurrentProcessId());
    std::string beside = std::string(TESSARUN_BIN_DIR) + "\\" + bare;
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    // Makes the current folder differ from the library's, so a file created in the wrong one of
    // the two is detected below.
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.Path().c_str()));
    HINIFILE file = ini_OpenOrCreateFile(bare);
    SetCurrentDirectoryA(previous);
    ASSERT_TRUE(file);
    // Compared without regard to case, as Windows may spell the same folder differently.
    EXPECT_EQ(lstrcmpiA(FileName(file).c_str(), beside.c_str()), 0) << FileName(file);
    ini_Close(file, 1);
    EXPECT_EQ(testkit::ReadFileBytes(beside), kOpeningLines);
    EXPECT_EQ(GetFileAttributesA(folder_.File(bare).c_str()), INVALID_FILE_ATTRIBUTES);
    // The temporary folder doesn't cover this file, so the test removes it itself.
    DeleteFileA(beside.c_str());
}

// While another program holds the file open without letting it be replaced, a write fails:
// the file keeps its old text and no temporary file is left behind.
TEST_F(Files, AWriteThatCannotReplaceTheFileLeavesItAsItWas) {
    std::string path = folder_.File("HELD.TDF");
    WriteDefinition(path, "Before");
    const std::string before = testkit::ReadFileBytes(path);
    OpenDocument doc(ini_OpenOrCreateFile(path.c_str()));
    ini_CreateEntryString(ini_FindSection(doc.get(), "TDF Description"), "Name", "After");

    // Sharing for reading only lets others read the file but neither write, delete nor replace it
    // while the handle is open.
    HANDLE holder =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ini_Flush(doc.get()), 0);
    CloseHandle(holder);
    EXPECT_EQ(testkit::ReadFileBytes(path), before);
    EXPECT_EQ(FilesMatching(folder_.Path(), "*.tmp"), std::vector<std::string>{});

    // The failed flush must not lose the change: once the holder is gone, the same document still
    // writes "After".
    ASSERT_EQ(doc.CloseSaving(), 1);
    EXPECT_EQ(NameIn(path), "After");
    EXPECT_EQ(FilesMatching(folder_.Path(), "*.tmp"), std::vector<std::string>{});
}

// A temporary file that an interrupted write left beside a file is that file's own and goes
// at the file's next opening; nothing else in the folder is touched.
TEST_F(Files, OpeningRemovesTheStaleTemporaryFilesOfThatFileOnly) {
    std::string path = folder_.File("INSTDRV.INI");
    WriteDefinition(path, "Kept");
    // Both names are the file's own name, ".~nst", eight hexadecimal digits and ".tmp"; the second
    // shows that case doesn't matter.
    const char* const stale[] = {"INSTDRV.INI.~nst0000ABCD.tmp", "instdrv.ini.~nstDEADBEEF.TMP"};
    // Each name misses the pattern in one way: another file's name, no file name in front, letters
    // that are no hexadecimal digits, something after ".tmp", and nine digits instead of eight.
    const char* const others[] = {"OTHER.INI.~nst0000ABCD.tmp", "nst1A2B.tmp", "INSTDRV.INI.~nstXYZ.tmp",
                                  "INSTDRV.INI.~nst0000ABCD.tmp.bak", "INSTDRV.INI.~nst0000ABCDE.tmp"};
    for (const char* name : stale)
        ASSERT_TRUE(testkit::WriteFileBytes(folder_.File(name), "half a write"));
    for (const char* name : others)
        ASSERT_TRUE(testkit::WriteFileBytes(folder_.File(name), "someone else's"));

    // The plain opening, which never creates a file, has to do the cleanup too.
    OpenDocument doc(ini_OpenFile(path.c_str()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextAt(doc.get(), "TDF Description", "Name"), "Kept");
    for (const char* name : stale)
        EXPECT_EQ(GetFileAttributesA(folder_.File(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    for (const char* name : others)
        EXPECT_EQ(testkit::ReadFileBytes(folder_.File(name)), "someone else's") << name;

    // A write of its own leaves no temporary file behind.
    ini_CreateEntryString(ini_FindSection(doc.get(), "TDF Description"), "Name", "Written");
    ASSERT_EQ(ini_Flush(doc.get()), 1);
    std::vector<std::string> left = FilesMatching(folder_.Path(), "*.tmp");
    // The search returns names in the file system's order, so they are sorted by byte value, which
    // puts capitals before small letters.
    std::sort(left.begin(), left.end());
    // Four of the five foreign files are expected; the fifth ends in ".bak" and so doesn't match
    // the search.
    EXPECT_EQ(left, (std::vector<std::string>{"INSTDRV.INI.~nst0000ABCDE.tmp", "INSTDRV.INI.~nstXYZ.tmp",
                                              "OTHER.INI.~nst0000ABCD.tmp", "nst1A2B.tmp"}));
}

} // namespace
