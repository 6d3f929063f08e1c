// What the project commands ask of the user: a project file dialog and a message box. The
// program asks through the real dialogs (FileOpenDlg, FileSaveDlg) and the framework's boxes;
// a test hands the application a prompter of its own that answers from a script.
#pragma once

#include <windows.h>

#include <string>

class TWindow;

// One project file dialog: its title, help id, flags and the values it starts with.
struct ProjectFileRequest {
    bool save = true; // the save dialog (FileSaveDlg); false: the open dialog (FileOpenDlg)
    std::string title;
    DWORD helpId = 0;
    DWORD flags = 0;
    std::string filter; // pairs of description and pattern, each followed by '|'
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension; // empty: none
};

class ProjectPrompts {
public:
    virtual ~ProjectPrompts() = default;
    // IDOK with the chosen path in *path, anything else when the user cancelled.
    virtual int ChooseFile(TWindow* owner, const ProjectFileRequest& request, std::string* path);
    // A message box with the flags given (an OK box with the exclamation icon for a warning);
    // answers the button pressed.
    virtual int ShowBox(TWindow* owner, const std::string& text, UINT flags);
};
