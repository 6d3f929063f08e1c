// Helpers of the format definitions' tests.
#include "support.h"

#include "treekit/treekit.h"

#include <algorithm>

#include "boxanswerer.h"
#include "dialogscript.h"
#include "fmtdefs/fmtdefs.h"
#include "fmtdefs/tdfdocument.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace fdtest {

namespace {

// Set by RegisterDefinitions and kept so that UnregisterDefinitions deletes the same file.
std::string gListPath;

} // namespace

// The process id in the file name keeps test programs running at the same time from overwriting
// each other's list.
void RegisterDefinitions() {
    std::string name = "fmtdefs_" + std::to_string(GetCurrentProcessId()) + ".lst";
    gListPath = std::string(TESSARUN_TEST_DIR) + "\\" + name;
    // The record schema too: export equations are checked over its record classes.
    testkit::WriteFileBytes(gListPath, "geoxform.dll\r\ndbstore.dll\r\nrecschema.dll\r\nfmtdefs.dll\r\n");
    // The client is given a relative path, which has to lead to the file just written under
    // TESSARUN_TEST_DIR.
    SvrRegisterClient(("..\\tests\\" + name).c_str());
}

void UnregisterDefinitions() {
    SvrUnregisterClient();
    DeleteFileA(gListPath.c_str());
}

// Needs RegisterDefinitions first, since the manager is created through the object server. Returns
// what Execute returns, or -2 when no manager could be made, which keeps that case apart from the
// -1 of a manager that shows no dialog.
int RunManager(const std::string& folder, std::vector<Step> steps) {
    testkit::DialogScriptOwner owner("Definitions owner", 30, 30, 700, 520);
    for (Step& step : steps)
        owner.steps.push_back(step);
    owner.cancelWhenDone = true;
    auto* manager = static_cast<VFMTDEFSDLG*>(SvrCreateObject(ClassId::VFMTDEFSDLG, nullptr));
    EXPECT_NE(nullptr, manager);
    if (!manager) return -2;
    // The manager makes the definitions folder the current one; the test's stays its own.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    // The record holds a pointer into folder, which stays valid because the caller's string
    // outlives Execute.
    VFMTDEFSDLG::ExecuteRecord record = {folder.c_str()};
    int result = manager->Execute(owner.GetHandle(), &record);
    SetCurrentDirectoryA(current);
    SvrDeleteObject(manager);
    // Catches a dialog that closed too early, with steps still waiting.
    EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
    return result;
}

// Does for a single dialog what RunManager does for the manager, but leaves the current folder
// alone; run must build its dialog on the given owner.
int RunDialog(const std::function<int(TWindow* owner)>& run, std::vector<Step> steps) {
    testkit::DialogScriptOwner owner("Definitions dialog owner", 30, 30, 700, 520);
    for (Step& step : steps)
        owner.steps.push_back(step);
    owner.cancelWhenDone = true;
    int result = run(&owner);
    EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
    return result;
}

// tdf::CurrentDefinition() hands out a reference to one shared handle, so only one of these
// objects should exist at a time: a second would replace the first's document.
CurrentDefinition::CurrentDefinition(const std::string& path) : document_(ini_OpenFile(path.c_str())) {
    EXPECT_NE(nullptr, document_) << path;
    tdf::CurrentDefinition() = document_;
}

// The shared handle is cleared before the document is closed, so it never refers to a closed one.
CurrentDefinition::~CurrentDefinition() {
    tdf::CurrentDefinition() = nullptr;
    if (document_) ini_Close(document_, 0);
}

bool CurrentDefinition::Flush() const {
    return ini_Flush(document_) == 1;
}

// The answerer must exist before the action runs, because the action does not return until its
// message box is answered. The action should therefore use Command; a posted command would return
// before the box appears.
AnsweredBox AnswerBox(const std::string& fragment, int button, const std::function<void()>& action) {
    testkit::BoxAnswerer answer(fragment, button);
    action();
    AnsweredBox box;
    box.found = answer.Found();
    box.caption = answer.Seen().caption;
    box.text = answer.Seen().text;
    return box;
}

// Sent to the dialog, not to the button, so it returns only when the command has been handled and
// is not stopped by a disabled button.
void Command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// For commands that open or close a dialog: the step can end first, and the next step meets the
// window that follows.
void Press(HWND dialog, int id) {
    testkit::PostCommand(dialog, id);
}

// Goes to the button itself, so an automatic check box also changes its state, which Command would
// not do.
void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

std::string Text(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

void SetText(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

std::string Caption(HWND dialog) {
    return testkit::WindowText(dialog);
}

// LB_GETTEXT is given no buffer size, so items must be shorter than 512 characters. A missing list
// counts as empty.
std::vector<std::string> ListItems(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    std::vector<std::string> items;
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

std::vector<std::string> ComboItems(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> items;
    int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

std::string ComboSelection(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    int selection = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected, which becomes an empty string.
    if (selection < 0) return std::string();
    char text[512] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(selection), LPARAM(text));
    return text;
}

// Matches the whole text with case, unlike LB_SELECTSTRING. LB_SETCURSEL does not notify the
// parent, so LBN_SELCHANGE is sent by hand.
bool SelectListItem(HWND dialog, int id, const std::string& text) {
    std::vector<std::string> items = ListItems(dialog, id);
    auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end()) return false;
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, LB_SETCURSEL, WPARAM(found - items.begin()), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(list));
    return true;
}

void Shoot(HWND dialog, const char* name) {
    // RDW_UPDATENOW paints before the call returns, so the picture shows the latest state.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::SaveScreenshot(dialog, name);
}

// The length counts the text without the line end: "abc" becomes "3,abc" and CR LF.
std::string Line(const std::string& text) {
    return std::to_string(text.size()) + "," + text + "\r\n";
}

std::string EntryLine(const std::string& name, const std::string& value) {
    std::string padded = name;
    // Names of 21 characters or more are kept whole. "Value" with "044" is padded to 21, and 21 +
    // 1 + 3 gives the length 25.
    if (padded.size() < 21) padded.resize(21, ' ');
    return Line(padded + "=" + value);
}

std::string NestcfgFixture(const std::string& name) {
    return testkit::ReadFileBytes(std::string(NESTCFG_DATA_DIR) + "\\" + name);
}

std::string Fixture(const std::string& name) {
    return testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\" + name);
}

std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Sorted without regard to case, so that comparisons do not depend on the order in which the
    // file system lists names.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

// Returns void because the ASSERT macros need it. The change may be empty; otherwise it runs on
// the new definition before the close, after which the handle must not be used.
void MakeDefinition(const std::string& path, int fileType, const std::function<void(HINIFILE)>& change) {
    HINIFILE document = ini_OpenOrCreateFile(path.c_str());
    ASSERT_NE(nullptr, document);
    ASSERT_TRUE(tdf::WriteNewDefinition(document, fileType));
    if (change) change(document);
    ASSERT_EQ(1, ini_Close(document, 1));
}

std::vector<std::string> TreeLines(HWND dialog, int treeId) {
    HWND tree = GetDlgItem(dialog, treeId);
    std::vector<std::string> lines;
    int count = int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        char text[TREEKIT_TEXT_MAX + 1] = {};
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
        // Level 1 marks a member with two spaces; a row of another level stands flush left.
        lines.push_back((SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0) == 1 ? "  " : "") +
                        std::string(text));
    }
    return lines;
}

// Row counts from 0 as in TreeLines, group and member lines together.
void SelectTreeRow(HWND dialog, int tree, int row) {
    SendDlgItemMessageA(dialog, tree, TKM_SETSELECTEDROW, WPARAM(row), 0);
}

} // namespace fdtest
