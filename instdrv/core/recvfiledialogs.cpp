// The confirm, folder and save dialogs of the receive pick dialog; see recvfiledialogs.h.
#include "recvfiledialogs.h"

#include "../resource.h"

const TResponse PromptDlg::Responses[] = {
    OnCommand<&PromptDlg::CmOverwrite>(IDC_CONFIRM_OVERWRITE),
    OnCommand<&PromptDlg::CmRename>(IDC_CONFIRM_RENAME),
};

PromptDlg::PromptDlg(TWindow* parent, TResId templateId, const char* text)
    : SDialog(parent, templateId, true), text_(text ? text : "") {}

bool PromptDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void PromptDlg::SetupWindow() {
    SDialog::SetupWindow();
    SetDlgItemTextA(GetHandle(), IDC_CONFIRM_TEXT, text_.c_str());
}

void PromptDlg::CmOverwrite() {
    EndModal(IDC_CONFIRM_OVERWRITE);
}

void PromptDlg::CmRename() {
    EndModal(IDC_CONFIRM_RENAME);
}

// The system's file dialog takes its caption from the title, not from the template.
TBrowsePath::TBrowsePath(TWindow* parent, TOpenSaveDialog::TData& data)
    : SFileOpenDialog(parent, data, TResId(IDD_BROWSE_PATH), "Select Directory") {}

int TBrowsePath::Execute() {
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof before, before);
    folder_.clear();
    const int result = SFileOpenDialog::Execute();
    SetCurrentDirectoryA(before);
    return folder_.empty() ? IDCANCEL : result;
}

INT_PTR TBrowsePath::DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // The old-style dialog follows its folder list with the current folder.
        char folder[MAX_PATH] = {};
        if (GetCurrentDirectoryA(sizeof folder, folder) > 0 && folder[0]) {
            folder_ = folder;
            EndDialog(GetHandle(), IDOK);
            return TRUE;
        }
    }
    return SFileOpenDialog::DialogFunction(message, wParam, lParam);
}

BaseRecvSaveAsDlg::BaseRecvSaveAsDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title)
    : SFileSaveDialog(parent, data, TResId(IDD_RECV_SAVE_AS), title) {}
