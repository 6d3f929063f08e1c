// The small dialogs of the receive pick dialog: PromptDlg, which asks whether an existing PC
// file may be overwritten; TBrowsePath, which picks a folder; BaseRecvSaveAsDlg, which picks
// one target file. The two file dialogs are the system's old-style file dialogs on templates
// of the library (158 "Select Directory", 162 "Save As").
#pragma once

#include "framework/commondialogs.h"
#include "framework/dialog.h"

#include <string>

// Ends with the id of the button pressed: 113 Overwrite, 103 Rename, 2 Cancel.
class PromptDlg : public SDialog {
public:
    PromptDlg(TWindow* parent, TResId templateId, const char* text);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

private:
    void CmOverwrite();
    void CmRename();

    std::string text_;
    static const TResponse Responses[];
};

// The folder list starts in the data's initial folder; OK takes the folder the list has moved
// to as the chosen one (Folder()), and the program's current folder is put back afterwards.
class TBrowsePath : public SFileOpenDialog {
public:
    TBrowsePath(TWindow* parent, TOpenSaveDialog::TData& data);

    int Execute() override;
    const std::string& Folder() const { return folder_; }

protected:
    INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string folder_;
};

// The chosen path is in the data's file name on OK.
class BaseRecvSaveAsDlg : public SFileSaveDialog {
public:
    BaseRecvSaveAsDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title);
};
