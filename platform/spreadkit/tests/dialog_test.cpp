// The grid inside a dialog: it claims Tab, Enter and the arrows, and Escape only while a cell is
// edited, so the dialog manager neither moves the focus nor presses a button for them.
#include "gridfixture.h"

#include "testkit.h"

#include <string>
#include <vector>

namespace {

constexpr int kDialogGridId = 300;

// A dialog template in memory: an OK button (the default) and a grid.
class Template {
public:
    Template() {
        Dword(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
        Dword(0);
        Word(2);
        for (short value : {10, 10, 240, 160})
            Word(value);
        Word(0); // no menu
        Word(0); // the dialog class
        Text("Grid in a dialog");
        Word(8);
        Text("MS Shell Dlg");
        Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 180, 140, 50, 14, IDOK, nullptr, "OK");
        Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 230, 130, kDialogGridId,
             SPREADKIT_CLASS_NAME, "");
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Word(uint16_t value) { words_.push_back(value); }
    void Dword(uint32_t value) {
        Word(static_cast<uint16_t>(value & 0xFFFF));
        Word(static_cast<uint16_t>(value >> 16));
    }
    void Text(const char* text) {
        for (const char* c = text; *c; ++c)
            Word(static_cast<uint16_t>(*c));
        Word(0);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, int id, const char* className,
              const char* title) {
        if (words_.size() % 2) Word(0); // DWORD alignment
        Dword(style);
        Dword(0);
        for (short value : {x, y, cx, cy})
            Word(value);
        Word(static_cast<uint16_t>(id));
        if (className) {
            Text(className);
        } else {
            Word(0xFFFF);
            Word(0x0080); // button
        }
        Text(title);
        Word(0);
    }
    std::vector<uint16_t> words_;
};

std::vector<int> commands;

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// A key for a window of the dialog, as the message loop hands it to the dialog manager.
void DialogKey(HWND dialog, HWND target, UINT key) {
    MSG message = {target, WM_KEYDOWN, key, 1, 0, {0, 0}};
    if (!IsDialogMessageA(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    testkit::DispatchPending();
}

TEST(GridInADialog, KeepsTabEnterAndArrows) {
    static Template layout;
    commands.clear();
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), layout.Get(), nullptr, DialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND grid = GetDlgItem(dialog, kDialogGridId);
    ASSERT_NE(grid, nullptr);
    SSSetMaxCols(grid, 3);
    SSSetMaxRows(grid, 4);
    SetFocus(grid);
    ASSERT_EQ(GetFocus(), grid);
    SS_COORD col = 0, row = 0;

    DialogKey(dialog, grid, VK_TAB);
    EXPECT_EQ(GetFocus(), grid) << "Tab stays in the grid";
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(col, 2);
    DialogKey(dialog, grid, VK_DOWN);
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, 2);
    DialogKey(dialog, grid, VK_RETURN);
    EXPECT_TRUE(commands.empty()) << "Enter pressed no button";

    // Escape while editing abandons the edit, and only then is it the dialog's.
    SSSetData(grid, 2, 2, "old");
    SendMessageA(grid, WM_KEYDOWN, VK_F2, 1);
    HWND editor = GetWindow(grid, GW_CHILD);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(GetFocus(), editor);
    SendMessageA(editor, WM_CHAR, 'x', 1);
    DialogKey(dialog, editor, VK_RETURN);
    EXPECT_TRUE(commands.empty()) << "Enter in the editor pressed no button";
    EXPECT_EQ(GetWindow(grid, GW_CHILD), nullptr) << "Enter ended the edit";
    char text[16] = "";
    SSGetData(grid, 2, 2, text);
    EXPECT_STREQ(text, "oldx");
    SendMessageA(grid, WM_KEYDOWN, VK_F2, 1);
    editor = GetWindow(grid, GW_CHILD);
    ASSERT_NE(editor, nullptr);
    DialogKey(dialog, editor, VK_ESCAPE);
    EXPECT_TRUE(commands.empty()) << "Escape abandoned the edit only";
    EXPECT_EQ(GetWindow(grid, GW_CHILD), nullptr);
    DialogKey(dialog, grid, VK_ESCAPE);
    EXPECT_EQ(commands, std::vector<int>{IDCANCEL}) << "without an edit Escape is the dialog's";
    DestroyWindow(dialog);
}

} // namespace
