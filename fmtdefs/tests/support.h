// Helpers of the format definitions' tests: fmtdefs.dll registered through a list file, the
// manager run over a folder with an owner that plays one step each time one of the
// definitions dialogs goes idle, the controls read and driven, and the lines of a definition
// file written as the library writes them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "nestcfg/nestcfg.h"

class TWindow;

namespace fdtest {

void RegisterDefinitions();
void UnregisterDefinitions();

using Step = std::function<void(HWND dialog)>;

// Runs the manager object of class 0x4508 over the folder, one step per idle moment of
// whichever of its dialogs is up; the result of Execute.
int RunManager(const std::string& folder, std::vector<Step> steps);

// Runs a dialog of the test program's own copy of the definitions dialogs over an owner that
// plays the steps; run makes and executes the dialog and answers its result.
int RunDialog(const std::function<int(TWindow* owner)>& run, std::vector<Step> steps);

// The definition opened as the current one of the test program's dialogs while it lives,
// closed without saving at the end (Flush writes it).
class CurrentDefinition {
public:
    explicit CurrentDefinition(const std::string& path);
    ~CurrentDefinition();
    CurrentDefinition(const CurrentDefinition&) = delete;
    CurrentDefinition& operator=(const CurrentDefinition&) = delete;
    HINIFILE get() const { return document_; }
    bool Flush() const;

private:
    HINIFILE document_;
};

// The message box of this process showing the fragment, answered with the button while the
// action runs; what it showed (empty caption and text when none came).
struct AnsweredBox {
    bool found = false;
    std::string caption;
    std::string text;
};
AnsweredBox AnswerBox(const std::string& fragment, int button, const std::function<void()>& action);
// Sends the command at once (the handler runs inside the call).
void Command(HWND dialog, int id);

// A push button's command, posted (a button that opens a dialog runs it after the step).
void Press(HWND dialog, int id);
// The rows of a tree control of the dialog as "text" at level 0 and "  text" at level 1.
std::vector<std::string> TreeLines(HWND dialog, int tree);
// Makes the row of the dialog's tree control the selected one.
void SelectTreeRow(HWND dialog, int tree, int row);
// A check box or radio button clicked at once.
void Click(HWND dialog, int id);
bool Checked(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
std::string Text(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& text);
std::string Caption(HWND dialog);
std::vector<std::string> ListItems(HWND dialog, int id);
std::vector<std::string> ComboItems(HWND dialog, int id);
std::string ComboSelection(HWND dialog, int id);
// Selects the list item with that text (false when there is none).
bool SelectListItem(HWND dialog, int id, const std::string& text);
void Shoot(HWND dialog, const char* name);

// One line of the library's file form: its length, a comma, the text, CR LF.
std::string Line(const std::string& text);
// The line of an entry: the name padded to 21 characters, "=", the value.
std::string EntryLine(const std::string& name, const std::string& value);
std::string NestcfgFixture(const std::string& name);
std::string Fixture(const std::string& name);

// The file names of a folder, sorted without case.
std::vector<std::string> FolderFiles(const std::string& folder);

// A definition made in the folder through the library: a new one of that kind, changed by
// the caller before it is written.
void MakeDefinition(const std::string& path, int fileType,
                    const std::function<void(HINIFILE)>& change = std::function<void(HINIFILE)>());

} // namespace fdtest
