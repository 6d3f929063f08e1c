// CPrintProgressDlg: the modeless dialog (23000 "Print Progress", no buttons) that the printer
// object shows while it prints: the page number, the view and the document being printed.
#pragma once

#include <windows.h>

#include <memory>

#include "winlib/dialog.h"

class CPrintProgressDlg {
public:
    // Shows the dialog owned by the owner window (none: a top-level dialog) with the document
    // name in its report field, "0" in its page field and an empty view field.
    CPrintProgressDlg(HWND owner, const char* documentName);
    ~CPrintProgressDlg();
    CPrintProgressDlg(const CPrintProgressDlg&) = delete;
    CPrintProgressDlg& operator=(const CPrintProgressDlg&) = delete;

    void SetPage(int number);
    void SetView(const char* title);
    HWND GetHandle() const { return dialog_ ? dialog_->GetHandle() : nullptr; }

private:
    void SetField(int id, const char* text);

    std::unique_ptr<TWindow> owner_;
    TDialog* dialog_ = nullptr;
};
