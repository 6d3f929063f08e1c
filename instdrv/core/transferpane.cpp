// The transfer pane's window: construction, set-up with its tool bar, column headers and
// context menu, the command enablers, the operation guard and the tear-down.
#include "transferpane.h"

#include "../resource.h"
#include "librarystrings.h"
#include "winlib/enabler.h"

// Connects the transfer pane's window to its commands and keeps its controls in step with what the
// current level allows. SetupWindow puts the tool bar in the template's placeholder, and the Ce
// methods decide from levels_, the connection and the level's capabilities which commands are
// offered. The levels are counted references that the pane releases when it is destroyed.
// EnablerForImportExporterInsert disables the owner's controls for the length of a scope and
// updates its buttons at the end.
const TResponse ImportExporterInsert::Responses[] = {
    OnCommandEnable<&ImportExporterInsert::CeParent>(CM_PANE_PARENT),
    OnCommandEnable<&ImportExporterInsert::CeMakeDirectory>(CM_PANE_MAKEDIR),
    OnCommandEnable<&ImportExporterInsert::CeDelete>(CM_PANE_DELETE),
    OnCommandEnable<&ImportExporterInsert::CeRename>(CM_PANE_RENAME),
    On<WM_DESTROY, &ImportExporterInsert::EvDestroy>(),
    OnCommand<&ImportExporterInsert::CmParentDirectory>(CM_PANE_PARENT),
    OnCommand<&ImportExporterInsert::CmMakeDirectory>(CM_PANE_MAKEDIR),
    OnCommand<&ImportExporterInsert::CmDeleteFiles>(CM_PANE_DELETE),
    OnCommand<&ImportExporterInsert::CmRename>(CM_PANE_RENAME),
    OnCommand<&ImportExporterInsert::CmViewList>(CM_PANE_VIEW_LIST),
    OnCommand<&ImportExporterInsert::CmViewDetails>(CM_PANE_VIEW_DETAILS),
    OnCommand<&ImportExporterInsert::CmViewLargeIcons>(CM_PANE_VIEW_LARGE),
    OnCommand<&ImportExporterInsert::CmViewSmallIcons>(CM_PANE_VIEW_SMALL),
    OnNotify<&ImportExporterInsert::EvBeginLabelEdit>(IDC_PANE_LIST, LVN_BEGINLABELEDITA),
    OnNotify<&ImportExporterInsert::EvEndLabelEdit>(IDC_PANE_LIST, LVN_ENDLABELEDITA),
    OnNotify<&ImportExporterInsert::EvListDblClk>(IDC_PANE_LIST, NM_DBLCLK),
    OnNotify<&ImportExporterInsert::EvColumnClick>(IDC_PANE_LIST, LVN_COLUMNCLICK),
    OnChildNotify<&ImportExporterInsert::EvLookInCloseUp>(IDC_PANE_LOOKIN, CBN_CLOSEUP),
    OnMessage<&ImportExporterInsert::EvContextMenu>(WM_CONTEXTMENU),
    OnMessage<&ImportExporterInsert::EvWindowPosChanged>(WM_WINDOWPOSCHANGED),
};

// Each button uses its command id as its bitmap id too, so command and glyph share one number. The
// two view buttons are exclusive: pressing one releases the other.
ImportExportToolbar::ImportExportToolbar(TWindow* pane) : TControlBar(pane) {
    Insert(new TButtonGadget(CM_PANE_PARENT, CM_PANE_PARENT, TButtonGadget::Command, true));
    Insert(new TSeparatorGadget(6));
    Insert(new TButtonGadget(CM_PANE_MAKEDIR, CM_PANE_MAKEDIR, TButtonGadget::Command, true));
    Insert(new TSeparatorGadget(6));
    Insert(new TButtonGadget(CM_PANE_VIEW_LIST, CM_PANE_VIEW_LIST, TButtonGadget::Exclusive, true));
    Insert(new TButtonGadget(CM_PANE_VIEW_DETAILS, CM_PANE_VIEW_DETAILS, TButtonGadget::Exclusive, true));
    Insert(new TSeparatorGadget(6));
    Insert(new TButtonGadget(CM_PANE_DELETE, CM_PANE_DELETE, TButtonGadget::Command, true));
}

void ImportExportToolbar::AddTooltip(UINT id) {
    AddTool(int(id), LibraryString(id).c_str());
}

ImportExporterInsert::ImportExporterInsert(PaneOwner* owner, Selector* selector, int kind,
                                           const std::string& settingsPath)
    : SDialog(owner ? owner->OwnerWindow() : nullptr, IDD_TRANSFER_PANE), owner_(owner), selector_(selector),
      kind_(kind), list_(this, IDC_PANE_LIST), toolbar_(new ImportExportToolbar(this)) {
    // Only a device pane opens a settings file; an empty path selects the instrument's usual one.
    // The temporary string from InstrumentSettingsPath lives until the call has returned.
    if (kind_ == kDevicePane)
        settings_ = ini_OpenOrCreateFile(settingsPath.empty() ? InstrumentSettingsPath().c_str()
                                                              : settingsPath.c_str());
}

ImportExporterInsert::~ImportExporterInsert() {
    // The settings are saved while the levels are still held and the settings file is still open;
    // closing or releasing first would take away what this step depends on.
    if (!levels_.empty()) SaveDeviceSettings();
    if (settings_) ini_Close(settings_, 1);
    ReleaseLevels(levels_);
    DestroyImageLists();
}

bool ImportExporterInsert::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

namespace {

// Screen coordinates suffice because only differences are used. A missing control leaves the
// rectangle at zero and gives an empty size.
TSize ControlSize(HWND dialog, int id) {
    RECT area = {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &area);
    return TSize(area.right - area.left, area.bottom - area.top);
}

} // namespace

void ImportExporterInsert::SetupWindow() {
    SDialog::SetupWindow();
    // The placeholder's rectangle is converted from screen to client coordinates, which
    // SetWindowPos expects for a child window; the 2 stands for the rectangle's two corner points.
    RECT place = {};
    HWND placeholder = ::GetDlgItem(GetHandle(), IDC_PANE_TOOLBAR_PLACE);
    ::GetWindowRect(placeholder, &place);
    ::MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&place), 2);
    toolbar_->Create();
    // In place of the placeholder, which would paint over it.
    ::ShowWindow(placeholder, SW_HIDE);
    ::SetWindowPos(toolbar_->GetHandle(), HWND_TOP, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_SHOWWINDOW);
    // The loop depends on the ids from CM_PANE_PARENT (4706) to CM_PANE_DELETE (4712) being
    // consecutive. CM_PANE_RENAME (4720) lies outside it and gets no tooltip here.
    for (UINT id = CM_PANE_PARENT; id <= CM_PANE_DELETE; ++id)
        toolbar_->AddTooltip(id); // 4710 and 4711 have no gadget
    pathLabelSize_ = ControlSize(GetHandle(), IDC_PANE_PATH_LABEL);
    lookInLabelSize_ = ControlSize(GetHandle(), IDC_PANE_LOOKIN_LABEL);
    if (kind_ == kDevicePane) {
        ::SetDlgItemTextA(GetHandle(), IDC_PANE_PATH_LABEL, LibraryString(IDS_DEVICE_PATH_LABEL).c_str());
        ::SetDlgItemTextA(GetHandle(), IDC_PANE_LOOKIN_LABEL, LibraryString(IDS_DEVICE_LOOKIN_LABEL).c_str());
    }
    SetupColumns();
    EnableGadgets();
}

void ImportExporterInsert::EnableGadgets() {
    // Without a window the tool bar has nothing to refresh, so an early call does nothing.
    if (!toolbar_->GetHandle()) return;
    for (TGadget* gadget : toolbar_->Gadgets())
        gadget->CommandEnable();
}

// Counterpart of DisableControls: both must switch the same three windows, or one would stay
// disabled after an operation. controlsEnabled_ records the last state set.
void ImportExporterInsert::EnableControls() {
    if (toolbar_->GetHandle()) ::EnableWindow(toolbar_->GetHandle(), TRUE);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_PANE_LIST), TRUE);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN), TRUE);
    controlsEnabled_ = true;
}

void ImportExporterInsert::DisableControls() {
    if (toolbar_->GetHandle()) ::EnableWindow(toolbar_->GetHandle(), FALSE);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_PANE_LIST), FALSE);
    ::EnableWindow(::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN), FALSE);
    controlsEnabled_ = false;
}

DWORD ImportExporterInsert::CurrentCapabilities() const {
    DWORD capabilities = 0;
    if (ISystemInfo* level = CurrentLevel())
        if (FAILED(level->GetCapabilities(&capabilities))) capabilities = 0;
    return capabilities;
}

void ImportExporterInsert::CeParent(TCommandEnabler& enabler) {
    // With a single level there is no parent to go back to.
    enabler.Enable(levels_.size() > 1);
}

void ImportExporterInsert::CeMakeDirectory(TCommandEnabler& enabler) {
    enabler.Enable(connected_ && (CurrentCapabilities() & CAP_MAKEDIR));
}

void ImportExporterInsert::CeDelete(TCommandEnabler& enabler) {
    enabler.Enable(connected_ && (CurrentCapabilities() & CAP_DELETE));
}

void ImportExporterInsert::CeRename(TCommandEnabler& enabler) {
    // The search starts before the first item (-1), so a selected item 0 is found as well; without
    // a list window nothing can be selected.
    enabler.Enable(list_.GetHandle() && list_.GetNextItem(-1, LVNI_SELECTED) >= 0);
}

void ImportExporterInsert::DestroyImageLists() {
    if (smallImages_) ImageList_Destroy(smallImages_);
    if (largeImages_) ImageList_Destroy(largeImages_);
    // Cleared so that a second call does not destroy the same lists again.
    smallImages_ = largeImages_ = nullptr;
}

void ImportExporterInsert::EvDestroy() {
    // WM_DESTROY reaches the pane before its child windows are destroyed, so the look-in box and
    // the list can still be emptied here. Default processing follows afterwards.
    ClearLookIn();
    ClearList();
    DefaultProcessing();
}

void ImportExporterInsert::ReleaseLevels(std::vector<ISystemInfo*>& levels) {
    // Gives back one reference per entry, then empties the vector so that no released pointer
    // stays behind and a repeated call does nothing.
    for (ISystemInfo* level : levels)
        level->Release();
    levels.clear();
}

EnablerForImportExporterInsert::EnablerForImportExporterInsert(PaneOwner* owner) {
    // The guard takes hold only of an idle owner with a live window. Otherwise owner_ is not set,
    // and a guard created while the owner is busy does not touch the controls when it ends.
    if (owner && owner->IsIdle() && owner->OwnerWindow() && owner->OwnerWindow()->GetHandle()) {
        owner->DisableAll();
        owner_ = owner;
    }
}

EnablerForImportExporterInsert::~EnablerForImportExporterInsert() {
    // The window is tested again because it may have been closed during the guarded operation. The
    // owner object itself must outlive the guard.
    if (owner_ && owner_->OwnerWindow() && IsWindow(owner_->OwnerWindow()->GetHandle()))
        owner_->UpdateButtons();
}
