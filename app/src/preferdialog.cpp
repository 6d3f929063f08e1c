// The Preferences dialog and its command.
#include "preferdialog.h"

#include "framework/combobutton.h"
#include "framework/profile.h"
#include "objserver/objserver.h"
#include "preferids.h"
#include "vantorapp.h"

namespace {

// Moves three preferences between the dialog's controls, values_ and two stores: the open
// project's properties and the profile. SetupWindow loads values_ and shows them, and the two menu
// commands change values_ and show them again. Until CmOk reads the controls back, the user's
// latest clicks are in the controls and not in values_. Both stores are written from CmOk alone.
const char kSection[] = "Preferences";
// The position in this list is the reductionMode value, so the order must stay; no count is passed
// along, so the null marks the end.
const char* const kReductionNames[] = {"Manual", "Automatic", nullptr};

// The project's properties (class 0x4316): "FB Reduction" (ENUM), "Calculate Station" and
// "Warn Duplicates" (BOOL).
const uint16_t kReductionProp = 2, kCalculateStationProp = 3, kWarnDuplicatesProp = 4;

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

const TResponse PreferDlg::Responses[] = {
    OnCommand<&PreferDlg::CmSavedDefaults>(CM_PREFSAVEDDEFAULTS),
    OnCommand<&PreferDlg::CmFactoryDefaults>(CM_PREFFACTORYDEFAULTS),
};

PreferDlg::PreferDlg(TWindow* parent, VRtti* project, VString* profileFile)
    : SDialog(parent, IDD_PREFERENCES, true), project_(project),
      profileFile_(profileFile ? profileFile->AddRef() : nullptr) {
    // Its menu's two commands reach the dialog as ordinary commands.
    new SComboButton(this, IDC_PREFRESTORE, TResId(IDM_PREFRESTORE));
}

PreferDlg::~PreferDlg() {
    if (profileFile_) profileFile_->Release();
}

bool PreferDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void PreferDlg::SetupWindow() {
    SDialog::SetupWindow();
    Load();
    Show();
    // The box starts clear, so with a project open the defaults change only if the user ticks it
    // this time.
    Check(GetHandle(), IDC_PREFSAVEDEFAULT, false);
}

void PreferDlg::Load() {
    values_ = Preferences();
    if (!project_) {
        ReadProfile();
        return;
    }
    // The properties are exchanged by address as 32-bit values, hence these locals instead of the
    // bool fields. A property that cannot be read leaves its built-in default.
    uint32_t mode = values_.reductionMode;
    int32_t calculate = 0, warn = 1;
    if (SvrGetPropValue(project_, ClassId::VProject, kReductionProp, &mode)) values_.reductionMode = mode;
    if (SvrGetPropValue(project_, ClassId::VProject, kCalculateStationProp, &calculate))
        values_.calculateStation = calculate != 0;
    if (SvrGetPropValue(project_, ClassId::VProject, kWarnDuplicatesProp, &warn))
        values_.warnDuplicates = warn != 0;
}

// A mode above 1 also shows as Automatic: 2 checks that button, and ReadControls then turns it
// into 1.
void PreferDlg::Show() {
    Check(GetHandle(), IDC_PREFMANUAL, values_.reductionMode == 0);
    Check(GetHandle(), IDC_PREFAUTOMATIC, values_.reductionMode != 0);
    Check(GetHandle(), IDC_PREFCALCSTATION, values_.calculateStation);
    Check(GetHandle(), IDC_PREFWARNDUP, values_.warnDuplicates);
}

void PreferDlg::ReadControls() {
    values_.reductionMode = Checked(GetHandle(), IDC_PREFMANUAL) ? 0 : 1;
    values_.calculateStation = Checked(GetHandle(), IDC_PREFCALCSTATION);
    values_.warnDuplicates = Checked(GetHandle(), IDC_PREFWARNDUP);
}

void PreferDlg::ReadProfile() {
    SProfile profile(profileFile_ ? profileFile_->GetText() : "");
    if (profile.GetFileName().empty()) return;
    int mode = int(values_.reductionMode);
    if (profile.ReadChoice(kSection, "FBReduction", kReductionNames, mode, true))
        values_.reductionMode = uint32_t(mode);
    profile.ReadBool(kSection, "CalcStation", values_.calculateStation);
    profile.ReadBool(kSection, "WarnDup", values_.warnDuplicates);
}

void PreferDlg::WriteProfile() {
    SProfile profile(profileFile_ ? profileFile_->GetText() : "");
    if (profile.GetFileName().empty()) return;
    // Modes other than 0 are written as index 1, which keeps the index within the two names.
    profile.WriteChoice(kSection, "FBReduction", kReductionNames, values_.reductionMode == 0 ? 0 : 1);
    profile.WriteBool(kSection, "CalcStation", values_.calculateStation);
    profile.WriteBool(kSection, "WarnDup", values_.warnDuplicates);
}

// Needs a project; CmOk checks for one before calling.
void PreferDlg::WriteProject() {
    uint32_t mode = values_.reductionMode;
    int32_t calculate = values_.calculateStation ? 1 : 0, warn = values_.warnDuplicates ? 1 : 0;
    SvrSetPropValue(project_, ClassId::VProject, kReductionProp, &mode);
    SvrSetPropValue(project_, ClassId::VProject, kCalculateStationProp, &calculate);
    SvrSetPropValue(project_, ClassId::VProject, kWarnDuplicatesProp, &warn);
}

void PreferDlg::CmSavedDefaults() {
    // The controls are read first so that a key missing from the profile keeps what is on screen:
    // if the user has just chosen Manual and "FBReduction" is absent, Manual stays.
    ReadControls();
    ReadProfile();
    Show();
}

void PreferDlg::CmFactoryDefaults() {
    // No ReadControls is needed here, since the three values are replaced together.
    values_ = Preferences();
    Show();
}

void PreferDlg::CmOk() {
    // The controls and the save box are read before SDialog::CmOk gets the chance to end the
    // dialog.
    ReadControls();
    if (project_) WriteProject();
    if (!project_ || Checked(GetHandle(), IDC_PREFSAVEDEFAULT)) WriteProfile();
    SDialog::CmOk();
}

void VantorApp::CmPreferences() {
    VString* profile = SvrCreateStringW(GetProfile().GetFileName().c_str(), 0, -1);
    PreferDlg dialog(GetMainWindow(), project_, profile);
    // The dialog took its own reference in its constructor and releases it in its destructor, so
    // this one can go before Execute.
    if (profile) profile->Release();
    dialog.Execute();
}
