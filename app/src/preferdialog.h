// PreferDlg: the Preferences dialog (5000). It edits three preferences: whether field books
// are reduced manually or automatically, whether imported station and backsight records are
// set to be calculated, and whether the reduced-coordinate export warns about duplicate point
// ids. With a project open it edits the project's own values (properties 2, 3 and 4 of the
// project, class 0x4316) and, with "Save as Default", also the defaults for new projects;
// without a project it edits only the defaults, the keys "FBReduction" ("Manual" or
// "Automatic"), "CalcStation" and "WarnDup" ("yes" or "no") of the profile section
// "Preferences". Cancel writes nothing.
#pragma once

#include <stdint.h>

#include "framework/dialog.h"

class VRtti;
class VString;

struct Preferences {
    uint32_t reductionMode = 1; // 0 Manual, 1 Automatic
    bool calculateStation = false;
    bool warnDuplicates = true;
};

class PreferDlg : public SDialog {
public:
    // Keeps a reference of its own to the profile file's path; project may be none.
    PreferDlg(TWindow* parent, VRtti* project, VString* profileFile);
    ~PreferDlg() override;
    bool Find(TEventInfo& event) override;

    const Preferences& GetValues() const { return values_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void CmSavedDefaults();
    void CmFactoryDefaults();
    void Load();
    void Show();
    void ReadControls();
    // The profile's values over the current ones; a missing or unreadable key keeps its value.
    void ReadProfile();
    void WriteProfile();
    void WriteProject();

    VRtti* project_;
    VString* profileFile_;
    Preferences values_;
    static const TResponse Responses[];
};
