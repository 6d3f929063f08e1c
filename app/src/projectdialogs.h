// The project file dialogs: FileOpenDlg and FileSaveDlg, the framework's file dialogs with the
// check of the chosen name bound to the dialog's OK notice (the registered message
// "commdlg_FileNameOK"). Both write the chosen path back in its resolved form; the save
// dialog also refuses a name that is not "<stem>.<default extension>", with a warning and a
// beep, and stays open.
#pragma once

#include <string>

#include "framework/commondialogs.h"

// The chosen path in the form the project commands use: a path holding ":\" or ":." and a
// network path ("\\server\share\...") stay as they are, anything else is made absolute.
std::string ResolveChosenPath(const std::string& path);
// A name that stays inside its folder: not empty, not "." or "..", no separator, ':',
// wildcard, quote, '<', '>', '|' or control character, and no trailing '.' or blank.
bool IsPlainEntryName(const std::string& name);
// Splits a path at its last '\' (or '/') into its folder ("c:" becomes "c:\") and a plain
// entry name; false when there is no folder or the name is not plain.
bool SplitChosenPath(const std::string& path, std::string* folder, std::string* name);
// A project file name: the part after the last '\' holds exactly one '.', followed by the
// default extension (compared without case).
bool IsLegalProjectFileName(const std::string& path, const std::string& defaultExtension);

class FileOpenDlg : public SFileOpenDialog {
public:
    FileOpenDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, DWORD helpId);

protected:
    INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT fileNameOkMessage_;
};

class FileSaveDlg : public SFileSaveDialog {
public:
    FileSaveDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, DWORD helpId);

protected:
    INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT fileNameOkMessage_;
};
