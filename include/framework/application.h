// SApplication: the framework's application, base of every application object of the
// system. It adds to the library's application the profile named after the program (its
// path with ".INI"), the name from the version resource, the main window's place and state
// and the bars' visibility kept in the profile, help keys for the main window, a printer
// that follows the Windows default printer, and the recently-used file list of the
// decorated MDI frame.
//
// Profile keys: "MainWindow" "Position" ("L=%d,T=%d,W=%d,H=%d") and "State" ("min", "max",
// "normal"), written when the application is destroyed; "ViewControlBar" and
// "ViewStatusBar" ("yes"/"no") in the section named after the application, written when it
// is asked whether it may close.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/help.h"
#include "framework/profile.h"
#include "winlib/application.h"

class TCommandEnabler;
class TControlBar;
class TDecoratedFrame;
class TPrinter;
class TStatusBar;

class SApplication : public SHelp, public TApplication {
public:
    SApplication(const char* name, HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine,
                 int showCommand);
    // For the current module (a program's own start-up information gives the show command).
    explicit SApplication(const char* name, HINSTANCE instance = nullptr);
    ~SApplication() override;

    bool Find(TEventInfo& event) override;
    bool CanClose() override;
    // The bars of a decorated main frame; the base makes none.
    virtual TControlBar* CreateControlBar(TDecoratedFrame* frame) { return nullptr; }
    void InitInstance() override;
    virtual TStatusBar* CreateStatusBar(TDecoratedFrame* frame) { return nullptr; }
    bool ProcessAppMsg(MSG& message) override;
    // Opens a file chosen from the recently-used list; the base does nothing.
    virtual void OpenMruFile(const char* path) {}

    // Restores the main window's place (first main window only) and asks for its bars.
    TWindow* SetMainWindow(TWindow* window) override;
    TPrinter* GetPrinter();
    // The recently-used list of an SDecoratedMDIFrame main window; false without one.
    bool AddToMru(const char* removePath, const char* addPath);
    bool RemoveFromMru(const char* path);
    // Flips the bar's visible style and has its frame show or hide it.
    void ToggleBar(TWindow* bar);
    // Checks the item while the bar shows; enables it while the bar exists.
    void CeBar(TWindow* bar, TCommandEnabler& enabler);
    // A new default printer replaces the printer object.
    void EvWinIniChange(const char* section) override;

    const std::string& GetAppName() const { return name_; }
    SProfile& GetProfile() { return profile_; }
    TControlBar* GetControlBar() const { return controlBar_; }
    TStatusBar* GetStatusBar() const { return statusBar_; }

private:
    void Settings();
    void HideBarAtStart(TWindow* bar, const char* key);

    std::string name_;
    SProfile profile_;
    RECT mainRect_ = {0, 0, 0, 0};
    BYTE mainState_ = 0; // 1 normal, 2 minimised, 3 maximised; 0 until remembered
    TControlBar* controlBar_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    std::unique_ptr<TPrinter> printer_;
};
