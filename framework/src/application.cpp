// The framework's application: profile, window state, bars, help keys, printer and the
// hand-over of the recently-used list.
#include "framework/application.h"

#include "framework/mdiframe.h"
#include "framework/version.h"
#include "pathname.h"
#include "winlib/decoratedframe.h"
#include "winlib/enabler.h"
#include "winlib/gadgetwindow.h"
#include "winlib/printer.h"

namespace {

// Keeps an application's settings in a profile and ties the main window, its two bars, the help
// and the printer to the application's life. The constructors prepare the profile, SetMainWindow
// then applies the stored place and makes the bars, and InitInstance chooses how the window is
// shown and hides bars that were off. On the way out CanClose stores the bar flags and remembers
// the window's place and state, which the destructor writes. A remembered state of 0 means that
// there is nothing to write.
const char kMainWindow[] = "MainWindow";

// A bar that is null or has no window yet counts as not showing, so callers need no check of their
// own.
bool BarShows(const TWindow* bar) {
    return bar && bar->GetHandle() && (bar->GetStyle() & WS_VISIBLE);
}

// The restored place of a window in screen coordinates: closing while maximised or
// minimised keeps the place the window comes back to.
RECT NormalPlace(HWND window) {
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement fails unless the length is set beforehand.
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT place = placement.rcNormalPosition;
    // Workspace coordinates start at the work area's corner.
    RECT work;
    // Tool windows report screen coordinates already and are left alone. For others, with a work
    // area starting at (0, 40), a reported top of 100 becomes 140.
    if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        OffsetRect(&place, work.left, work.top);
    return place;
}

} // namespace

// name_ keeps the name given here as the profile section of the bar flags, while Settings gives
// the application the product name from the version resource. A null name is kept as an empty
// string.
SApplication::SApplication(const char* name, HINSTANCE instance, HINSTANCE previousInstance,
                           const char* commandLine, int showCommand)
    : TApplication(name, instance, previousInstance, commandLine, showCommand), name_(name ? name : "") {
    Settings();
}

SApplication::SApplication(const char* name, HINSTANCE instance)
    : TApplication(name, instance), name_(name ? name : "") {
    Settings();
}

void SApplication::Settings() {
    SProjectRCVersion version(GetInstance());
    mainRect_ = RECT{0, 0, 0, 0};
    mainState_ = 0;
    SetHelpFile();
    profile_.SetFileName(ReplaceExtension(GetFileName(), ".INI").c_str());
    const char* product = nullptr;
    SetName(version.GetProductName(product) && product ? product : "");
    EnableCtl3d(true);
}

SApplication::~SApplication() {
    // Only a place that was remembered is written: an application that never got to close
    // its main window leaves the stored place alone.
    if (mainState_) {
        profile_.WriteRect(kMainWindow, "Position", mainRect_);
        profile_.WriteString(kMainWindow, "State",
                             mainState_ == 3   ? "max"
                             : mainState_ == 2 ? "min"
                                               : "normal");
    }
    // The printer was made with this application as its argument, so it is released while the
    // application is still whole.
    printer_.reset();
}

bool SApplication::Find(TEventInfo& event) {
    return TApplication::Find(event);
}

TWindow* SApplication::SetMainWindow(TWindow* window) {
    RECT place;
    // Applies only while there is no main window yet, so a later replacement keeps its own place.
    // The profile holds edges and Attr wants a size: left 100 and right 740 give a width of 640.
    if (!GetMainWindow() && window && profile_.ReadRect(kMainWindow, "Position", place)) {
        window->Attr.X = place.left;
        window->Attr.Y = place.top;
        window->Attr.W = place.right - place.left;
        window->Attr.H = place.bottom - place.top;
    }
    if (auto* frame = dynamic_cast<TDecoratedFrame*>(window)) {
        controlBar_ = CreateControlBar(frame);
        statusBar_ = CreateStatusBar(frame);
    }
    return TApplication::SetMainWindow(window);
}

void SApplication::InitInstance() {
    // A start that asks for a hidden window is respected, and the stored state is then ignored.
    // Any state text other than "min" or "max" shows the window normally.
    if (GetShowCommand() != SW_HIDE) {
        SetShowCommand(SW_SHOWNORMAL);
        std::string state = profile_.ReadString(kMainWindow, "State");
        if (state == "min")
            SetShowCommand(SW_SHOWMINNOACTIVE);
        else if (state == "max")
            SetShowCommand(SW_SHOWMAXIMIZED);
    }
    TApplication::InitInstance();
    // Follows the base call because hiding works on the bars' windows and notifies their parent,
    // which needs handles.
    HideBarAtStart(controlBar_, "ViewControlBar");
    if (controlBar_ && controlBar_->GetHandle())
        ::SetWindowPos(controlBar_->GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HideBarAtStart(statusBar_, "ViewStatusBar");
}

void SApplication::HideBarAtStart(TWindow* bar, const char* key) {
    // Starts as true, so a bar is hidden only when reading the profile turned this to false.
    bool show = true;
    profile_.ReadBool(name_.c_str(), key, show);
    if (!bar || show) return;
    bar->Attr.Style &= ~DWORD(WS_VISIBLE);
    if (bar->GetHandle()) bar->Show(SW_HIDE);
    if (bar->Parent() && bar->Parent()->GetHandle())
        bar->Parent()->SendMessage(WM_COMMAND, WPARAM(bar->Attr.Id));
}

bool SApplication::CanClose() {
    TWindow* main = GetMainWindow();
    if (main && main->GetHandle()) {
        profile_.WriteBool(name_.c_str(), "ViewControlBar", BarShows(controlBar_));
        profile_.WriteBool(name_.c_str(), "ViewStatusBar", BarShows(statusBar_));
        // Remembered before the base class is asked, so a refused close leaves these values set.
        // The next attempt overwrites them, and the destructor writes the latest.
        mainRect_ = NormalPlace(main->GetHandle());
        mainState_ = IsZoomed(main->GetHandle()) ? 3 : IsIconic(main->GetHandle()) ? 2 : 1;
    }
    if (!TApplication::CanClose()) return false;
    // Help is closed only after the close has been agreed to, so a refusal leaves it open.
    CloseHelp(main ? main->GetHandle() : nullptr);
    return true;
}

bool SApplication::ProcessAppMsg(MSG& message) {
    TWindow* main = GetMainWindow();
    // Help sees the message first, and one it handles does not reach the base class.
    if (!GetHelpFile().empty() && SHelp::PreProcessMsg(main ? main->GetHandle() : nullptr, message, 0))
        return true;
    return TApplication::ProcessAppMsg(message);
}

// Made on first use and still owned here. EvWinIniChange can replace the object, so callers should
// ask again rather than keep the pointer.
TPrinter* SApplication::GetPrinter() {
    if (!printer_) printer_.reset(new TPrinter(this));
    return printer_.get();
}

bool SApplication::AddToMru(const char* removePath, const char* addPath) {
    auto* frame = dynamic_cast<SDecoratedMDIFrame*>(GetMainWindow());
    return frame && frame->UpdateMru(removePath, addPath);
}

bool SApplication::RemoveFromMru(const char* path) {
    auto* frame = dynamic_cast<SDecoratedMDIFrame*>(GetMainWindow());
    return frame && frame->RemoveMru(path);
}

void SApplication::ToggleBar(TWindow* bar) {
    if (!bar) return;
    // From the bar's state as it shows now, whoever changed it last.
    if (BarShows(bar))
        bar->Attr.Style &= ~DWORD(WS_VISIBLE);
    else
        bar->Attr.Style |= WS_VISIBLE;
    // Only the style in Attr was changed above; making the window follow is left to the parent,
    // told by the bar's id.
    if (bar->Parent() && bar->Parent()->GetHandle())
        bar->Parent()->SendMessage(WM_COMMAND, WPARAM(bar->Attr.Id));
}

void SApplication::CeBar(TWindow* bar, TCommandEnabler& enabler) {
    enabler.SetCheck(BarShows(bar) ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
    enabler.Enable(bar != nullptr);
}

void SApplication::EvWinIniChange(const char* section) {
    if (!section || _stricmp(section, "windows") != 0 || !printer_) return;
    TPrinter::TDeviceNames names;
    // The printer is kept only if the default device can be read, the printer has no error and the
    // names agree; otherwise a new one replaces it.
    if (TPrinter::ReadDefaultDevice(names) && printer_->GetError() == 0 &&
        printer_->GetDeviceNames() == names)
        return;
    printer_.reset(new TPrinter(this));
}
