// The field book settings dialog: the controls from the settings record and back, their
// enabling, the restore menu, and OK.
#include "fbsettingdlg.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "coordsysmgr/coordsys.h"
#include "framework/combobutton.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/objects.h"
#include "objserver/valuetypes.h"
#include "recschema/fieldbook.h"
#include "reducer/refraction.h"
#include "resource.h"
#include "selectptdialog.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/module.h"
#include "winlib/validator.h"

namespace {

// Characters an edit holds, as the dialog reads them back.
constexpr int kPrismLength = 6;
constexpr int kPpmLength = 6;
// Room for a sign and five digits.
constexpr int kScaleLength = 10;
constexpr int kRenumberLength = 15;

// An unescaped hyphen makes a range here; the add text's set escapes its last one to admit the
// minus sign itself.
const char kRenumberCharacters[] = "A-Za-z0-9";
// The add text also takes a sign and a decimal point as typed, so that OK can refuse such an
// increment by name instead of the filter dropping the character (1.5 would become 15).
const char kIncrementCharacters[] = "A-Za-z0-9.,\\-";

// An increment renumbering cannot add: a negative or fractional number.
bool IsSignedOrFractional(const std::string& increment) {
    // The comma counts as a decimal sign too, so "1,5" is refused like "1.5". A hyphen is refused
    // wherever it stands, while letters and digits such as "A10" pass.
    return increment.find_first_of("-.,") != std::string::npos;
}
// Shown when the record's scale factor cannot be formatted. Its ten characters are just what
// kScaleLength allows.
const char kUnitScaleFactor[] = "1.00000000";

} // namespace

// Shortens a formatted constant to what the edit shows: "12.345" becomes "12.3" and "-12.345"
// becomes "-12.3". The text is cut, not rounded, and empty text becomes "0".
std::string PrismConstantDisplay(const std::string& formatted) {
    if (formatted.empty()) return "0";
    // Four characters, and one more for a minus sign, so that negative constants keep as many
    // digits as positive ones.
    size_t keep = formatted[0] == '-' ? 5 : 4;
    std::string text = formatted.substr(0, keep);
    if (text.find('.') != std::string::npos) return text;
    long value = strtol(text.c_str(), nullptr, 10);
    // Without a decimal point the number has to stay in the spin control's range of -999 to 999:
    // "1234" ends as 123. Division truncates towards zero, so negative numbers shorten the same
    // way.
    while (value > 999 || value < -999)
        value /= 10;
    return std::to_string(value);
}

const TResponse FBSettingDlg::Responses[] = {
    OnCommand<&FBSettingDlg::CmCurvRefraction>(IDC_CURVREFRACTION),
    OnCommand<&FBSettingDlg::CmRenumber>(IDC_RENUMBER),
    OnCommand<&FBSettingDlg::CmTransformation>(IDC_TRANSFORMATION),
    OnCommand<&FBSettingDlg::CmSavedDefaults>(CM_SAVEDDEFAULTS),
    OnCommand<&FBSettingDlg::CmFactoryDefaults>(CM_FACTORYDEFAULTS),
    OnCommandEnable<&FBSettingDlg::CeFollowsPrism>(IDC_PRISMCONSTANT),
    OnCommandEnable<&FBSettingDlg::CeFollowsPrism>(IDC_PRISMSPIN),
    OnCommandEnable<&FBSettingDlg::CeFollowsPpm>(IDC_PPM),
    OnCommandEnable<&FBSettingDlg::CeFollowsPpm>(IDC_PPMSPIN),
    OnCommandEnable<&FBSettingDlg::CeFollowsRenumber>(IDC_STARTFROM),
    OnCommandEnable<&FBSettingDlg::CeFollowsRenumber>(IDC_ADDTOEXISTING),
    OnCommandEnable<&FBSettingDlg::CeStartFromText>(IDC_STARTFROMTEXT),
    OnCommandEnable<&FBSettingDlg::CeAddToExistingText>(IDC_ADDTOEXISTINGTEXT),
    OnCommandEnable<&FBSettingDlg::CeFollowsCurvRefraction>(IDC_REFRACTION014),
    OnCommandEnable<&FBSettingDlg::CeFollowsCurvRefraction>(IDC_REFRACTION020),
    OnCommandEnable<&FBSettingDlg::CeFollowsScale>(IDC_SCALEFACTOR),
};

// Builds the child objects only. Their windows do not exist yet, so texts, ranges and check marks
// wait for SetupWindow.
FBSettingDlg::FBSettingDlg(TWindow* parent, const char* profileFile, VFmtParseAll* formatters,
                           VObject* fieldBookList, VFieldBook* fieldBook)
    : SDialog(parent, IDD_FBSETTINGS), profile_(profileFile), formatters_(formatters),
      fieldBookList_(fieldBookList), fieldBook_(fieldBook) {
    // The dialog deletes its children.
    new TEdit(this, IDC_PRISMCONSTANT, kPrismLength + 1);
    new TEdit(this, IDC_PPM, kPpmLength + 1);
    new TEdit(this, IDC_SCALEFACTOR, kScaleLength + 2);
    for (int id : {IDC_STARTFROMTEXT, IDC_ADDTOEXISTINGTEXT}) {
        auto* edit = new TEdit(this, id, kRenumberLength + 1);
        // Both renumber edits have the same length but not the same filter: the add text lets the
        // signs through that CanClose later refuses with a message.
        edit->SetValidator(
            new TFilterValidator(id == IDC_ADDTOEXISTINGTEXT ? kIncrementCharacters : kRenumberCharacters));
    }
    new SComboButton(this, IDC_RESTORE, IDM_RESTORE);
}

// The dialog's own table is searched first; the base class gets only the events not found there.
bool FBSettingDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// The base class goes first, because the rest sends messages to the controls. The spin ranges are
// set before SetControls, which positions the PPM spin, and the field book is read before
// SetControls shows it.
void FBSettingDlg::SetupWindow() {
    SDialog::SetupWindow();
    HWND self = GetHandle();
    const struct {
        int spin, edit, low, high;
    } spins[] = {{IDC_PRISMSPIN, IDC_PRISMCONSTANT, -999, 999}, {IDC_PPMSPIN, IDC_PPM, -9999, 9999}};
    for (const auto& s : spins) {
        SendDlgItemMessageA(self, s.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(self, s.edit)),
                            0);
        // The prism range matches the limits of PrismConstantDisplay, so a whole number shown
        // there is one the spin control can reach.
        SendDlgItemMessageA(self, s.spin, UDM_SETRANGE32, WPARAM(s.low), LPARAM(s.high));
        SendDlgItemMessageA(self, s.spin, UDM_SETPOS32, 0, 0);
    }
    // The refraction constants' radio buttons, in the order of the field book's setting.
    const int refractionButtons[] = {IDC_REFRACTION014, IDC_REFRACTION020};
    static_assert(sizeof refractionButtons / sizeof refractionButtons[0] == reducer::kRefractionConstantCount,
                  "a radio button for every refraction constant");
    for (uint32_t i = 0; i < reducer::kRefractionConstantCount; ++i)
        SetDlgItemTextA(self, refractionButtons[i], reducer::kRefractionConstants[i].caption);
    ReadFieldBook(static_cast<VRtti*>(fieldBook_), settings_);
    SetControls();
    // Saving as default has to be chosen anew each time the dialog opens.
    CheckDlgButton(self, IDC_SAVEASDEFAULT, BST_UNCHECKED);
}

// Returns an empty string when there are no formatters or the value cannot be formatted. The
// callers put their own text in its place: "0" for the prism constant, the unit factor for the
// scale.
std::string FBSettingDlg::Formatted(uint32_t typeId, const void* value) const {
    char text[64] = "";
    if (formatters_ && !formatters_->Format(typeId, value, text, sizeof text)) text[0] = 0;
    return text;
}

// The length must stay below the 32 characters of the local buffer, as one more is needed for the
// terminating zero. Without formatters every parse fails, so OK is refused while the prism
// constant or the scale factor is applied.
bool FBSettingDlg::Parse(uint32_t typeId, int control, int length, void* value) const {
    char text[32] = "";
    GetDlgItemTextA(GetHandle(), control, text, length + 1);
    return formatters_ && formatters_->Parse(typeId, text, value);
}

void FBSettingDlg::ShowPrismConstant() {
    std::string text = PrismConstantDisplay(Formatted(vtPrismConst, &settings_.prismConstant));
    SetDlgItemTextA(GetHandle(), IDC_PRISMCONSTANT, text.c_str());
}

// Shows settings_ in the controls. A value whose check box is off is not written to its edit,
// which keeps the text it had. ReadControls is the way back.
void FBSettingDlg::SetControls() {
    HWND self = GetHandle();
    const FBSettings& s = settings_;
    auto check = [&](int id, BOOL on) { CheckDlgButton(self, id, on ? BST_CHECKED : BST_UNCHECKED); };
    // Any value but 0 selects the second button.
    SetRadioIndex(IDC_ANGLERIGHT, s.horizontalAngle == 0 ? 0 : 1);
    check(IDC_RENUMBER, s.renumber == 1 || s.renumber == 2);
    if (s.renumber == 1) {
        SetRadioIndex(IDC_STARTFROM, 0);
        SetDlgItemTextA(self, IDC_STARTFROMTEXT, s.startFrom.c_str());
    } else if (s.renumber == 2) {
        SetRadioIndex(IDC_STARTFROM, 1);
        SetDlgItemTextA(self, IDC_ADDTOEXISTINGTEXT, s.addToExisting.c_str());
    }
    check(IDC_APPLYPRISM, s.applyPrismConstant);
    if (s.applyPrismConstant) ShowPrismConstant();
    check(IDC_APPLYPPM, s.applyPPM);
    // The PPM is a whole number and goes in through the spin control's position. The prism
    // constant may have a fraction, which a position cannot hold, so it is written to its edit as
    // text.
    if (s.applyPPM) SendDlgItemMessageA(self, IDC_PPMSPIN, UDM_SETPOS32, 0, LPARAM(s.ppm));
    check(IDC_APPLYTRANSFORM, s.applyTransform);
    check(IDC_ATMOSPHERE, s.atmosphere);
    check(IDC_SEALEVEL, s.seaLevel);
    check(IDC_CURVREFRACTION, s.curvRefraction);
    // Only 1 selects the second constant; any other value falls back to the first.
    if (s.curvRefraction) SetRadioIndex(IDC_REFRACTION014, s.refractionConstant == 1 ? 1 : 0);
    check(IDC_APPLYSCALE, s.applyScaleFactor);
    if (s.applyScaleFactor) {
        std::string text = Formatted(vtScaleF, &s.scaleFactor);
        SetDlgItemTextA(self, IDC_SCALEFACTOR, text.empty() ? kUnitScaleFactor : text.c_str());
    }
    check(IDC_INCLUDEELEVATION, s.includeElevation);
    check(IDC_PLANECURVATURE, s.planeCurvature);
    // An index of -1 leaves neither constant marked, the same state CmCurvRefraction makes when
    // its box is cleared.
    if (!s.curvRefraction) SetRadioIndex(IDC_REFRACTION014, -1);
    // Any renumber mode besides 1 and 2 counts as off and is set to 0 in the record as well, so a
    // stray 5 does not survive being shown. The write goes through settings_ because s is a const
    // reference.
    if (!(s.renumber == 1 || s.renumber == 2)) {
        SetRadioIndex(IDC_STARTFROM, -1);
        settings_.renumber = 0;
    }
}

// Brings settings_ up to date with the controls. Failed parses do not stop it; they are left in
// prismParsed_ and scaleParsed_, which only CanClose acts on, so the restore commands work with a
// half-typed number too.
void FBSettingDlg::ReadControls() {
    HWND self = GetHandle();
    FBSettings& s = settings_;
    auto checked = [&](int id) { return IsDlgButtonChecked(self, id) == BST_CHECKED ? TRUE : FALSE; };
    s.horizontalAngle = checked(IDC_ANGLERIGHT) ? 0 : 1;
    s.applyPrismConstant = checked(IDC_APPLYPRISM);
    // A constant that is not applied counts as parsed: its edit is not looked at, and the record
    // keeps its old value.
    prismParsed_ =
        !s.applyPrismConstant || Parse(vtPrismConst, IDC_PRISMCONSTANT, kPrismLength, &s.prismConstant);
    s.applyPPM = checked(IDC_APPLYPPM);
    if (s.applyPPM) {
        char text[kPpmLength + 1] = "";
        GetDlgItemTextA(self, IDC_PPM, text, sizeof text);
        // Text that does not start with a number gives 0, so unlike the prism constant and the
        // scale factor the PPM never holds up OK.
        long ppm = strtol(text, nullptr, 10);
        if (ppm >= 10000) ppm /= 10;
        s.ppm = int16_t(ppm);
    }
    s.applyTransform = checked(IDC_APPLYTRANSFORM);
    s.atmosphere = checked(IDC_ATMOSPHERE);
    s.seaLevel = checked(IDC_SEALEVEL);
    s.planeCurvature = checked(IDC_PLANECURVATURE);
    s.includeElevation = checked(IDC_INCLUDEELEVATION);
    if (checked(IDC_RENUMBER)) {
        // With the box checked, anything but a marked first button means adding to the existing
        // numbers. Only the text of the chosen mode is read; the other one stays as it was in the
        // record.
        s.renumber = checked(IDC_STARTFROM) ? 1 : 2;
        char text[kRenumberLength + 1] = "";
        GetDlgItemTextA(self, s.renumber == 1 ? IDC_STARTFROMTEXT : IDC_ADDTOEXISTINGTEXT, text, sizeof text);
        (s.renumber == 1 ? s.startFrom : s.addToExisting) = text;
    } else {
        s.renumber = 0;
    }
    s.curvRefraction = checked(IDC_CURVREFRACTION);
    // When refraction is off neither button is marked, and the record keeps the constant it had.
    if (checked(IDC_REFRACTION014))
        s.refractionConstant = 0;
    else if (checked(IDC_REFRACTION020))
        s.refractionConstant = 1;
    s.applyScaleFactor = checked(IDC_APPLYSCALE);
    scaleParsed_ = !s.applyScaleFactor || Parse(vtScaleF, IDC_SCALEFACTOR, kScaleLength, &s.scaleFactor);
}

// Checks everything before it writes anything, so a refused OK leaves the field book and the saved
// defaults unchanged and the dialog open.
bool FBSettingDlg::CanClose() {
    if (!SDialog::CanClose()) return false;
    ReadControls();
    // The focus goes to the field that failed, and to the prism constant if both did.
    if (!prismParsed_ || !scaleParsed_) {
        ::SetFocus(::GetDlgItem(GetHandle(), prismParsed_ ? IDC_SCALEFACTOR : IDC_PRISMCONSTANT));
        return false;
    }
    // Only the add mode is checked. The start text's filter has already kept signs and points out.
    if (settings_.renumber == 2 && IsSignedOrFractional(settings_.addToExisting)) {
        char text[256] = "";
        // The loaded string is the format, with the refused increment filled in. Text longer than
        // the buffer is cut.
        snprintf(text, sizeof text, GetModule()->LoadString(IDS_INCREMENT_REFUSED).c_str(),
                 settings_.addToExisting.c_str());
        SWarningBox(GetHandle(), text);
        // The whole increment is selected, so that typing replaces it.
        HWND edit = ::GetDlgItem(GetHandle(), IDC_ADDTOEXISTINGTEXT);
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        return false;
    }
    // The field book is written before the hook chain is called, so a hook that reads it finds the
    // new settings.
    WriteFieldBook(static_cast<VRtti*>(fieldBook_), settings_);
    if (IsDlgButtonChecked(GetHandle(), IDC_SAVEASDEFAULT) == BST_CHECKED)
        WriteSavedDefaults(profile_, GetCurrentModule(), settings_);
    SvrCallHookChain(hmFBSettingsChanged, fieldBook_);
    return true;
}

// Turning refraction on marks the first constant and turning it off marks none. The choice itself
// reaches the record in ReadControls.
void FBSettingDlg::CmCurvRefraction() {
    bool on = IsDlgButtonChecked(GetHandle(), IDC_CURVREFRACTION) == BST_CHECKED;
    SetRadioIndex(IDC_REFRACTION014, on ? 0 : -1);
    settings_.curvRefraction = on ? TRUE : FALSE;
}

// Turning renumbering on starts with the first mode; the record learns of it in ReadControls.
// Turning it off clears both marks, and that in turn disables the two text fields.
void FBSettingDlg::CmRenumber() {
    bool on = IsDlgButtonChecked(GetHandle(), IDC_RENUMBER) == BST_CHECKED;
    SetRadioIndex(IDC_STARTFROM, on ? 0 : -1);
    if (!on) settings_.renumber = 0;
}

void FBSettingDlg::CmTransformation() {
    // Starts as null, so that a property that is not delivered ends the command quietly below.
    VXFormHelm* transformation = nullptr;
    SvrGetPropValue(static_cast<VRtti*>(fieldBook_), ClassId::VFieldBook, FieldBookProp::HelmXForm,
                    &transformation);
    if (!transformation) return;
    CSelectPoints selector(fieldBookList_, fieldBook_, formatters_);
    // The dialog is handed a pointer to the local selector, which therefore has to outlive it: the
    // dialog is run and deleted before this function returns.
    VHelmTranDlg::Ctor record = {{0}, GetHandle(), formatters_, transformation, &selector};
    auto* dialog = static_cast<VHelmTranDlg*>(SvrCreateObject(ClassId::VHelmTranDlg, &record));
    if (!dialog) return;
    dialog->Execute();
    SvrDeleteObject(dialog);
}

// The controls are read first, so that a setting the saved defaults do not supply keeps what the
// user has entered. Nothing reaches the field book until OK.
void FBSettingDlg::CmSavedDefaults() {
    ReadControls();
    ReadSavedDefaults(profile_, GetCurrentModule(), settings_);
    SetControls();
}

void FBSettingDlg::CmFactoryDefaults() {
    ReadControls();
    // Replaces the whole record, while the saved defaults are read into the existing one. Here too
    // the field book changes only on OK.
    settings_ = FactoryDefaults();
    SetControls();
}

// Serves both the edit and its spin control, so the two are enabled together. It also keeps the
// record in step with the check box, which has no command handler of its own in the table.
void FBSettingDlg::CeFollowsPrism(TCommandEnabler& enabler) {
    bool on = IsDlgButtonChecked(GetHandle(), IDC_APPLYPRISM) == BST_CHECKED;
    settings_.applyPrismConstant = on ? TRUE : FALSE;
    enabler.Enable(on);
}

void FBSettingDlg::CeFollowsPpm(TCommandEnabler& enabler) {
    bool on = IsDlgButtonChecked(GetHandle(), IDC_APPLYPPM) == BST_CHECKED;
    settings_.applyPPM = on ? TRUE : FALSE;
    enabler.Enable(on);
}

void FBSettingDlg::CeFollowsRenumber(TCommandEnabler& enabler) {
    enabler.Enable(IsDlgButtonChecked(GetHandle(), IDC_RENUMBER) == BST_CHECKED);
}

// Looks only at the radio button. That is enough when renumbering is off, since CmRenumber and
// SetControls then leave both buttons unmarked.
void FBSettingDlg::CeStartFromText(TCommandEnabler& enabler) {
    enabler.Enable(IsDlgButtonChecked(GetHandle(), IDC_STARTFROM) == BST_CHECKED);
}

void FBSettingDlg::CeAddToExistingText(TCommandEnabler& enabler) {
    enabler.Enable(IsDlgButtonChecked(GetHandle(), IDC_ADDTOEXISTING) == BST_CHECKED);
}

// Only enables the two buttons. The record's flag is set by CmCurvRefraction, which has to change
// the radio marks as well.
void FBSettingDlg::CeFollowsCurvRefraction(TCommandEnabler& enabler) {
    enabler.Enable(IsDlgButtonChecked(GetHandle(), IDC_CURVREFRACTION) == BST_CHECKED);
}

// Like the prism and PPM handlers, it copies the check box into the record. The factor itself is
// parsed later, in ReadControls.
void FBSettingDlg::CeFollowsScale(TCommandEnabler& enabler) {
    bool on = IsDlgButtonChecked(GetHandle(), IDC_APPLYSCALE) == BST_CHECKED;
    settings_.applyScaleFactor = on ? TRUE : FALSE;
    enabler.Enable(on);
}
