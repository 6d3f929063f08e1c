// The program's about box and its command.
#include "aboutdialog.h"

#include <string>

#include "aboutids.h"
#include "framework/version.h"
#include "objserver/vstring.h"
#include "vantorapp.h"

// Fills the about dialog's fields as its window is set up, from the title handed in and the
// module's version resource. CmAbout makes the title string and the dialog takes a reference of
// its own, which the destructor gives back, so each side releases just what it holds.
AboutDlg2::AboutDlg2(TWindow* parent, TModule* module, VString* title)
    : SDialog(parent, IDD_ABOUT2, true, module), module_(module), title_(title ? title->AddRef() : nullptr) {}

AboutDlg2::~AboutDlg2() {
    if (title_) title_->Release();
}

void AboutDlg2::SetupWindow() {
    SDialog::SetupWindow();
    SProjectRCVersion version(module_ ? module_->GetInstance() : nullptr);
    const char* value = nullptr;
    std::string product = title_ ? title_->GetText() : "";
    if (product.empty() && version.GetProductName(value)) product = value;
    SetCaption((GetCaption() + " " + product).c_str());
    SetDlgItemTextA(GetHandle(), IDC_ABOUT2PRODUCT, product.c_str());
    std::string versionLine;
    // The suffix is asked for only once a version was found: "2.0" with "beta" shows as "2.0
    // beta", and a suffix without a version is not shown.
    if (version.GetProductVersion(value)) {
        versionLine = value;
        if (version.GetAlphaBeta(value)) versionLine += std::string(" ") + value;
    }
    SetDlgItemTextA(GetHandle(), IDC_ABOUT2VERSION, versionLine.c_str());
    SetDlgItemTextA(GetHandle(), IDC_ABOUT2BUILD, version.GetBuildNumber(value) ? value : "");
    SetDlgItemTextA(GetHandle(), IDC_ABOUT2LEGAL, version.GetCopyright(value) ? value : "");
    SetDlgItemTextA(GetHandle(), IDC_ABOUT2RIGHTS, version.GetRights(value) ? value : "");
}

void VantorApp::CmAbout() {
    VString* title = SvrCreateStringW(GetTitle().c_str(), 0, -1);
    AboutDlg2 dialog(GetMainWindow(), this, title);
    // The dialog holds its own reference by now, so the text stays alive for SetupWindow, which
    // runs inside Execute.
    if (title) title->Release();
    dialog.Execute();
}
