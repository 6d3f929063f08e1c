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

class VDirectory;

class SProjectApplication : public SApplication {
public:
    static const int kDefaultAutoUpdateDelta = 15; // seconds

    explicit SProjectApplication(const char* name);
    ~SProjectApplication() override;

    // SApplication's answer; when closing is allowed the project is closed, not restored.
    bool CanClose() override;
    bool IdleAction(long idleCount) override;
    // Stamps the last-input time on mouse button, key and hot-key messages, then hands the
    // message to the window class library.
    bool ProcessMsg(MSG& message) override;
    void OpenMruFile(const char* path) override { OpenProject(path); }

    // Opens the project file when it exists.
    virtual bool OpenProject(const char* path);
    // The store's side of a project's life: after creating, after opening, before closing.
    virtual void ProjectCreated() = 0;
    virtual void ProjectOpened() = 0;
    virtual void ProjectClosing() = 0;
    // Writes what the open project holds in memory; nothing is held here.
    virtual bool FlushProject(int flag) { return true; }
    virtual void UpdateCaption();

    // Closes the open project (restoring its backup first when asked); nothing when none is open.
    void CloseProject(bool restore);
    bool HasCompanionFolder() const { return companionFolder_ != nullptr; }

    // The project file commands.
    void CmNewProject();
    void CmOpenProject();
    void CmCloseProject();
    void CmRenameMoveProject();
    void CmSnapshotCopy();
    void CmAbandonChanges();
    void CmUpdateBackup();

    int GetAutoUpdateDelta() const { return autoUpdateDelta_; }
    time_t GetLastInputTime() const { return lastInput_; }
    const std::string& GetDataFolder() const { return dataFolder_; }
    const char* GetProgramFolder() const { return programFolder_; }
    const std::string& GetProjectExtension() const { return projectExtension_; }
    const std::string& GetFileFilter() const { return fileFilter_; }

    // The clock of the input stamps and of the auto-update, in seconds as time(NULL) counts.
    using Clock = std::function<time_t()>;
    void SetClock(Clock clock);

protected:
    void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
    void SetProjectExtension(const char* extension) { projectExtension_ = extension ? extension : ""; }
    void SetFileFilter(const std::string& filter) { fileFilter_ = filter; }
    // The program file's folder without a trailing "\".
    void SetProgramFolder(const std::string& folder);
    // Makes the folder when it is missing; false when it can be neither found nor made.
    static bool EnsureFolder(const std::string& path);

    std::string projectName_;               // the project file's name, empty while none is open
    std::string projectFolderName_;         // the companion folder's name
    VDirectory* projectFolder_ = nullptr;   // the folder of the project file
    VDirectory* companionFolder_ = nullptr; // set exactly while a project is open
    std::string lastSuggestedName_;

private:
    std::string projectExtension_;
    std::string dataFolder_;
    std::string fileFilter_;
    int autoUpdateDelta_ = kDefaultAutoUpdateDelta;
    time_t lastInput_ = 0;
    char programFolder_[256] = {};
    Clock clock_;
};
