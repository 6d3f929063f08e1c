// The names of project files: companion folders, backups, offered new names and snapshots,
// the check of a chosen file name, and chosen paths split and resolved.
#include <gtest/gtest.h>

#include "projectdialogs.h"
#include "projectsupport.h"
#include "testapp.h"
#include "testkit.h"

namespace {

// The expected results for one given name: its companion folder, its backup, and whether it counts
// as a backup itself.
struct NameCase {
    const char* name;
    const char* folderName;
    const char* backupName;
    bool isBackup;
};

TEST(ProjectNames, CompanionFoldersAndBackups) {
    const NameCase cases[] = {
        {"Site.TPQ", "Site.dir", "site_bak.tpq", false},
        {"site_bak.tpq", "site_bak.dir", "site_bak.tpq", true},
        {"Site_BAK.TPQ", "Site_BAK.dir", "site_bak.tpq", true},
        // The last '.' at position 5: too short a stem for its "_bak" to count.
        {"a_bak.tpq", "a_bak.dir", "a_bak_bak.tpq", false},
        {"survey", "survey.dir", "survey_bak.tpq", false},
        {"c:\\Data\\Job_bak.tpq", "c:\\Data\\Job_bak.dir", "c:\\data\\job_bak.tpq", true},
        {"c:\\Data\\Job.tpq", "c:\\Data\\Job.dir", "c:\\data\\job_bak.tpq", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder name keeps its letters and swaps the extension, while the backup name is put
        // in lower case, path included. "Site.TPQ" gives "Site.dir" and "site_bak.tpq"; "survey",
        // with no extension, gets ".tpq" added.
        EXPECT_EQ(SProjectApplication::ProjectFolderName(c.name), c.folderName);
        EXPECT_EQ(App().BackupName(c.name), c.backupName);
        EXPECT_EQ(App().IsBackupName(c.name), c.isBackup);
    }
    // A backup's backup is itself.
    EXPECT_EQ(App().BackupName(App().BackupName("Site.TPQ")), "site_bak.tpq");
}

TEST(ProjectNames, PathsAreLowerCaseWithOneSeparator) {
    EXPECT_EQ(SProjectApplication::ProjectPath("C:\\Data", "Site.TPQ"), "c:\\data\\site.tpq");
    // A root already ends in a backslash, so none is added; otherwise this would give
    // "c:\\\\site.tpq" in source form.
    EXPECT_EQ(SProjectApplication::ProjectPath("C:\\", "Site.TPQ"), "c:\\site.tpq");
    EXPECT_EQ(SProjectApplication::ProjectPath("\\\\Srv\\Share", "p.tpq"), "\\\\srv\\share\\p.tpq");
}

TEST(ProjectNames, TheFileDialogTakesOnlyOneDotAndTheProjectExtension) {
    // The extension matches in either case, and a name without a stem passes. In "c:\\da.ta\\p"
    // the one dot belongs to the folder, so the file has no extension and is refused.
    const struct {
        const char* path;
        bool legal;
    } cases[] = {
        {"c:\\data\\p.tpq", true},  {"c:\\data\\P.TPQ", true},    {"p.tpq", true},
        {"c:\\data\\p.txt", false}, {"c:\\data\\p.x.tpq", false}, {"c:\\data\\p", false},
        {"c:\\da.ta\\p", false},    {"c:\\data\\.tpq", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLegalProjectFileName(c.path, "TPQ"), c.legal) << c.path;
}

TEST(ProjectNames, ChosenPathsAreResolvedExceptFullAndNetworkPaths) {
    EXPECT_EQ(ResolveChosenPath("\\\\srv\\share\\p.tpq"), "\\\\srv\\share\\p.tpq");
    EXPECT_EQ(ResolveChosenPath("C:\\Data\\P.tpq"), "C:\\Data\\P.tpq");
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    std::string folder = current;
    // The current folder ends in a backslash just when it is a drive's root.
    if (folder.back() != '\\') folder += '\\';
    EXPECT_EQ(ResolveChosenPath("p.tpq"), folder + "p.tpq");
}

TEST(ProjectNames, AChosenNameNeverLeavesItsFolder) {
    // A forward slash separates too, and a root keeps its backslash because "c:" alone means the
    // current folder of that drive. Windows drops a final dot, so "x.tpq." would really be
    // "x.tpq", and a colon after the name addresses a stream inside the file.
    const struct {
        const char* path;
        const char* folder; // null: refused
        const char* name;
    } cases[] = {
        {"c:\\data\\site.tpq", "c:\\data", "site.tpq"},
        {"c:\\site.tpq", "c:\\", "site.tpq"},
        {"\\\\srv\\share\\p.tpq", "\\\\srv\\share", "p.tpq"},
        {"c:\\data/sub.tpq", "c:\\data", "sub.tpq"},
        {"c:\\data\\..", nullptr, nullptr},
        {"c:\\data\\.", nullptr, nullptr},
        {"c:\\data\\", nullptr, nullptr},
        {"c:\\data\\x.tpq:stream", nullptr, nullptr},
        {"c:\\data\\*.tpq", nullptr, nullptr},
        {"c:\\data\\x.tpq.", nullptr, nullptr},
        {"site.tpq", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::string folder, name;
        bool split = SplitChosenPath(c.path, &folder, &name);
        EXPECT_EQ(split, c.folder != nullptr) << c.path;
        // Refused rows have null pointers here, which must not be compared with a std::string.
        if (split && c.folder) {
            EXPECT_EQ(folder, c.folder) << c.path;
            EXPECT_EQ(name, c.name) << c.path;
        }
    }
}

TEST(ProjectNames, NewProjectsAreOfferedTheNextFreeNumberFromTheLastOffer) {
    testkit::TempFolder folder("names");
    // The last offer is kept in the application object that the tests share. It is forgotten
    // before and after, so no test starts from another's number.
    App().ForgetSuggestedName();
    EXPECT_EQ(App().NewProjectName(folder.Path()), "project1.tpq");
    // Asking twice gives the same name: a number is used up by a file on disk, not by the offer.
    EXPECT_EQ(App().NewProjectName(folder.Path()), "project1.tpq");
    testkit::WriteFileBytes(folder.File("project1.tpq"), "");
    EXPECT_EQ(App().NewProjectName(folder.Path()), "project2.tpq");
    testkit::WriteFileBytes(folder.File("project2.tpq"), "");
    EXPECT_EQ(App().NewProjectName(folder.Path()), "project3.tpq");
    EXPECT_EQ(App().GetLastSuggestedName(), "project3.tpq");
    App().ForgetSuggestedName();
}

TEST(ProjectNames, SnapshotsReplaceTheirNumberInsteadOfAddingOne) {
    testkit::TempFolder folder("snaps");
    EXPECT_EQ(App().SnapshotName(folder.Path(), "X.tpq"), "x_001.tpq");
    testkit::WriteFileBytes(folder.File("x_001.tpq"), "");
    EXPECT_EQ(App().SnapshotName(folder.Path(), "x.tpq"), "x_002.tpq");
    // Starting from a snapshot, the number is replaced: "x_001" leads to "x_002" and not to
    // "x_001_001".
    EXPECT_EQ(App().SnapshotName(folder.Path(), "x_001.tpq"), "x_002.tpq");
    EXPECT_EQ(App().SnapshotName(folder.Path(), "survey"), "survey_001.tpq");
}

} // namespace
