// The project commands as the main window receives them, with the dialogs and boxes answered
// from a script: a new project with its store, closing and opening again (from the File menu
// and the recently-used list) with its backup, Abandon Changes, Update Backup, snapshots,
// Rename/Move, backup projects, and the errors a surveyor meets, each leaving the files whole.
#include <gtest/gtest.h>

#include "dbstore/dbstore.h"
#include "framework/mdiframe.h"
#include "objserver/objserver.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "support.h"
#include "testapp.h"

namespace {

using apptest::Exists;
using apptest::IsFolder;
using apptest::ReadStore;
using apptest::StoreContents;

// The command id behind the top entry of the recently-used list. Sending it through Command() does
// what picking that entry in the menu would, with no file dialog to answer first.
const UINT kFirstRecentProject = SDecoratedMDIFrame::kFirstMruCommand;

// Reads the stored entry, not the menu: index 0 becomes key "MRU0" in section "MRU" of the
// application's own profile. An entry that does not exist comes back as "<missing>", which the
// Rename/Move test relies on.
std::string RecentProject(int index) {
    return apptest::ReadValue(apptest::OwnProfile(), "MRU", ("MRU" + std::to_string(index)).c_str());
}

// The popups have to be initialised before the items are read, because that is when a window
// enables or greys them. An id that is not in the menu also gives false, so a false result does
// not tell a greyed item from an absent one.
bool MenuItemEnabled(UINT id) {
    HMENU menu = GetMenu(MainFrame());
    apptest::InitMenuPopups(MainFrame(), menu);
    std::vector<apptest::MenuItem> items = apptest::MenuItems(menu);
    const apptest::MenuItem* item = apptest::FindItem(items, id);
    return item && item->enabled;
}

// Renames the open project's first field book through the application's own store, as an
// edit in the editor would.
void RenameFirstFieldBook(const char* name) {
    VDB* db = App().GetDatabase();
    // The book is reached step by step: the object named "VantorProject" gives the project, the
    // project gives the id of its field book list, and the list gives the id of its first book.
    int32_t projectId = db->GetNamedObject("VantorProject");
    auto* project = static_cast<VProject*>(db->GetContainer(projectId, 0));
    // A failed ASSERT in a helper leaves just this function. The calling test runs on, with the
    // failure already recorded.
    ASSERT_NE(project, nullptr);
    auto* list = static_cast<VDBContainerBase*>(db->GetContainer(project->GetFBListId(), 0));
    ASSERT_NE(list, nullptr);
    auto* book = static_cast<VRtti*>(db->GetObject(list->FirstId(), 0));
    ASSERT_NE(book, nullptr);
    // The string belongs to this function. The property call gets the address of the pointer, and
    // the Release below gives up our own reference whether or not the call succeeded.
    VString* text = SvrCreateStringW(name, 0, -1);
    EXPECT_TRUE(SvrSetPropValue(book, ClassId::VFieldBook, FieldBookProp::Name, &text));
    text->Release();
    // Given back in the reverse order of fetching, each with the call that matches how it was
    // fetched: GetObject with ReleaseObject, GetContainer with ReleaseContainer.
    db->ReleaseObject(book);
    db->ReleaseContainer(list);
    db->ReleaseContainer(project);
}

class ProjectCommands : public apptest::ProjectTest {};

TEST_F(ProjectCommands, ANewProjectHasItsStoreCaptionAndPrinterTitle) {
    // The settings object in use while no project is open. An open project must bring a different
    // object, and closing must bring back this very pointer, so both checks compare addresses and
    // not values.
    VFmtParseAll* ownUnits = App().GetUnitSettings();
    prompts.Choose(LowerPath("Harbour.TPQ"));
    Command(CM_NEWPROJECT);

    // ASSERT and not EXPECT, since the next line takes a reference to element 0, which must not
    // happen on an empty vector.
    ASSERT_EQ(prompts.requests.size(), 1u);
    const ProjectFileRequest& request = prompts.requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "New Project");
    EXPECT_EQ(request.helpId, 10002u);
    EXPECT_EQ(request.flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP));
    EXPECT_EQ(request.filter, "Tessarun Project(*.TPQ)|*.TPQ|");
    EXPECT_EQ(request.initialFolder, data.Path());
    EXPECT_EQ(request.fileName, "project1.tpq");
    EXPECT_EQ(request.defaultExtension, "TPQ");
    EXPECT_TRUE(prompts.boxes.empty());

    ASSERT_TRUE(App().IsProjectOpen());
    // The name was chosen as "Harbour.TPQ", yet the project name, the caption and the stored
    // project name are all expected in lower case.
    EXPECT_EQ(App().GetProjectName(), "harbour.tpq");
    EXPECT_EQ(Caption(), "Tessarun - harbour.tpq");
    EXPECT_EQ(printer.documentName, "harbour");
    EXPECT_NE(App().GetUnitSettings(), ownUnits);
    // The project file itself holds nothing. The data lives in the companion folder beside it,
    // which is why these tests judge a project by reading its ".dir".
    EXPECT_EQ(testkit::ReadFileBytes(LowerPath("harbour.tpq")), "");
    EXPECT_TRUE(IsFolder(LowerPath("harbour.dir")));
    // A new project has no backup yet.
    EXPECT_FALSE(Exists(LowerPath("harbour_bak.tpq")));
    EXPECT_TRUE(MenuItemEnabled(CM_CLOSEPROJECT));

    Command(CM_CLOSEPROJECT);
    EXPECT_FALSE(App().IsProjectOpen());
    // Closing has to undo everything that opening set: the folder, the caption, the unit settings
    // and the menu state. What stays is the entry in the recently-used list.
    EXPECT_FALSE(App().HasCompanionFolder());
    EXPECT_EQ(Caption(), "Tessarun");
    EXPECT_EQ(App().GetUnitSettings(), ownUnits);
    EXPECT_EQ(RecentProject(0), LowerPath("harbour.tpq"));
    EXPECT_FALSE(MenuItemEnabled(CM_CLOSEPROJECT));

    // Looked at after closing, so that these are the values the project left on disk: a project
    // record, its lists, and a single field book with record number 1.
    StoreContents store = ReadStore(LowerPath("harbour.dir"));
    EXPECT_TRUE(store.opened);
    EXPECT_TRUE(store.hasProject);
    EXPECT_EQ(store.projectName, "harbour.tpq");
    EXPECT_TRUE(store.listsExist);
    EXPECT_EQ(store.fieldBooks, std::vector<std::string>{"Field Book 1"});
    EXPECT_EQ(store.recordNumbers, std::vector<uint32_t>{1});
}

TEST_F(ProjectCommands, AProjectOpensAgainFromTheFileMenuAndTheRecentList) {
    // MakeProject goes through a file dialog itself and so uses up one request. That is why the
    // first dialog of a test that starts this way is requests[1] and the expected size is 2.
    ASSERT_TRUE(MakeProject("site.tpq"));
    // Cleared so that the title checked below must come from this opening and not from the making
    // of the project.
    printer.documentName.clear();

    prompts.Choose(LowerPath("site.tpq"));
    Command(CM_OPENPROJECT);
    ASSERT_EQ(prompts.requests.size(), 2u);
    const ProjectFileRequest& request = prompts.requests[1];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Open Project");
    EXPECT_EQ(request.helpId, 10001u);
    EXPECT_EQ(request.flags, DWORD(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP));
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialFolder, data.Path());
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - site.tpq");
    EXPECT_EQ(printer.documentName, "site");
    // Opening left a backup beside the project, a copy of the project as it was.
    EXPECT_TRUE(Exists(LowerPath("site_bak.tpq")));
    EXPECT_EQ(ReadStore(LowerPath("site_bak.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
    Command(CM_CLOSEPROJECT);

    // No answer is scripted here: the path comes from the stored list, where making and opening
    // the project put it.
    Command(kFirstRecentProject);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - site.tpq");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ProjectCommands, ARecentProjectThatIsGoneIsReported) {
    ASSERT_TRUE(MakeProject("gone.tpq"));
    // Folder and file both go, while the list entry that MakeProject left behind stays and now
    // points at nothing.
    ASSERT_TRUE(testkit::RemoveTree(LowerPath("gone.dir")));
    ASSERT_TRUE(DeleteFileA(LowerPath("gone.tpq").c_str()));
    Command(kFirstRecentProject);
    EXPECT_FALSE(App().IsProjectOpen());
    // The whole message is compared, so it must end with the path. A project held by another
    // program gets a second line with the reason instead.
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"Could not open project " + LowerPath("gone.tpq")});
}

TEST_F(ProjectCommands, AbandonChangesBringsBackTheProjectAsItWasOpened) {
    ASSERT_TRUE(MakeProject("road.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("road.tpq").c_str()));
    // The change comes after the opening, and so after the backup was taken. The backup still says
    // "Field Book 1", while the project says "Changed".
    RenameFirstFieldBook("Changed");

    // No: the project stays open with its change.
    prompts.Answer(IDNO);
    App().CmAbandonChanges();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0],
              "Are you sure you want to abandon all changes made since the project was opened?");
    // MB_DEFBUTTON2 makes No the default button, so pressing Enter without reading keeps the
    // changes.
    EXPECT_EQ(prompts.boxFlags[0], UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_TRUE(App().IsProjectOpen());

    prompts.Answer(IDYES);
    App().CmAbandonChanges();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun");
    // The old name shows that the backup took the project's place: the change was already in the
    // store, so merely closing would have left "Changed".
    EXPECT_EQ(ReadStore(LowerPath("road.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
    // The backup was used up.
    EXPECT_FALSE(Exists(LowerPath("road_bak.tpq")));
    EXPECT_FALSE(Exists(LowerPath("road_bak.dir")));
    // One question for each of the two calls and nothing more, so restoring the backup raised no
    // error.
    EXPECT_EQ(prompts.boxes.size(), 2u);
}

TEST_F(ProjectCommands, UpdateBackupKeepsTheChangesSoFar) {
    ASSERT_TRUE(MakeProject("dam.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("dam.tpq").c_str()));
    // Three names tell the stages apart: the backup from opening holds "Field Book 1", the updated
    // one "Kept", and the project at the end "Dropped". Finding "Kept" afterwards proves that the
    // update replaced the backup and that the later change was thrown away.
    RenameFirstFieldBook("Kept");
    Command(CM_UPDATEBACKUP);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - dam.tpq");
    RenameFirstFieldBook("Dropped");
    // No answer is scripted, and the project still closes with its backup restored, so an
    // unscripted question counts here as agreed to.
    App().CmAbandonChanges();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(ReadStore(LowerPath("dam.dir")).fieldBooks, std::vector<std::string>{"Kept"});
}

TEST_F(ProjectCommands, AFailingUpdateBackupKeepsTheOldBackupAndTheProject) {
    ASSERT_TRUE(MakeProject("weir.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("weir.tpq").c_str()));
    RenameFirstFieldBook("Edited");
    // Makes the transfer of whatever bears this name fail. Here it is the project's folder on its
    // way to becoming the backup, so the command breaks off partway. It is cleared straight after
    // the command so that later transfers work again.
    App().failTransferOf = "weir.dir";
    Command(CM_UPDATEBACKUP);
    App().failTransferOf.clear();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], "Could not rename/move the project directory " + LowerPath("weir.dir") +
                                    ", which corresponds to the project file " + LowerPath("weir.tpq") +
                                    ", to the destination directory " + LowerPath("weir_bak.dir"));
    EXPECT_TRUE(App().IsProjectOpen());
    Command(CM_CLOSEPROJECT);
    // The two stores must differ now. The backup still has the name from the opening and the
    // project has the edit, so the failed update cost neither of them anything.
    EXPECT_EQ(ReadStore(LowerPath("weir_bak.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
    EXPECT_EQ(ReadStore(LowerPath("weir.dir")).fieldBooks, std::vector<std::string>{"Edited"});
    // Nothing of the attempt is left about.
    EXPECT_FALSE(Exists(LowerPath("weir_bak.tpq.aside1")));
    EXPECT_FALSE(Exists(LowerPath("weir_bak.dir.aside1")));
}

TEST_F(ProjectCommands, AStoreThatCannotCloseIsReportedAndNothingIsMovedOverIt) {
    ASSERT_TRUE(MakeProject("stuck.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("stuck.tpq").c_str()));
    RenameFirstFieldBook("Unsaved");
    // Makes the closing of the store fail while changes are being abandoned. The flag is reset
    // right after the call, before the stores are read and the test ends.
    App().failStoreClose = true;
    App().CmAbandonChanges();
    App().failStoreClose = false;
    // The first box is the question whether to abandon, the second is the error, hence index 1
    // below.
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1], "Could not update the project " + LowerPath("stuck.tpq"));
    // The application counts the project as closed even though closing its store failed.
    EXPECT_FALSE(App().IsProjectOpen());
    // The backup was not moved over the project whose store stayed open.
    EXPECT_EQ(ReadStore(LowerPath("stuck_bak.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
    EXPECT_EQ(ReadStore(LowerPath("stuck.dir")).fieldBooks, std::vector<std::string>{"Unsaved"});
}

TEST_F(ProjectCommands, AbandonChangesOfAProjectNeverOpenedKeepsItsFiles) {
    prompts.Choose(LowerPath("fresh.tpq"));
    Command(CM_NEWPROJECT);
    ASSERT_TRUE(App().IsProjectOpen());
    // A project just made has no backup, since a backup is first taken on opening. There is
    // nothing to restore, so abandoning must come down to closing and must not remove the files.
    App().CmAbandonChanges();
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_TRUE(Exists(LowerPath("fresh.tpq")));
    EXPECT_EQ(ReadStore(LowerPath("fresh.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, SnapshotsAreNumberedCopiesAndTheProjectStaysOpen) {
    ASSERT_TRUE(MakeProject("x.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("x.tpq").c_str()));
    prompts.Choose(LowerPath("x_001.tpq"));
    Command(CM_SNAPSHOTCOPY);
    ASSERT_EQ(prompts.requests.size(), 2u);
    EXPECT_EQ(prompts.requests[1].title, "Make Snapshot Copy");
    EXPECT_EQ(prompts.requests[1].helpId, 10004u);
    EXPECT_EQ(prompts.requests[1].fileName, "x_001.tpq");
    EXPECT_TRUE(App().IsProjectOpen());
    // The copy gets the new name. The open project keeps its own, so further work goes on in
    // "x.tpq".
    EXPECT_EQ(App().GetProjectName(), "x.tpq");
    EXPECT_TRUE(Exists(LowerPath("x_001.tpq")));
    EXPECT_EQ(ReadStore(LowerPath("x_001.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});

    Command(CM_SNAPSHOTCOPY); // cancelled
    ASSERT_EQ(prompts.requests.size(), 3u);
    // "x_001.tpq" now exists, so the next free number is offered although the project itself is
    // still called "x.tpq".
    EXPECT_EQ(prompts.requests[2].fileName, "x_002.tpq");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ProjectCommands, RenameMoveOntoItselfIsRefused) {
    ASSERT_TRUE(MakeProject("same.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("same.tpq").c_str()));
    // Source and target are the same path. Carrying this out would mean clearing the target, which
    // is the project itself, so it has to be refused while the project is still whole.
    prompts.Choose(LowerPath("same.tpq"));
    Command(CM_RENAMEMOVEPROJECT);
    ASSERT_EQ(prompts.requests.size(), 2u);
    EXPECT_EQ(prompts.requests[1].title, "Rename/Move Current Project");
    EXPECT_EQ(prompts.requests[1].helpId, 10003u);
    EXPECT_EQ(prompts.requests[1].fileName, "same.tpq");
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"Could not overwrite file " + LowerPath("same.tpq")});
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - same.tpq");
}

TEST_F(ProjectCommands, RenameMoveTakesFileFolderAndBackupToTheNewPlace) {
    ASSERT_TRUE(MakeProject("old.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("old.tpq").c_str()));
    ASSERT_TRUE(CreateDirectoryA(LowerPath("moved").c_str(), nullptr));
    // Both the folder and the name change, so the test covers a move and a rename in one command.
    std::string target = LowerPath("moved\\new.tpq");
    prompts.Choose(target);
    Command(CM_RENAMEMOVEPROJECT);
    EXPECT_TRUE(prompts.boxes.empty());
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - new.tpq");
    EXPECT_EQ(App().GetProjectFilePath(), target);
    // The backup pair moves along and takes the new stem: "old_bak" becomes "new_bak". Had it
    // stayed behind, the moved project would have nothing to abandon changes with.
    for (const char* name : {"old.tpq", "old.dir", "old_bak.tpq", "old_bak.dir"})
        EXPECT_FALSE(Exists(LowerPath(name))) << name;
    for (const char* name : {"new.tpq", "new.dir", "new_bak.tpq", "new_bak.dir"})
        EXPECT_TRUE(Exists(LowerPath(std::string("moved\\") + name))) << name;
    EXPECT_EQ(RecentProject(0), target);
    // The old path was replaced in the list and not pushed down to second place, where it would
    // name a project that is no longer there.
    EXPECT_EQ(RecentProject(1), "<missing>");
    Command(CM_CLOSEPROJECT);
    EXPECT_EQ(ReadStore(LowerPath("moved\\new.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, AFailureAtTheFolderStepOfAMoveLeavesTheProjectWhole) {
    ASSERT_TRUE(MakeProject("whole.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("whole.tpq").c_str()));
    prompts.Choose(LowerPath("elsewhere.tpq"));
    // The failure hits the folder, one half of a project that consists of a file and a folder.
    // Whatever was done before that step must be taken back, or the two halves would end up under
    // different names.
    App().failTransferOf = "whole.dir";
    Command(CM_RENAMEMOVEPROJECT);
    App().failTransferOf.clear();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // find() returning 0 means that the box begins with this text. The rest of the message is left
    // unchecked.
    EXPECT_EQ(prompts.boxes[0].find("Could not rename/move the project directory " + LowerPath("whole.dir")),
              0u);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().GetProjectFilePath(), LowerPath("whole.tpq"));
    for (const char* name : {"whole.tpq", "whole.dir", "whole_bak.tpq", "whole_bak.dir"})
        EXPECT_TRUE(Exists(LowerPath(name))) << name;
    // Neither half may be left at the target, where a stray folder without its file would get in
    // the way of a later project of that name.
    for (const char* name : {"elsewhere.tpq", "elsewhere.dir"})
        EXPECT_FALSE(Exists(LowerPath(name))) << name;
    // The list must go on naming the place where the project really is.
    EXPECT_EQ(RecentProject(0), LowerPath("whole.tpq"));
    Command(CM_CLOSEPROJECT);
    EXPECT_EQ(ReadStore(LowerPath("whole.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, AMovedProjectKeepsItsNewPlaceWhenItsBackupCannotFollow) {
    ASSERT_TRUE(MakeProject("lead.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("lead.tpq").c_str()));
    prompts.Choose(LowerPath("follow.tpq"));
    // This time the project's own file and folder get through and the failure comes at the
    // backup's folder. Unlike a failure at the project's folder, this does not undo the move: the
    // user gets the error box and goes on working in "follow.tpq".
    App().failTransferOf = "lead_bak.dir";
    Command(CM_RENAMEMOVEPROJECT);
    App().failTransferOf.clear();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(
        prompts.boxes[0].find("Could not rename/move the project directory " + LowerPath("lead_bak.dir")),
        0u);
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(App().GetProjectFilePath(), LowerPath("follow.tpq"));
    EXPECT_EQ(Caption(), "Tessarun - follow.tpq");
    // The backup stays together as a pair under its old name. Its file must not go to
    // "follow_bak.tpq" while its folder remains at "lead_bak.dir".
    for (const char* name : {"follow.tpq", "follow.dir", "lead_bak.tpq", "lead_bak.dir"})
        EXPECT_TRUE(Exists(LowerPath(name))) << name;
    for (const char* name : {"lead.tpq", "lead.dir", "follow_bak.tpq", "follow_bak.dir"})
        EXPECT_FALSE(Exists(LowerPath(name))) << name;
}

TEST_F(ProjectCommands, ABackupProjectIsOpenedUnderANewName) {
    ASSERT_TRUE(MakeProject("base.tpq"));
    // Opened and closed once just to get a backup, which is taken on opening and stays after
    // closing.
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("base.tpq").c_str()));
    Command(CM_CLOSEPROJECT);
    ASSERT_TRUE(Exists(LowerPath("base_bak.tpq")));

    // The answer is for a dialog that the opening itself brings up: a path ending in "_bak.tpq" is
    // not opened as it stands but first needs a new name.
    prompts.Choose(LowerPath("Copy.tpq"));
    EXPECT_TRUE(App().OpenProjectFile(LowerPath("base_bak.tpq").c_str()));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], "File " + LowerPath("base_bak.tpq") +
                                    "\nThe \"_bak\" characters indicate that this is a backup project file.  "
                                    "It must be renamed.");
    ASSERT_EQ(prompts.requests.size(), 2u);
    // The dialog starts from the backup's own name, which the user then has to change.
    EXPECT_EQ(prompts.requests[1].fileName, "base_bak.tpq");
    ASSERT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(Caption(), "Tessarun - copy.tpq");
    // Copied, not moved: the backup stays; the copy got a backup of its own.
    for (const char* name :
         {"base_bak.tpq", "base_bak.dir", "copy.tpq", "copy.dir", "copy_bak.tpq", "copy_bak.dir"})
        EXPECT_TRUE(Exists(LowerPath(name))) << name;
    Command(CM_CLOSEPROJECT);
    EXPECT_EQ(ReadStore(LowerPath("copy.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, ABackupNameIsRefusedForANewProject) {
    // The ending "_bak" is kept for backups. A project with such a name could not be told from the
    // backup of "job.tpq".
    prompts.Choose(LowerPath("job_bak.tpq"));
    Command(CM_NEWPROJECT);
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"Project name is illegal."});
    ASSERT_EQ(prompts.requests.size(), 2u); // offered again, then cancelled
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(Exists(LowerPath("job_bak.tpq")));
}

TEST_F(ProjectCommands, ANewProjectOverAnExistingOneReplacesIt) {
    ASSERT_TRUE(MakeProject("twice.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("twice.tpq").c_str()));
    // Marks the old store. A fresh one starts with "Field Book 1", so without this name the old
    // and the new project would look the same at the end.
    RenameFirstFieldBook("First run");
    Command(CM_CLOSEPROJECT);
    prompts.Choose(LowerPath("twice.tpq"));
    // No question about overwriting is expected from the application: New Project passes
    // OFN_OVERWRITEPROMPT, which has the Windows file dialog ask it.
    Command(CM_NEWPROJECT);
    ASSERT_TRUE(App().IsProjectOpen());
    Command(CM_CLOSEPROJECT);
    EXPECT_EQ(ReadStore(LowerPath("twice.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, AProjectFolderWithoutItsFileIsDeletedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(CreateDirectoryA(LowerPath("lone.dir").c_str(), nullptr));
    // A file the application knows nothing about serves as a witness: it survives if the folder is
    // left alone and is gone if the folder is deleted.
    ASSERT_TRUE(testkit::WriteFileBytes(LowerPath("lone.dir\\notes.txt"), "keep me"));
    prompts.Choose(LowerPath("lone.tpq"));
    prompts.Answer(IDNO);
    Command(CM_NEWPROJECT);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], "The project directory " + LowerPath("lone.dir") +
                                    " exists without its project file " + LowerPath("lone.tpq") +
                                    ".\nDelete the directory and everything in it?");
    // Deleting cannot be taken back, so No is the default button here as well.
    EXPECT_EQ(prompts.boxFlags[0], UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(prompts.requests.size(), 2u); // back to the dialog, then cancelled
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(Exists(LowerPath("lone.tpq")));
    EXPECT_EQ(testkit::ReadFileBytes(LowerPath("lone.dir\\notes.txt")), "keep me");

    prompts.Choose(LowerPath("lone.tpq"));
    prompts.Answer(IDYES);
    Command(CM_NEWPROJECT);
    ASSERT_TRUE(App().IsProjectOpen());
    // The new project has a "lone.dir" of its own again, so the missing notes, not a missing
    // folder, show that the old contents were deleted.
    EXPECT_FALSE(Exists(LowerPath("lone.dir\\notes.txt")));
}

TEST_F(ProjectCommands, ANewProjectInAMissingFolderIsReported) {
    prompts.Choose(LowerPath("nowhere\\p.tpq"));
    Command(CM_NEWPROJECT);
    // The box names the folder that is missing, not the project file that was chosen.
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{LowerPath("nowhere") + " is an Invalid pathname!"});
    // The status text and the wait cursor were taken away before the box.
    EXPECT_EQ(prompts.statusAtBox, std::vector<std::string>{""});
    EXPECT_EQ(prompts.waitCursorAtBox, std::vector<bool>{false});
    EXPECT_FALSE(App().IsProjectOpen());
    // The missing folder must not be created along the way.
    EXPECT_FALSE(Exists(LowerPath("nowhere")));
}

TEST_F(ProjectCommands, AProjectFileThatCannotBeMadeIsReported) {
    // A folder stands where the project file would be.
    ASSERT_TRUE(CreateDirectoryA(LowerPath("clash.tpq").c_str(), nullptr));
    prompts.Choose(LowerPath("clash.tpq"));
    Command(CM_NEWPROJECT);
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"Could not create project " + LowerPath("clash.tpq")});
    EXPECT_FALSE(App().IsProjectOpen());
    // The failed attempt must not leave a companion folder behind, which would then be a folder
    // without its project file.
    EXPECT_FALSE(Exists(LowerPath("clash.dir")));
    EXPECT_EQ(Caption(), "Tessarun");
}

TEST_F(ProjectCommands, AProjectHeldByAnotherProgramIsRefusedAndItsBackupKept) {
    ASSERT_TRUE(MakeProject("busy.tpq"));
    ASSERT_TRUE(App().OpenProjectFile(LowerPath("busy.tpq").c_str()));
    Command(CM_CLOSEPROJECT);
    // Another program has the project open.
    auto* other = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    // A second store object opened on the same folder plays the other program.
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->Open(LowerPath("busy.dir").c_str()));
    // With the backup's file out of the way, its absence further down proves that a refused
    // opening does not write a new backup.
    ASSERT_TRUE(DeleteFileA(LowerPath("busy_bak.tpq").c_str()));

    EXPECT_FALSE(App().OpenProjectFile(LowerPath("busy.tpq").c_str()));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The message has the project's path on its first line and the reason on the next, so the two
    // are checked separately.
    EXPECT_EQ(prompts.boxes[0].find("Could not open project " + LowerPath("busy.tpq") + "\n"), 0u);
    EXPECT_NE(prompts.boxes[0].find("already open in this or another program"), std::string::npos);
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(App().HasCompanionFolder());
    EXPECT_EQ(Caption(), "Tessarun");
    EXPECT_FALSE(Exists(LowerPath("busy_bak.tpq")));

    other->Close();
    SvrDeleteObject(other);
    // The same call succeeds once the other holder has let go, so the refusal left nothing behind
    // in the application that would block a later opening.
    EXPECT_TRUE(App().OpenProjectFile(LowerPath("busy.tpq").c_str()));
}

TEST_F(ProjectCommands, ANewProjectIsNeverMadeOverOneThatAnotherProgramHolds) {
    ASSERT_TRUE(MakeProject("held.tpq"));
    auto* other = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->Open(LowerPath("held.dir").c_str()));
    prompts.Choose(LowerPath("held.tpq"));
    Command(CM_NEWPROJECT);
    // The other holder lets go before any ASSERT below can end the test early, so a failure here
    // does not leave the store open for the tests that follow.
    other->Close();
    SvrDeleteObject(other);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].find("Could not open project " + LowerPath("held.tpq") + "\n"), 0u);
    EXPECT_NE(prompts.boxes[0].find("already open in this or another program"), std::string::npos);
    EXPECT_FALSE(App().IsProjectOpen());
    // New Project over an existing name normally replaces it, as an earlier test shows. Here the
    // store must still be there and readable.
    EXPECT_EQ(ReadStore(LowerPath("held.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

// One way for a project to be damaged on disk. makeStore is meant to go together with makeFolder,
// since the store is created inside that folder.
struct BrokenProjectCase {
    const char* name;
    bool makeFolder;     // the companion folder exists
    bool makeStore;      // with the store's tables but no project in them
    const char* message; // the path the message names, relative to the data folder
};

// Combines the project fixture with a table row, so each row runs as a test of its own with a
// newly set up fixture.
class BrokenProjects : public apptest::ProjectTest, public testing::WithParamInterface<BrokenProjectCase> {};

TEST_P(BrokenProjects, AreReportedAndNothingIsOpen) {
    const BrokenProjectCase& c = GetParam();
    std::string file = std::string(c.name) + ".tpq", folder = std::string(c.name) + ".dir";
    // An empty project file is normal, as the New Project test shows, so whatever goes wrong here
    // comes from the folder.
    ASSERT_TRUE(testkit::WriteFileBytes(LowerPath(file), ""));
    if (c.makeFolder) ASSERT_TRUE(CreateDirectoryA(LowerPath(folder).c_str(), nullptr));
    if (c.makeStore) {
        auto* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
        // Create makes the tables but no project object. The store is closed and deleted again so
        // that the opening fails for want of a project and not because the store is in use.
        ASSERT_TRUE(db->Create(LowerPath(folder).c_str()));
        db->Close();
        SvrDeleteObject(db);
    }
    EXPECT_FALSE(App().OpenProjectFile(LowerPath(file).c_str()));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // Which path the message names depends on the damage: the folder if it is missing, otherwise
    // the project file.
    EXPECT_EQ(prompts.boxes[0].find("Could not open project " + LowerPath(c.message)), 0u)
        << prompts.boxes[0];
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(App().HasCompanionFolder());
    EXPECT_FALSE(MenuItemEnabled(CM_CLOSEPROJECT));
    EXPECT_FALSE(MenuItemEnabled(CM_UPDATEBACKUP));
    // A backup made from a damaged project would be worthless and could replace a good one, so a
    // failed opening must not make any.
    EXPECT_FALSE(Exists(LowerPath(std::string(c.name) + "_bak.tpq")));
    EXPECT_TRUE(Exists(LowerPath(file)));
}

// For "nodir" both flags are false, so just the file exists and the message names "nodir.dir".
// "notables" has an empty folder, "noproject" has a store without a project, and both messages
// name the ".tpq".
INSTANTIATE_TEST_SUITE_P(Folders, BrokenProjects,
                         testing::Values(BrokenProjectCase{"nodir", false, false, "nodir.dir"},
                                         BrokenProjectCase{"notables", true, false, "notables.tpq"},
                                         BrokenProjectCase{"noproject", true, true, "noproject.tpq"}));

TEST_F(ProjectCommands, AProjectFileInUseIsNotOpened) {
    ASSERT_TRUE(MakeProject("locked.tpq"));
    // Share mode 0 keeps everyone else from opening the file while this handle exists, which is
    // what the application then runs into.
    HANDLE held =
        CreateFileA(LowerPath("locked.tpq").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(App().OpenProjectFile(LowerPath("locked.tpq").c_str()));
    CloseHandle(held);
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"Could not open project " + LowerPath("locked.tpq")});
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_FALSE(Exists(LowerPath("locked_bak.tpq")));
    EXPECT_EQ(ReadStore(LowerPath("locked.dir")).fieldBooks, std::vector<std::string>{"Field Book 1"});
}

TEST_F(ProjectCommands, WithoutAPrinterObjectAProjectStillOpens) {
    // Takes the printer object away from the application. The fixture's own one still exists but
    // is no longer told about projects, so its title stays empty.
    App().SetPrinterForTest(nullptr);
    prompts.Choose(LowerPath("plain.tpq"));
    Command(CM_NEWPROJECT);
    EXPECT_TRUE(App().IsProjectOpen());
    EXPECT_EQ(printer.documentName, "");
}

} // namespace
