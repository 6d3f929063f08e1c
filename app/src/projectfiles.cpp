// The project file commands of SProjectApplication: New, Open, Close, Snapshot, Update Backup,
// Abandon Changes and Rename/Move, the opening of a project file with its backup, and the
// main window's caption.
#include <string.h>

#include "baselib/asciicase.h"
#include "baselib/directory.h"
#include "baselib/sharedheap.h"
#include "framework/messagebox.h"
#include "messagetext.h"
#include "projectapp.h"
#include "projectdialogs.h"
#include "resource.h"
#include "wait.h"
#include "winlib/window.h"

namespace {

// Runs the project commands: each asks for a path through ProjectPrompts, then closes, creates,
// opens or copies a project. The state they share is the two folder objects and the two names,
// which belong together: opening fills them step by step and ReleaseFolders clears them all. New
// and Open close the current project before they touch the next one. Rename/Move, Snapshot and
// Update Backup keep the project but close its store around the copying, then call ReopenProject
// whatever the outcome. The caption is drawn from projectName_, so it is updated after the names
// change.
const DWORD kSaveDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP;
// The dialog itself insists on an existing file, so CmOpenProject can go to OpenProjectFile
// without the check OpenProject makes.
const DWORD kOpenDialogFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP;

bool IsFolder(const std::string& path) {
    return XebGetFileType(path.c_str()) == XEB_TYPE_DIRECTORY;
}

// A folder object for an existing folder; none when the path names no folder.
VDirectory* OpenExistingFolder(const std::string& path) {
    if (!IsFolder(path)) return nullptr;
    return XebOpenDirectory(path.c_str(), 0);
}

// The real dialogs and boxes.
ProjectPrompts& RealPrompts() {
    // Built on first use and shared from then on; Prompts falls back to it when no other prompts
    // are set.
    static ProjectPrompts prompts;
    return prompts;
}

} // namespace

// Returns the dialog's answer and writes the path only on IDOK, so the caller's string is
// unchanged after a cancel.
int ProjectPrompts::ChooseFile(TWindow* owner, const ProjectFileRequest& request, std::string* path) {
    TOpenSaveDialog::TData data(request.flags, request.filter.c_str(), request.initialFolder.c_str(),
                                request.defaultExtension.empty() ? nullptr
                                                                 : request.defaultExtension.c_str());
    // The suggested name is cut to the dialog's buffer if it is too long.
    snprintf(data.FileName.data(), data.FileName.size(), "%s", request.fileName.c_str());
    int answer;
    // These two dialog classes resolve the chosen path, and the save one refuses an illegal
    // project name. ChooseDataFiles uses the plain framework dialogs, because data files need not
    // follow the project naming.
    if (request.save) {
        FileSaveDlg dialog(owner, data, request.title.c_str(), request.helpId);
        answer = dialog.Execute();
    } else {
        FileOpenDlg dialog(owner, data, request.title.c_str(), request.helpId);
        answer = dialog.Execute();
    }
    // The length is bounded by the buffer, so a name that fills it without a terminator is not
    // read past its end.
    if (answer == IDOK)
        *path = std::string(data.FileName.data(), strnlen(data.FileName.data(), data.FileName.size()));
    return answer;
}

// Null means the user cancelled or no list could be made. The save branch builds a list of one
// path by hand, so callers get a list from either kind of dialog.
VLinkList* ProjectPrompts::ChooseDataFiles(TWindow* owner, const ProjectFileRequest& request) {
    TOpenSaveDialog::TData data(request.flags, request.filter.c_str(), request.initialFolder.c_str(),
                                request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str(),
                                request.nameBufferSize);
    snprintf(data.FileName.data(), data.FileName.size(), "%s", request.fileName.c_str());
    if (request.save) {
        SFileSaveDialog dialog(owner, data, TResId(), request.title.c_str(), nullptr, request.helpId);
        if (dialog.Execute() != IDOK) return nullptr;
        VLinkList* chosen = XebCreateLinkList(sizeof(char*), 16);
        std::string path(data.FileName.data(), strnlen(data.FileName.data(), data.FileName.size()));
        char* text = static_cast<char*>(_malloc(uint32_t(path.size() + 1)));
        if (text) memcpy(text, path.c_str(), path.size() + 1);
        // The list stores the pointer, so the text is freed here only when the list did not take
        // it.
        if (chosen && text && !chosen->AddTail(&text))
            _free(text);
        else if (!chosen)
            _free(text);
        return chosen;
    }
    SFileOpenDialog dialog(owner, data, TResId(), request.title.c_str(), nullptr, request.helpId);
    if (dialog.Execute() != IDOK) return nullptr;
    return dialog.GetFileList();
}

int ProjectPrompts::ShowBox(TWindow* owner, const std::string& text, UINT flags) {
    return SMessageBox(owner ? owner->GetHandle() : nullptr, text.c_str(), flags);
}

// The pointer is borrowed: it must stay valid until it is replaced. Null brings back the real
// dialogs.
void SProjectApplication::SetPrompts(ProjectPrompts* prompts) {
    prompts_ = prompts;
}

ProjectPrompts& SProjectApplication::Prompts() {
    return prompts_ ? *prompts_ : RealPrompts();
}

// Hides the innermost wait notice before the box appears, and returns the box's answer so that
// yes/no questions can go through here too.
int SProjectApplication::ShowMessage(const std::string& text, UINT flags) {
    if (SWait* wait = SWait::Innermost()) wait->Hide();
    return Prompts().ShowBox(GetMainWindow(), text, flags);
}

// Adds the store's own reason on a second line when there is one.
void SProjectApplication::ShowOpenFailure(const std::string& name) {
    std::string text = MessageText(IDS_CANNOTOPENPROJECT, {name});
    std::string problem = StoreProblem();
    if (!problem.empty()) text += "\n" + problem;
    ShowMessage(text);
}

std::string SProjectApplication::GetProjectFilePath() const {
    if (!projectFolder_) return std::string();
    return ProjectPath(projectFolder_->GetPath(), projectName_);
}

// Shared by New, Snapshot and Rename/Move. The dialog starts in the data folder, not in the
// current project's folder.
ProjectFileRequest SProjectApplication::SaveRequest(unsigned titleId, DWORD helpId,
                                                    const std::string& fileName) const {
    ProjectFileRequest request;
    request.save = true;
    request.title = LoadString(titleId);
    request.helpId = helpId;
    request.flags = kSaveDialogFlags;
    request.filter = fileFilter_;
    request.initialFolder = dataFolder_;
    request.fileName = fileName;
    request.defaultExtension = projectExtension_;
    return request;
}

// Null pointers are skipped and pointers are cleared after use, so this works at any stage of a
// half-finished opening and can be repeated. It neither flushes nor closes the store; CloseProject
// does that beforehand.
void SProjectApplication::ReleaseFolders() {
    if (companionFolder_) companionFolder_->Destroy();
    companionFolder_ = nullptr;
    if (projectFolder_) projectFolder_->Destroy();
    projectFolder_ = nullptr;
    projectName_.clear();
    projectFolderName_.clear();
}

void SProjectApplication::UpdateCaption() {
    TWindow* main = GetMainWindow();
    if (!main || !main->GetHandle()) return;
    std::string caption = GetName() ? GetName() : "";
    if (!projectName_.empty()) caption += " - " + projectName_;
    main->SetCaption(caption.c_str());
}

// Asks until a project is made, a failure has been shown or the user cancels. The current project
// is closed only in CreateProjectFiles, so cancelling the first dialog leaves it open.
void SProjectApplication::CmNewProject() {
    ProjectFileRequest request =
        SaveRequest(IDS_NEWPROJECTTITLE, kNewProjectHelp, NewProjectName(dataFolder_));
    for (;;) {
        std::string chosen;
        if (Prompts().ChooseFile(GetMainWindow(), request, &chosen) != IDOK) return;
        chosen = baselib::AsciiLowered(ResolveChosenPath(chosen));
        // If the name is refused, the next dialog starts with it instead of the first suggestion.
        request.fileName = chosen;
        // Opening a project under a backup name forces a copy to another name, so one is not
        // created that way.
        if (IsBackupName(chosen)) {
            ShowMessage(LoadString(IDS_BACKUPNAMEILLEGAL));
            continue;
        }
        if (CreateProjectFiles(chosen) == NewResult::Done) return;
    }
}

// Done also covers failures, which have been shown by then; only AskAgain brings the dialog back.
// The question and the in-use check come before the first change on disk, so stopping at either
// leaves the files as they were.
SProjectApplication::NewResult SProjectApplication::CreateProjectFiles(const std::string& path) {
    CloseProject(false);
    SWait wait(MessageText(IDS_CREATINGPROJECT, {path}).c_str());
    std::string folder, name;
    if (!SplitChosenPath(path, &folder, &name)) {
        ShowMessage(MessageText(IDS_INVALIDPATH, {path}));
        return NewResult::Done;
    }
    projectFolder_ = OpenExistingFolder(folder);
    if (!projectFolder_) {
        ShowMessage(MessageText(IDS_INVALIDPATH, {folder}));
        ReleaseFolders();
        return NewResult::Done;
    }
    projectName_ = name;
    projectFolderName_ = ProjectFolderName(name);
    std::string filePath = ProjectPath(folder, name);
    std::string companionPath = ProjectPath(folder, projectFolderName_);

    // The user agreed to replace an existing project file; a companion folder standing alone
    // may hold another project's data, so it is deleted only when the user says so.
    bool fileExisted = projectFolder_->GetFileType(name.c_str()) != XEB_TYPE_NONE;
    bool folderExists = projectFolder_->GetFileType(projectFolderName_.c_str()) != XEB_TYPE_NONE;
    // Without a project file the save dialog had nothing to ask about, so the question is put
    // here, with No as the default button.
    if (!fileExisted && folderExists &&
        ShowMessage(MessageText(IDS_DELETELONEFOLDER, {companionPath, filePath}),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        ReleaseFolders();
        return NewResult::AskAgain;
    }
    // A project that another program has open is never deleted under it.
    std::string problem;
    if (folderExists && IsStoreInUse(companionPath.c_str(), &problem)) {
        ShowMessage(MessageText(IDS_CANNOTOPENPROJECT, {filePath}) + "\n" + problem);
        ReleaseFolders();
        return NewResult::Done;
    }
    wait.SetText();

    // Opening for reading and writing shows that the file can be used; the object itself is not
    // needed and is destroyed at once.
    VFile* file = projectFolder_->OpenFile(name.c_str(), XEB_OPEN_READWRITE | XEB_OPEN_CREATE);
    if (!file) {
        ShowMessage(MessageText(IDS_CANNOTCREATEPROJECT, {filePath}));
        ReleaseFolders();
        return NewResult::Done;
    }
    file->Destroy();
    // The old data goes only after the project file could be opened, so a folder that refuses the
    // file does not cost the user the companion.
    if (folderExists && !projectFolder_->Delete(projectFolderName_.c_str())) {
        ShowMessage(MessageText(IDS_CANNOTDELETEPROJECTFOLDER, {companionPath, filePath}));
        ReleaseFolders();
        return NewResult::Done;
    }
    companionFolder_ = projectFolder_->OpenDirectory(projectFolderName_.c_str(), XEB_OPEN_CREATE);
    if (!companionFolder_ || !IsFolder(companionPath)) {
        ShowMessage(MessageText(IDS_CANNOTOPENPROJECT, {name}));
        ReleaseFolders();
        return NewResult::Done;
    }
    // Creates the store in the new companion folder, so both folders and names must be set by now.
    if (!ProjectCreated()) {
        ShowOpenFailure(name);
        ReleaseFolders();
        UpdateCaption();
        return NewResult::Done;
    }
    // The store is open from here on, so a failure goes through CloseProject, which closes it,
    // where the earlier ones only release the folders.
    if (!FlushProject(1)) {
        ShowMessage(MessageText(IDS_CANNOTUPDATEPROJECT, {filePath}));
        CloseProject(false);
        return NewResult::Done;
    }
    UpdateCaption();
    return NewResult::Done;
}

void SProjectApplication::CmOpenProject() {
    ProjectFileRequest request;
    request.save = false;
    request.title = LoadString(IDS_OPENPROJECTTITLE);
    request.helpId = kOpenProjectHelp;
    request.flags = kOpenDialogFlags;
    request.filter = fileFilter_;
    request.initialFolder = dataFolder_;
    std::string chosen;
    if (Prompts().ChooseFile(GetMainWindow(), request, &chosen) != IDOK) return;
    OpenProjectFile(chosen.c_str());
}

bool SProjectApplication::OpenProject(const char* path) {
    // Checked before OpenProjectFile closes anything, so a bad path leaves the current project
    // open.
    if (!path || XebGetFileType(path) == XEB_TYPE_NONE) {
        ShowMessage(MessageText(IDS_CANNOTOPENPROJECT, {path ? path : ""}));
        return false;
    }
    return OpenProjectFile(path);
}

// The current project is closed first and does not come back if the new one fails.
// OpenProjectFiles may stop with folders and names half set; its failures are all cleaned up here.
bool SProjectApplication::OpenProjectFile(const char* path) {
    CloseProject(false);
    std::string chosen = ResolveChosenPath(path ? path : "");
    SWait wait(MessageText(IDS_OPENINGPROJECT, {chosen}).c_str());
    if (OpenProjectFiles(chosen)) return true;
    ReleaseFolders();
    UpdateCaption();
    return false;
}

// Leaves cleaning up to OpenProjectFile. The order matters: check the file and folder, move off a
// backup name, test the store, refresh the backup, and open the store last.
bool SProjectApplication::OpenProjectFiles(const std::string& path) {
    std::string folder, name;
    if (!SplitChosenPath(path, &folder, &name)) {
        ShowMessage(MessageText(IDS_INVALIDPATH, {path}));
        return false;
    }
    projectFolder_ = OpenExistingFolder(folder);
    if (!projectFolder_) {
        ShowMessage(MessageText(IDS_INVALIDPATH, {folder}));
        return false;
    }
    projectName_ = name;
    projectFolderName_ = ProjectFolderName(name);

    // A missing or read-only project file cannot be opened for reading and writing.
    std::string filePath = ProjectPath(folder, name);
    VFile* file = projectFolder_->OpenFile(name.c_str(), XEB_OPEN_READWRITE);
    if (!file) {
        ShowMessage(MessageText(IDS_CANNOTOPENPROJECT, {filePath}));
        return false;
    }
    // The file was opened only as a test.
    file->Destroy();
    std::string companionPath = ProjectPath(folder, projectFolderName_);
    companionFolder_ = OpenExistingFolder(companionPath);
    if (!companionFolder_) {
        ShowMessage(MessageText(IDS_CANNOTOPENPROJECT, {companionPath}));
        return false;
    }

    projectName_ = baselib::AsciiLowered(projectName_);
    bool renamed = false;
    // A backup is not worked on directly: the user picks another name, the backup is copied there,
    // and RenameMoveProject switches the folders and names to the copy. The loop asks again if the
    // new name is a backup name too.
    while (IsBackupName(projectName_)) {
        ShowMessage(MessageText(IDS_BACKUPPROJECT, {GetProjectFilePath()}));
        // Cancelling the dialog or a failed copy ends the opening.
        if (!RenameMoveProject(true)) return false;
        renamed = true;
    }
    // The backup is refreshed only from a store that opens, so a project that another program
    // holds, or a folder without a store, never replaces a sound backup.
    std::string problem;
    // Asks companionFolder_ for its path, because after a rename the local companionPath still
    // names the backup's folder.
    if (!CanOpenStore(companionFolder_->GetPath(), &problem)) {
        std::string text = MessageText(IDS_CANNOTOPENPROJECT, {GetProjectFilePath()});
        if (!problem.empty()) text += "\n" + problem;
        ShowMessage(text);
        return false;
    }
    // The backup is made before the store opens, so it holds the project as it was before this
    // session; Abandon Changes goes back to it. A project just copied from a backup skips this
    // step.
    if (!renamed && !RefreshBackup()) return false;
    if (!ProjectOpened()) {
        ShowOpenFailure(GetProjectFilePath());
        return false;
    }
    UpdateCaption();
    return true;
}

// With restore, the backup is moved over the project, which undoes the session. The result tells
// whether the store closed; the folders are released either way. With no project open there is
// little to do, so New and Open call this without asking first.
bool SProjectApplication::CloseProject(bool restore) {
    bool storeClosed = true;
    if (companionFolder_) {
        FlushProject(0);
        storeClosed = ProjectClosing();
        // The folder object goes before the restore below, which renames and replaces that folder.
        companionFolder_->Destroy();
        companionFolder_ = nullptr;
    }
    if (projectFolder_) {
        std::string filePath = GetProjectFilePath();
        // A store that is still open keeps its files: nothing is moved over them.
        if (restore && storeClosed)
            CopyProject(BackupName(projectName_), projectName_, false);
        else if (!restore)
            AddToMru(nullptr, filePath.c_str());
        if (!storeClosed) ShowMessage(MessageText(IDS_CANNOTUPDATEPROJECT, {filePath}));
    }
    ReleaseFolders();
    UpdateCaption();
    return storeClosed;
}

void SProjectApplication::CmCloseProject() {
    CloseProject(false);
}

// Opens the store again in the folders currently set, after a command closed it to copy files. If
// that fails the project is given up.
bool SProjectApplication::ReopenProject() {
    if (ProjectOpened()) {
        UpdateCaption();
        return true;
    }
    // The path comes from projectFolder_, so the message has to precede ReleaseFolders.
    ShowOpenFailure(GetProjectFilePath());
    ReleaseFolders();
    UpdateCaption();
    return false;
}

void SProjectApplication::CmRenameMoveProject() {
    if (!companionFolder_) return;
    FlushProject(0);
    // If the store does not close, nothing is moved. ReopenProject then runs in every case: in the
    // old place after a cancel or failure, in the new one after a completed move.
    if (ProjectClosing()) RenameMoveProject(false);
    ReopenProject();
}

void SProjectApplication::CmSnapshotCopy() {
    if (!companionFolder_) return;
    ProjectFileRequest request =
        SaveRequest(IDS_SNAPSHOTTITLE, kSnapshotHelp, SnapshotName(dataFolder_, projectName_));
    std::string chosen;
    if (Prompts().ChooseFile(GetMainWindow(), request, &chosen) != IDOK) return;
    // A copy made without the latest changes would be incomplete, so a failed flush stops the
    // snapshot before the store is closed.
    if (!FlushProject(0)) {
        ShowMessage(MessageText(IDS_CANNOTUPDATEPROJECT, {projectName_}));
        return;
    }
    // CopyProject leaves the current names alone, so the original project is reopened, not the
    // snapshot.
    if (ProjectClosing()) CopyProject(projectName_, baselib::AsciiLowered(ResolveChosenPath(chosen)), true);
    ReopenProject();
}

void SProjectApplication::CmUpdateBackup() {
    if (!companionFolder_) return;
    if (!FlushProject(0)) {
        ShowMessage(MessageText(IDS_CANNOTUPDATEPROJECT, {projectName_}));
        return;
    }
    // The backup name has no folder, so the copy lands beside the project. From now on Abandon
    // Changes returns to this state.
    if (ProjectClosing()) CopyProject(projectName_, BackupName(projectName_), true);
    ReopenProject();
}

void SProjectApplication::CmAbandonChanges() {
    if (!companionFolder_) return;
    // No is the default button, since the changes cannot be brought back.
    if (ShowMessage(LoadString(IDS_ABANDONCHANGES), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // The project is closed after the restore and is not reopened.
    CloseProject(true);
}
