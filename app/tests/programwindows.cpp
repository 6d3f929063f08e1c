// The real program's windows driven from the test process; see programwindows.h.
#include "programwindows.h"

#include <string.h>

#include "boxanswerer.h"
#include "remotebuffer.h"
#include "treekit/treekit.h"

namespace apptest {

namespace {

// Drives another process's windows by messages. Commands that open a dialog are posted, because a
// sent one would not return until the modal dialog closed; the helpers then poll for the dialog,
// fill it in and post its OK. The tree grid gets its keys by SendMessage instead, so its current
// cell or editor can be looked up as soon as a key returns. A failed step shows as null, false, -1
// or an empty string, which callers must check before going on.
const int kTreeEditId = 20001;  // the in-place edit box of a tree grid
const int kTreeComboId = 20002; // and its drop-down list
// Up presses that GoTo sends before it counts rows from the top; starting from row 60 or above
// they reach row 0.
const int kKeysToTop = 60;

struct FoundTree {
    std::string captionBegins;
    HWND tree;
};

// EnumChildWindows visits nested windows too, so the tree may lie at any depth below its MDI
// child. Hidden trees are passed over, and returning FALSE ends the search at the first match.
BOOL CALLBACK FindTreeIn(HWND window, LPARAM data) {
    FoundTree* found = reinterpret_cast<FoundTree*>(data);
    if (testkit::ClassName(window) != TREEKIT_CLASS_NAME || !IsWindowVisible(window)) return TRUE;
    // The caption alone is not enough: the ancestor must also have the MDI child style, so another
    // parent with a similar caption does not count.
    for (HWND up = GetParent(window); up; up = GetParent(up))
        if (testkit::WindowText(up).compare(0, found->captionBegins.size(), found->captionBegins) == 0 &&
            (GetWindowLongA(up, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
            found->tree = window;
            return FALSE;
        }
    return TRUE;
}

} // namespace

bool WaitForCaption(HWND window, const std::string& caption, DWORD milliseconds) {
    return testkit::PumpUntil([&] { return testkit::WindowText(window) == caption; }, milliseconds);
}

// Both waits get the full time, so the call can take twice the milliseconds given. A dialog that
// shows but does not answer in time gives null as well.
HWND WaitForDialog(DWORD processId, const char* caption, DWORD milliseconds) {
    HWND dialog = nullptr;
    const testkit::BoxQuery query{caption, std::string(), processId};
    if (!testkit::PumpUntil([&] { return (dialog = testkit::FindBox(query)) != nullptr; }, milliseconds))
        return nullptr;
    // Its controls are made and filled once it is shown and the program waits again.
    return testkit::WaitUntilAnswering(dialog, milliseconds) ? dialog : nullptr;
}

// A hidden window counts as gone, and so does a null handle, at once.
bool WaitUntilGone(HWND window, DWORD milliseconds) {
    return testkit::PumpUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, milliseconds);
}

std::string BoxText(HWND box) {
    std::string text;
    // Of texts with equal length the first one found stays, since a later one must be longer to
    // replace it.
    for (const testkit::ChildInfo& child : testkit::Children(box))
        if (child.className == "Static" && child.text.size() > text.size()) text = child.text;
    return text;
}

HWND WaitForBox(DWORD processId, DWORD milliseconds) {
    return WaitForDialog(processId, "Tessarun", milliseconds);
}

void PressButton(HWND dialog, int id) {
    // The message carries the button's handle, as the notification of a real click does. It is
    // posted, so the caller can go on to wait for whatever the button opens.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool ChooseComboItem(HWND combo, const std::string& begins) {
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Carried between the processes as a wide text.
        wchar_t wide[256] = L"";
        // Items of 256 or more characters are skipped, because the text and its terminating null
        // must fit the 256 wide characters; 255 is the longest that is read.
        if (SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof wide / sizeof wide[0]))
            continue;
        SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(wide));
        char text[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        if (strncmp(text, begins.c_str(), begins.size()) == 0) {
            // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the dialog learns of the choice
            // when it next reads the combo box.
            SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
            return true;
        }
    }
    return false;
}

bool NewProject(DWORD processId, HWND main, const std::string& caption) {
    PostMessageA(main, WM_COMMAND, Command::NewProject, 0);
    HWND dialog = WaitForDialog(processId, "New Project");
    if (!dialog) return false;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return WaitForCaption(main, caption);
}

bool OpenRecentProject(HWND main, const std::string& caption) {
    PostMessageA(main, WM_COMMAND, Command::FirstRecentProject, 0);
    return WaitForCaption(main, caption);
}

bool OpenProject(DWORD processId, HWND main, const std::string& name) {
    PostMessageA(main, WM_COMMAND, Command::OpenProject, 0);
    HWND dialog = WaitForDialog(processId, "Open Project");
    if (!dialog) return false;
    SetDlgItemTextA(dialog, kFileNameField, name.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    // The name goes into the expected caption exactly as it was typed, so it should be a bare file
    // name: "a.tpq" waits for "Tessarun - a.tpq".
    return WaitForCaption(main, "Tessarun - " + name);
}

HWND ChooseConversionAndFile(DWORD processId, const char* dialogCaption, int comboId,
                             const std::string& conversion, const char* fileDialogCaption,
                             const std::string& path, HWND* conversionDialog) {
    HWND choice = WaitForDialog(processId, dialogCaption);
    // Stored before the check, so the caller's handle is set even when the dialog did not come up,
    // and is then null.
    if (conversionDialog) *conversionDialog = choice;
    if (!choice || !ChooseComboItem(GetDlgItem(choice, comboId), conversion)) return nullptr;
    PressButton(choice, IDOK);
    HWND files = WaitForDialog(processId, fileDialogCaption);
    if (!files) return nullptr;
    SetDlgItemTextA(files, kFileNameField, path.c_str());
    PostMessageA(files, WM_COMMAND, IDOK, 0);
    return files;
}

bool ImportDataCollectorFile(DWORD processId, HWND main, const std::string& path) {
    PostMessageA(main, WM_COMMAND, Command::Import, 0);
    HWND choice = nullptr;
    HWND files =
        ChooseConversionAndFile(processId, "Import", 253, "VQX Files", "Import Files", path, &choice);
    // The file dialog lies on top of the conversion dialog, so it is waited for first; success
    // needs both to be gone.
    return files && WaitUntilGone(files) && WaitUntilGone(choice);
}

int RemoteTree::RowCount() const {
    return int(SendMessageA(tree_, TKM_ROWCOUNT, 0, 0));
}

int RemoteTree::ColumnCount() const {
    return int(SendMessageA(tree_, TKM_COLUMNCOUNT, 0, 0));
}

std::string RemoteTree::Text(int row, int column) const {
    // The tree writes the text to an address in its own process, so the buffer has to be made
    // there and its contents fetched afterwards.
    testkit::RemoteBuffer text(tree_, TREEKIT_TEXT_MAX + 1);
    // The column is a setting of the tree that TKM_GETTEXT then uses. It is put back to 0 after
    // the read, so that whoever asks next without choosing a column gets the first.
    if (!text.Valid() || SendMessageA(tree_, TKM_SETTEXTCOLUMN, WPARAM(column), 0) < 0) return std::string();
    LRESULT length = SendMessageA(tree_, TKM_GETTEXT, WPARAM(row), text.Address());
    SendMessageA(tree_, TKM_SETTEXTCOLUMN, 0, 0);
    return length < 0 ? std::string() : text.Text();
}

// The counts are taken once at the start, so the tree should not gain or lose rows during the
// read. Each cell costs several messages between the processes.
std::vector<std::vector<std::string>> RemoteTree::Rows() const {
    std::vector<std::vector<std::string>> rows;
    const int columns = ColumnCount();
    for (int row = 0, count = RowCount(); row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(Text(row, column));
        rows.push_back(cells);
    }
    return rows;
}

int RemoteTree::FindRow(int column, const std::string& text) const {
    for (int row = 0, count = RowCount(); row < count; ++row)
        if (Text(row, column) == text) return row;
    return -1;
}

int RemoteTree::CurrentRow() const {
    return int(SendMessageA(tree_, TKM_GETCURRENTROW, 0, 0));
}

int RemoteTree::CurrentColumn() const {
    return int(SendMessageA(tree_, TKM_GETCURRENTCOLUMN, 0, 0));
}

void RemoteTree::Key(UINT key) const {
    SendMessageA(tree_, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark the key as having been down and now being released; the low word is a
    // repeat count of 1.
    SendMessageA(tree_, WM_KEYUP, key, 0xC0000001);
}

// GoTo(3, 2) sends 60 Ups, Home, 3 Downs, then Rights until the current column is 2 or more. The
// final comparison decides the result, so a key that the tree ignored or that skipped a cell gives
// false.
bool RemoteTree::GoTo(int row, int column) const {
    for (int i = 0; i < kKeysToTop; ++i)
        Key(VK_UP);
    if (column >= 0) Key(VK_HOME);
    for (int i = 0; i < row; ++i)
        Key(VK_DOWN);
    // The column is asked for before each press, so a Right that moves across several columns does
    // not lead to surplus presses.
    for (int i = 0; i < column && CurrentColumn() < column; ++i)
        Key(VK_RIGHT);
    return CurrentRow() == row && (column < 0 || CurrentColumn() == column);
}

bool RemoteTree::TypeIntoCurrentCell(const std::string& text) const {
    Key(VK_RETURN);
    HWND edit = GetDlgItem(tree_, kTreeEditId);
    if (!edit) return false;
    // Selects the whole text, so the first character typed replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    // The commit is taken as done when the edit box has been destroyed; an editor that stays open,
    // for instance over a refused value, gives false after kProgramWait.
    return testkit::PumpUntil([&] { return !IsWindow(edit); }, kProgramWait);
}

bool RemoteTree::ChooseInCurrentCell(const std::string& choice) const {
    Key(VK_RETURN);
    HWND combo = GetDlgItem(tree_, kTreeComboId);
    // When no choice matches, the list is left open, as no Enter is sent to it.
    if (!combo || !ChooseComboItem(combo, choice)) return false;
    SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 1);
    return testkit::PumpUntil([&] { return !IsWindow(combo); }, kProgramWait);
}

HWND ViewTree(HWND main, const std::string& captionBegins) {
    FoundTree found = {captionBegins, nullptr};
    EnumChildWindows(main, FindTreeIn, reinterpret_cast<LPARAM>(&found));
    return found.tree;
}

HWND WaitForViewTree(HWND main, const std::string& captionBegins, DWORD milliseconds) {
    HWND tree = nullptr;
    // The result of the wait is not needed: after a timeout the last search has left the tree
    // null.
    testkit::PumpUntil([&] { return (tree = ViewTree(main, captionBegins)) != nullptr; }, milliseconds);
    return tree;
}

std::string Dump(const RemoteTree& tree) {
    std::string text;
    for (const std::vector<std::string>& row : tree.Rows()) {
        for (size_t i = 0; i < row.size(); ++i)
            text += (i ? " | " : "") + row[i];
        text += "\n";
    }
    return text;
}

} // namespace apptest
