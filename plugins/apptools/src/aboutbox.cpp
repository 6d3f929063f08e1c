// The about box of a module (22000), its class list (22100) and the licence text (22200), all
// dialogs of this library. The about box shows the module's version resource and icon; its
// buttons open the other two over it.
#include "aboutbox.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/version.h"
#include "objserver/metaclass.h"
#include "resource.h"
#include "winlib/module.h"

namespace {

// The list of every class registered with the object server, one line per metaclass.
class XebClassesDlg : public SDialog {
public:
    explicit XebClassesDlg(TWindow* parent) : SDialog(parent, IDD_CLASSES, true, &GetCurrentModule()) {}

protected:
    void SetupWindow() override {
        SDialog::SetupWindow();
        HWND list = GetDlgItem(IDC_CLASSLIST);
        for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
            char line[160];
            snprintf(line, sizeof line, "%s (0x%lx) - Version %d", meta->GetName() ? meta->GetName() : "",
                     static_cast<unsigned long>(meta->GetId()), int(meta->GetVersion()));
            ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
    }
};

// The licence text: this library's raw-data resource, which has no terminator, copied with
// its size into a terminated buffer before the control gets it.
class XebLicenseDlg : public SDialog {
public:
    explicit XebLicenseDlg(TWindow* parent) : SDialog(parent, IDD_LICENSE, true, &GetCurrentModule()) {}

protected:
    void SetupWindow() override {
        SDialog::SetupWindow();
        std::vector<char> text = LicenseText();
        SetDlgItemTextA(GetHandle(), IDC_LICENSETEXT, text.data());
    }
    // The text is read from its top, not selected as a whole under the focus.
    bool EvInitDialog(HWND) override {
        ::SetFocus(GetDlgItem(IDOK));
        return false;
    }

private:
    static std::vector<char> LicenseText() {
        HINSTANCE module = GetCurrentModule().GetInstance();
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_LICENSETEXT), RT_RCDATA);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        DWORD size = bytes ? SizeofResource(module, found) : 0;
        std::vector<char> text(bytes, bytes + size);
        text.push_back('\0');
        return text;
    }
};

class XebAboutDlg : public SDialog {
public:
    XebAboutDlg(TWindow* parent, HINSTANCE module, uint16_t iconId, const char* productName)
        : SDialog(parent, IDD_ABOUT, true, &GetCurrentModule()), module_(module), iconId_(iconId),
          productName_(productName ? productName : "") {}
    ~XebAboutDlg() override {
        if (icon_) DestroyIcon(icon_);
    }
    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;

private:
    void CmLicense() {
        XebLicenseDlg dialog(this);
        dialog.Execute();
    }
    void CmObjectInfo() {
        XebClassesDlg dialog(this);
        dialog.Execute();
    }
    void SetText(int id, const char* text) { SetDlgItemTextA(GetHandle(), id, text ? text : ""); }

    HINSTANCE module_;
    uint16_t iconId_;
    std::string productName_;
    HICON icon_ = nullptr;
    static const TResponse Responses[];
};

const TResponse XebAboutDlg::Responses[] = {
    OnCommand<&XebAboutDlg::CmLicense>(IDC_ABOUTLICENSE),
    OnCommand<&XebAboutDlg::CmObjectInfo>(IDC_ABOUTOBJECTINFO),
};

bool XebAboutDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void XebAboutDlg::SetupWindow() {
    SDialog::SetupWindow();
    icon_ = LoadIconA(module_, MAKEINTRESOURCEA(iconId_));
    if (icon_) ::SendMessageA(GetDlgItem(IDC_ABOUTICON), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    SProjectRCVersion version(module_);
    const char* value = nullptr;
    std::string product = productName_;
    if (product.empty() && version.GetProductName(value)) product = value;
    SetCaption((GetCaption() + " " + product).c_str());
    SetText(IDC_ABOUTPRODUCT, product.c_str());
    std::string versionLine;
    if (version.GetProductVersion(value)) {
        versionLine = value;
        if (version.GetAlphaBeta(value)) versionLine += std::string(" ") + value;
    }
    SetText(IDC_ABOUTVERSION, versionLine.c_str());
    SetText(IDC_ABOUTBUILD, version.GetBuildNumber(value) ? value : "");
    SetText(IDC_ABOUTLEGAL, version.GetCopyright(value) ? value : "");
    SetText(IDC_ABOUTCOMPANY, version.GetCompanyName(value) ? value : "");
}

} // namespace

void RunAboutBox(HWND owner, HINSTANCE module, uint16_t iconId, const char* productName) {
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    XebAboutDlg dialog(parent.get(), module, iconId, productName);
    dialog.Execute();
}
