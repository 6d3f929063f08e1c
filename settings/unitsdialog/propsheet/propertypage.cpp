// A page of the property sheet: a modeless child dialog inside the strip whose OK, Cancel,
// colours and unresolved mnemonics go to its sheet.
#include "unitsdialog/propertysheet.h"

// The false makes the dialog modeless. The page has no parent yet; AddEntry makes the strip its
// parent.
SPropertyPage::SPropertyPage(TResId resourceId, TModule* module)
    : SDialog(nullptr, resourceId, false, module) {}

SPropertyPage::SPropertyPage(TWindow* owner, TResId resourceId, TModule* module)
    : SDialog(owner, resourceId, false, module) {}

SPropertyPage::~SPropertyPage() = default;

bool SPropertyPage::Find(TEventInfo& event) {
    return SDialog::Find(event);
}

// Null while the page belongs to no sheet, or when the sheet has dropped its strip. The tab
// methods below then do nothing or return an empty answer.
TPropertyTab* SPropertyPage::Strip() const {
    return sheet_ ? sheet_->GetTabStrip() : nullptr;
}

// The page does not close itself. The zero lParam marks a command without a control, and the
// sheet's EvCommand keeps IDOK for itself.
void SPropertyPage::CmOk() {
    if (sheet_ && sheet_->GetHandle()) ::SendMessageA(sheet_->GetHandle(), WM_COMMAND, IDOK, 0);
}

void SPropertyPage::CmCancel() {
    if (sheet_ && sheet_->GetHandle()) ::SendMessageA(sheet_->GetHandle(), WM_COMMAND, IDCANCEL, 0);
}

bool SPropertyPage::PreProcessMsg(MSG& message) {
    if (!GetHandle() || !IsChild(GetHandle(), message.hwnd)) return TDialog::PreProcessMsg(message);
    bool escape = (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) ||
                  (message.message == WM_CHAR && message.wParam == VK_ESCAPE);
    // Escape is consumed for every control in the page, but only an Edit passes it on as Cancel.
    // Posting lets this message finish before the sheet starts to close.
    if (escape) {
        char className[16] = "";
        ::GetClassNameA(message.hwnd, className, sizeof className);
        if (lstrcmpiA(className, "Edit") == 0 && sheet_ && sheet_->GetHandle())
            ::PostMessageA(sheet_->GetHandle(), WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    return TDialog::PreProcessMsg(message);
}

bool SPropertyPage::SelectPage(int index) {
    return sheet_ && sheet_->SelectPage(OwnIndex(index));
}

bool SPropertyPage::SelectNextPage() {
    return sheet_ && sheet_->SelectNextPage();
}

bool SPropertyPage::SelectPreviousPage() {
    return sheet_ && sheet_->SelectPreviousPage();
}

// Called by the sheet's CmOk for the first page that fails validation. The switch can still be
// refused by CanChangePage or CanDeactivate.
void SPropertyPage::ShowInvalidPage() {
    SelectPage(-1);
}

// Reads the values out of the controls, so callers make sure that the page has a window. A false
// result would stop the sheet's CmOk from closing; SwitchPages ignores it.
bool SPropertyPage::ApplyPage() {
    TransferData(TTransferDirection::GetData);
    return true;
}

void SPropertyPage::SetTabEnabled(int index, bool enabled) {
    if (TPropertyTab* strip = Strip()) strip->SetTabEnabled(OwnIndex(index), enabled);
}

bool SPropertyPage::IsTabEnabled(int index) const {
    TPropertyTab* strip = Strip();
    return strip && strip->IsTabEnabled(OwnIndex(index));
}

std::string SPropertyPage::GetTabText(int index) const {
    TPropertyTab* strip = Strip();
    return strip ? strip->GetTabText(OwnIndex(index)) : std::string();
}

void SPropertyPage::SetTabText(int index, const char* text) {
    if (TPropertyTab* strip = Strip()) strip->SetTabText(OwnIndex(index), text);
}

int SPropertyPage::MessageBox(const char* text, const char* caption, UINT flags) {
    // The box is owned by the sheet where there is one, so the whole sheet is disabled while it is
    // up.
    HWND owner = sheet_ && sheet_->GetHandle() ? sheet_->GetHandle() : GetHandle();
    return ::MessageBoxA(owner, text, caption, flags);
}

LRESULT SPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (sheet_)
            if (LRESULT brush =
                    sheet_->CtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return brush;
        break;
    // An Alt+letter that nothing in the page has claimed arrives here as SC_KEYMENU and is tried
    // on the sheet; if that fails too, it gets default handling.
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU && sheet_ && lParam && sheet_->HandleMnemonic(char(lParam)))
            return 0;
        break;
    }
    return SDialog::WindowProc(message, wParam, lParam);
}
