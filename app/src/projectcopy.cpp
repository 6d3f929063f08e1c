// Whole projects copied or moved: the project file and its companion folder travel together,
// an existing destination is set aside until the new copy is complete, and a failure puts
// everything back where it was, so a project is never split or lost.
#include <stdio.h>

#include "baselib/asciicase.h"
#include "baselib/directory.h"
#include "messagetext.h"
#include "projectapp.h"
#include "projectdialogs.h"
#include "resource.h"
#include "wait.h"

namespace {

// Copies or moves a project between folders for the Rename/Move, snapshot and backup commands and
// points the application at a new place. CopyProject splits the destination and hands over to
// CopyOrMoveProject, which runs RunTransfer and turns its recorded failure into a message;
// RefreshBackup runs RunTransfer directly with its own message. RunTransfer works only on the
// Transfer it is given and on disk, while SetProjectPaths alone replaces the application's folder
// objects and names. Callers that have the store open close it first and reopen it afterwards.
const int kMostAsideNames = 100;

// The caller owns the returned object and must Destroy it. The type check comes first so that a
// missing path or a plain file gives null.
VDirectory* OpenExistingFolder(const std::string& path) {
    if (XebGetFileType(path.c_str()) != XEB_TYPE_DIRECTORY) return nullptr;
    return XebOpenDirectory(path.c_str(), 0);
}

// Owns one folder object and destroys it on every way out of RunTransfer. It must not be copied,
// since both copies would destroy the same folder.
struct FolderHolder {
    VDirectory* folder = nullptr;
    ~FolderHolder() {
        if (folder) folder->Destroy();
    }
};

// An entry of the destination renamed out of the way ("name.aside1"), so that it can be put
// back when the new copy fails and deleted once it is complete.
class SetAside {
public:
    SetAside(VDirectory* folder, const std::string& name) : folder_(folder), name_(name) {}
    // False when the entry exists and cannot be renamed.
    bool Take() {
        // Nothing to set aside counts as success; aside_ stays empty, which turns PutBack and Drop
        // into no-ops.
        if (folder_->GetFileType(name_.c_str()) == XEB_TYPE_NONE) return true;
        // Takes the first free name: with "plan.prj.aside1" already present, "plan.prj" becomes
        // "plan.prj.aside2". When all hundred names are taken the entry stays where it is and Take
        // fails.
        for (int i = 1; i <= kMostAsideNames; ++i) {
            std::string aside = name_ + ".aside" + std::to_string(i);
            if (folder_->GetFileType(aside.c_str()) != XEB_TYPE_NONE) continue;
            if (!folder_->Rename(name_.c_str(), aside.c_str())) return false;
            aside_ = aside;
            return true;
        }
        return false;
    }
    void PutBack() {
        if (aside_.empty()) return;
        // Whatever part of the new copy stands under the name goes first, to free it for the
        // rename.
        if (folder_->GetFileType(name_.c_str()) != XEB_TYPE_NONE) folder_->Delete(name_.c_str());
        folder_->Rename(aside_.c_str(), name_.c_str());
        aside_.clear();
    }
    void Drop() {
        if (!aside_.empty()) folder_->Delete(aside_.c_str());
        aside_.clear();
    }

private:
    VDirectory* folder_;
    std::string name_;
    // The name the entry has now; empty when nothing is set aside.
    std::string aside_;
};

} // namespace

// One copy or move of a project and how it ended.
struct SProjectApplication::Transfer {
    // The step that stopped the transfer; CopyOrMoveProject picks its message by it. DeleteFile
    // and DeleteFolder mean the old destination entry could not be set aside, File and Folder that
    // the new one could not be copied or moved.
    enum class Failure { None, SamePath, NoFolder, DeleteFile, DeleteFolder, File, Folder };

    std::string sourceFolder, sourceName, destinationFolder, destinationName;
    bool copy = true;

    Failure failure = Failure::None;
    // Filled only with NoFolder.
    std::string missingFolder;
    // Full paths, filled in by RunTransfer before its first check, so every failure message can
    // use them.
    std::string sourceFile, sourceCompanion, destinationFile, destinationCompanion;
};

bool SProjectApplication::TransferEntry(VDirectory* from, const std::string& name, VDirectory* to,
                                        const std::string& newName, bool copy) {
    return copy ? from->Copy(name.c_str(), to, newName.c_str())
                : from->Move(name.c_str(), to, newName.c_str());
}

// Shows nothing itself: it records the reason in t and leaves the message to the caller. The order
// is what makes a failure reversible: set both old entries aside, transfer the file, transfer the
// companion, and only then delete the old entries.
bool SProjectApplication::RunTransfer(Transfer& t) {
    using Failure = Transfer::Failure;
    std::string sourceCompanionName = ProjectFolderName(t.sourceName);
    // New entries get lower-case names on disk, while the source names are used just as they were
    // given.
    std::string destinationCompanionName = baselib::AsciiLowered(ProjectFolderName(t.destinationName));
    t.sourceFile = ProjectPath(t.sourceFolder, t.sourceName);
    t.sourceCompanion = ProjectPath(t.sourceFolder, sourceCompanionName);
    t.destinationFile = ProjectPath(t.destinationFolder, t.destinationName);
    t.destinationCompanion = ProjectPath(t.destinationFolder, destinationCompanionName);
    // A match of either path ends the transfer before anything is touched, because setting the
    // destination aside would rename the source itself away.
    if (t.destinationFile == t.sourceFile || t.destinationCompanion == t.sourceCompanion) {
        t.failure = Failure::SamePath;
        return false;
    }
    FolderHolder source{OpenExistingFolder(t.sourceFolder)};
    FolderHolder destination{OpenExistingFolder(t.destinationFolder)};
    if (!source.folder || !destination.folder) {
        // When both folders are missing, the source is the one reported.
        t.missingFolder = source.folder ? t.destinationFolder : t.sourceFolder;
        t.failure = Failure::NoFolder;
        return false;
    }
    // A source that does not exist is success with nothing done, so moving a project that has no
    // backup raises no error. This must stay ahead of the Take calls, or an existing destination
    // would be renamed for nothing.
    if (source.folder->GetFileType(t.sourceName.c_str()) == XEB_TYPE_NONE) return true;

    std::string destinationName = baselib::AsciiLowered(t.destinationName);
    SetAside oldFile(destination.folder, destinationName);
    SetAside oldCompanion(destination.folder, destinationCompanionName);
    if (!oldFile.Take()) {
        t.failure = Failure::DeleteFile;
        return false;
    }
    // The old file is already renamed by now, so a failure here has to undo that first.
    if (!oldCompanion.Take()) {
        oldFile.PutBack();
        t.failure = Failure::DeleteFolder;
        return false;
    }
    if (!TransferEntry(source.folder, t.sourceName, destination.folder, destinationName, t.copy)) {
        // PutBack does nothing when there was no old file, so a partly written new file has to be
        // removed here.
        if (destination.folder->GetFileType(destinationName.c_str()) != XEB_TYPE_NONE &&
            source.folder->GetFileType(t.sourceName.c_str()) != XEB_TYPE_NONE)
            destination.folder->Delete(destinationName.c_str());
        oldFile.PutBack();
        oldCompanion.PutBack();
        t.failure = Failure::File;
        return false;
    }
    if (!TransferEntry(source.folder, sourceCompanionName, destination.folder, destinationCompanionName,
                       t.copy)) {
        // Whatever part of the folder arrived goes; the file goes back to where it was.
        if (source.folder->GetFileType(sourceCompanionName.c_str()) != XEB_TYPE_NONE)
            destination.folder->Delete(destinationCompanionName.c_str());
        // After a copy the source still has its file and the new one can simply go. After a move
        // the destination holds the file, so it must travel back before oldFile.PutBack, which
        // deletes whatever stands under that name.
        if (t.copy)
            destination.folder->Delete(destinationName.c_str());
        else
            destination.folder->Move(destinationName.c_str(), source.folder, t.sourceName.c_str());
        oldFile.PutBack();
        oldCompanion.PutBack();
        t.failure = Failure::Folder;
        return false;
    }
    // Both parts have arrived, so the old entries are no longer needed for an undo.
    oldFile.Drop();
    oldCompanion.Drop();
    return true;
}

bool SProjectApplication::CopyOrMoveProject(TWindow* owner, const std::string& sourceFolder,
                                            const std::string& sourceName,
                                            const std::string& destinationFolder,
                                            const std::string& destinationName, bool copy) {
    SWait wait(
        MessageText(copy ? IDS_COPYINGPROJECT : IDS_MOVINGPROJECT, {sourceName, destinationName}).c_str());
    Transfer t;
    t.sourceFolder = sourceFolder;
    t.sourceName = sourceName;
    t.destinationFolder = destinationFolder;
    t.destinationName = destinationName;
    t.copy = copy;
    if (RunTransfer(t)) return true;

    std::string text;
    switch (t.failure) {
    case Transfer::Failure::SamePath:
        text = MessageText(IDS_CANNOTOVERWRITE, {t.destinationFile});
        break;
    case Transfer::Failure::NoFolder:
        text = MessageText(IDS_INVALIDPATH, {t.missingFolder});
        break;
    case Transfer::Failure::DeleteFile:
        text = MessageText(IDS_CANNOTDELETEPROJECT, {t.destinationFile});
        break;
    case Transfer::Failure::DeleteFolder:
        text = MessageText(IDS_CANNOTDELETEPROJECTFOLDER, {t.destinationCompanion, t.destinationFile});
        break;
    case Transfer::Failure::File:
        text = MessageText(IDS_CANNOTMOVEPROJECT, {t.sourceFile, t.destinationFile});
        break;
    case Transfer::Failure::Folder:
    default:
        text = MessageText(IDS_CANNOTMOVEPROJECTFOLDER,
                           {t.sourceCompanion, t.sourceFile, t.destinationCompanion});
        break;
    }
    // This box goes straight to Prompts instead of through ShowMessage, so the wait notice has to
    // be hidden here.
    wait.Hide();
    Prompts().ShowBox(owner, text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The source is looked up in the current project folder; the destination may be a bare name or a
// path. The application's own folders and names stay as they are, which lets a snapshot leave the
// current project in place.
bool SProjectApplication::CopyProject(const std::string& sourceName, const std::string& destinationPath,
                                      bool copy) {
    if (!projectFolder_) return false;
    std::string folder, name;
    // A bare name, such as a backup name, means the project's own folder.
    if (destinationPath.find_first_of("\\/") == std::string::npos) {
        folder = projectFolder_->GetPath();
        name = destinationPath;
        if (!IsPlainEntryName(name)) {
            ShowMessage(MessageText(IDS_INVALIDPATH, {destinationPath}));
            return false;
        }
    } else if (!SplitChosenPath(destinationPath, &folder, &name)) {
        ShowMessage(MessageText(IDS_INVALIDPATH, {destinationPath}));
        return false;
    }
    return CopyOrMoveProject(GetMainWindow(), projectFolder_->GetPath(), sourceName, folder, name, copy);
}

// Needs projectFolder_ to be set. Every failure gives the same message, naming the backup that
// could not be made.
bool SProjectApplication::RefreshBackup() {
    Transfer t;
    t.sourceFolder = t.destinationFolder = projectFolder_->GetPath();
    t.sourceName = projectName_;
    t.destinationName = BackupName(projectName_);
    t.copy = true;
    if (RunTransfer(t)) return true;
    ShowMessage(MessageText(IDS_CANNOTCREATEPROJECT, {ProjectPath(t.destinationFolder, t.destinationName)}));
    return false;
}

bool SProjectApplication::RenameMoveProject(bool copy) {
    if (!projectFolder_) return false;
    ProjectFileRequest request =
        SaveRequest(IDS_RENAMEMOVETITLE, kRenameMoveHelp, baselib::AsciiLowered(projectName_));
    std::string chosen;
    // Cancelling returns false with nothing changed on disk or in the application.
    if (Prompts().ChooseFile(GetMainWindow(), request, &chosen) != IDOK) return false;
    chosen = baselib::AsciiLowered(ResolveChosenPath(chosen));
    std::string oldPath = GetProjectFilePath();
    std::string oldName = projectName_;
    if (!CopyProject(oldName, chosen, copy)) return false;
    // The list follows the project to its new place once it is there.
    AddToMru(oldPath.c_str(), chosen.c_str());
    // The project has its new place even when its backup stays behind (the failure was shown).
    CopyProject(BackupName(oldName), BackupName(chosen), copy);
    // Comes last because CopyProject reads its source from projectFolder_, which must still be the
    // old folder while the backup is transferred.
    return SetProjectPaths(chosen);
}

// Opens both new folders before it lets go of the old ones, so a false result leaves the current
// project's folders and names untouched. The store is not opened here.
bool SProjectApplication::SetProjectPaths(const std::string& path) {
    std::string folder, name;
    if (!SplitChosenPath(path, &folder, &name)) return false;
    VDirectory* projectFolder = OpenExistingFolder(folder);
    if (!projectFolder) return false;
    std::string folderName = ProjectFolderName(name);
    // Creates the companion folder when it is not there.
    VDirectory* companion = projectFolder->OpenDirectory(folderName.c_str(), XEB_OPEN_CREATE);
    if (!companion) {
        projectFolder->Destroy();
        return false;
    }
    if (companionFolder_) companionFolder_->Destroy();
    if (projectFolder_) projectFolder_->Destroy();
    projectFolder_ = projectFolder;
    companionFolder_ = companion;
    projectName_ = name;
    projectFolderName_ = folderName;
    return true;
}
