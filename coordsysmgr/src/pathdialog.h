// PathDialog: "Set Path" (dialog 720), a folder chosen on the common file-open dialog in its
// older, non-Explorer form: the template shows the current folder (static 1088), the folders
// (list 1121) and the drives (combo box 1137) and hides the file name. OK copies the folder
// the dialog shows into the caller's buffer before the dialog takes the preset file name, so
// the returned path is that folder, a "\" and the preset name.
//
// ChooseFolder runs it the way the manager and the copy dialog do: it answers the folder when
// the user chose one that differs from the current folder (compared in lower case), and an
// empty text otherwise.
#pragma once

#include <string>

#include "framework/commondialogs.h"

class PathDialog : public SFileOpenDialog {
public:
    static constexpr size_t kFolderSize = 260;
    // The flags the callers hand it: hide read-only, show help, path must exist, no network.
    static constexpr DWORD kCallerFlags = 0x00020814;

    // folder: kFolderSize characters, the folder shown when OK was pressed.
    PathDialog(TWindow* parent, TOpenSaveDialog::TData& data, char* folder);

protected:
    INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    char* folder_;
};

// The new folder chosen from the current one with the preset file name ("X" or "x"); empty
// when the user cancelled or kept the current folder.
std::string ChooseFolder(TWindow* parent, const std::string& current, const char* presetName);
