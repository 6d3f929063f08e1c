// The real program's windows driven from the test process, as a user would drive them, by
// messages: its commands, its dialogs and their controls, and the tree grids of its views (the
// field book editor's page, the reduced coordinates), whose cells are read through a buffer in
// the program's process. Every wait is bounded.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support.h"

namespace apptest {

// The program's commands, as its menus send them.
namespace Command {
constexpr UINT NewProject = 101, OpenProject = 102, CloseProject = 105, SendReceive = 110, Import = 113,
               Export = 114, PrintSetup = 116, Undo = 201, Cut = 202, Copy = 203, Paste = 204,
               InsertRecord = 205, DeleteRecord = 207, Replace = 209, FieldBookEditor = 301, Reduce = 407,
               Exit = 24310, FirstRecentProject = 31990;
}

constexpr DWORD kProgramWait = 20000;  // milliseconds the program may take to show what it was asked
constexpr int kFileNameField = 0x0480; // the file name field of the system's file dialogs

// Waits until the window's caption is the text.
bool WaitForCaption(HWND window, const std::string& caption, DWORD milliseconds = kProgramWait);
// A dialog of the process with that caption, once it shows (none after the wait).
HWND WaitForDialog(DWORD processId, const char* caption, DWORD milliseconds = kProgramWait);
// Waits until the window is gone.
bool WaitUntilGone(HWND window, DWORD milliseconds = kProgramWait);
// The longest static text of a box (its message), and the box of the process with the
// program's caption, once it shows.
std::string BoxText(HWND box);
HWND WaitForBox(DWORD processId, DWORD milliseconds = kProgramWait);
// Presses a button of a dialog as a click does.
void PressButton(HWND dialog, int id);
// The combo box item whose text begins with the text made current; false when there is none.
bool ChooseComboItem(HWND combo, const std::string& begins);

// File, New Project with the offered name, and the recently-used list's first project; true
// once the caption names the project.
bool NewProject(DWORD processId, HWND main, const std::string& caption = "Tessarun - project1.tpq");
bool OpenRecentProject(HWND main, const std::string& caption = "Tessarun - project1.tpq");
// File, Open Project with the name typed in the dialog's data folder.
bool OpenProject(DWORD processId, HWND main, const std::string& name = "project1.tpq");
// A conversion dialog that shows with the caption (Import, Export): the conversion whose text
// begins with the text chosen in its combo box and OK pressed, then the path typed into the file
// dialog with the caption that follows and its OK posted. The file dialog, or none when a step
// found nothing; the conversion dialog's handle goes to the last argument when one is given.
HWND ChooseConversionAndFile(DWORD processId, const char* dialogCaption, int comboId,
                             const std::string& conversion, const char* fileDialogCaption,
                             const std::string& path, HWND* conversionDialog = nullptr);
// Field Book, Import of one data-collector file into the current page's field book; true once
// the import dialogs are gone.
bool ImportDataCollectorFile(DWORD processId, HWND main, const std::string& path);

// A tree grid of the program.
class RemoteTree {
public:
    explicit RemoteTree(HWND tree) : tree_(tree) {}
    HWND Handle() const { return tree_; }
    int RowCount() const;
    int ColumnCount() const;
    std::string Text(int row, int column) const;
    // Every row's cell texts.
    std::vector<std::vector<std::string>> Rows() const;
    // The first row with a cell of that text in the column; -1 when none.
    int FindRow(int column, const std::string& text) const;
    int CurrentRow() const;
    int CurrentColumn() const;
    // Makes the cell current with the keys a user presses (up to the top, down, then across
    // from the first column); with no column the current one stays.
    bool GoTo(int row, int column = -1) const;
    // Edits the current cell in place: Enter opens the editor, the text replaces its contents,
    // Enter commits. False when no editor opened.
    bool TypeIntoCurrentCell(const std::string& text) const;
    // Chooses in the current cell's drop-down list: Enter opens it, the choice whose text begins
    // with the text is taken, Enter commits. False when no list opened or it has no such choice.
    bool ChooseInCurrentCell(const std::string& choice) const;
    void Key(UINT key) const;

private:
    HWND tree_;
};

// The tree grid inside the program's MDI child whose caption begins with the text (the field
// book editor's visible page: "Field Book Editor"; "Reduced Coordinates View"); none when absent.
HWND ViewTree(HWND main, const std::string& captionBegins);
HWND WaitForViewTree(HWND main, const std::string& captionBegins, DWORD milliseconds = kProgramWait);

// All rows of the tree as lines of their cells joined by " | ", for a failure's message.
std::string Dump(const RemoteTree& tree);

} // namespace apptest
