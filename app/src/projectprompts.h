// What the project commands ask of the user: a project file dialog and a message box; and what
// the import and export sessions ask: their data files. The program asks through the real
// dialogs (FileOpenDlg, FileSaveDlg, the framework's plain file dialogs) and the framework's
// boxes; a test hands the application a prompter of its own that answers from a script.
#pragma once

#include <windows.h>

#include <string>

class TWindow;
class VLinkList;

// One project file dialog: its title, help id, flags and the values it starts with.
struct ProjectFileRequest {
    bool save = true; // the save dialog (FileSaveDlg); false: the open dialog (FileOpenDlg)
    std::string title;
    DWORD helpId = 0;
    DWORD flags = 0;
    std::string filter; // pairs of description and pattern, each followed by '|'
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension;     // empty: none
    size_t nameBufferSize = MAX_PATH; // characters of the dialog's name buffer
};

class ProjectPrompts {
public:
    virtual ~ProjectPrompts() = default;
    // IDOK with the chosen path in *path, anything else when the user cancelled.
    virtual int ChooseFile(TWindow* owner, const ProjectFileRequest& request, std::string* path);
    // The files of an import or the file of an export, through the framework's plain file
    // dialogs (no project name rules): the chosen paths as SFileOpenDialog::GetFileList gives
    // them (a list of texts on the shared heap, the caller's); none when the user cancelled.
    virtual VLinkList* ChooseDataFiles(TWindow* owner, const ProjectFileRequest& request);
    // A message box with the flags given (an OK box with the exclamation icon for a warning);
    // answers the button pressed.
    virtual int ShowBox(TWindow* owner, const std::string& text, UINT flags);
};
