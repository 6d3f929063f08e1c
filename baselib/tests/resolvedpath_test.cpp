// XebGetResolvedPath with the current folder set to a temporary folder on its drive.
#include "baselib/file.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <ctype.h>
#include <string>

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

class ResolvedPath : public testing::Test {
protected:
    void SetUp() override {
        char saved[MAX_PATH];
        GetCurrentDirectoryA(sizeof saved, saved);
        saved_ = saved;
        CreateDirectoryA(folder_.File("Sub Folder").c_str(), nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.File("Sub Folder").c_str()));
    }
    void TearDown() override { SetCurrentDirectoryA(saved_.c_str()); }

    std::string Resolve(const char* path, uint32_t size = 264) {
        char out[600];
        memset(out, '#', sizeof out);
        ok_ = XebGetResolvedPath(path, out, size);
        return out;
    }

    testkit::TempFolder folder_{"xebpath"};
    std::string saved_;
    bool ok_ = false;
};

TEST_F(ResolvedPath, AbsolutePathsStayAsTheyAre) {
    for (const char* path : {"C:\\Jobs\\North.FBK", "z:\\A", "C:.\\Rel\\X.TXT"}) {
        EXPECT_EQ(Resolve(path), path);
        EXPECT_TRUE(ok_);
    }
}

// "C:name" is taken below that drive's current folder; the folder keeps its case, the drive
// letter and the name are lowered.
TEST_F(ResolvedPath, DriveRelativePathsGoBelowTheDrivesCurrentFolder) {
    const std::string current = folder_.File("Sub Folder"); // "C:\...\Sub Folder"
    const std::string drive(1, current[0]);
    const std::string expectedFolder = Lower(drive) + ":" + current.substr(2);
    EXPECT_EQ(Resolve((drive + ":North.FBK").c_str()), expectedFolder + "\\north.fbk");
    EXPECT_TRUE(ok_);
    EXPECT_EQ(Resolve((drive + ":Jobs\\A.TXT").c_str()), expectedFolder + "\\jobs\\a.txt");
    EXPECT_EQ(Resolve((drive + ":").c_str()), expectedFolder);

    ASSERT_TRUE(SetCurrentDirectoryA((drive + ":\\").c_str())); // at the root
    EXPECT_EQ(Resolve((drive + ":North.FBK").c_str()), Lower(drive) + ":\\north.fbk");
    EXPECT_EQ(Resolve((drive + ":").c_str()), Lower(drive) + ":\\");
}

// A path without a drive letter is taken against the current folder.
TEST_F(ResolvedPath, PathsWithoutADriveAreResolvedAgainstTheCurrentFolder) {
    const std::string current = folder_.File("Sub Folder");
    EXPECT_EQ(Resolve("Jobs\\North.FBK"), current + "\\Jobs\\North.FBK");
    EXPECT_TRUE(ok_);
    EXPECT_EQ(Resolve("..\\x.txt"), folder_.File("x.txt"));
    EXPECT_EQ(Resolve("\\Root.txt"), current.substr(0, 2) + "\\Root.txt");
}

TEST_F(ResolvedPath, ResultThatDoesNotFitIsRefused) {
    const char* path = "C:\\Jobs\\North.FBK"; // 17 characters and the terminator
    EXPECT_EQ(Resolve(path, 18), path);
    EXPECT_TRUE(ok_);
    EXPECT_EQ(Resolve(path, 17), "");
    EXPECT_FALSE(ok_);
    EXPECT_EQ(Resolve("Jobs\\North.FBK", 10), "");
    EXPECT_FALSE(ok_);
    EXPECT_EQ(Resolve(std::string(400, 'a').c_str(), 600), ""); // beyond the longest path
    EXPECT_FALSE(ok_);
    EXPECT_EQ(Resolve(""), "");
    EXPECT_FALSE(ok_);
    char out[4];
    EXPECT_FALSE(XebGetResolvedPath(nullptr, out, sizeof out));
    EXPECT_FALSE(XebGetResolvedPath("C:\\", nullptr, 10));
    EXPECT_FALSE(XebGetResolvedPath("C:\\", out, 0));
}

} // namespace
