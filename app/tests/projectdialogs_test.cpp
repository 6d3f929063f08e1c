// The real project dialogs and boxes under the test display, driven as a user drives them:
// the New Project dialog refusing another extension and staying open, the Open Project
// dialog, and the backup project that must be renamed through the Rename/Move dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fwtest.h"
#include "projectsupport.h"
#include "resource.h"
#include "testapp.h"
#include "testkit.h"

namespace {

const int kFileNameEdit = 0x0480; // the file name field of the system's file dialogs

// One step of a user at the screen: a window to wait for (a dialog by its caption, a box by a
// fragment of its text), what to type into a file dialog's name field, the button to press,
// and the screenshot to keep.
struct Step {
    const char* window;
    bool isBox;
    std::string fileName; // empty: nothing typed
    int button;
    const char* screenshot; // null: none
};

struct SeenWindow {
    HWND window = nullptr;
    std::string text; // a box's message, a file dialog's name field as it was offered
};

// Plays the steps on a thread of its own while the test's thread runs the command.
class User {
public:
    explicit User(std::vector<Step> steps) : steps_(std::move(steps)), seen_(steps_.size()) {
        thread_ = std::thread([this] { Play(); });
    }
    ~User() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<SeenWindow>& Seen() {
        Join();
        return seen_;
    }

private:
    HWND WaitFor(const Step& step) {
        if (!step.isBox) return testkit::WaitForTopWindow(step.window, 20000);
        HWND box = nullptr;
        testkit::WaitUntil([&] { return (box = fwtest::FindBox(step.window)) != nullptr; }, 20000);
        return box;
    }
    void Play() {
        for (size_t i = 0; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            HWND window = WaitFor(step);
            // The dialog's thread is back in its loop with the window made and filled.
            if (!window || !testkit::WaitUntilAnswering(window, 20000)) return;
            seen_[i].window = window;
            if (step.isBox) {
                for (const testkit::ChildInfo& child : testkit::Children(window))
                    if (child.className == "Static" && child.text.find(step.window) != std::string::npos)
                        seen_[i].text = child.text;
            } else {
                seen_[i].text = testkit::WindowText(GetDlgItem(window, kFileNameEdit));
            }
            if (step.screenshot) {
                testkit::PaintNow(window);
                testkit::SaveScreenshot(window, step.screenshot);
            }
            if (!step.fileName.empty()) SetDlgItemTextA(window, kFileNameEdit, step.fileName.c_str());
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED), 0);
            // A box is gone before the next step looks; a dialog that refuses stays.
            if (step.isBox) testkit::WaitUntilGone(window, 10000);
        }
    }

    std::vector<Step> steps_;
    std::vector<SeenWindow> seen_;
    std::thread thread_;
};

class ProjectDialogs : public apptest::ProjectTest {
protected:
    void UseRealDialogs() { App().SetPrompts(nullptr); }
};

TEST_F(ProjectDialogs, TheNewProjectDialogRefusesAnotherExtensionAndStaysOpen) {
    UseRealDialogs();
    User user({
        {"New Project", false, "p.txt", IDOK, "project_new_dialog"},
        {"is an illegal project name", true, "", IDOK, "project_illegal_name"},
        {"New Project", false, LowerPath("real.tpq"), IDOK, nullptr},
    });
    Command(CM_NEWPROJECT);
    const std::vector<SeenWindow>& seen = user.Seen();
    ASSERT_NE(seen[2].window, nullptr);
    EXPECT_EQ(seen[0].text, "project1.tpq");
    EXPECT_NE(seen[1].text.find(
                  "p.txt is an illegal project name. Project names should only have extensions of tpq."),
              std::string::npos)
        << seen[1].text;
    // The same dialog, still open after the refusal.
    EXPECT_EQ(seen[2].window, seen[0].window);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - real.tpq");
    EXPECT_TRUE(apptest::Exists(LowerPath("real.tpq")));
    EXPECT_FALSE(apptest::Exists(LowerPath("p.txt")));
    // The program holds its store: no other database object can open it meanwhile.
    EXPECT_FALSE(apptest::ReadStore(LowerPath("real.dir")).opened);
}

TEST_F(ProjectDialogs, TheOpenProjectDialogOpensTheChosenProject) {
    ASSERT_TRUE(MakeProject("chosen.tpq"));
    UseRealDialogs();
    User user({{"Open Project", false, LowerPath("chosen.tpq"), IDOK, "project_open_dialog"}});
    Command(CM_OPENPROJECT);
    ASSERT_NE(user.Seen()[0].window, nullptr);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - chosen.tpq");
    EXPECT_TRUE(apptest::IsFolder(LowerPath("chosen_bak.dir")));
}

TEST_F(ProjectDialogs, ABackupProjectIsRenamedThroughTheRenameDialog) {
    ASSERT_TRUE(MakeProject("field.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("field.tpq").c_str()));
    Command(CM_CLOSEPROJECT);
    UseRealDialogs();
    User user({
        {"characters indicate that this is a backup project file", true, "", IDOK, "project_backup_box"},
        {"Rename/Move Current Project", false, LowerPath("restored.tpq"), IDOK, "project_rename_dialog"},
    });
    EXPECT_TRUE(App().OpenProjectFile(LowerPath("field_bak.tpq").c_str()));
    const std::vector<SeenWindow>& seen = user.Seen();
    ASSERT_NE(seen[1].window, nullptr);
    EXPECT_EQ(seen[0].text, "File " + LowerPath("field_bak.tpq") +
                                "\nThe \"_bak\" characters indicate that this is a backup project file.  "
                                "It must be renamed.");
    EXPECT_EQ(seen[1].text, "field_bak.tpq");
    EXPECT_EQ(Caption(), "Tessarun - restored.tpq");
    EXPECT_TRUE(apptest::Exists(LowerPath("restored_bak.tpq")));
}

TEST_F(ProjectDialogs, TheSnapshotAndAbandonChangesAsk) {
    ASSERT_TRUE(MakeProject("snap.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("snap.tpq").c_str()));
    UseRealDialogs();
    {
        User user({{"Make Snapshot Copy", false, "", IDOK, "project_snapshot_dialog"}});
        Command(CM_SNAPSHOTCOPY);
        ASSERT_NE(user.Seen()[0].window, nullptr);
        EXPECT_EQ(user.Seen()[0].text, "snap_001.tpq");
    }
    EXPECT_TRUE(apptest::Exists(LowerPath("snap_001.tpq")));
    EXPECT_EQ(Caption(), "Tessarun - snap.tpq");
    {
        User user({{"Are you sure you want to abandon all changes", true, "", IDNO, "project_abandon_box"}});
        App().CmAbandonChanges();
        ASSERT_NE(user.Seen()[0].window, nullptr);
    }
    EXPECT_TRUE(App().IsProjectOpen());
}

} // namespace
