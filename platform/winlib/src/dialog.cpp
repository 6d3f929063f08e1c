// Dialog boxes from templates: creation, the dialog procedure, OK and Cancel, enablers.
#include "winlib/dialog.h"

#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

#include <string.h>

namespace {

// A template in the extended form begins with the version 1 and the signature 0xFFFF; its
// style then stands at byte 12 instead of byte 0.
size_t StyleOffset(const std::vector<unsigned char>& bytes) {
    // The check for 16 bytes makes sure that the extended style, bytes 12 to 15, lies inside the
    // template.
    bool extended =
        bytes.size() >= 16 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    return extended ? 12 : 0;
}

} // namespace

const TResponse TDialog::Responses[] = {
    OnCommand<&TDialog::CmOk>(IDOK),
    OnCommand<&TDialog::CmCancel>(IDCANCEL),
};

// Number and name are kept apart, and the name is copied, so the caller's string need not outlive
// the call. GetResourceId puts the two together again and prefers the name.
TDialog::TDialog(TWindow* parent, TResId resourceId, TModule* module) : TWindow(parent, nullptr, module) {
    if (resourceId.IsInt())
        resourceNumber_ = int(resourceId.Number());
    else if (!resourceId.IsNull())
        resourceName_ = static_cast<const char*>(resourceId);
    Attr.Style = WS_POPUP;
    SetAutoCreate(false);
}

TDialog::~TDialog() {
    // Destroyed here, while the dialog's own handling still applies to its last messages.
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
}

bool TDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

TResId TDialog::GetResourceId() const {
    if (!resourceName_.empty()) return TResId(resourceName_.c_str());
    return TResId(resourceNumber_);
}

// Works on a copy, as resource memory is not meant to be written. The visible bit is taken out of
// the copied style and remembered in templateVisible_, so that Create can show the dialog once it
// is set up.
bool TDialog::LoadTemplate(std::vector<unsigned char>& bytes) {
    HINSTANCE instance = GetModule()->GetInstance();
    HRSRC resource = FindResourceA(instance, GetResourceId(), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    DWORD size = SizeofResource(instance, resource);
    const unsigned char* data = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    // A dialog template's fixed header is 18 bytes long; anything shorter cannot be one.
    if (!data || size < 18) return false;
    bytes.assign(data, data + size);
    size_t offset = StyleOffset(bytes);
    DWORD style;
    memcpy(&style, &bytes[offset], sizeof style);
    templateVisible_ = (style & WS_VISIBLE) != 0;
    style &= ~DWORD(WS_VISIBLE);
    memcpy(&bytes[offset], &style, sizeof style);
    return true;
}

// An open dialog counts as success. Otherwise the window is created without being shown, so setup
// and transfers do not flicker on the screen.
bool TDialog::CreateHidden() {
    if (GetHandle()) return true;
    std::vector<unsigned char> bytes;
    if (!LoadTemplate(bytes)) return false;
    HWND parentHandle = Parent() ? Parent()->GetHandle() : nullptr;
    // Templates of the module may declare glyph buttons by their class name.
    TGlyphButton::RegisterWindowClass(GetModule()->GetInstance());
    // Messages such as WM_SETFONT reach the dialog procedure before WM_INITDIALOG brings the
    // object in its lParam. This lets the first of them find it.
    SetCreating(this);
    HWND created = CreateDialogIndirectParamA(GetModule()->GetInstance(),
                                              reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), parentHandle,
                                              StandardDlgProc, reinterpret_cast<LPARAM>(this));
    TakeCreating(); // cleared when no message of the new dialog took it
    // The window must also have been attached to this object by the dialog procedure.
    return created != nullptr && GetHandle() == created;
}

bool TDialog::Create() {
    if (!CreateHidden()) return false;
    if (templateVisible_) Show(SW_SHOW);
    return true;
}

void TDialog::SetupWindow() {
    TWindow::SetupWindow();
}

// Looks for the object by handle, then among those being created, then in the lParam of
// WM_INITDIALOG. Once attached, the first way succeeds. Until an object is found, FALSE leaves the
// message to the dialog manager.
INT_PTR CALLBACK TDialog::StandardDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TDialog* dialog = static_cast<TDialog*>(FromHandle(window));
    if (!dialog) {
        dialog = static_cast<TDialog*>(TakeCreating());
        if (!dialog && message == WM_INITDIALOG) dialog = reinterpret_cast<TDialog*>(lParam);
        if (!dialog) return FALSE;
        dialog->Attach(window);
    }
    bool defaulted = false;
    LRESULT result = dialog->ReceiveMessage(message, wParam, lParam, &defaulted);
    return DialogAnswer(window, message, result, defaulted);
}

// FALSE asks the dialog manager for its default handling. For most messages TRUE just says
// "handled", and the real result travels in DWLP_MSGRESULT.
INT_PTR TDialog::DialogAnswer(HWND window, UINT message, LRESULT result, bool defaulted) {
    if (defaulted) return FALSE;
    switch (message) {
    // These answer through the procedure's own result, not DWLP_MSGRESULT.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return INT_PTR(result);
    }
    // The handler may have destroyed the window, as closing the dialog does.
    if (IsWindow(window)) SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

// The setup runs before EvInitDialog, so a handler finds it done. TRUE lets the system put the
// focus on the first control; FALSE keeps the focus the handler has set.
LRESULT TDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        RunSetupOnce();
        return EvInitDialog(reinterpret_cast<HWND>(wParam)) ? TRUE : FALSE;
    }
    return TWindow::WindowProc(message, wParam, lParam);
}

LRESULT TDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    // The dialog manager does the default handling once the procedure answers "not handled".
    if (current_) current_->defaulted = true;
    return 0;
}

LRESULT TDialog::EvCreate() {
    return DefaultProcessing();
}

void TDialog::EvClose() {
    // The dialog manager answers WM_CLOSE with an IDCANCEL command, so closing from the title bar
    // ends in CmCancel.
    DefaultProcessing();
}

bool TDialog::PreProcessMsg(MSG& message) {
    if (TWindow::PreProcessMsg(message)) return true;
    // IsDialogMessage handles Tab, arrows, Return and Escape. When it answers true it has already
    // dispatched the message, which must not be dispatched again.
    return GetHandle() && IsDialogMessageA(GetHandle(), &message);
}

bool TDialog::IdleAction(long idleCount) {
    // Once for each quiet spell is enough, since the application's count goes back to 0 after a
    // message.
    if (idleCount == 0) RunControlEnablers();
    return TWindow::IdleAction(idleCount);
}

void TDialog::RunControlEnablers() {
    for (HWND control = GetWindow(GetHandle(), GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(control);
        // Labels often share the id -1, which may show up as 0xFFFF from a 16-bit template field;
        // no command belongs to them.
        if (id == 0 || id == -1 || id == 0xFFFF) continue;
        TControlEnabler enabler(control);
        EvCommandEnable(enabler);
    }
}

// The order matters: a refusal leaves the dialog open and the data untouched, and the transfer
// must read the controls before EndModal destroys them.
void TDialog::CloseWindow(int result) {
    if (!CanClose()) return;
    TransferData(TTransferDirection::GetData);
    EndModal(result);
}

void TDialog::EndModal(int result) {
    // Stored before the window is destroyed, so the result is in place for whatever runs during
    // the destruction.
    result_ = result;
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
}

void TDialog::CmOk() {
    CloseWindow(IDOK);
}

// Asks neither CanClose nor the controls: invalid input cannot hold up a cancel, and the transfer
// data stays as it was.
void TDialog::CmCancel() {
    EndModal(IDCANCEL);
}
