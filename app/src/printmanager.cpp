// The print manager and the view selection dialog.
#include "printmanager.h"

#include <string>

#include "apptools/printer.h"
#include "printids.h"
#include "viewwindows.h"
#include "wait.h"
#include "winlib/mdi.h"
#include "winlib/module.h"

namespace {

const int kMostTitle = 255; // characters of a window title listed

// The MDI client of the main window, found among its children.
HWND MdiClientOf(TWindow* main) {
    return main ? FindWindowExA(main->GetHandle(), nullptr, "MDICLIENT", nullptr) : nullptr;
}

std::string TitleOf(HWND window) {
    char title[kMostTitle + 1] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

} // namespace

const TResponse SelectPrintDlg::Responses[] = {
    OnCommand<&SelectPrintDlg::CmSetup>(IDC_PRINTSETUP),
};

SelectPrintDlg::SelectPrintDlg(TWindow* parent, PrintManager& manager, int resourceId)
    : SDialog(parent, resourceId, true), manager_(manager) {}

bool SelectPrintDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// Every view child of the MDI client once, whose view may be printed; the active child's
// title chosen when it is one of them.
void SelectPrintDlg::SetupWindow() {
    SDialog::SetupWindow();
    HWND list = ::GetDlgItem(GetHandle(), IDC_PRINTVIEWS);
    HWND client = MdiClientOf(manager_.MainWindow());
    if (!client) return;
    HWND active = reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    bool activeListed = false;
    for (HWND child = ::GetWindow(client, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* viewChild = dynamic_cast<SViewMDIChild*>(TWindow::FromHandle(child));
        VView* view = viewChild ? viewChild->GetView() : nullptr;
        if (!view || !view->CanClose()) continue;
        std::string title = TitleOf(child);
        int index = int(::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str())));
        if (index >= 0) ::SendMessageA(list, LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(view));
        activeListed = activeListed || child == active;
    }
    if (!activeListed) return;
    std::string title = TitleOf(active);
    LRESULT found = ::SendMessageA(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(title.c_str()));
    if (found != LB_ERR) ::SendMessageA(list, LB_SETSEL, TRUE, found);
}

void SelectPrintDlg::CmOk() {
    HWND list = ::GetDlgItem(GetHandle(), IDC_PRINTVIEWS);
    int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    chosen_.clear();
    for (int index = 0; index < count; ++index)
        if (::SendMessageA(list, LB_GETSEL, WPARAM(index), 0) > 0)
            chosen_.push_back(
                reinterpret_cast<VView*>(::SendMessageA(list, LB_GETITEMDATA, WPARAM(index), 0)));
    SDialog::CmOk();
}

void SelectPrintDlg::CmSetup() {
    manager_.Setup(this);
}

PrintManager::PrintManager(TWindow* mainWindow, VPrinter* printer) : main_(mainWindow), printer_(printer) {}

bool PrintManager::Print() {
    if (!printer_) return false;
    SelectPrintDlg dialog(main_, *this, IDD_SELECTPRINT);
    if (dialog.Execute() != IDOK) return false;
    TModule* module = main_ ? main_->GetModule() : nullptr;
    SWait wait(module ? module->LoadString(IDS_PRINTING).c_str() : "");
    SDialog notice(main_, IDD_PRINTING);
    notice.Create();
    for (VView* view : dialog.GetChosenViews())
        printer_->AddView(view);
    int printed = printer_->Print(main_ ? main_->GetHandle() : nullptr);
    notice.Destroy();
    return printed != 0;
}

// A setup that was done says so in the status bar; the printer object itself tells why a setup
// could not be run.
void PrintManager::Setup(TWindow* window) {
    if (!printer_) return;
    TWindow* owner = window ? window : main_;
    if (!printer_->Setup(owner ? owner->GetHandle() : nullptr)) return;
    TModule* module = main_ ? main_->GetModule() : nullptr;
    ShowStatusNotice(module ? module->LoadString(IDS_PRINTSETUPDONE).c_str() : "");
}
