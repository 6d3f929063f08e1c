// The new-file dialog declared in filedialog.h.
#include "filedialog.h"

#include "baselib/asciicase.h"
#include "framework/messagebox.h"
#include "objecttext.h"
#include "resource_ids.h"
#include "winlib/module.h"

// Asks for a new file's name and the file to copy from, working through two strings the caller
// owns. The constructor turns the streams into plain list names once, so the streams are not used
// again. SetupWindow shows those names and the two texts, and CanClose reads both texts back and
// writes them to the caller's strings before it decides whether to close. The strings must
// therefore outlive the dialog, and they can change even when closing is refused.
FileDialog::FileDialog(TWindow* parent, std::string* name, std::string* copyFrom,
                       const std::vector<VXFormStream*>& files, const char* extension)
    : SDialog(parent, IDD_FILE, false, &GetCurrentModule()), name_(name), copyFrom_(copyFrom),
      extension_(extension ? extension : "") {
    for (VXFormStream* stream : files)
        listed_.push_back(stream
                              ? ListName(TextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Name))
                              : std::string("WGS84"));
}

std::string FileDialog::WithoutExtension(const std::string& name, const char* extension) {
    // With ".XFM", "SITE.xfm" splits at 4 and gives "SITE", while "SITE.V2" comes back whole.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || extension == nullptr) return name;
    return baselib::AsciiEqualNoCase(name.c_str() + dot, extension) ? name.substr(0, dot) : name;
}

std::string FileDialog::ListName(const std::string& fileName) {
    // A name without a dot stays whole, because substr accepts npos as its length. "A.B.XFM" gives
    // "A.B".
    return fileName.substr(0, fileName.rfind('.'));
}

void FileDialog::SetupWindow() {
    SDialog::SetupWindow();
    ::SendDlgItemMessageA(GetHandle(), IDC_FILE_NAME, EM_LIMITTEXT, kTextLimit + 1, 0);
    ::SendDlgItemMessageA(GetHandle(), IDC_FILE_COPYFROM, CB_LIMITTEXT, kTextLimit + 1, 0);
    SetDlgItemTextA(GetHandle(), IDC_FILE_NAME, name_->c_str());
    for (const std::string& entry : listed_)
        ::SendDlgItemMessageA(GetHandle(), IDC_FILE_COPYFROM, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
    SetDlgItemTextA(GetHandle(), IDC_FILE_COPYFROM, copyFrom_->c_str());
}

bool FileDialog::IsListed(const std::string& name) const {
    for (const std::string& entry : listed_)
        if (baselib::AsciiEqualNoCase(entry, name)) return true;
    return false;
}

bool FileDialog::CanClose() {
    // The controls accept 513 characters, one more than the limit, so the text is cut to 512
    // before the extension is looked for.
    const std::string name =
        WithoutExtension(GetItemText(IDC_FILE_NAME).substr(0, kTextLimit), extension_.c_str());
    std::string copyFrom = GetItemText(IDC_FILE_COPYFROM).substr(0, kTextLimit);
    if (copyFrom.find_first_not_of(' ') == std::string::npos) copyFrom.clear();
    *name_ = name;
    *copyFrom_ = copyFrom;
    // The list holds names without extensions, so the comparison needs the shortened name.
    if (!name.empty() && IsListed(name) &&
        SMessageBox(GetHandle(), GetModule()->LoadString(IDS_FILE_EXISTS).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        name_->clear();
        SetDlgItemTextA(GetHandle(), IDC_FILE_NAME, "");
        return false;
    }
    if (name.empty()) {
        SWarningBox(GetHandle(), GetModule()->LoadString(IDS_INVALID_FILE_NAME).c_str());
        return false;
    }
    return true;
}
