// The "Download / Upload" window: set-up and start of the panes, its fixed size and layout,
// the enabling rules, its commands, and the selections the panes report.
#include "importexporter.h"

#include "../resource.h"
#include "commscfgdlg.h"
#include "framework/winhelpers.h"
#include "librarystrings.h"
#include "nodefaces.h"
#include "serialio/llc.h"
#include "widetext.h"
#include "winlib/enabler.h"

// Runs the modal transfer window in which two panes, one for the PC and one for the device,
// exchange files. SetupWindow measures the dialog template, forces the fixed size and starts a
// timer, and the first tick creates the panes, which need the laid-out placeholder rectangles. The
// panes then report selections through DeviceSelector to OnSelect, and the capabilities of the two
// held selections decide in UpdateButtons what is enabled. Command handlers wrap their work in an
// EnablerForImportExporter, which disables the controls at the start and recomputes them at the
// end. The file-type box and patterns_ run in parallel by index, and the chosen pattern becomes
// the filter of both panes.
int (*ImportExporter::QueryVersion)() = LlcQueryVersionNumber;

namespace {

// Smallest outer size of the window, frame included, since it goes into WINDOWPOS and SetWindowPos
// and not into a client rectangle. EvWindowPosChanging goes above it only when the measured
// controls need more room.
const int kFixedWidth = 640;
const int kFixedHeight = 440;

// GetWindowRect gives screen coordinates. MapWindowPoints with a count of 2 treats the RECT as its
// two corner points and turns both into client coordinates of the dialog, which is what Place
// expects.
RECT ClientRectOf(HWND dialog, int id) {
    RECT area = {};
    HWND control = ::GetDlgItem(dialog, id);
    ::GetWindowRect(control, &area);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Takes edges, not a width and height. The move itself paints nothing (SWP_NOREDRAW), so the
// control is invalidated afterwards and gets painted at its new place once the layout has run.
void Place(HWND dialog, int id, int left, int top, int right, int bottom) {
    HWND control = ::GetDlgItem(dialog, id);
    ::SetWindowPos(control, nullptr, left, top, right - left, bottom - top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    ::InvalidateRect(control, nullptr, TRUE);
}

} // namespace

// Message map searched by Find. Write protect and write enable share one enabling rule, because
// both rest on the same capability. The CM_ ids come from accelerators and menus, the IDC_ ids
// from the controls.
const TResponse ImportExporter::Responses[] = {
    On<WM_TIMER, &ImportExporter::EvTimer>(),
    On<WM_DESTROY, &ImportExporter::EvDestroy>(),
    OnMessage<&ImportExporter::EvWindowPosChanging>(WM_WINDOWPOSCHANGING),
    OnMessage<&ImportExporter::EvSize>(WM_SIZE),
    OnMessage<&ImportExporter::EvSysCommand>(WM_SYSCOMMAND),
    OnCommand<&ImportExporter::CmToPc>(IDC_TRANSFER_TO_PC),
    OnCommand<&ImportExporter::CmToDevice>(IDC_TRANSFER_TO_DEVICE),
    OnCommand<&ImportExporter::CmRefresh>(IDC_TRANSFER_REFRESH),
    OnCommand<&ImportExporter::CmConnect>(IDC_TRANSFER_CONNECT),
    OnCommand<&ImportExporter::CmSettings>(IDC_TRANSFER_SETTINGS),
    OnCommand<&ImportExporter::CmStatus>(IDC_TRANSFER_STATUS),
    OnCommand<&ImportExporter::CmMemory>(IDC_TRANSFER_MEMORY),
    OnCommand<&ImportExporter::CmWriteProtect>(CM_WRITE_PROTECT),
    OnCommand<&ImportExporter::CmWriteEnable>(CM_WRITE_ENABLE),
    OnCommand<&ImportExporter::CmClearFormat>(CM_CLEAR_FORMAT),
    OnCommand<&ImportExporter::CmDefragment>(CM_DEFRAGMENT),
    OnCommandEnable<&ImportExporter::CeWriteProtect>(CM_WRITE_PROTECT),
    OnCommandEnable<&ImportExporter::CeWriteProtect>(CM_WRITE_ENABLE),
    OnCommandEnable<&ImportExporter::CeClearFormat>(CM_CLEAR_FORMAT),
    OnCommandEnable<&ImportExporter::CeDefragment>(CM_DEFRAGMENT),
    OnCommand<&ImportExporter::CmPcLookIn>(CM_PC_LOOKIN),
    OnCommand<&ImportExporter::CmDeviceLookIn>(CM_DEVICE_LOOKIN),
    OnCommand<&ImportExporter::CmPcList>(CM_PC_LIST),
    OnCommand<&ImportExporter::CmDeviceList>(CM_DEVICE_LIST),
    OnCommand<&ImportExporter::CmPcListMenu>(CM_PC_LIST_MENU),
    OnCommand<&ImportExporter::CmDeviceListMenu>(CM_DEVICE_LIST_MENU),
    // The boxes' own notifications never come as commands (no combo box notification is a
    // click), so their ids serve the accelerators as well.
    OnCommand<&ImportExporter::CmFileTypesBox>(IDC_TRANSFER_FILE_TYPES),
    OnCommand<&ImportExporter::CmDeviceTypesBox>(IDC_TRANSFER_DEVICE_TYPES),
    OnChildNotify<&ImportExporter::EvFileTypesCloseUp>(IDC_TRANSFER_FILE_TYPES, CBN_CLOSEUP),
    OnChildNotify<&ImportExporter::EvFileTypesEdited>(IDC_TRANSFER_FILE_TYPES, CBN_EDITCHANGE),
    OnChildNotify<&ImportExporter::EvFileTypesLeft>(IDC_TRANSFER_FILE_TYPES, CBN_KILLFOCUS),
    OnChildNotify<&ImportExporter::EvDeviceTypesCloseUp>(IDC_TRANSFER_DEVICE_TYPES, CBN_CLOSEUP),
};

HRESULT DeviceSelector::OnSelect(ISystemInfo* object, int paneKind) {
    return window_->OnSelect(object, paneKind);
}

// Both panes get the address of selector_ and report through it, so it is set up with this window
// first. LlcInitialize runs before either pane is given its root and is paired with
// LlcDeinitialize in the destructor.
ImportExporter::ImportExporter(TWindow* parent, IDirectoryInfo* pcRoot, const wchar_t* pcPath,
                               IDirectoryInfo* deviceRoot, const wchar_t* devicePath,
                               const std::string& settingsPath)
    : SDialog(parent, IDD_TRANSFER_WINDOW), selector_(this), pcPane_(this, &selector_, kPcPane),
      devicePane_(this, &selector_, kDevicePane, settingsPath) {
    LlcInitialize();
    pcPane_.SetRoot(pcRoot, pcPath);
    devicePane_.SetRoot(deviceRoot, devicePath);
    accelerators_ = LoadAcceleratorsA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDA_TRANSFER_WINDOW));
}

ImportExporter::~ImportExporter() {
    // Passing null only drops the reference that SetSelection took. Both are given back before
    // LlcDeinitialize ends what the constructor began.
    SetSelection(pcSelection_, nullptr);
    SetSelection(deviceSelection_, nullptr);
    LlcDeinitialize();
}

bool ImportExporter::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// Accelerators come first, then Enter, and only then the normal dialog handling. If Enter reached
// the dialog code first, it would press the default button whatever control had the focus.
bool ImportExporter::PreProcessMsg(MSG& message) {
    if (accelerators_ && GetHandle() && TranslateAcceleratorA(GetHandle(), accelerators_, &message))
        return true;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && TakeEnter(message.hwnd)) return true;
    return TDialog::PreProcessMsg(message);
}

// Enter ends the window only from its Close button: on a push button the dialog presses that
// button, and a dropped-down box closes its list; in a pane's Path box it goes to the path (the
// pane's list of it takes the focus), in the file-type box it applies the typed pattern, and on
// any other control it does nothing.
bool ImportExporter::TakeEnter(HWND target) {
    // A false result hands the key on to the dialog, and true swallows it. Messages for windows
    // outside this one are left alone.
    const HWND window = GetHandle();
    if (!window || !target || !::IsChild(window, target)) return false;
    char name[16] = "";
    ::GetClassNameA(target, name, sizeof name);
    if (lstrcmpiA(name, "Button") == 0) return false;
    // The focus may be in the edit field inside a combo box, whose class is not "ComboBox". In
    // that case the parent is tested, so box ends up as the combo box itself or null.
    HWND box = lstrcmpiA(name, "ComboBox") == 0 ? target : nullptr;
    if (!box) {
        HWND parent = ::GetParent(target);
        ::GetClassNameA(parent, name, sizeof name);
        if (lstrcmpiA(name, "ComboBox") == 0) box = parent;
    }
    if (box && ::SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0)) return false;
    for (ImportExporterInsert* pane : {&pcPane_, &devicePane_})
        if (pane->GetHandle() && target == ::GetDlgItem(pane->GetHandle(), IDC_PANE_PATH)) {
            pane->FocusList();
            return true;
        }
    // Leaving the box would apply the pattern too. Calling the same handler here applies it while
    // the focus stays, and edited_ being cleared there keeps it from being applied again on
    // leaving.
    if (box && box == ::GetDlgItem(window, IDC_TRANSFER_FILE_TYPES)) EvFileTypesLeft();
    return true;
}

void ImportExporter::SetupWindow() {
    SDialog::SetupWindow();
    // The version is asked through a replaceable function pointer. Below 2 the window ends as
    // cancelled before anything is measured, and no start timer is set, so no panes are created.
    if (QueryVersion() < 2) {
        EndModal(IDCANCEL);
        return;
    }
    // Must come before the SetWindowPos below. A non-zero buttonWidth is what switches on the size
    // rule in EvWindowPosChanging and the layout in EvSize, and the measurements have to be those
    // of the untouched template.
    MeasureMetrics();
    FillDeviceTypes();
    CenterWindow(GetHandle(), Parent() ? Parent()->GetHandle() : nullptr);
    SendMessage(WM_SETICON, ICON_BIG,
                LPARAM(LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDI_TRANSFER_LARGE))));
    SendMessage(WM_SETICON, ICON_SMALL,
                LPARAM(LoadImageA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDI_TRANSFER_SMALL), IMAGE_ICON,
                                  16, 16, 0)));
    ::SetTimer(GetHandle(), kStartTimer, 100, nullptr);
    // The window keeps its fixed size (a size change is turned into it) and its layout.
    ::SetWindowPos(GetHandle(), nullptr, 0, 0, kFixedWidth, kFixedHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred again because the size has just changed and the earlier position was worked out for
    // the old one.
    CenterWindow(GetHandle(), Parent() ? Parent()->GetHandle() : nullptr);
}

// Takes spacing and sizes in pixels from where the dialog template put its controls, so LayOut
// follows the template's proportions at the current font instead of using constants of its own.
void ImportExporter::MeasureMetrics() {
    const HWND dialog = GetHandle();
    const RECT group = ClientRectOf(dialog, IDC_TRANSFER_PC_GROUP);
    const RECT close = ClientRectOf(dialog, IDOK);
    const RECT refresh = ClientRectOf(dialog, IDC_TRANSFER_REFRESH);
    const RECT arrow = ClientRectOf(dialog, IDC_TRANSFER_TO_PC);
    const RECT fileLabel = ClientRectOf(dialog, IDC_TRANSFER_FILE_TYPES_LABEL);
    const RECT deviceLabel = ClientRectOf(dialog, IDC_TRANSFER_DEVICE_TYPES_LABEL);
    const RECT place = ClientRectOf(dialog, IDC_TRANSFER_PC_PLACE);
    const RECT combo = ClientRectOf(dialog, IDC_TRANSFER_FILE_TYPES);
    TransferLayoutMetrics& m = metrics_;
    m.margin = group.top;
    // The space between two neighbouring buttons in the template, Close and Refresh, serves as the
    // general gap. In the same way the top of the PC group gives the margin.
    m.gap = refresh.left - close.right;
    m.buttonWidth = close.right - close.left;
    m.buttonHeight = close.bottom - close.top;
    m.arrowWidth = arrow.right - arrow.left;
    m.arrowHeight = arrow.bottom - arrow.top;
    m.fileLabelWidth = fileLabel.right - fileLabel.left;
    m.fileLabelHeight = fileLabel.bottom - fileLabel.top;
    m.deviceLabelWidth = deviceLabel.right - deviceLabel.left;
    m.deviceLabelHeight = deviceLabel.bottom - deviceLabel.top;
    // How far the pane's placeholder sits inside its group box. insetTop leaves room for the
    // caption, and insetLeft is also used for the right and bottom sides.
    m.insetTop = place.top - group.top;
    m.insetLeft = place.left - group.left;
    m.comboHeight = combo.bottom - combo.top;
    // Centres a label on its box: a 21-pixel box and a 13-pixel label give (21 - 13) / 2 = 4
    // pixels above and below.
    m.labelOffset = (m.comboHeight - m.fileLabelHeight) / 2;
}

// Each output is optional, and a null pointer skips it. The values are meaningful only after
// MeasureMetrics has run.
void ImportExporter::GetLayoutMetrics(TSize* arrow, int* gap, int* labelOffset, int* comboHeight) {
    if (arrow) *arrow = TSize(metrics_.arrowWidth, metrics_.arrowHeight);
    if (gap) *gap = metrics_.gap;
    if (labelOffset) *labelOffset = metrics_.labelOffset;
    if (comboHeight) *comboHeight = metrics_.comboHeight;
}

LRESULT ImportExporter::EvWindowPosChanging(WPARAM, LPARAM lParam) {
    WINDOWPOS& position = *reinterpret_cast<WINDOWPOS*>(lParam);
    // Changes the proposed size in place before Windows applies it, so any resize ends at the
    // fixed size. Pure moves carry SWP_NOSIZE and pass, as does everything before the template is
    // measured.
    if (!(position.flags & SWP_NOSIZE) && metrics_.buttonWidth > 0) {
        const TransferLayoutMetrics& m = metrics_;
        // Room for the seven buttons of the bottom row. With buttons of 75, gaps of 6 and a margin
        // of 10 this is 525 + 36 + 30 = 591, so 640 holds; buttons of 90 need 696 and widen the
        // window.
        position.cx = std::max(kFixedWidth, 7 * m.buttonWidth + 6 * m.gap + 3 * m.margin);
        position.cy =
            std::max(kFixedHeight, 2 * m.margin + 4 * m.buttonHeight + 5 * m.gap + 3 * m.comboHeight +
                                       m.insetLeft + m.arrowHeight + m.insetTop);
    }
    return DefaultProcessing();
}

LRESULT ImportExporter::EvSize(WPARAM, LPARAM) {
    const LRESULT result = DefaultProcessing();
    // Sizes that arrive while the dialog is still being created find no metrics, and laying out
    // with zeros would collapse the controls.
    if (metrics_.buttonWidth > 0) LayOut();
    return result;
}

// Works inwards from the edges: the button row along the bottom, the type boxes above it, and the
// two groups with the arrows between them in the space left. It can run before the panes exist, in
// which case only the placeholders move.
void ImportExporter::LayOut() {
    const HWND dialog = GetHandle();
    ::InvalidateRect(dialog, nullptr, TRUE);
    RECT client = {};
    ::GetClientRect(dialog, &client);
    const int W = client.right, H = client.bottom;
    const TransferLayoutMetrics& m = metrics_;
    const int M = m.margin, G = m.gap, BW = m.buttonWidth, BH = m.buttonHeight;
    const int top = H - M - BH, bottom = H - M;
    // The row is filled from both ends: Close, Refresh and Help from the left, Memory, Status and
    // Settings from the right. With W 620, M 10, G 6 and BW 75, Help starts at 172 and Settings at
    // 373.
    const int closeRight = M + BW, refreshRight = closeRight + G + BW, helpLeft = refreshRight + G;
    const int memoryLeft = W - M - BW, statusRight = memoryLeft - G, settingsRight = statusRight - BW - G;
    Place(dialog, IDOK, M, top, closeRight, bottom);
    Place(dialog, IDC_TRANSFER_REFRESH, closeRight + G, top, refreshRight, bottom);
    Place(dialog, IDC_TRANSFER_HELP, helpLeft, top, helpLeft + BW, bottom);
    Place(dialog, IDC_TRANSFER_MEMORY, memoryLeft, top, W - M, bottom);
    Place(dialog, IDC_TRANSFER_STATUS, statusRight - BW, top, statusRight, bottom);
    Place(dialog, IDC_TRANSFER_SETTINGS, settingsRight - BW, top, settingsRight, bottom);
    // Connect is centred between Help and Settings. With the numbers above, left is (172 + 373) /
    // 2 = 272 and right is (172 + 75 + 448) / 2 = 347, again 75 wide.
    Place(dialog, IDC_TRANSFER_CONNECT, (helpLeft + settingsRight - BW) / 2, top,
          (helpLeft + BW + settingsRight) / 2, bottom);
    // The arrow column takes the middle and the groups get equal widths. For W 620, M 10, G 6 and
    // arrows 40 wide, the PC group spans 10 to 284, the arrows 290 to 330 and the device group 336
    // to 610.
    const int pcRight = (W - m.arrowWidth) / 2 - G, groupBottom = top - 2 * G - m.comboHeight;
    const int deviceLeft = pcRight + m.arrowWidth + 2 * G;
    Place(dialog, IDC_TRANSFER_PC_GROUP, M, M, pcRight, groupBottom);
    Place(dialog, IDC_TRANSFER_DEVICE_GROUP, deviceLeft, M, W - M, groupBottom);
    const RECT pcArea = {M + m.insetLeft, M + m.insetTop, pcRight - m.insetLeft, groupBottom - m.insetLeft};
    const RECT deviceArea = {deviceLeft + m.insetLeft, M + m.insetTop, W - M - m.insetLeft,
                             groupBottom - m.insetLeft};
    Place(dialog, IDC_TRANSFER_PC_PLACE, pcArea.left, pcArea.top, pcArea.right, pcArea.bottom);
    Place(dialog, IDC_TRANSFER_DEVICE_PLACE, deviceArea.left, deviceArea.top, deviceArea.right,
          deviceArea.bottom);
    for (auto pane : {std::make_pair(&pcPane_, pcArea), std::make_pair(&devicePane_, deviceArea)})
        if (pane.first->GetHandle())
            ::SetWindowPos(pane.first->GetHandle(), nullptr, pane.second.left, pane.second.top,
                           pane.second.right - pane.second.left, pane.second.bottom - pane.second.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // The arrows are measured from 0, not from the group's top.
    const int half = (groupBottom - M) / 2;
    Place(dialog, IDC_TRANSFER_TO_PC, pcRight + G, half - G - m.arrowHeight, deviceLeft - G, half - G);
    Place(dialog, IDC_TRANSFER_TO_DEVICE, pcRight + G, half + G, deviceLeft - G, half + G + m.arrowHeight);
    // The boxes end at top - G. Raising the label's bottom by labelOffset centres the file label
    // against its box.
    const int labelBottom = top - G - m.labelOffset;
    Place(dialog, IDC_TRANSFER_FILE_TYPES_LABEL, M, labelBottom - m.fileLabelHeight, M + m.fileLabelWidth,
          labelBottom);
    Place(dialog, IDC_TRANSFER_FILE_TYPES, M + m.fileLabelWidth + G, top - G - m.comboHeight, pcRight,
          top - G);
    Place(dialog, IDC_TRANSFER_DEVICE_TYPES_LABEL, deviceLeft, labelBottom - m.fileLabelHeight,
          deviceLeft + m.deviceLabelWidth, labelBottom);
    Place(dialog, IDC_TRANSFER_DEVICE_TYPES, deviceLeft + m.deviceLabelWidth + G, top - G - m.comboHeight,
          W - M, top - G);
}

// The timer is used once: it is killed before StartPanes, so slow work there cannot be started a
// second time by another tick.
void ImportExporter::EvTimer(UINT id) {
    if (id != kStartTimer) return;
    ::KillTimer(GetHandle(), kStartTimer);
    StartPanes();
}

void ImportExporter::StartPanes() {
    EnablerForImportExporter guard(this);
    // CurrentLevel hands out no reference of its own, in contrast to GetLevel. The extra AddRef
    // keeps the object alive while the pane replaces the level with that same object.
    if (ISystemInfo* current = pcPane_.CurrentLevel()) {
        current->AddRef();
        pcPane_.ReplaceCurrent(current);
        current->Release();
    }
    // The device pane opens at its device's top level (or the root), so a start below a
    // device's top level never holds the device twice.
    if (devicePane_.LevelCount() > 2) {
        // Keeps levels 0 and 1 and drops what lies deeper: a path of root, device and folder
        // becomes root and device. GetLevel returns counted references, so both are released once
        // SetLevels has run.
        ISystemInfo* top[2] = {nullptr, nullptr};
        devicePane_.GetLevel(&top[0], 0);
        devicePane_.GetLevel(&top[1], 1);
        devicePane_.SetLevels(top, 2);
        top[0]->Release();
        top[1]->Release();
    } else if (ISystemInfo* current = devicePane_.CurrentLevel()) {
        current->AddRef();
        devicePane_.ReplaceCurrent(current);
        current->Release();
    }
    // The placeholders mark where the panes go. Their rectangles are read here to position the
    // pane windows, and the placeholders are hidden once the panes cover them.
    const RECT pcArea = ClientRectOf(GetHandle(), IDC_TRANSFER_PC_PLACE);
    const RECT deviceArea = ClientRectOf(GetHandle(), IDC_TRANSFER_DEVICE_PLACE);
    pcPane_.Create();
    devicePane_.Create();
    // The panes, now with windows, fill their lists.
    for (ImportExporterInsert* pane : {&pcPane_, &devicePane_})
        pane->SetFilter(hasFilter_ ? filter_.c_str() : nullptr);
    // Above the group boxes that frame them.
    ::SetWindowPos(pcPane_.GetHandle(), HWND_TOP, pcArea.left, pcArea.top, pcArea.right - pcArea.left,
                   pcArea.bottom - pcArea.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetWindowPos(devicePane_.GetHandle(), HWND_TOP, deviceArea.left, deviceArea.top,
                   deviceArea.right - deviceArea.left, deviceArea.bottom - deviceArea.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::ShowWindow(::GetDlgItem(GetHandle(), IDC_TRANSFER_PC_PLACE), SW_HIDE);
    ::ShowWindow(::GetDlgItem(GetHandle(), IDC_TRANSFER_DEVICE_PLACE), SW_HIDE);
    panesStarted_ = true;
    UpdateButtons();
}

// A null object or a failed query counts as having no capabilities, so callers can test bits
// without further checks and the matching commands stay disabled.
DWORD ImportExporter::CapabilitiesOf(ISystemInfo* object) const {
    DWORD capabilities = 0;
    if (object && FAILED(object->GetCapabilities(&capabilities))) capabilities = 0;
    return capabilities;
}

// The one place that derives the enabled state, from the two selections and the panes'
// connections. It does nothing until the window and both panes exist, and in that case idle_ is
// left as it was.
void ImportExporter::UpdateButtons() {
    if (!GetHandle() || !pcPane_.GetHandle() || !devicePane_.GetHandle()) return;
    // Copying needs a willing source and a willing target. If the device side has only
    // CAP_COPYFROM and the PC side only CAP_COPYTO, the arrow to the PC is enabled and the one to
    // the device is not. A holds what either side offers, for commands not tied to a direction.
    const DWORD D = CapabilitiesOf(deviceSelection_), P = CapabilitiesOf(pcSelection_), A = D | P;
    const bool both = pcPane_.IsConnected() && devicePane_.IsConnected();
    const HWND dialog = GetHandle();
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_TO_PC), both && (D & CAP_COPYFROM) && (P & CAP_COPYTO));
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_TO_DEVICE),
                   both && (D & CAP_COPYTO) && (P & CAP_COPYFROM));
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_REFRESH), (A & CAP_REFRESH) != 0);
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_SETTINGS), (A & CAP_SETTINGS) != 0);
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_CONNECT),
                   pcPane_.HoldsDevice() || devicePane_.HoldsDevice());
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_STATUS), (A & CAP_STATUS) && devicePane_.IsConnected());
    ::EnableWindow(::GetDlgItem(dialog, IDC_TRANSFER_MEMORY),
                   (A & (CAP_WRITEPROTECT | CAP_FORMAT)) && devicePane_.IsConnected());
    pcPane_.EnableControls();
    devicePane_.EnableControls();
    for (int id : {IDC_TRANSFER_FILE_TYPES, IDC_TRANSFER_DEVICE_TYPES, IDOK, IDC_TRANSFER_HELP})
        ::EnableWindow(::GetDlgItem(dialog, id), TRUE);
    // Marks the window ready for the next operation; a guard takes effect only while this is set.
    idle_ = true;
}

// Clears idle_ even without a window, then disables the controls whatever their state. Nothing is
// remembered, because UpdateButtons works the state out afresh.
void ImportExporter::DisableAll() {
    idle_ = false;
    if (!GetHandle()) return;
    for (int id : {IDC_TRANSFER_TO_PC, IDC_TRANSFER_TO_DEVICE, IDC_TRANSFER_REFRESH, IDC_TRANSFER_SETTINGS,
                   IDC_TRANSFER_CONNECT, IDC_TRANSFER_STATUS, IDC_TRANSFER_MEMORY, IDC_TRANSFER_FILE_TYPES,
                   IDC_TRANSFER_DEVICE_TYPES, IDOK, IDC_TRANSFER_HELP})
        ::EnableWindow(::GetDlgItem(GetHandle(), id), FALSE);
    if (pcPane_.GetHandle()) pcPane_.DisableControls();
    if (devicePane_.GetHandle()) devicePane_.DisableControls();
}

// Takes hold only if the window is idle. A guard nested in a running operation, such as the one in
// DisconnectPanes when CmConnect calls it, finds idle_ false and stays inert, so the outer guard
// does the restoring.
EnablerForImportExporter::EnablerForImportExporter(ImportExporter* window) {
    if (window && window->IsIdle() && window->GetHandle()) {
        window->DisableAll();
        window_ = window;
    }
}

EnablerForImportExporter::~EnablerForImportExporter() {
    // The operation may have ended with the window gone, so the handle is checked again before it
    // is used.
    if (!window_ || !IsWindow(window_->GetHandle())) return;
    window_->RegainFront();
    window_->UpdateButtons();
}

// The dialogs an operation runs (a device's transfer dialog, a question) belong to the main
// window, and the end of each enables that window and raises it over this one. While this
// window runs, its owner stays disabled and this window stays in front, with what the
// operation showed still in view.
void ImportExporter::RegainFront() {
    const HWND window = GetHandle();
    if (HWND owner = ::GetWindow(window, GW_OWNER)) ::EnableWindow(owner, FALSE);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetActiveWindow(window);
}

// Stores a counted reference in either selection. The new object is referenced before the old one
// is released, so setting the same object again cannot destroy it in between. Null clears the
// selection.
void ImportExporter::SetSelection(ISystemInfo*& selection, ISystemInfo* object) {
    if (object) object->AddRef();
    if (selection) selection->Release();
    selection = object;
}

// Called when a pane's selection changes. For the device pane the device at level 1 is looked up
// as well, since the device-type box and the file types depend on it; null there means the pane
// stands at the root.
HRESULT ImportExporter::OnSelect(ISystemInfo* object, int paneKind) {
    if (paneKind == kDevicePane) {
        SetSelection(deviceSelection_, object);
        ISystemInfo* device = nullptr;
        devicePane_.GetLevel(&device, 1);
        OnDeviceChanged(device);
        if (device) device->Release();
    } else {
        SetSelection(pcSelection_, object);
    }
    UpdateButtons();
    return S_OK;
}

// The all-files filter is the fallback. It stays in use when there is no device, when the object
// has no device interface, or when the device gives no file types.
void ImportExporter::OnDeviceChanged(ISystemInfo* device) {
    SelectDeviceType(device);
    std::wstring list = WideText(LibraryString(IDS_ALL_FILES_FILTER));
    if (IDeviceInfo* info = DeviceFace(device)) {
        BSTR types = nullptr;
        // The text is copied into list before the BSTR is freed. SysFreeString accepts null, so
        // the failure path needs no test.
        if (SUCCEEDED(info->GetFileTypes(&types)) && types) list = types;
        SysFreeString(types);
        info->Release();
    }
    SetFileTypeList(list);
    UpdateButtons();
}

// With a device, makes it the device selection and shows it in the box; an object without a device
// interface changes nothing. With null, the selection falls back to the pane's root and the box
// shows no entry.
void ImportExporter::SelectDeviceType(ISystemInfo* object) {
    HWND box = ::GetDlgItem(GetHandle(), IDC_TRANSFER_DEVICE_TYPES);
    if (object) {
        IDeviceInfo* device = DeviceFace(object);
        if (!device) return;
        device->Release();
        SetSelection(deviceSelection_, object);
        if (!box) return;
        const int count = int(::SendMessageA(box, CB_GETCOUNT, 0, 0));
        int found = -1;
        // Compares identities, not raw pointers, because one COM object can be reached through
        // different interface pointers. If there is no match, found stays -1, which clears the
        // box's selection.
        for (int i = 0; i < count && found < 0; ++i)
            if (IdentityOf(reinterpret_cast<IUnknown*>(::SendMessageA(box, CB_GETITEMDATA, WPARAM(i), 0))) ==
                IdentityOf(object))
                found = i;
        ::SendMessageA(box, CB_SETCURSEL, WPARAM(found), 0);
    } else if (deviceSelection_) {
        ISystemInfo* root = nullptr;
        devicePane_.GetLevel(&root, 0);
        SetSelection(deviceSelection_, root);
        if (root) root->Release();
        if (box) ::SendMessageA(box, CB_SETCURSEL, WPARAM(-1), 0);
    }
}

void ImportExporter::FillDeviceTypes() {
    HWND box = ::GetDlgItem(GetHandle(), IDC_TRANSFER_DEVICE_TYPES);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    // Without a device selection the box stays empty.
    if (!deviceSelection_) return;
    ISystemInfo* root = nullptr;
    devicePane_.GetLevel(&root, 0);
    if (IDirectoryInfo* folder = DirectoryFace(root)) {
        folder->BeginEnum();
        ISystemInfo* child = nullptr;
        // The enumeration ends when Next fails. Each child comes with a reference that is released
        // at the end of the round, while the box keeps the bare pointer as item data.
        while (SUCCEEDED(folder->Next(&child))) {
            BSTR name = nullptr;
            if (SUCCEEDED(child->GetName(&name))) {
                const std::string text = NarrowText(name).substr(0, 99);
                const int at = int(::SendMessageA(box, CB_ADDSTRING, 0, LPARAM(text.c_str())));
                // An entry without its pointer would be useless to EvDeviceTypesCloseUp, which
                // reads the item data back as an object, so it is removed again.
                if (at >= 0 && ::SendMessageA(box, CB_SETITEMDATA, WPARAM(at), LPARAM(child)) == CB_ERR)
                    ::SendMessageA(box, CB_DELETESTRING, WPARAM(at), 0);
            }
            SysFreeString(name);
            child->Release(); // the root keeps its children
        }
        folder->EndEnum();
        folder->Release();
    }
    if (root) root->Release();
    // SelectDeviceType may replace deviceSelection_ during the call, so a separate reference keeps
    // the argument alive until it returns.
    ISystemInfo* selection = deviceSelection_;
    selection->AddRef();
    SelectDeviceType(selection);
    selection->Release();
}

// The box and patterns_ are emptied together, because a box index is used directly as an index
// into patterns_.
void ImportExporter::ClearFileTypes() {
    ::SendDlgItemMessageA(GetHandle(), IDC_TRANSFER_FILE_TYPES, CB_RESETCONTENT, 0, 0);
    patterns_.clear();
}

void ImportExporter::SetFileTypeList(const std::wstring& list) {
    fileTypes_ = list;
    hasFileTypes_ = true;
    if (GetHandle()) FillFileTypes();
}

// Pairs of a description and a pattern, every field followed by "|", read from a 2000-byte
// buffer; the box lists the descriptions and keeps the patterns.
void ImportExporter::FillFileTypes() {
    ClearFileTypes();
    const std::string list = NarrowText(fileTypes_.c_str()).substr(0, 1999);
    HWND box = ::GetDlgItem(GetHandle(), IDC_TRANSFER_FILE_TYPES);
    size_t at = 0;
    std::string firstPattern;
    // For "All files|*.*|Text|*.txt|" the first round finds bars at 9 and 13, stores "*.*" and
    // goes on at 14. A last pattern without its closing bar still counts, but a description with
    // no bar after it is dropped.
    while (at < list.size()) {
        const size_t bar = list.find('|', at);
        if (bar == std::string::npos) break;
        const std::string description = list.substr(at, bar - at);
        const size_t end = list.find('|', bar + 1);
        const std::string pattern =
            list.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        if (::SendMessageA(box, CB_ADDSTRING, 0, LPARAM(description.c_str())) >= 0) {
            // Stored only if the box accepted the description, so a refused entry does not shift
            // the later indices.
            patterns_.push_back(pattern);
            if (firstPattern.empty()) firstPattern = pattern;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Keeps the present filter if the new list still has it, otherwise takes the first pattern.
    // The argument is a copy of filter_, so SelectFileType can clear filter_ while still reading
    // what it was given.
    if (FAILED(SelectFileType(hasFilter_ ? filter_ : std::wstring()))) SelectFileType(WideText(firstPattern));
}

// Selects the entry whose pattern equals the given one, reading only up to the first bar. An empty
// or unlisted pattern leaves no filter set and returns E_FAIL, which FillFileTypes uses to try its
// fallback.
HRESULT ImportExporter::SelectFileType(const std::wstring& given) {
    HWND box = ::GetDlgItem(GetHandle(), IDC_TRANSFER_FILE_TYPES);
    ::SendMessageA(box, CB_SETCURSEL, WPARAM(-1), 0);
    if (given.empty()) {
        hasFilter_ = false;
        filter_.clear();
        return E_FAIL;
    }
    const std::wstring pattern = given.substr(0, given.find(L'|'));
    // If the filter in force already begins with this pattern, the panes are not filtered again.
    const bool changed = !hasFilter_ || filter_.compare(0, pattern.size(), pattern) != 0;
    filter_ = pattern;
    hasFilter_ = true;
    const std::string narrow = NarrowText(pattern.c_str()).substr(0, 24);
    int found = -1;
    for (size_t i = 0; i < patterns_.size() && found < 0; ++i)
        if (patterns_[i] == narrow) found = int(i);
    if (found >= 0)
        ::SendMessageA(box, CB_SETCURSEL, WPARAM(found), 0);
    else {
        hasFilter_ = false;
        filter_.clear();
    }
    // ApplyFileType reads the choice back from the box, so the selection must be set first. When
    // nothing matched, the box has no selection and the panes keep their filter.
    if (changed) ApplyFileType();
    return hasFilter_ ? S_OK : E_FAIL;
}

// Passes the selected entry's pattern to the panes that have windows. Clearing edited_ keeps a
// pattern typed earlier from being applied over this choice when the box loses the focus.
void ImportExporter::ApplyFileType() {
    const int selected = int(::SendDlgItemMessageA(GetHandle(), IDC_TRANSFER_FILE_TYPES, CB_GETCURSEL, 0, 0));
    if (selected < 0 || size_t(selected) >= patterns_.size()) return;
    filter_ = WideText(patterns_[size_t(selected)]);
    hasFilter_ = true;
    if (pcPane_.GetHandle()) pcPane_.SetFilter(filter_.c_str());
    if (devicePane_.GetHandle()) devicePane_.SetFilter(filter_.c_str());
    edited_ = false;
}

void ImportExporter::CmFileTypesBox() {
    DropDownBox(IDC_TRANSFER_FILE_TYPES);
}

void ImportExporter::CmDeviceTypesBox() {
    DropDownBox(IDC_TRANSFER_DEVICE_TYPES);
}

void ImportExporter::DropDownBox(int id) {
    HWND box = ::GetDlgItem(GetHandle(), id);
    if (!box || !::IsWindowEnabled(box)) return;
    ::SetFocus(box);
    ::SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
}

void ImportExporter::EvFileTypesCloseUp() {
    EnablerForImportExporter guard(this);
    ApplyFileType();
}

// Applies a typed pattern as it stands, up to 255 characters, whether or not it is in the list.
// Without an edit since the last application it does nothing, so merely passing through the box
// does not refill the panes.
void ImportExporter::EvFileTypesLeft() {
    if (!edited_) return;
    EnablerForImportExporter guard(this);
    char text[256] = "";
    ::GetDlgItemTextA(GetHandle(), IDC_TRANSFER_FILE_TYPES, text, sizeof text);
    filter_ = WideText(text);
    hasFilter_ = true;
    pcPane_.SetFilter(filter_.c_str());
    devicePane_.SetFilter(filter_.c_str());
    edited_ = false;
}

void ImportExporter::EvDeviceTypesCloseUp() {
    EnablerForImportExporter guard(this);
    HWND box = ::GetDlgItem(GetHandle(), IDC_TRANSFER_DEVICE_TYPES);
    const int selected = int(::SendMessageA(box, CB_GETCURSEL, 0, 0));
    if (selected < 0) return;
    ISystemInfo* object =
        reinterpret_cast<ISystemInfo*>(::SendMessageA(box, CB_GETITEMDATA, WPARAM(selected), 0));
    IDeviceInfo* device = DeviceFace(object);
    if (!device) return;
    device->Release();
    // The box holds only a bare pointer. The added reference keeps the device alive while the pane
    // changes its levels.
    object->AddRef();
    devicePane_.SelectDevice(object);
    object->Release();
}

// Both panes are asked even if the first fails. A failure on the PC side takes precedence in the
// result.
HRESULT ImportExporter::GetPaths(BSTR* pcPath, BSTR* devicePath) {
    const HRESULT pc = pcPane_.GetPath(pcPath);
    const HRESULT device = devicePane_.GetPath(devicePath);
    return FAILED(pc) ? pc : device;
}

LRESULT ImportExporter::EvSysCommand(WPARAM command, LPARAM) {
    // Windows uses the low four bits of the command itself, so they are masked off before
    // comparing. Closing is posted as IDOK, the id of the Close button, and thus takes the same
    // way out.
    if ((command & 0xFFF0) == SC_CLOSE) {
        ::PostMessageA(GetHandle(), WM_COMMAND, IDOK, 0);
        return 0;
    }
    return DefaultProcessing();
}

void ImportExporter::EvDestroy() {
    // Done before the default handling destroys the controls, while the boxes can still be
    // emptied.
    ClearFileTypes();
    ::SendDlgItemMessageA(GetHandle(), IDC_TRANSFER_DEVICE_TYPES, CB_RESETCONTENT, 0, 0);
    DefaultProcessing();
}

void ImportExporter::CmToPc() {
    EnablerForImportExporter guard(this);
    // The destination pane carries out the copy and pulls from the other; CmToDevice does the
    // reverse.
    pcPane_.CopyFrom(devicePane_);
}

void ImportExporter::CmToDevice() {
    EnablerForImportExporter guard(this);
    devicePane_.CopyFrom(pcPane_);
}

void ImportExporter::CmRefresh() {
    EnablerForImportExporter guard(this);
    pcPane_.Refresh();
    devicePane_.Refresh();
}

HRESULT ImportExporter::DisconnectPanes() {
    EnablerForImportExporter guard(this);
    if (!connected_) return S_OK;
    for (ImportExporterInsert* pane : {&pcPane_, &devicePane_}) {
        if (!pane->HoldsDevice()) continue;
        const HRESULT result = pane->Disconnect();
        // On a failure connected_ and the button's text stay as they are, so the next press tries
        // to disconnect again.
        if (FAILED(result)) return result;
    }
    ::SetDlgItemTextA(GetHandle(), IDC_TRANSFER_CONNECT, LibraryString(IDS_CONNECT).c_str());
    connected_ = false;
    return S_OK;
}

// One button for both directions, switched by connected_. Panes that hold no device are passed
// over.
void ImportExporter::CmConnect() {
    EnablerForImportExporter guard(this);
    if (connected_) {
        DisconnectPanes();
        return;
    }
    for (ImportExporterInsert* pane : {&pcPane_, &devicePane_})
        if (pane->HoldsDevice() && FAILED(pane->Connect())) return;
    ::SetDlgItemTextA(GetHandle(), IDC_TRANSFER_CONNECT, LibraryString(IDS_DISCONNECT).c_str());
    connected_ = true;
}

// The device side is preferred, with the PC side as the fallback. The caller owns the returned
// reference and must release it; null means neither selection is a device.
IDeviceInfo* ImportExporter::SelectedDevice() const {
    IDeviceInfo* device = DeviceFace(deviceSelection_);
    return device ? device : DeviceFace(pcSelection_);
}

void ImportExporter::CmSettings() {
    EnablerForImportExporter guard(this);
    IDeviceInfo* device = SelectedDevice();
    if (!device) return;
    int answer = 0;
    {
        // The inner block destroys the dialog while the device reference it was given is still
        // held.
        CommsCfgDlg dialog(this, device);
        answer = dialog.Execute();
    }
    device->Release();
    if (answer == IDOK && connected_) {
        // Reconnects so that accepted settings take effect on an open connection. CmConnect
        // toggles, so it connects only because DisconnectPanes has cleared connected_ before it.
        DisconnectPanes();
        CmConnect();
    }
}

void ImportExporter::CmStatus() {
    EnablerForImportExporter guard(this);
    if (IDeviceInfo* device = DeviceFace(deviceSelection_)) {
        device->ShowStatus();
        device->Release();
    }
}

void ImportExporter::CmMemory() {
    EnablerForImportExporter guard(this);
    HMENU menu = LoadMenuA(InstrumentLibraryModule(), MAKEINTRESOURCEA(IDM_TRANSFER_MEMORY));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    // The popup is shown directly, so its items are put through the window's own enabling rules
    // first, which lead to the Ce methods below.
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        TMenuItemEnabler enabler(popup, GetMenuItemID(popup, i), UINT(i));
        EvCommandEnable(enabler);
    }
    RECT button = {};
    ::GetWindowRect(::GetDlgItem(GetHandle(), IDC_TRANSFER_MEMORY), &button);
    // Needs screen coordinates, which GetWindowRect gives. The choice is not returned here but
    // arrives as a command for the handlers in Responses. Destroying the menu also destroys its
    // popup.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.top, 0, GetHandle(), nullptr);
    DestroyMenu(menu);
}

// Asks the device selection alone, because the memory commands act on that one, although the
// Memory button is enabled by either side's capabilities.
void ImportExporter::CeWriteProtect(TCommandEnabler& enabler) {
    enabler.Enable((CapabilitiesOf(deviceSelection_) & CAP_WRITEPROTECT) != 0);
}

void ImportExporter::CeClearFormat(TCommandEnabler& enabler) {
    enabler.Enable((CapabilitiesOf(deviceSelection_) & CAP_FORMAT) != 0);
}

void ImportExporter::CeDefragment(TCommandEnabler& enabler) {
    enabler.Enable((CapabilitiesOf(deviceSelection_) & CAP_DEFRAGMENT) != 0);
}

void ImportExporter::CmWriteProtect() {
    EnablerForImportExporter guard(this);
    // DeviceFace returns a counted reference, or null when the selection is no device, and then
    // the command does nothing. The other memory commands follow the same pattern.
    if (IDeviceInfo* device = DeviceFace(deviceSelection_)) {
        device->WriteProtect();
        device->Release();
    }
}

void ImportExporter::CmWriteEnable() {
    EnablerForImportExporter guard(this);
    if (IDeviceInfo* device = DeviceFace(deviceSelection_)) {
        device->WriteEnable();
        device->Release();
    }
}

void ImportExporter::CmClearFormat() {
    EnablerForImportExporter guard(this);
    // Unlike its neighbours this works through the directory interface: clearing means deleting
    // everything in the selected folder object.
    if (IDirectoryInfo* folder = DirectoryFace(deviceSelection_)) {
        folder->DeleteAll();
        folder->Release();
    }
}

void ImportExporter::CmDefragment() {
    EnablerForImportExporter guard(this);
    if (IDeviceInfo* device = DeviceFace(deviceSelection_)) {
        device->Defragment();
        device->Release();
    }
}
