// Directory objects on real folder trees in temporary folders. Trees are compared entry by
// entry, with every file's bytes, through the operating system's own listing.
#include "baselib/directory.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <ctype.h>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Directory objects are released through Destroy. unique_ptr skips the deleter for null, so a
// failed open can be held in a DirectoryPtr too.
struct DirectoryDeleter {
    void operator()(VDirectory* d) const { d->Destroy(); }
};
using DirectoryPtr = std::unique_ptr<VDirectory, DirectoryDeleter>;

// Marks folders in a Tree by content, so no test file may hold exactly this text: Build would make
// a folder of it, and a comparison could not tell the two apart.
const char kFolderMark[] = "<folder>";

// Relative path -> file bytes, or kFolderMark for a folder.
using Tree = std::map<std::string, std::string>;

// Adds everything below path to tree, depth first. The prefix grows by one folder name per level,
// which yields keys such as "raw\old\day0.dat" relative to the starting folder.
void Snapshot(const std::string& path, const std::string& prefix, Tree* tree) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    // A path that cannot be listed adds nothing, so an empty Tree can mean a missing folder as
    // well as an empty one. Tests that need the difference also ask for the file type.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        // Both names are listed as folders, and following them would make the recursion go round
        // in circles.
        if (name == "." || name == "..") continue;
        std::string full = path + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*tree)[prefix + name] = kFolderMark;
            Snapshot(full, prefix + name + "\\", tree);
        } else {
            (*tree)[prefix + name] = testkit::ReadFileBytes(full);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

Tree TreeOf(const std::string& path) {
    Tree tree;
    Snapshot(path, "", &tree);
    return tree;
}

// Repeatable test content that differs by seed. The term i * 31 alone repeats every 256 bytes; i /
// 97 shifts it slowly, so a block copied to the wrong place shows up. With seed 1, byte 0 is 7,
// byte 1 is 38 and byte 97 is 3007 + 7 + 1 = 3015, which is 199 after the mask.
std::string Bytes(size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7 + i / 97) & 0xFF);
    return bytes;
}

// A project folder: files with and without extension, one larger than any copy buffer,
// nested folders and an empty one.
const Tree kProject = {
    {"job.txt", "STN 1 2 3\r\n"},
    {"readme", "no extension"},
    {"points.bin", Bytes(150000, 1)},
    {"raw", kFolderMark},
    {"raw\\day1.dat", Bytes(5000, 2)},
    {"raw\\old", kFolderMark},
    {"raw\\old\\day0.dat", Bytes(10, 3)},
    {"raw\\old\\empty.txt", ""},
    {"empty", kFolderMark},
};

// Creates root and fills it from tree. The parent of root must exist already. The result for root
// itself is not checked, so an existing folder may be filled. A failed ASSERT_TRUE leaves only
// this function, not the test that called it.
void Build(const std::string& root, const Tree& tree) {
    CreateDirectoryA(root.c_str(), nullptr);
    for (const auto& entry : tree) { // ordered: a folder comes before what it holds
        std::string path = root + "\\" + entry.first;
        if (entry.second == kFolderMark)
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
        else
            ASSERT_TRUE(testkit::WriteFileBytes(path, entry.second)) << path;
    }
}

// Records what an enumeration reports; stops after stopAfter entries when it is not 0.
class Recorder final : public VEnumFiles {
public:
    explicit Recorder(size_t stopAfter = 0) : stopAfter_(stopAfter) {}
    // Answering true ends the enumeration. With stopAfter 0 the answer is always false and the
    // walk runs to its end. Folders get a "/" after the reported name, so a file and a folder of
    // the same name stay distinct, and the set makes the order of reporting irrelevant.
    bool OnFile(VDirectory*, const char* name, bool isDirectory) override {
        seen.insert(std::string(name) + (isDirectory ? "/" : ""));
        return stopAfter_ && seen.size() >= stopAfter_;
    }
    std::set<std::string> seen;

private:
    size_t stopAfter_;
};

// A folder on the drive of the test programs (Z: under Wine), other than the temporary
// folder's drive.
class OtherDriveFolder {
public:
    // The process id in the name keeps test programs running side by side apart. Ids are reused,
    // so whatever an earlier run left under the same name is removed first.
    OtherDriveFolder()
        : path_(std::string(TESSARUN_TEST_DIR) + "\\xebdir" + std::to_string(GetCurrentProcessId())) {
        testkit::RemoveTree(path_);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~OtherDriveFolder() { testkit::RemoveTree(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// temp_ belongs to the fixture, so it outlives the directory objects a test holds as locals; they
// are destroyed before the folder is cleaned up.
class DirectoryTest : public testing::Test {
protected:
    DirectoryPtr Open(const std::string& path, uint32_t flags = 0) {
        return DirectoryPtr(XebOpenDirectory(path.c_str(), flags));
    }
    testkit::TempFolder temp_{"xebdir"};
};

TEST_F(DirectoryTest, OpeningKeepsThePathAndCreatesOnlyWhenAsked) {
    std::string missing = temp_.File("Missing");
    DirectoryPtr absent = Open(missing);
    ASSERT_TRUE(absent); // an object also for a folder that does not exist
    EXPECT_STREQ(absent->GetPath(), missing.c_str());
    EXPECT_STREQ(absent->GetName(), "Missing");
    Recorder recorder;
    // Enumerating a missing folder fails, and the failed attempt must not create it. An empty
    // folder, further down, counts as a successful walk.
    EXPECT_FALSE(absent->Enumerate(&recorder, nullptr, true));
    EXPECT_EQ(XebGetFileType(missing.c_str()), XEB_TYPE_NONE);

    DirectoryPtr made = Open(missing, XEB_OPEN_CREATE);
    ASSERT_TRUE(made);
    EXPECT_EQ(XebGetFileType(missing.c_str()), XEB_TYPE_DIRECTORY);
    EXPECT_TRUE(made->Enumerate(&recorder, nullptr, true)); // empty: a walk over nothing
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(made->Reserved6(nullptr), 0u);
    EXPECT_EQ(made->Reserved16(nullptr, nullptr), 0u);

    // XEB_OPEN_CREATE makes only the last folder of a path. With its parents missing the open
    // answers null.
    EXPECT_EQ(Open(temp_.File("no\\such\\parent"), XEB_OPEN_CREATE), nullptr);
    EXPECT_EQ(XebOpenDirectory(nullptr, 0), nullptr);
}

TEST_F(DirectoryTest, EntriesAreOpenedInsideTheFolder) {
    DirectoryPtr folder = Open(temp_.Path() + "\\"); // a trailing "\" is not doubled
    std::unique_ptr<VTextFile, void (*)(VFile*)> text(
        folder->OpenTextFile("a.txt", XEB_OPEN_WRITE | XEB_OPEN_CREATE), [](VFile* f) { f->Destroy(); });
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->GetPath(), temp_.File("a.txt").c_str());
    EXPECT_TRUE(text->WriteLine("line"));
    // Closes the text file before it is opened again below, so the buffered line is on disk when
    // the size is read.
    text.reset();
    EXPECT_EQ(folder->GetFileType("a.txt"), XEB_TYPE_FILE);
    VFile* plain = folder->OpenFile("a.txt", 0);
    ASSERT_TRUE(plain);
    // Four letters plus the carriage return and line feed that WriteLine adds: 6 bytes.
    EXPECT_EQ(plain->GetSize(), 6u);
    plain->Destroy();
    VBufferedFile* buffered = folder->OpenBufFile("a.txt", 0);
    ASSERT_TRUE(buffered);
    buffered->Destroy();
    DirectoryPtr sub(folder->OpenDirectory("Sub", XEB_OPEN_CREATE));
    ASSERT_TRUE(sub);
    EXPECT_EQ(folder->GetFileType("Sub"), XEB_TYPE_DIRECTORY);
    EXPECT_EQ(folder->GetFileType("none"), XEB_TYPE_NONE);
    EXPECT_EQ(folder->OpenFile(nullptr, 0), nullptr);
}

TEST_F(DirectoryTest, EnumerateReportsMatchingVisibleEntries) {
    Build(temp_.File("list"), {{"readme", "1"},
                               {"data.txt", "2"},
                               {"Upper.DAT", "3"},
                               {"hidden.txt", "4"},
                               {"system.txt", "5"},
                               {"sub", kFolderMark},
                               {"sub\\inner.txt", "6"}});
    DirectoryPtr folder = Open(temp_.File("list"));
    // These two files match several of the patterns below but are in no expected set, because
    // hidden and system entries are passed over.
    ASSERT_TRUE(folder->SetAttributes("hidden.txt", XEB_ATTR_HIDDEN));
    ASSERT_TRUE(folder->SetAttributes("system.txt", XEB_ATTR_SYSTEM));
    // A name without an extension is matched and reported with a dot at its end, which is why
    // "*.*" finds "readme" and "*." finds both "readme" and "sub". Folders pass through the same
    // pattern: "*.txt" with folders asked for does not report "sub". The file inside "sub" is
    // never expected, since an enumeration stays on one level.
    struct Case {
        const char* pattern;
        bool withFolders;
        std::set<std::string> expected;
    } cases[] = {
        {"*.*", false, {"readme.", "data.txt", "Upper.DAT"}}, // no extension: reported with a dot
        {nullptr, true, {"readme.", "data.txt", "Upper.DAT", "sub./"}},
        {"*.txt", true, {"data.txt"}},
        {"*.dat", false, {"Upper.DAT"}}, // names are matched in lower case
        {"UPPER.*", false, {"Upper.DAT"}},
        {"read*", false, {"readme."}},
        {"*.", true, {"readme.", "sub./"}},
        {"x*.*", true, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        // A pattern that matches nothing, such as "x*.*", is still a successful enumeration.
        EXPECT_TRUE(folder->Enumerate(&recorder, c.pattern, c.withFolders))
            << (c.pattern ? c.pattern : "null");
        EXPECT_EQ(recorder.seen, c.expected) << (c.pattern ? c.pattern : "null");
    }
    // The recorder asks to stop at the first entry. Enumerate then answers false, as it does for a
    // failure, so its result alone does not tell the two apart.
    Recorder stopper(1);
    EXPECT_FALSE(folder->Enumerate(&stopper, "*.*", true));
    EXPECT_EQ(stopper.seen.size(), 1u);
    EXPECT_FALSE(folder->Enumerate(nullptr, "*.*", true));
}

// Follows one project through copy, move and delete; each step works on what the step before it
// left behind, so the order cannot be changed.
TEST_F(DirectoryTest, FolderTreeIsCopiedMovedAndDeletedFileByFile) {
    Build(temp_.File("Project.dir"), kProject);
    DirectoryPtr jobs = Open(temp_.Path());
    DirectoryPtr backups = Open(temp_.File("Backups"), XEB_OPEN_CREATE);

    // Copy under a new name.
    ASSERT_TRUE(jobs->Copy("Project.dir", backups.get(), "Monday.dir"));
    EXPECT_EQ(TreeOf(temp_.File("Backups\\Monday.dir")), kProject);
    EXPECT_EQ(TreeOf(temp_.File("Project.dir")), kProject);

    // A copy onto a folder of the same name replaces it.
    ASSERT_TRUE(testkit::WriteFileBytes(temp_.File("Backups\\Monday.dir\\stale.txt"), "old"));
    // stale.txt is not in kProject, so the comparison below fails if the copy merely merges into
    // the existing folder.
    ASSERT_TRUE(jobs->Copy("Project.dir", backups.get(), "Monday.dir"));
    EXPECT_EQ(TreeOf(temp_.File("Backups\\Monday.dir")), kProject);

    // Move on the same drive.
    DirectoryPtr archive = Open(temp_.File("Archive"), XEB_OPEN_CREATE);
    // A null new name keeps the old one.
    ASSERT_TRUE(backups->Move("Monday.dir", archive.get(), nullptr));
    EXPECT_EQ(TreeOf(temp_.File("Archive\\Monday.dir")), kProject);
    EXPECT_EQ(backups->GetFileType("Monday.dir"), XEB_TYPE_NONE);

    // Move to another drive: copied there, then deleted here.
    OtherDriveFolder other;
    // The cross-drive step means something only if the drive letters really differ; otherwise the
    // move would repeat the same-drive case.
    ASSERT_NE(toupper(other.Path()[0]), toupper(temp_.Path()[0]));
    DirectoryPtr elsewhere = Open(other.Path());
    ASSERT_TRUE(archive->Move("Monday.dir", elsewhere.get(), "Moved.dir"));
    EXPECT_EQ(TreeOf(other.Path() + "\\Moved.dir"), kProject);
    EXPECT_EQ(archive->GetFileType("Monday.dir"), XEB_TYPE_NONE);

    // Delete removes everything below the folder, then the folder.
    ASSERT_TRUE(elsewhere->Delete("Moved.dir"));
    EXPECT_EQ(XebGetFileType((other.Path() + "\\Moved.dir").c_str()), XEB_TYPE_NONE);
    EXPECT_TRUE(TreeOf(other.Path()).empty());
    EXPECT_TRUE(jobs->Delete("Project.dir"));
    // The project copy left both folders by being moved on, so they remain, but empty.
    EXPECT_EQ(TreeOf(temp_.Path()), (Tree{{"Archive", kFolderMark}, {"Backups", kFolderMark}}));
}

TEST_F(DirectoryTest, FilesAreCopiedMovedRenamedAndDeleted) {
    const std::string bytes = Bytes(70000, 9);
    Build(temp_.File("a"), {{"points.bin", bytes}, {"note.txt", "n"}});
    DirectoryPtr a = Open(temp_.File("a"));
    DirectoryPtr b = Open(temp_.File("b"), XEB_OPEN_CREATE);
    // The old target is 100000 bytes and the source 70000. Without cutting the target, 30000 bytes
    // of 'x' would be left behind the copied data.
    ASSERT_TRUE(testkit::WriteFileBytes(temp_.File("b\\copy.bin"), std::string(100000, 'x')));
    EXPECT_TRUE(a->Copy("points.bin", b.get(), "copy.bin")); // replaces a longer file
    EXPECT_EQ(testkit::ReadFileBytes(temp_.File("b\\copy.bin")), bytes);
    EXPECT_FALSE(a->Copy("missing.bin", b.get(), "never.bin"));
    EXPECT_EQ(b->GetFileType("never.bin"), XEB_TYPE_NONE); // no empty file left behind

    // Move refuses a name that is taken, while Copy above replaced the same file. The source must
    // survive the refusal, because the next move uses it.
    EXPECT_FALSE(a->Move("note.txt", b.get(), "copy.bin")); // the target name is taken
    EXPECT_EQ(testkit::ReadFileBytes(temp_.File("b\\copy.bin")), bytes);
    EXPECT_TRUE(a->Move("note.txt", b.get(), nullptr));
    EXPECT_EQ(testkit::ReadFileBytes(temp_.File("b\\note.txt")), "n");
    EXPECT_EQ(a->GetFileType("note.txt"), XEB_TYPE_NONE);

    EXPECT_TRUE(b->Rename("note.txt", "memo.txt"));
    EXPECT_EQ(testkit::ReadFileBytes(temp_.File("b\\memo.txt")), "n");
    // The earlier rename took note.txt away, so there is no longer a source.
    EXPECT_FALSE(b->Rename("note.txt", "x.txt"));
    EXPECT_TRUE(b->Delete("memo.txt"));
    EXPECT_FALSE(b->Delete("memo.txt"));
    EXPECT_FALSE(b->Delete(nullptr));
}

// Copying an entry onto itself would empty it before reading; a folder copied into itself
// would never end, and one copied over a folder that holds it would delete it.
TEST_F(DirectoryTest, CopyOntoItselfIsRefusedAndLosesNothing) {
    Build(temp_.File("Project.dir"), kProject);
    DirectoryPtr jobs = Open(temp_.Path());
    // The same folder as jobs under another spelling. Comparing the path texts would miss that
    // they are one, so the refusal has to rest on the resolved folder.
    DirectoryPtr sameJobs = Open(temp_.File("Project.dir\\..\\"));
    DirectoryPtr project = Open(temp_.File("Project.dir"));
    DirectoryPtr raw = Open(temp_.File("Project.dir\\raw"));
    DirectoryPtr rawOld = Open(temp_.File("Project.dir\\raw\\old"));
    // A null newName keeps the source name, so the first row copies job.txt onto itself. In
    // "folder over the folder holding it", replacing Project.dir would first delete raw\old, the
    // very source of the copy. The rows named "Project.dir\job.txt" and ".." are also covered by
    // the rule on entry names that the next test checks.
    struct Case {
        const char* what;
        VDirectory* from;
        const char* name;
        VDirectory* to;
        const char* newName;
    } cases[] = {
        {"file onto itself", project.get(), "job.txt", project.get(), nullptr},
        {"file onto itself, other case", project.get(), "job.txt", project.get(), "JOB.TXT"},
        {"file onto itself, other spelling", jobs.get(), "Project.dir\\job.txt", project.get(), "job.txt"},
        {"folder onto itself", jobs.get(), "Project.dir", sameJobs.get(), nullptr},
        {"folder into itself", jobs.get(), "Project.dir", raw.get(), nullptr},
        {"folder over the folder holding it", raw.get(), "old", jobs.get(), "Project.dir"},
        {"folder over its parent", rawOld.get(), "..", raw.get(), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.from->Copy(c.name, c.to, c.newName)) << c.what;
        // Checked after each case, because a refusal that comes too late could already have
        // emptied or removed something.
        EXPECT_EQ(TreeOf(temp_.File("Project.dir")), kProject) << c.what;
    }
}

// An entry name names something inside its folder: names that would reach the folder itself,
// its parent or a sibling are refused by every operation, and the whole tree stays as it was.
TEST_F(DirectoryTest, NamesThatLeaveTheFolderAreRefusedByEveryOperation) {
    // Real entries beside the project, so that "..\sibling" and "..\x.txt" point at something that
    // exists. A refusal then comes from the name and not from a missing file.
    const Tree around = {
        {"sibling", kFolderMark}, {"sibling\\keep.txt", "sibling file"}, {"x.txt", "beside"}};
    Build(temp_.File("Jobs"), around);
    Build(temp_.File("Jobs\\Project.dir"), kProject);
    // Taken from the temporary folder itself, above Jobs, so that changes outside the project are
    // noticed as well.
    Tree before = TreeOf(temp_.Path());
    DirectoryPtr project = Open(temp_.File("Jobs\\Project.dir"));
    DirectoryPtr raw = Open(temp_.File("Jobs\\Project.dir\\raw"));
    // An entry name is a single name. "raw\day1.dat" exists inside the project and is refused all
    // the same, as is its spelling with a forward slash. "C:x.txt" would be taken relative to the
    // current folder of drive C, and "\x.txt" from the root of the current drive.
    const char* const escaping[] = {
        "", ".", "..", "..\\sibling", "..\\x.txt", "raw\\day1.dat", "raw/day1.dat", "C:x.txt", "\\x.txt"};
    for (const char* name : escaping) {
        EXPECT_FALSE(project->Delete(name)) << name;
        // Copy, Move and Rename take two names, so each bad name is tried as the source and, with
        // a valid source, as the new name.
        EXPECT_FALSE(project->Copy(name, raw.get(), "copied")) << name;
        EXPECT_FALSE(project->Copy("job.txt", raw.get(), name)) << name;
        EXPECT_FALSE(project->Move(name, raw.get(), "moved")) << name;
        EXPECT_FALSE(project->Move("job.txt", raw.get(), name)) << name;
        EXPECT_FALSE(project->Rename(name, "renamed")) << name;
        EXPECT_FALSE(project->Rename("job.txt", name)) << name;
        EXPECT_FALSE(project->SetAttributes(name, XEB_ATTR_READONLY)) << name;
        EXPECT_EQ(project->GetAttributes(name), -1) << name;
        EXPECT_EQ(project->GetFileType(name), XEB_TYPE_NONE) << name;
        // The flags ask for creation and truncation, so a name let through by mistake would change
        // the tree and show in the comparison that ends this round.
        EXPECT_EQ(project->OpenFile(name, XEB_OPEN_READWRITE | XEB_OPEN_CREATE | XEB_OPEN_TRUNCATE), nullptr)
            << name;
        EXPECT_EQ(project->OpenBufFile(name, XEB_OPEN_READWRITE | XEB_OPEN_CREATE), nullptr) << name;
        EXPECT_EQ(project->OpenTextFile(name, XEB_OPEN_WRITE | XEB_OPEN_CREATE), nullptr) << name;
        EXPECT_EQ(project->OpenDirectory(name, XEB_OPEN_CREATE), nullptr) << name;
        EXPECT_EQ(TreeOf(temp_.Path()), before) << name;
    }
    EXPECT_FALSE(raw->Rename("day1.dat", "..\\y"));
    // From raw, ".." is the project folder itself, which this call would otherwise delete with all
    // it holds.
    EXPECT_FALSE(raw->Delete(".."));
    EXPECT_EQ(TreeOf(temp_.Path()), before);
    // Ordinary names still work, the null new name included.
    EXPECT_TRUE(project->Copy("job.txt", raw.get(), nullptr));
    EXPECT_EQ(raw->GetFileType("job.txt"), XEB_TYPE_FILE);
}

// A folder that cannot be emptied is not gone, and Delete says so.
TEST_F(DirectoryTest, DeleteAnswersWhetherTheFolderIsGone) {
    Build(temp_.File("Busy.dir"), {{"open.dat", "in use"}, {"other.txt", "x"}});
    DirectoryPtr jobs = Open(temp_.Path());
    // Kept open on purpose: while this file is in use it cannot be deleted, so its folder cannot
    // be emptied.
    VFile* inUse = XebOpenFile(temp_.File("Busy.dir\\open.dat").c_str(), 0);
    ASSERT_TRUE(inUse);
    EXPECT_FALSE(jobs->Delete("Busy.dir"));
    // Only the folder's survival is checked. Whether other.txt was already deleted is left open,
    // as a failed Delete is not promised to undo anything.
    EXPECT_EQ(jobs->GetFileType("Busy.dir"), XEB_TYPE_DIRECTORY);
    inUse->Destroy();

    Build(temp_.File("Locked.dir"), {{"ro.txt", "read-only"}});
    DirectoryPtr locked = Open(temp_.File("Locked.dir"));
    ASSERT_TRUE(locked->SetAttributes("ro.txt", XEB_ATTR_READONLY));
    // A read-only file blocks the deletion too. Delete does not clear the attribute on its own;
    // the caller has to do that first, as the test does below.
    EXPECT_FALSE(jobs->Delete("Locked.dir"));
    EXPECT_EQ(locked->GetFileType("ro.txt"), XEB_TYPE_FILE);
    ASSERT_TRUE(locked->SetAttributes("ro.txt", 0));
    EXPECT_TRUE(jobs->Delete("Locked.dir"));
    // Succeeds now that the open file has been released, so the earlier refusal did no lasting
    // harm.
    EXPECT_TRUE(jobs->Delete("Busy.dir"));
    EXPECT_TRUE(TreeOf(temp_.Path()).empty());
}

TEST_F(DirectoryTest, AttributesAreSetToExactlyTheBitsGiven) {
    Build(temp_.File("attr"), {{"f.txt", "x"}});
    DirectoryPtr folder = Open(temp_.File("attr"));
    // The rows run on one file, each starting from the attributes the row before left. The
    // read-only row therefore proves that hidden and system are cleared and not just added to.
    // 0x100 lies outside the supported bits and must be dropped, and the final 0 leaves the file
    // writable for the cleanup.
    struct Case {
        uint32_t bits;
        int32_t expected;
    } cases[] = {
        {XEB_ATTR_HIDDEN | XEB_ATTR_SYSTEM | XEB_ATTR_ARCHIVE,
         XEB_ATTR_HIDDEN | XEB_ATTR_SYSTEM | XEB_ATTR_ARCHIVE},
        {XEB_ATTR_READONLY, XEB_ATTR_READONLY}, // clears hidden, system and archive
        {XEB_ATTR_ARCHIVE | 0x100, XEB_ATTR_ARCHIVE},
        {0, 0},
    };
    // Wine reports every file as archived, so a cleared archive bit is not checked.
    const int32_t kCheckable = XEB_ATTR_READONLY | XEB_ATTR_HIDDEN | XEB_ATTR_SYSTEM;
    for (const Case& c : cases) {
        EXPECT_TRUE(folder->SetAttributes("f.txt", c.bits));
        int32_t seen = folder->GetAttributes("f.txt");
        // 0x27 is read-only (1), hidden (2), system (4) and archive (0x20). No other bit may come
        // through, such as the "normal" bit 0x80 that Windows reports for a file without
        // attributes.
        EXPECT_EQ(seen & ~0x27, 0) << c.bits;
        EXPECT_EQ(seen & kCheckable, c.expected & kCheckable) << c.bits;
        if (c.expected & XEB_ATTR_ARCHIVE) {
            EXPECT_TRUE(seen & XEB_ATTR_ARCHIVE) << c.bits;
        }
        // Compares with the system's own answer, which also covers the archive bit in rows where
        // its expected value is not checked.
        EXPECT_EQ(static_cast<DWORD>(seen), GetFileAttributesA(temp_.File("attr\\f.txt").c_str()) & 0x27);
    }
    // -1 marks failure, since 0 is a valid answer for a file with no attributes set.
    EXPECT_EQ(folder->GetAttributes("missing.txt"), -1);
    EXPECT_FALSE(folder->SetAttributes("missing.txt", 0));
}

} // namespace
