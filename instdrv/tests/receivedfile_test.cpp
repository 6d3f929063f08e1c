// The PC file of a receive: claimed under its target only when whole against the listed size;
// short, long, failed or abandoned receives leave nothing under the target's name (an old
// file there as it was) and no partial file in the folder.
#include "instdrv/receivedfile.h"

#include "hostile_line.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Drives ReceivedFile against real temporary folders in the order a link uses it: Open makes a
// partial file, Write and Arrived take each piece, Check compares the count with the listed size,
// and Commit claims the file or refuses. The first test runs a table of cases over an existing
// target, and its inner scope destroys the object before the folder is examined, so the cleanup at
// destruction is covered too. The other tests cover a commit forced on a short file, a partial
// file filled through its path by another writer, and a folder that does not exist.
TEST(ReceivedFiles, OnlyAWholeFileIsClaimedAndAnOldOneSurvivesTheRest) {
    struct Case {
        const char* what;
        uint64_t listed;
        std::vector<std::string> pieces; // written and counted as the instrument's bytes
        bool commit;                     // the link asks to claim it (else it abandons it)
        ReceivedFile::Verdict verdict;
        bool claimed;
    };
    const uint64_t unlisted = ReceivedFile::kUnlisted;
    const Case cases[] = {
        {"whole", 10, {"01234", "56789"}, true, ReceivedFile::Verdict::kWhole, true},
        {"no size listed", unlisted, {"abc"}, true, ReceivedFile::Verdict::kWhole, true},
        {"an empty file listed empty", 0, {}, true, ReceivedFile::Verdict::kWhole, true},
        {"short: 100 of 1000", 1000, {std::string(100, 's')}, true, ReceivedFile::Verdict::kShort, false},
        {"long: 2600 of 2500",
         2500,
         {std::string(2500, 'l'), std::string(100, 'l')},
         true,
         ReceivedFile::Verdict::kLong,
         false},
        {"failed on the way", 10, {"01234"}, false, ReceivedFile::Verdict::kShort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempFolder folder("rcvf");
        const std::string target = folder.File("JOB1.DAT");
        ASSERT_TRUE(testkit::WriteFileBytes(target, "old contents"));
        std::string written;
        {
            ReceivedFile file(target.c_str(), c.listed);
            ASSERT_TRUE(file.Open());
            EXPECT_EQ(2u, FolderNames(folder.Path()).size()) << "the partial file beside the target";
            EXPECT_EQ("old contents", testkit::ReadFileBytes(target)) << "untouched while receiving";
            bool within = true;
            for (const std::string& piece : c.pieces) {
                ASSERT_TRUE(file.Write(piece.data(), uint32_t(piece.size())));
                // Arrived stands before the && so that each piece is counted even after one was
                // refused. In the long case the first 2500 bytes pass and the next 100 turn within
                // false for good.
                within = file.Arrived(piece.size()) && within;
                written += piece;
            }
            EXPECT_EQ(c.verdict != ReceivedFile::Verdict::kLong, within)
                << "the byte past the listing is refused";
            EXPECT_EQ(c.verdict, file.Check());
            // The abandoned case never calls Commit, so its partial file has to go when the object
            // is destroyed at the end of this scope.
            if (c.commit) {
                EXPECT_EQ(c.claimed, file.Commit());
            }
        }
        EXPECT_EQ(c.claimed ? written : std::string("old contents"), testkit::ReadFileBytes(target));
        EXPECT_EQ(std::vector<std::string>{"JOB1.DAT"}, FolderNames(folder.Path())) << "no partial file left";
    }
}

TEST(ReceivedFiles, ACutFileTheUserKeepsIsClaimedAsItIs) {
    testkit::TempFolder folder("rcvf");
    const std::string target = folder.File("SITE.HXW");
    ReceivedFile file(target.c_str(), 5000);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("part", 4));
    file.Arrived(4);
    EXPECT_EQ(ReceivedFile::Verdict::kShort, file.Check());
    // The argument true lets a short file be claimed, here 4 of 5000 bytes, which Check has just
    // called kShort.
    EXPECT_TRUE(file.Commit(true));
    EXPECT_EQ("part", testkit::ReadFileBytes(target));
}

TEST(ReceivedFiles, AWriterOfItsOwnFillsThePartialFileByItsPath) {
    struct Case {
        const char* what;
        std::string written; // by the other writer, which opens the partial file itself
        bool claimed;
    } const cases[] = {
        {"as listed", "0123456789", true}, {"short", "01234", false}, {"long", "0123456789x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempFolder folder("rcvf");
        const std::string target = folder.File("CODES.FCS");
        ASSERT_TRUE(testkit::WriteFileBytes(target, "old"));
        ReceivedFile file(target.c_str(), 10);
        ASSERT_TRUE(file.Open());
        // Closes the handle but keeps the partial file and its path, so that another writer can
        // open it. That writer's bytes do not pass through Write.
        ASSERT_TRUE(file.ReleaseForWriter());
        EXPECT_FALSE(file.IsOpen());
        ASSERT_TRUE(testkit::WriteFileBytes(file.PartialPath(), c.written)) << "the handle is let go";
        // The count is reported in one call after the other writer is done. With 10 listed, 10
        // bytes are claimed, while 5 and 11 are refused and the old file stays.
        file.Arrived(c.written.size());
        EXPECT_EQ(c.claimed, file.Commit());
        EXPECT_EQ(c.claimed ? c.written : "old", testkit::ReadFileBytes(target));
        EXPECT_EQ(1u, FolderNames(folder.Path()).size()) << "no partial file left";
    }
    ReceivedFile none("C:\\x.dat", 1);
    EXPECT_FALSE(none.ReleaseForWriter()) << "no partial file before Open";
}

TEST(ReceivedFiles, AFolderThatIsNotThereFailsTheOpen) {
    testkit::TempFolder folder("rcvf");
    ReceivedFile file(folder.File("gone\\JOB.DAT").c_str(), 10);
    EXPECT_FALSE(file.Open());
    EXPECT_NE(0u, file.Error());
    // Commit after a failed Open must answer false and create nothing in the folder.
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

} // namespace
} // namespace instdrv_test
