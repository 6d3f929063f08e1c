// The unit settings sheet: which pages it shows, Restore, and what OK commits.
#include "unitsettingdlg.h"

#include "framework/combobutton.h"
#include "resource_ids.h"
#include "winlib/enabler.h"

namespace {

// A null string, a null text and an empty text all count as having none.
bool HasText(VString* text) {
    return text && text->GetText() && text->GetText()[0] != '\0';
}

const char* TextOf(VString* text) {
    return text && text->GetText() ? text->GetText() : "";
}

// The kinds in use that call for each page.
const std::initializer_list<uint32_t> kPageKinds[] = {
    {vtDist, vtLat, vtLon, vtTargHt, vtTemp, vtPress}, // General
    {vtAngle, vtElevMask, vtAzimuth, vtHAng, vtVAng},  // Angle
    {vtLat, vtLon},                                    // Latitude/Longitude
    {vtAzimuth},                                       // Orientation
    {vtChainage, vtSideSlope, vtGrade},                // Roading
};
// Indexed by the Page enumeration, as is kPageKinds: a new page needs its entry at the same place
// in both tables and a case in PageAt.
const int kPageLabels[] = {IDS_GENERAL, IDS_ANGLE, IDS_LATLONG, IDS_ORIENTATION, IDS_ROADING};

} // namespace

const TResponse UnitSettingDlg::Responses[] = {
    OnCommand<&UnitSettingDlg::CmSavedDefaults>(CM_SAVED_DEFAULTS),
    OnCommandEnable<&UnitSettingDlg::CeSavedDefaults>(CM_SAVED_DEFAULTS),
    OnCommand<&UnitSettingDlg::CmFactoryDefaults>(CM_FACTORY_DEFAULTS),
    On<WM_INITMENUPOPUP, &UnitSettingDlg::EvInitMenuPopup>(),
};

UnitSettingDlg::UnitSettingDlg(TWindow* owner, VString* profileFile, VString* section,
                               VFmtParseAll* callerSet)
    : SPropertyDialog(owner, IDD_UNIT_SETTINGS, psJustify | psKeepCreatedPages | psButtonsRight),
      profileFile_(profileFile ? profileFile->AddRef() : nullptr),
      section_(section ? section->AddRef() : nullptr), callerSet_(callerSet) {
    working_ = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr));
    if (!working_) return;
    // The copy comes before the pages are built, because they read their formatters and the kinds
    // in use in their constructors.
    if (callerSet_) working_->Copy(callerSet_);
    restore_ = new SComboButton(this, IDC_RESTORE, IDM_RESTORE);
    angle_ = new AngleUnitsDlg(this, working_);
    general_ = new GeneralUnitsDlg(this, working_);
    latLong_ = new LatLongDlg(this, working_);
    orientation_ = new OrientationDlg(this, working_);
    roading_ = new RoadingUnitsDlg(this, working_);
    // One enabled kind is enough to show a page. With only vtLat enabled, General and
    // Latitude/Longitude appear; with only vtChainage, Roading alone.
    for (int page = 0; page < PageCount; ++page)
        for (uint32_t kind : kPageKinds[page])
            if (working_->IsKindEnabled(kind)) shown_[page] = true;
    // Saved defaults need both a file and a section; this one flag governs the Restore item, the
    // check box and the write on OK.
    defaultsAvailable_ = HasText(profileFile_) && HasText(section_);
    for (int page = 0; page < PageCount; ++page)
        if (shown_[page])
            AddPage(GetModule()->LoadString(unsigned(kPageLabels[page])).c_str(), PageAt(page), true);
}

UnitSettingDlg::~UnitSettingDlg() {
    // The pages go with the sheet's windows and objects, before the set they edit.
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
    if (working_) SvrDeleteObject(working_);
    if (profileFile_) profileFile_->Release();
    if (section_) section_->Release();
}

UnitsPage* UnitSettingDlg::PageAt(int page) const {
    switch (page) {
    case General:
        return general_;
    case Angle:
        return angle_;
    case LatLong:
        return latLong_;
    case Orientation:
        return orientation_;
    case Roading:
        return roading_;
    }
    return nullptr;
}

bool UnitSettingDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SPropertyDialog::Find(event);
}

void UnitSettingDlg::SetupWindow() {
    SPropertyDialog::SetupWindow();
    HWND saveAsDefault = GetDlgItem(IDC_SAVE_AS_DEFAULT);
    ::SendMessageA(saveAsDefault, BM_SETCHECK, BST_UNCHECKED, 0);
    ShowWindow(saveAsDefault, defaultsAvailable_ ? SW_SHOW : SW_HIDE);
    LoadShownPages();
}

void UnitSettingDlg::GetPageRect(TRect& rect) {
    SPropertyDialog::GetPageRect(rect);
    HWND box = GetDlgItem(IDC_SAVE_AS_DEFAULT);
    if (!box) return;
    RECT place;
    ::GetWindowRect(box, &place);
    // The box's screen rectangle becomes client coordinates of the sheet, its two corners passed
    // as two points. A box whose top is at 300 then ends the page area at 294.
    MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&place), 2);
    rect.bottom = place.top - 6;
}

// A page without a window has no controls to fill and is passed over.
void UnitSettingDlg::LoadShownPages() {
    for (int page = 0; page < PageCount; ++page)
        if (shown_[page] && PageAt(page)->GetHandle()) PageAt(page)->Load();
}

// Pages without a window are skipped, so what they stand for stays as the working set holds it.
// The order of the enumeration matters: General and Roading both write to the chainage formatter,
// General first.
void UnitSettingDlg::StoreShownPages() {
    for (int page = 0; page < PageCount; ++page)
        if (shown_[page] && PageAt(page)->GetHandle()) PageAt(page)->Store();
}

void UnitSettingDlg::CmSavedDefaults() {
    if (!defaultsAvailable_ || !working_) return;
    // Only the working set is read into, so Cancel still undoes a restore. Reloading the pages
    // also makes the restored values the ones that later changes are measured against.
    working_->ReadSettings(TextOf(profileFile_), TextOf(section_));
    LoadShownPages();
}

void UnitSettingDlg::CeSavedDefaults(TCommandEnabler& enabler) {
    enabler.Enable(defaultsAvailable_);
}

void UnitSettingDlg::CmFactoryDefaults() {
    if (!working_) return;
    working_->ResetDefaults();
    LoadShownPages();
}

// The Restore menu's items are enabled as their handlers say when it opens.
void UnitSettingDlg::EvInitMenuPopup(HMENU popup, UINT, bool systemMenu) {
    if (systemMenu) return;
    int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        UINT id = GetMenuItemID(popup, position);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither
        // has a command to ask about.
        if (id == 0 || id == UINT(-1)) continue;
        TMenuItemEnabler enabler(popup, id, UINT(position), GetHandle());
        EvCommandEnable(enabler);
    }
}

void UnitSettingDlg::CloseDialog(int result) {
    if (result == IDOK && working_ && callerSet_) {
        // Edits still in the controls must reach the working set before it is copied. The hooks
        // run after the copy and the save, so they find the caller's set complete. The base closes
        // the sheet last, as the pages and the check box are read from live windows.
        StoreShownPages();
        callerSet_->Copy(working_);
        if (defaultsAvailable_ &&
            ::SendMessageA(GetDlgItem(IDC_SAVE_AS_DEFAULT), BM_GETCHECK, 0, 0) == BST_CHECKED)
            callerSet_->WriteSettings(TextOf(profileFile_), TextOf(section_));
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SvrCallHookChain(hmUnitSettingsChanged, callerSet_);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
    SPropertyDialog::CloseDialog(result);
}
