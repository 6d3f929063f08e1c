// The common dialogs: data records, the shared hook, and the system calls that run them.
#include "winlib/commondialog.h"

#include <string.h>

namespace {

// Hook and template bits belong to the dialog classes. They are masked out of the caller's flags
// on the way in and out of the system's flags on the way back, so a stored record can be used
// again without a template bit that has no template name beside it.
const DWORD kOpenSaveOwnFlags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
const DWORD kPrintOwnFlags =
    PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE;
const DWORD kFindOwnFlags = FR_ENABLEHOOK | FR_ENABLETEMPLATE;
const DWORD kFontOwnFlags = CF_ENABLEHOOK | CF_ENABLETEMPLATE;

// The member pointer picks which of the offsets to follow; each counts from the start of the
// block. The text is copied before the unlock, as the locked address may not hold afterwards. A
// null block or a failed lock gives an empty string.
std::string DevNamesText(HGLOBAL block, WORD DEVNAMES::*offset) {
    if (!block) return std::string();
    const DEVNAMES* names = static_cast<const DEVNAMES*>(GlobalLock(block));
    if (!names) return std::string();
    std::string text = reinterpret_cast<const char*>(names) + names->*offset;
    GlobalUnlock(block);
    return text;
}

} // namespace

// The base gets an empty resource id because the system brings its own template; a custom one
// travels in the system's record instead.
TCommonDialog::TCommonDialog(TWindow* parent, const char* title, TModule* module)
    : TDialog(parent, TResId(), module) {
    title_ = title ? title : "";
}

bool TCommonDialog::Find(TEventInfo& event) {
    return TWindow::Find(event);
}

int TCommonDialog::Execute() {
    return DoExecute();
}

// The first message of a new system dialog finds no object for its window, so the object waiting
// in TakeCreating is attached and later messages find it by handle. The dynamic_cast turns down a
// window object of another kind. With no object the answer 0 leaves the message to the system.
UINT_PTR CALLBACK TCommonDialog::StandardHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TCommonDialog* dialog = dynamic_cast<TCommonDialog*>(FromHandle(window));
    if (!dialog) {
        dialog = static_cast<TCommonDialog*>(TakeCreating());
        if (!dialog) return 0;
        dialog->Attach(window);
    }
    return UINT_PTR(dialog->DialogFunction(message, wParam, lParam));
}

// Runs the message through the same handling as any window and turns the outcome into a dialog
// procedure's answer. An unhandled message sets defaulted, which becomes 0, and the system dialog
// then processes it itself.
INT_PTR TCommonDialog::DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) {
    bool defaulted = false;
    LRESULT result = ReceiveMessage(message, wParam, lParam, &defaulted);
    return DialogAnswer(GetHandle(), message, result, defaulted);
}

// The file name is a buffer of fixed size, since the system writes the chosen path into it. A
// maxPath of 0 means MAX_PATH, and the zero fill means that no name is proposed.
TOpenSaveDialog::TData::TData(DWORD flags, const char* filter, const char* initialDir, const char* defaultExt,
                              size_t maxPath)
    : Flags(flags), FileName(maxPath ? maxPath : MAX_PATH, '\0'), InitialDir(initialDir ? initialDir : ""),
      DefaultExt(defaultExt ? defaultExt : "") {
    SetFilter(filter);
}

void TOpenSaveDialog::TData::SetFilter(const char* filter) {
    Filter = filter ? filter : "";
}

// The system wants pairs of strings, each ended by a NUL, with one more NUL after the last.
// "Text|*.txt" becomes "Text", NUL, "*.txt", NUL, NUL. An empty filter gives an empty vector,
// which Prepare passes on as a null pointer.
std::vector<char> TOpenSaveDialog::TData::SystemFilter() const {
    if (Filter.empty()) return std::vector<char>();
    std::vector<char> system(Filter.begin(), Filter.end());
    for (char& c : system)
        if (c == '|') c = '\0';
    system.push_back('\0');
    system.push_back('\0');
    return system;
}

TOpenSaveDialog::TOpenSaveDialog(TWindow* parent, TData& data, TResId templateId, const char* title,
                                 TModule* module)
    : TCommonDialog(parent, title, module), data_(data), templateId_(templateId) {}

void TOpenSaveDialog::Prepare(OPENFILENAMEA& ofn) {
    // Kept in a member because the system record holds just a pointer to it, which must stay good
    // until the dialog has closed.
    filter_ = data_.SystemFilter();
    ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = OwnerHandle();
    ofn.hInstance = GetModule()->GetInstance();
    ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.data();
    ofn.nFilterIndex = DWORD(data_.FilterIndex);
    // The system reads the proposed name from this buffer and writes the answer back to it, so the
    // vector must not be resized while the dialog runs.
    ofn.lpstrFile = data_.FileName.data();
    ofn.nMaxFile = DWORD(data_.FileName.size());
    ofn.lpstrInitialDir = data_.InitialDir.empty() ? nullptr : data_.InitialDir.c_str();
    ofn.lpstrTitle = TitleOrNull();
    ofn.lpstrDefExt = data_.DefaultExt.empty() ? nullptr : data_.DefaultExt.c_str();
    ofn.Flags = (data_.Flags & ~kOpenSaveOwnFlags) | OFN_ENABLEHOOK;
    ofn.lpfnHook = StandardHook;
    if (!templateId_.IsNull()) {
        ofn.Flags |= OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = templateId_;
    }
}

// CommDlgExtendedError gives 0 when the user simply cancelled, so IDCANCEL with a nonzero Error
// means that the dialog failed. Filter index and flags are taken back in both cases; the file name
// needs no copy, as it was written in place.
int TOpenSaveDialog::Finish(BOOL accepted, const OPENFILENAMEA& ofn) {
    data_.Error = accepted ? 0 : CommDlgExtendedError();
    data_.FilterIndex = int(ofn.nFilterIndex);
    data_.Flags = ofn.Flags & ~kOpenSaveOwnFlags;
    return accepted ? IDOK : IDCANCEL;
}

int TOpenSaveDialog::RunWith(BOOL(WINAPI* systemDialog)(LPOPENFILENAMEA)) {
    OPENFILENAMEA ofn;
    Prepare(ofn);
    // The run is bracketed so that StandardHook can tie the system's window to this object. Finish
    // then asks for the error before another common dialog can replace it.
    BeginRun();
    BOOL accepted = systemDialog(&ofn);
    EndRun();
    return Finish(accepted, ofn);
}

int TFileOpenDialog::DoExecute() {
    return RunWith(GetOpenFileNameA);
}

int TFileSaveDialog::DoExecute() {
    return RunWith(GetSaveFileNameA);
}

// The record owns both global blocks and the device context, so a copied handle must not be freed
// elsewhere. TakeDC is the way to get the context out for longer.
TPrintDialog::TData::~TData() {
    if (DevMode) GlobalFree(DevMode);
    if (DevNames) GlobalFree(DevNames);
    if (DC) DeleteDC(DC);
}

std::string TPrintDialog::TData::GetDeviceName() const {
    return DevNamesText(DevNames, &DEVNAMES::wDeviceOffset);
}
std::string TPrintDialog::TData::GetDriverName() const {
    return DevNamesText(DevNames, &DEVNAMES::wDriverOffset);
}
std::string TPrintDialog::TData::GetOutputName() const {
    return DevNamesText(DevNames, &DEVNAMES::wOutputOffset);
}

// Builds one block: the DEVNAMES header of 8 bytes, then driver, device and output, each with its
// NUL. For driver "winspool", device "Laser" and output "LPT1:" the offsets are 8, 17 and 23 and
// the size is 29. Null arguments count as empty strings.
void TPrintDialog::TData::SetDevNames(const char* device, const char* driver, const char* output) {
    const char* texts[3] = {device ? device : "", driver ? driver : "", output ? output : ""};
    size_t size = sizeof(DEVNAMES);
    for (const char* text : texts)
        size += strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DEVNAMES* names = block ? static_cast<DEVNAMES*>(GlobalLock(block)) : nullptr;
    // Nothing of the record has changed yet, so a failure here leaves the old printer in place.
    if (!names) {
        if (block) GlobalFree(block);
        return;
    }
    WORD* offsets[3] = {&names->wDriverOffset, &names->wDeviceOffset, &names->wOutputOffset};
    // The parameters come device first but the block holds the driver first; this order must match
    // that of the offsets array.
    const char* ordered[3] = {texts[1], texts[0], texts[2]};
    size_t at = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = WORD(at);
        strcpy(reinterpret_cast<char*>(names) + at, ordered[i]);
        at += strlen(ordered[i]) + 1;
    }
    GlobalUnlock(block);
    if (DevNames) GlobalFree(DevNames);
    DevNames = block;
    // A device mode belongs to one printer.
    if (DevMode) GlobalFree(DevMode);
    DevMode = nullptr;
}

// A non-null pointer holds until UnlockDevMode, which has to be called once for each successful
// lock. Null means there is no device mode or it could not be locked.
DEVMODEA* TPrintDialog::TData::LockDevMode() {
    return DevMode ? static_cast<DEVMODEA*>(GlobalLock(DevMode)) : nullptr;
}

void TPrintDialog::TData::UnlockDevMode() {
    if (DevMode) GlobalUnlock(DevMode);
}

// Ownership passes to the caller, who must delete the context. The record forgets it, so its
// destructor leaves it alone and a second call gives null.
HDC TPrintDialog::TData::TakeDC() {
    HDC dc = DC;
    DC = nullptr;
    return dc;
}

TPrintDialog::TPrintDialog(TWindow* parent, TData& data, TResId printTemplate, TResId setupTemplate,
                           const char* title, TModule* module)
    : TCommonDialog(parent, title, module), data_(data), printTemplate_(printTemplate),
      setupTemplate_(setupTemplate) {}

int TPrintDialog::DoExecute() {
    PRINTDLGA print = {};
    print.lStructSize = sizeof print;
    print.hwndOwner = OwnerHandle();
    print.hInstance = GetModule()->GetInstance();
    // The dialog may free these blocks and answer with others, so the handles in the record count
    // as stale until they are stored again after the call, even when the user cancels.
    print.hDevMode = data_.DevMode;
    print.hDevNames = data_.DevNames;
    print.Flags = (data_.Flags & ~kPrintOwnFlags) | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    // Page numbers and copies are 16 bits wide in the system record, so values have to lie between
    // 0 and 65535.
    print.nFromPage = WORD(data_.FromPage);
    print.nToPage = WORD(data_.ToPage);
    print.nMinPage = WORD(data_.MinPage);
    print.nMaxPage = WORD(data_.MaxPage);
    print.nCopies = WORD(data_.Copies);
    print.lpfnPrintHook = reinterpret_cast<LPPRINTHOOKPROC>(StandardHook);
    print.lpfnSetupHook = reinterpret_cast<LPSETUPHOOKPROC>(StandardHook);
    if (!printTemplate_.IsNull()) {
        print.Flags |= PD_ENABLEPRINTTEMPLATE;
        print.lpPrintTemplateName = printTemplate_;
    }
    if (!setupTemplate_.IsNull()) {
        print.Flags |= PD_ENABLESETUPTEMPLATE;
        print.lpSetupTemplateName = setupTemplate_;
    }
    BeginRun();
    BOOL accepted = PrintDlgA(&print);
    EndRun();
    data_.Error = accepted ? 0 : CommDlgExtendedError();
    // The dialog may have replaced the blocks; the data record owns whatever it answers.
    data_.DevMode = print.hDevMode;
    data_.DevNames = print.hDevNames;
    // A context comes back when the flags ask for one. It replaces the one the record held, which
    // is deleted here; after a cancel the old one stays.
    if (accepted && print.hDC) {
        if (data_.DC) DeleteDC(data_.DC);
        data_.DC = print.hDC;
    }
    data_.Flags = print.Flags & ~kPrintOwnFlags;
    data_.FromPage = print.nFromPage;
    data_.ToPage = print.nToPage;
    data_.Copies = print.nCopies;
    return accepted ? IDOK : IDCANCEL;
}

// Both buffers get at least one zero character, so the system is always handed a terminated
// string, even for a size of 0.
TFindReplaceDialog::TData::TData(DWORD flags, size_t findSize, size_t replaceSize)
    : Flags(flags), FindWhat(findSize ? findSize : 1, '\0'),
      ReplaceWith(replaceSize ? replaceSize : 1, '\0') {}

TFindReplaceDialog::TFindReplaceDialog(TWindow* parent, TData& data, TResId templateId, const char* title,
                                       TModule* module)
    : TCommonDialog(parent, title, module), data_(data), templateId_(templateId) {}

// This dialog is modeless: the system keeps using the record and both text buffers after the call
// returns. That is why the record is a member, and why the buffers must neither be resized nor
// destroyed while the dialog is open. An open dialog is left as it is.
bool TFindReplaceDialog::Create() {
    if (GetHandle()) return true;
    record_ = {};
    record_.lStructSize = sizeof record_;
    record_.hwndOwner = OwnerHandle();
    record_.hInstance = GetModule()->GetInstance();
    record_.Flags = (data_.Flags & ~kFindOwnFlags) | FR_ENABLEHOOK;
    record_.lpstrFindWhat = data_.FindWhat.data();
    record_.wFindWhatLen = WORD(data_.FindWhat.size());
    record_.lpstrReplaceWith = data_.ReplaceWith.data();
    record_.wReplaceWithLen = WORD(data_.ReplaceWith.size());
    record_.lpfnHook = StandardHook;
    if (!templateId_.IsNull()) {
        record_.Flags |= FR_ENABLETEMPLATE;
        record_.lpTemplateName = templateId_;
    }
    // The bracket covers the creation alone; by its end the hook has tied the window to this
    // object, and later messages find it by handle.
    BeginRun();
    HWND created = Open(record_);
    EndRun();
    if (!created) data_.Error = CommDlgExtendedError();
    // A window that exists but was not attached to this object counts as a failure as well.
    return created != nullptr && GetHandle() == created;
}

// Takes the lParam of the message registered by FindMessage. Just the flags need copying, since
// the system writes the texts straight into the record's buffers.
void TFindReplaceDialog::UpdateData(LPARAM findReplace) {
    const FINDREPLACEA* record = reinterpret_cast<const FINDREPLACEA*>(findReplace);
    if (record) data_.Flags = record->Flags & ~kFindOwnFlags;
}

// The number is assigned at run time and is the same for each caller using this string, so it
// cannot serve as a constant in a switch.
UINT TFindReplaceDialog::FindMessage() {
    return RegisterWindowMessageA(FINDMSGSTRINGA);
}

TChooseFontDialog::TChooseFontDialog(TWindow* parent, TData& data, TResId templateId, const char* title,
                                     TModule* module)
    : TCommonDialog(parent, title, module), data_(data), templateId_(templateId) {}

int TChooseFontDialog::DoExecute() {
    CHOOSEFONTA font = {};
    font.lStructSize = sizeof font;
    font.hwndOwner = OwnerHandle();
    font.hDC = data_.DC;
    // The choice is written directly into the data record, so no copy follows the call.
    font.lpLogFont = &data_.LogFont;
    font.iPointSize = data_.PointSize;
    font.Flags = (data_.Flags & ~kFontOwnFlags) | CF_ENABLEHOOK;
    font.rgbColors = data_.Color;
    font.lpfnHook = StandardHook;
    font.hInstance = GetModule()->GetInstance();
    // The size limits count only when the flags contain CF_LIMITSIZE.
    font.nSizeMin = data_.SizeMin;
    font.nSizeMax = data_.SizeMax;
    if (!templateId_.IsNull()) {
        font.Flags |= CF_ENABLETEMPLATE;
        font.lpTemplateName = templateId_;
    }
    BeginRun();
    BOOL accepted = ChooseFontA(&font);
    EndRun();
    data_.Error = accepted ? 0 : CommDlgExtendedError();
    // Copied back after a cancel too. The point size is in tenths of a point, so 120 means 12
    // points.
    data_.PointSize = font.iPointSize;
    data_.Color = font.rgbColors;
    data_.FontType = font.nFontType;
    data_.Flags = font.Flags & ~kFontOwnFlags;
    return accepted ? IDOK : IDCANCEL;
}
