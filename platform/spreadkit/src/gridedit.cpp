// The in-cell editors: an edit control with the cell's style bits, maximum length and case, or
// a drop-down list for a combo cell, placed over the active cell. The editor's keys (Enter,
// Tab, Escape, Up, Down) and its loss of the focus come back to the grid through a subclass.
#include "gridaccess.h"

#include <algorithm>
#include <string>

namespace spreadkit {

namespace {

constexpr int kEditorId = 1;
constexpr int kListRows = 8; // rows of a dropped combo list

// The edit-control style bits a cell's edit style may carry over.
constexpr long kEditStyleBits = ES_CENTER | ES_RIGHT | ES_AUTOHSCROLL | ES_READONLY | ES_NUMBER;

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

} // namespace

bool GridWindow::CanEdit(int col, int row) const {
    if (col < 1 || row < 1 || col > model_.Cols() || row > model_.Rows()) return false;
    if (operationMode_ == SS_OPMODE_READONLY || model_.Locked(col, row)) return false;
    return model_.Type(col, row).type != SS_TYPE_STATIC;
}

bool GridWindow::StartEdit(UINT character) {
    int col = active_.col, row = active_.row;
    if (editor_ || !CanEdit(col, row)) return true;
    ScrollIntoView(col, row);
    if (!SendOwner(SSM_EDITMODEON, col, row, false)) return false;
    // The owner may have changed the grid: start only on a cell that can still be edited.
    if (editor_ || active_.col != col || active_.row != row || !CanEdit(col, row)) return true;
    editCell_ = SS_CELLCOORD{col, row};
    editOriginal_ = model_.Text(col, row);
    const CellType& type = model_.Type(col, row);
    editorIsCombo_ = type.type == SS_TYPE_COMBO;
    RECT box = CellRect(col, row);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    HFONT font = model_.Font(col, row);
    if (!font) font = GridFont();
    if (editorIsCombo_) {
        int height = box.bottom - box.top;
        editor_ = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                  box.left, box.top, box.right - box.left, height * (kListRows + 1), window_,
                                  reinterpret_cast<HMENU>(kEditorId), instance, nullptr);
        if (!editor_) return SendOwner(SSM_EDITMODEOFF, col, row, false);
        SendMessageA(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        for (const std::string& item : model_.Items(col, row))
            SendMessageA(editor_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessageA(editor_, CB_SETCURSEL, static_cast<WPARAM>(model_.Selection(col, row)), 0);
    } else {
        DWORD style = WS_CHILD | WS_VISIBLE | (static_cast<DWORD>(type.style) & kEditStyleBits);
        if (type.caseMode == SS_CASE_UPPER) style |= ES_UPPERCASE;
        if (type.caseMode == SS_CASE_LOWER) style |= ES_LOWERCASE;
        editor_ = CreateWindowExA(0, "EDIT", editOriginal_.c_str(), style, box.left + 1, box.top + 1,
                                  box.right - box.left - 2, box.bottom - box.top - 2, window_,
                                  reinterpret_cast<HMENU>(kEditorId), instance, nullptr);
        if (!editor_) return SendOwner(SSM_EDITMODEOFF, col, row, false);
        SendMessageA(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(editor_, EM_LIMITTEXT, static_cast<WPARAM>(std::max(type.maxLength, 1)), 0);
    }
    editorProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GridWindow::EditorProc)));
    ending_ = true; // the grid's own focus moving into its editor ends nothing
    SetFocus(editor_);
    ending_ = false;
    if (editorIsCombo_) {
        SendMessageA(editor_, CB_SHOWDROPDOWN, TRUE, 0);
        // A typed character picks the next item that begins with it, as in a drop-down list;
        // the list stays open for Enter or a click to take it.
        if (character) {
            const char prefix[2] = {static_cast<char>(character), 0};
            const LRESULT current = SendMessageA(editor_, CB_GETCURSEL, 0, 0);
            const LRESULT found = SendMessageA(editor_, CB_FINDSTRING, static_cast<WPARAM>(current),
                                               reinterpret_cast<LPARAM>(prefix));
            if (found != CB_ERR) SendMessageA(editor_, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        }
    } else if (character) {
        // The typed character replaces the text, if the edit control takes it (digits only,
        // read-only and the length limit refuse some).
        SendMessageA(editor_, EM_SETSEL, 0, -1);
        SendMessageA(editor_, WM_CHAR, character, 1);
    } else {
        int length = static_cast<int>(editOriginal_.size());
        SendMessageA(editor_, EM_SETSEL, length, length);
    }
    InvalidateRect(window_, nullptr, FALSE);
    return !destroyed_;
}

void GridWindow::DestroyEditor() {
    HWND editor = editor_;
    editor_ = nullptr;
    comboChoicePending_ = false;
    ending_ = true;
    if (GetFocus() == editor || (editor && IsChild(editor, GetFocus()))) SetFocus(window_);
    if (editor) DestroyWindow(editor);
    ending_ = false;
    Invalidate();
}

bool GridWindow::CommitEdit() {
    if (!editor_ || ending_) return true;
    SS_CELLCOORD cell = editCell_;
    if (editorIsCombo_) {
        int chosen = static_cast<int>(SendMessageA(editor_, CB_GETCURSEL, 0, 0));
        if (chosen != CB_ERR) model_.Select(cell.col, cell.row, chosen);
    } else {
        model_.SetText(cell.col, cell.row, WindowText(editor_));
    }
    bool changed = model_.Text(cell.col, cell.row) != editOriginal_;
    DestroyEditor();
    return SendOwner(SSM_EDITMODEOFF, cell.col, cell.row, changed);
}

void GridWindow::DropEdit() {
    if (editor_ && !ending_) DestroyEditor();
}

void GridWindow::CancelEdit() {
    if (!editor_ || ending_) return;
    // A combo cell's choice is stored as it is made: closing it keeps the choice.
    if (editorIsCombo_) {
        CommitEdit();
        return;
    }
    SS_CELLCOORD cell = editCell_;
    DestroyEditor();
    SendOwner(SSM_EDITMODEOFF, cell.col, cell.row, false);
}

void GridWindow::OnEditorKey(UINT key) {
    switch (key) {
    case VK_RETURN:
        if (CommitEdit()) EnterMove();
        break;
    case VK_TAB:
        TabFrom(GetKeyState(VK_SHIFT) < 0);
        break;
    case VK_ESCAPE:
        CancelEdit();
        break;
    case VK_UP:
        MoveActive(active_.col, active_.row - 1);
        break;
    case VK_DOWN:
        MoveActive(active_.col, active_.row + 1);
        break;
    default:
        break;
    }
}

void GridWindow::OnComboCommand(UINT code) {
    if (!editor_ || !editorIsCombo_ || code != CBN_SELENDOK) return;
    int chosen = static_cast<int>(SendMessageA(editor_, CB_GETCURSEL, 0, 0));
    if (chosen == CB_ERR) return;
    model_.Select(editCell_.col, editCell_.row, chosen);
    // The list is still inside its own notification: end the edit and tell the owner after.
    comboChoicePending_ = true;
    PostMessageA(window_, kComboChosen, 0, 0);
}

void GridWindow::OnComboChosen() {
    if (!comboChoicePending_ || !editor_) return;
    SS_CELLCOORD cell = editCell_;
    if (!CommitEdit()) return;
    SendOwner(SSM_COMBOSELCHANGE, cell.col, cell.row, false);
}

LRESULT CALLBACK GridWindow::EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    GridWindow* grid = Attached(GetParent(editor));
    WNDPROC original = grid && grid->editor_ == editor ? grid->editorProc_ : nullptr;
    if (!original) original = reinterpret_cast<WNDPROC>(GetClassLongPtrA(editor, GCLP_WNDPROC));
    if (!grid || grid->editor_ != editor) return CallWindowProcA(original, editor, message, wParam, lParam);
    bool dropped = grid->editorIsCombo_ && SendMessageA(editor, CB_GETDROPPEDSTATE, 0, 0);
    switch (message) {
    case WM_GETDLGCODE:
        return CallWindowProcA(original, editor, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTTAB |
               DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        bool ours = wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE ||
                    (!grid->editorIsCombo_ && (wParam == VK_UP || wParam == VK_DOWN));
        // An open list takes Enter and Escape itself (choosing or closing).
        if (dropped && wParam != VK_TAB) ours = false;
        if (!ours) break;
        grid->Enter();
        grid->OnEditorKey(static_cast<UINT>(wParam));
        if (grid->LeaveAndCheckDestroyed()) delete grid;
        return 0;
    }
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t' || wParam == 27) return 0;
        break;
    case WM_KILLFOCUS: {
        LRESULT result = CallWindowProcA(original, editor, message, wParam, lParam);
        HWND next = reinterpret_cast<HWND>(wParam);
        // Focus moving within the editor (a combo's own list) is no loss.
        if (next && (next == editor || IsChild(editor, next))) return result;
        grid->Enter();
        grid->CommitEdit();
        if (grid->LeaveAndCheckDestroyed()) delete grid;
        return result;
    }
    default:
        break;
    }
    return CallWindowProcA(original, editor, message, wParam, lParam);
}

} // namespace spreadkit
