// SProjectApplication: the application base that owns the file side of a project (the
// project file, its companion ".dir" folder with the store's tables, backups and snapshots),
// the auto-update delay and the time of the user's last input.
//
// While a project is open the companion folder object is set; idle processing then calls
// FlushProject once "AutoUpdateDelta" seconds have passed since the last mouse button, key
// or hot-key message. The delay is read from the application's profile section at
// construction and written back by the destructor.
#pragma once

#include <time.h>

#include <functional>
#include <string>

#include "framework/application.h"
#include "projectprompts.h"

class ProjectPrompts;
class VDirectory;

class SProjectApplication : public SApplication {
public:
    static const int kDefaultAutoUpdateDelta = 15; // seconds
    // Help ids of the project dialogs.
    static const DWORD kOpenProjectHelp = 10001;
    static const DWORD kNewProjectHelp = 10002;
    static const DWORD kRenameMoveHelp = 10003;
    static const DWORD kSnapshotHelp = 10004;

    explicit SProjectApplication(const char* name);
    ~SProjectApplication() override;

    // SApplication's answer; when closing is allowed the project is closed, not restored.
    bool CanClose() override;
    bool IdleAction(long idleCount) override;
    // Stamps the last-input time on mouse button, key and hot-key messages, then hands the
    // message to the window class library.
    bool ProcessMsg(MSG& message) override;
    void OpenMruFile(const char* path) override { OpenProject(path); }

    // Opens the project file when it exists; message 10008 when nothing of that name is there.
    virtual bool OpenProject(const char* path);
    // The store's side of a project's life: after the files of a new project were made, after
    // the files of a project were found, before the files are let go. The first two answer
    // whether the project is open in the store; ProjectClosing whether the store is closed.
    virtual bool ProjectCreated() = 0;
    virtual bool ProjectOpened() = 0;
    virtual bool ProjectClosing() = 0;
    // Writes what the open project holds in memory; nothing is held here.
    virtual bool FlushProject(int flag) { return true; }
    virtual void UpdateCaption();
    // Whether the store of a companion folder can be opened now (another program may hold it);
    // when not, *problem says why. The base cannot tell and answers true.
    virtual bool CanOpenStore(const char* folder, std::string* problem) { return true; }
    // Whether another program (or another database object) holds the store of a companion
    // folder, with the store's reason in *problem. The base cannot tell and answers false.
    virtual bool IsStoreInUse(const char* folder, std::string* problem) { return false; }
    // The store's text for its last failure, empty when there is none.
    virtual std::string StoreProblem() { return std::string(); }

    // Opens a project file: the open project is closed first, a backup project is copied to a
    // new name first, every other project has its backup refreshed. False leaves none open.
    bool OpenProjectFile(const char* path);
    // Closes the open project (restoring its backup first when asked); nothing when none is
    // open. False when the store could not be closed (its project is let go all the same).
    bool CloseProject(bool restore);
    bool HasCompanionFolder() const { return companionFolder_ != nullptr; }

    // The project file commands.
    void CmNewProject();
    void CmOpenProject();
    void CmCloseProject();
    void CmRenameMoveProject();
    void CmSnapshotCopy();
    void CmAbandonChanges();
    void CmUpdateBackup();

    // Names and paths of project files, all produced in lower case except ProjectFolderName.
    // A project file "stem.tpq" has its companion folder "stem.dir", its backup
    // "stem_bak.tpq" with "stem_bak.dir" and its snapshots "stem_001.tpq" to "stem_999.tpq".
    static std::string ProjectFolderName(const std::string& name);
    std::string BackupName(const std::string& name) const;
    bool IsBackupName(const std::string& name) const;
    static std::string ProjectPath(const std::string& folder, const std::string& name);
    // The next free "project<n>.<extension>" in the folder, from the last name offered on;
    // it becomes the last name offered.
    std::string NewProjectName(const std::string& folder);
    std::string SnapshotName(const std::string& folder, const std::string& name) const;

    // Whole projects: the project file and its companion folder together.
    bool CopyProject(const std::string& sourceName, const std::string& destinationPath, bool copy);
    bool CopyOrMoveProject(TWindow* owner, const std::string& sourceFolder, const std::string& sourceName,
                           const std::string& destinationFolder, const std::string& destinationName,
                           bool copy);
    bool RenameMoveProject(bool copy);
    bool SetProjectPaths(const std::string& path);

    const std::string& GetProjectName() const { return projectName_; }
    // The project file's full path, empty while no project folder is held.
    std::string GetProjectFilePath() const;
    const std::string& GetLastSuggestedName() const { return lastSuggestedName_; }

    int GetAutoUpdateDelta() const { return autoUpdateDelta_; }
    time_t GetLastInputTime() const { return lastInput_; }
    const std::string& GetDataFolder() const { return dataFolder_; }
    const char* GetProgramFolder() const { return programFolder_; }
    const std::string& GetProjectExtension() const { return projectExtension_; }
    const std::string& GetFileFilter() const { return fileFilter_; }

    // The clock of the input stamps and of the auto-update, in seconds as time(NULL) counts.
    using Clock = std::function<time_t()>;
    void SetClock(Clock clock);
    // Who answers the project commands' dialogs and boxes (none: the real ones); not owned.
    void SetPrompts(ProjectPrompts* prompts);

protected:
    // The prompter in use: the test's when one was handed over, else the real dialogs.
    ProjectPrompts& Prompts();
    void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
    void SetProjectExtension(const char* extension) { projectExtension_ = extension ? extension : ""; }
    void SetFileFilter(const std::string& filter) { fileFilter_ = filter; }
    // The program file's folder without a trailing "\".
    void SetProgramFolder(const std::string& folder);
    // Makes the folder when it is missing; false when it can be neither found nor made.
    static bool EnsureFolder(const std::string& path);

    // Copies or moves one entry (a file or a folder) between folders; the one door through
    // which whole projects travel.
    virtual bool TransferEntry(VDirectory* from, const std::string& name, VDirectory* to,
                               const std::string& newName, bool copy);
    // Hides the wait text, then shows the box (a warning unless flags say otherwise).
    int ShowMessage(const std::string& text, UINT flags = MB_OK | MB_ICONEXCLAMATION);
    // 10008 with the name, and the store's reason on a line of its own when it gave one.
    void ShowOpenFailure(const std::string& name);

    std::string projectName_;               // the project file's name, empty while none is open
    std::string projectFolderName_;         // the companion folder's name
    VDirectory* projectFolder_ = nullptr;   // the folder of the project file
    VDirectory* companionFolder_ = nullptr; // set exactly while a project is open
    std::string lastSuggestedName_;

private:
    enum class NewResult { Done, AskAgain };
    struct Transfer;

    NewResult CreateProjectFiles(const std::string& path);
    bool OpenProjectFiles(const std::string& path);
    bool RefreshBackup();
    // Lets go of both folder objects and the project's name.
    void ReleaseFolders();
    ProjectFileRequest SaveRequest(unsigned titleId, DWORD helpId, const std::string& fileName) const;
    // The project reopened after a command that closed it for a copy; false leaves none open.
    bool ReopenProject();
    bool RunTransfer(Transfer& transfer);

    std::string projectExtension_;
    std::string dataFolder_;
    std::string fileFilter_;
    int autoUpdateDelta_ = kDefaultAutoUpdateDelta;
    time_t lastInput_ = 0;
    char programFolder_[256] = {};
    Clock clock_;
    ProjectPrompts* prompts_ = nullptr;
};
