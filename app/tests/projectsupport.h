// Helpers of the project command tests: prompts answered from a script, a printer object that
// keeps the document name it is given, what a project's store holds as read by a database
// object of the test's own, and a fixture with a data folder of its own.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classservices.h"
#include "projectprompts.h"
#include "testkit.h"

namespace apptest {

// Sets the registry's transformation folder "XFMDir" (none: deletes it) and has the
// application read it again.
void SetTransformationFolder(const char* folder);
// Ticks the open project's first field book as selected, so that a reduction of the selected
// books takes it.
void SelectFirstFieldBook();

// Answers the project commands' dialogs and boxes in order; a dialog without a scripted
// answer is cancelled, a box without one answered with its first button.
class ScriptedPrompts : public ProjectPrompts {
public:
    int ChooseFile(TWindow* owner, const ProjectFileRequest& request, std::string* path) override;
    int ShowBox(TWindow* owner, const std::string& text, UINT flags) override;
    // The next scripted choice of data files as a list of texts on the shared heap; none
    // (cancelled) when the script has none left.
    VLinkList* ChooseDataFiles(TWindow* owner, const ProjectFileRequest& request) override;

    void Choose(const std::string& path) { paths.push_back(path); }
    void Answer(int button) { buttons.push_back(button); }
    void ChooseData(const std::vector<std::string>& files) { dataFiles.push_back(files); }

    std::deque<std::string> paths;
    std::deque<int> buttons;
    std::vector<ProjectFileRequest> requests;
    std::deque<std::vector<std::string>> dataFiles;
    std::vector<ProjectFileRequest> dataRequests;
    std::vector<std::string> boxes;
    std::vector<UINT> boxFlags;
    std::vector<std::string> statusAtBox;
    std::vector<bool> waitCursorAtBox;
};

class RecordingPrinter : public VPrinter {
public:
    bool Copy(VObject*) override { return false; }
    void Destroy() override {}
    VMetaClass* GetMetaClass() override { return nullptr; }
    void SetDocName(const char* name) override { documentName = name ? name : "<null>"; }
    int NextPage(RECT*) override { return 0; }
    HDC GetDC() override { return nullptr; }
    int AddView(VView*) override { return 0; }
    int Print(HWND) override { return 0; }
    int Setup(HWND) override { return 0; }
    void Reset() override {}
    void EndPrint(char) override {}
    VObject* Impl() override { return this; }
    std::string documentName;
};

// What the store of a companion folder holds, read with a database object of the test's own.
struct StoreContents {
    bool opened = false;
    bool hasProject = false;             // "VantorProject" names a project container
    std::string projectName;             // its "Name"
    bool listsExist = false;             // its field book, point and view lists open
    std::vector<std::string> fieldBooks; // "Name" of each member of the field book list
    std::vector<uint32_t> recordNumbers; // and its "Record Number"
};
StoreContents ReadStore(const std::string& companionFolder);

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);

// The application's project commands on a data folder of their own, answered by a script;
// the project is closed and every seam set back afterwards.
class ProjectTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return data.File(name); }
    // The path in lower case, as the project commands produce their paths.
    std::string LowerPath(const std::string& name) const;
    // The main window's caption.
    std::string Caption() const;
    // A command sent to the main window as a menu choice sends it.
    void Command(UINT id);
    // Makes a project through New Project and closes it; false when it did not open.
    bool MakeProject(const std::string& name);

    testkit::TempFolder data{"prj"};
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    VObject* savedPrinter = nullptr; // the program's own, put back after the test
    std::string savedDataFolder;
};

} // namespace apptest
