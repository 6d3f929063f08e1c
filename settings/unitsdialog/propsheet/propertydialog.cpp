// The property sheet dialog: its strip and font, set-up and layout, OK and Cancel, the
// routing of commands to the current page, control colours and colour changes. Its keyboard
// handling is in sheetkeyboard.cpp.
#include "unitsdialog/propertysheet.h"

#include "winlib/application.h"

// Only WM_SIZE is looked up here, by Find. The colour, destroy, system-key and colour-change
// messages are picked out in WindowProc before the base class sees them.
const TResponse SPropertyDialog::Responses[] = {
    On<WM_SIZE, &SPropertyDialog::EvSize>(),
};

// The strip object exists from here on, before any window does, so AddPage can be called as soon
// as the sheet is constructed. Strip and sheet get the same normalised style.
SPropertyDialog::SPropertyDialog(TWindow* parent, TResId resourceId, uint32_t style, TModule* module)
    : SDialog(parent, resourceId, true, module), style_(NormalizeTabStyle(style)) {
    tab_ = new TPropertyTab(this, style_, module);
    CreateSheetFont();
}

SPropertyDialog::SPropertyDialog(TWindow* parent, TResId resourceId, uint32_t style, TResId bitmap,
                                 bool masked, TModule* module)
    : SDialog(parent, resourceId, true, module), style_(NormalizeTabStyle(style | psTabImages)) {
    // psTabImages is added before normalising, so the sheet's style_ and the strip's agree that
    // tabs carry pictures.
    tab_ = new TPropertyTab(this, style_, bitmap, masked, module);
    CreateSheetFont();
}

SPropertyDialog::~SPropertyDialog() {
    // The window goes while this object still handles its last messages.
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
    // The strip must be off the list before the list is tested below; otherwise the last sheet
    // would find its own strip there and keep the brush.
    if (tab_) tab_->LeaveLiveStrips();
    // Controls given this font through WM_SETFONT do not own it, so it goes only after the windows
    // that used it.
    if (sheetFont_) DeleteObject(sheetFont_);
    HBRUSH& brush = TPropertyTab::SharedFaceBrush();
    // All sheets share one brush. It is deleted when no strip is listed any more, and clearing it
    // through the reference makes the next SetupWindow create a new one.
    if (TPropertyTab::LiveStrips().empty() && brush) {
        DeleteObject(brush);
        brush = nullptr;
    }
}

void SPropertyDialog::CreateSheetFont() {
    LOGFONTA font = {};
    HDC screen = GetDC(nullptr);
    font.lfHeight = SheetFontHeight(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::string face = GetModule()->LoadString(kSheetFontFaceString);
    if (face.empty()) face = "MS Sans Serif";
    // The copy stops at LF_FACESIZE, so a face name is cut to 31 characters plus the terminator.
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    sheetFont_ = CreateFontIndirectA(&font);
}

bool SPropertyDialog::Find(TEventInfo& event) {
    // Enablers ask the current page first; commands without a control window do so in EvCommand,
    // so that the sheet's own buttons stay the sheet's.
    if (event.kind == TEventKind::CommandEnable)
        if (SPropertyPage* page = GetPage(-1))
            if (page->GetHandle() && page->Find(event)) return true;
    return event.Search(this, Responses) || SDialog::Find(event);
}

// Walks the whole window tree below the given window, children of children included. Pages whose
// windows are created later get the font in CreatePageWindow instead.
void SPropertyDialog::SetFontOnChildren(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = "";
        ::GetClassNameA(child, className, sizeof className);
        // Statics with SS_NOPREFIX keep their own font. The class is tested first because the same
        // style bit means something else in other classes; in an Edit it is ES_AUTOHSCROLL.
        bool plainStatic =
            lstrcmpiA(className, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX);
        if (!plainStatic) ::SendMessageA(child, WM_SETFONT, WPARAM(sheetFont_), TRUE);
        SetFontOnChildren(child);
    }
}

void SPropertyDialog::SetupWindow() {
    SDialog::SetupWindow();
    if (style_ & psSheetFont) SetFontOnChildren(GetHandle());
    if (!tab_) return;
    // A sheet opened without pages drops its strip and goes on as a plain dialog. From then on
    // tab_ is null, which is why the other methods test it.
    if (tab_->GetCount() == 0) {
        tab_->LeaveLiveStrips();
        delete tab_;
        tab_ = nullptr;
        return;
    }
    HBRUSH& brush = TPropertyTab::SharedFaceBrush();
    if (!brush) brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // Once listed, the strip is refreshed by SysColorChange and keeps the shared brush alive.
    tab_->JoinLiveStrips();
    LayoutStrip();
    ::SetWindowPos(tab_->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(style_ & psNoTabs)) ::SetFocus(tab_->GetHandle());
    // The focus change is only posted by MoveFocusToPage, so it takes effect after the direct
    // SetFocus above.
    if (style_ & psFocusPage) tab_->ShowCurrentPage(true);
}

// As the answer to WM_INITDIALOG, true lets Windows set the focus to the first control; with a
// strip, false keeps Windows from moving it.
bool SPropertyDialog::EvInitDialog(HWND focus) {
    return tab_ == nullptr;
}

void SPropertyDialog::LayoutStrip() {
    if (!tab_ || !tab_->GetHandle()) return;
    // The strip's rectangle depends on the tab height, so an unmeasured strip is measured first.
    if (tab_->GetTabHeight() == 0) tab_->MeasureText();
    TRect rect = StripRectInClient(GetClientRect(), style_, tab_->GetTabHeight());
    GetPageRect(rect);
    ::SetWindowPos(tab_->GetHandle(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Called outright because SetWindowPos sends no WM_SIZE when the size stays the same.
    tab_->Layout();
    tab_->Invalidate(false);
}

// Adjusts the rectangle in place to the OK button's position. A dialog without an OK button leaves
// it as it came.
void SPropertyDialog::GetPageRect(TRect& rect) {
    HWND ok = GetDlgItem(IDOK);
    if (!ok) return;
    RECT button;
    ::GetWindowRect(ok, &button);
    // The button's rectangle is in screen coordinates and the strip's in client ones. The count of
    // 2 converts the RECT as its two corner points.
    MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&button), 2);
    rect = FitStripToButton(rect, style_, button);
}

// Minimising is left out because the client area is then empty and the strip would be laid out
// into nothing.
void SPropertyDialog::EvSize(UINT type, const TSize&) {
    if ((style_ & psResizeWithDialog) && type != SIZE_MINIMIZED) LayoutStrip();
    DefaultProcessing();
}

// Returns the new page's index, or -1 for a null page or a sheet without a strip. The index is
// taken before the entry is added: with two pages present the third gets 2, and AddEntry returns 3
// - 1 = 2. Refusing null pages matters, since SendToPages and CmOk use GetPage(i) unchecked.
int SPropertyDialog::AddPage(const char* label, SPropertyPage* page, bool enabled) {
    if (!tab_ || !page) return -1;
    page->sheet_ = this;
    page->index_ = tab_->GetCount();
    return tab_->AddEntry(label, page, enabled);
}

// A negative index means the current page. The result can be null, for an index out of range or
// with no strip.
SPropertyPage* SPropertyDialog::GetPage(int index) const {
    if (!tab_) return nullptr;
    return tab_->GetPage(index < 0 ? tab_->GetCurrent() : index);
}

int SPropertyDialog::GetPageCount() const {
    return tab_ ? tab_->GetCount() : 0;
}

SPropertyPage* SPropertyDialog::FirstThat(const std::function<bool(SPropertyPage*, void*)>& test,
                                          void* argument) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (test(GetPage(i), argument)) return GetPage(i);
    return nullptr;
}

void SPropertyDialog::ForEach(const std::function<void(SPropertyPage*, void*)>& action,
                              void* argument) const {
    for (int i = 0; i < GetPageCount(); ++i)
        action(GetPage(i), argument);
}

// Pages without a window are skipped, and the answer of the last page reached wins: answers of 1
// and then 5 return 5. With no page window at all it is 0.
LRESULT SPropertyDialog::SendToPages(UINT message, WPARAM wParam, LPARAM lParam) const {
    LRESULT answer = 0;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->GetHandle()) answer = GetPage(i)->SendMessage(message, wParam, lParam);
    return answer;
}

bool SPropertyDialog::SelectPage(int index) {
    return tab_ && tab_->SelectTab(index);
}

bool SPropertyDialog::SelectNextPage() {
    return tab_ && tab_->SelectNextTab(+1);
}

bool SPropertyDialog::SelectPreviousPage() {
    return tab_ && tab_->SelectNextTab(-1);
}

void SPropertyDialog::SetSelectedColor(COLORREF color) {
    if (tab_) tab_->SetSelectedColor(color);
}

void SPropertyDialog::SetMinTabWidth(int pixels) {
    if (tab_) tab_->SetMinTabWidth(pixels);
}

void SPropertyDialog::SetLabelMargin(int pixels) {
    if (tab_) tab_->SetLabelMargin(pixels);
}

// Commands without a control window are offered to the current page first. IDOK and IDCANCEL must
// stay here: a page's own CmOk and CmCancel send them to the sheet with no control, so handing
// them back would go round without end.
LRESULT SPropertyDialog::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (!control && id != IDOK && id != IDCANCEL)
        if (SPropertyPage* page = GetPage(-1))
            if (page->GetHandle() && page->HasCommandHandler(id))
                return page->EvCommand(id, nullptr, notifyCode);
    return SDialog::EvCommand(id, control, notifyCode);
}

// Runs in two passes, so no page is applied here while another is invalid. Validation covers every
// page, applying only those with a window. A page whose ApplyPage returns false keeps the sheet
// open, though the pages before it have already been applied.
void SPropertyDialog::CmOk() {
    if (style_ & psNoClose) return;
    if (tab_) {
        for (int i = 0; i < tab_->GetCount(); ++i)
            if (!GetPage(i)->ValidatePage()) {
                GetPage(i)->ShowInvalidPage();
                return;
            }
        for (int i = 0; i < tab_->GetCount(); ++i)
            if (GetPage(i)->GetHandle() && !GetPage(i)->ApplyPage()) return;
    }
    CloseDialog(IDOK);
}

void SPropertyDialog::CmCancel() {
    CloseDialog(IDCANCEL);
}

// Calls the TDialog versions by name, so that CmOk and CmCancel, which end here, are not entered
// again. psNoClose blocks every result, Cancel included.
void SPropertyDialog::CloseDialog(int result) {
    if (style_ & psNoClose) return;
    if (result == IDOK)
        TDialog::CmOk();
    else if (result == IDCANCEL)
        TDialog::CmCancel();
    else
        CloseWindow(result);
}

// Reached from both EndModal and WM_DESTROY, so it may run twice for one sheet. Pages without a
// window are passed over, and leaving the list a second time changes nothing.
void SPropertyDialog::DestroyPages() {
    for (int i = 0; i < GetPageCount(); ++i)
        if (SPropertyPage* page = GetPage(i))
            if (page->GetHandle()) page->EndModal(IDCANCEL);
    if (tab_) tab_->LeaveLiveStrips();
}

void SPropertyDialog::EndModal(int result) {
    DestroyPages();
    SDialog::EndModal(result);
}

int SPropertyDialog::DoExecute() {
    // Created hidden and shown afterwards, so the user does not see the strip being set up.
    if (!CreateHidden()) return -1;
    Show(SW_SHOW);
    MSG message;
    // Ends when the sheet's window is gone, on WM_QUIT, or when GetMessage reports an error with
    // -1.
    while (GetHandle() && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (PreProcessMsg(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return result_;
}

// Serves the sheet and, through their WindowProc, its pages. Zero means no answer, and the caller
// goes on to default handling. Edit and list box messages are not among the cases, so those
// controls keep their usual colours. The brush stays shared; callers must not delete it.
LRESULT SPropertyDialog::CtlColor(UINT message, HDC dc, HWND control) {
    HBRUSH brush = TPropertyTab::SharedFaceBrush();
    if (!brush) return 0;
    switch (message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        ::SetTextColor(dc, control && !IsWindowEnabled(control) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
        ::SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return LRESULT(brush);
    }
    return 0;
}

LRESULT SPropertyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (LRESULT brush = CtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return brush;
        break;
    case WM_DESTROY:
        // WM_DESTROY reaches a parent before its children are destroyed, so the page windows still
        // exist here.
        DestroyPages();
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, hence the mask. lParam holds the letter
        // typed with Alt and is zero when Alt was pressed alone, which is left to the default.
        if ((wParam & 0xFFF0) == SC_KEYMENU && tab_ && lParam && HandleMnemonic(char(lParam))) return 0;
        break;
    case WM_SYSCOLORCHANGE:
        SysColorChange();
        break;
    }
    return SDialog::WindowProc(message, wParam, lParam);
}

// Refreshes the strips of all open sheets, not just this one, then replaces the shared brush
// through its reference so that every sheet picks up the new one.
void SPropertyDialog::SysColorChange() {
    for (TPropertyTab* strip : TPropertyTab::LiveStrips()) {
        strip->ReadColors();
        if (strip->GetHandle()) strip->Invalidate(false);
    }
    HBRUSH& brush = TPropertyTab::SharedFaceBrush();
    if (brush) {
        DeleteObject(brush);
        brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    }
    // GetModuleHandle only finds the library if it is already loaded, and the function is looked
    // up by name, so nothing here depends on its being present.
    TApplication* application = GetApplicationObject();
    if (application && application->Ctl3dEnabled())
        if (HMODULE ctl3d = GetModuleHandleA("CTL3D32.DLL"))
            if (auto colorChange =
                    reinterpret_cast<BOOL(WINAPI*)()>(GetProcAddress(ctl3d, "Ctl3dColorChange")))
                colorChange();
}
