// TApplication: the program (or a library's) application object: its main window, the
// message loop with idle processing, and the response table that the main window's commands
// reach last.
#pragma once

#include <windows.h>

#include "winlib/events.h"
#include "winlib/module.h"

class TWindow;

class TApplication : public TModule, public TEventHandler {
public:
    // For the current module; the show command comes from the program's start-up information.
    explicit TApplication(const char* name = nullptr, HINSTANCE instance = nullptr);
    // For a program entry that receives its own instance and show command.
    TApplication(const char* name, HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine,
                 int showCommand);
    ~TApplication() override;

    // InitApplication, InitInstance, the message loop and TermInstance; answers the exit code.
    virtual int Run();
    virtual void InitApplication() {}
    // Makes the main window (InitMainWindow), creates it and shows it with the show command.
    virtual void InitInstance();
    virtual void InitMainWindow() {}
    virtual int TermInstance(int status) { return status; }
    // Whether the program may end: asks the main window.
    virtual bool CanClose();
    // Idle processing while the queue is empty; true asks for another call before waiting.
    virtual bool IdleAction(long idleCount);
    // Pre-translation of one message by the windows from its target up (accelerators, dialog
    // keys); true when consumed.
    virtual bool ProcessAppMsg(MSG& message);
    // One message of the loop: pre-translated, or translated and dispatched.
    virtual bool ProcessMsg(MSG& message);

    // A change of the Windows settings (WM_SETTINGCHANGE), passed on by the main frame
    // window; the section may be null.
    virtual void EvWinIniChange(const char* section) {}

    // The main window belongs to the application, which deletes it; answers the previous one.
    virtual TWindow* SetMainWindow(TWindow* window);
    TWindow* GetMainWindow() const { return mainWindow_; }
    int GetShowCommand() const { return showCommand_; }
    void SetShowCommand(int command) { showCommand_ = command; }

    // The 3-D controls library ("CTL3D32.DLL") for this application's dialogs; false when the
    // library cannot be loaded.
    bool EnableCtl3d(bool enable = true);
    bool Ctl3dEnabled() const { return ctl3d_ != nullptr; }

protected:
    int MessageLoop();

private:
    void Register();

    TWindow* mainWindow_ = nullptr;
    int showCommand_ = SW_SHOWNORMAL;
    HMODULE ctl3d_ = nullptr;
};

// The application object of the current module, or none.
TApplication* GetApplicationObject();

// Defined by a program built on the library; its entry calls it with the command line.
int OwlMain(int argc, char* argv[]);
