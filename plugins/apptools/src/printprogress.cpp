// The print progress dialog.
#include "printprogress.h"

#include <stdio.h>

#include "resource.h"

// Shows a modeless window with three text fields and keeps them current during a print job. The
// constructor creates the window and fills the fields; SetPage and SetView then write through
// SetField, which does nothing when there is no window handle.
CPrintProgressDlg::CPrintProgressDlg(HWND owner, const char* documentName)
    : owner_(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr) {
    dialog_ = new TDialog(owner_.get(), IDD_PRINTPROGRESS, &GetCurrentModule());
    if (!dialog_->Create()) return;
    SetField(IDC_PRINTREPORT, documentName ? documentName : "");
    SetField(IDC_PRINTPAGE, "0");
    SetField(IDC_PRINTVIEW, "");
    UpdateWindow(dialog_->GetHandle());
}

CPrintProgressDlg::~CPrintProgressDlg() {
    if (dialog_->GetHandle()) dialog_->Destroy();
    // A dialog with an owner object belongs to it; without one it is ours to delete.
    if (!owner_) delete dialog_;
}

void CPrintProgressDlg::SetPage(int number) {
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    SetField(IDC_PRINTPAGE, text);
}

void CPrintProgressDlg::SetView(const char* title) {
    SetField(IDC_PRINTVIEW, title ? title : "");
}

void CPrintProgressDlg::SetField(int id, const char* text) {
    if (!dialog_->GetHandle()) return;
    SetDlgItemTextA(dialog_->GetHandle(), id, text);
    // Paints the field now, without waiting for the thread to return to its message loop.
    UpdateWindow(GetDlgItem(dialog_->GetHandle(), id));
}
