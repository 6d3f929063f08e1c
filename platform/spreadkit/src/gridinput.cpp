// Keyboard, mouse and focus: moving the active cell, tabbing out of the grid, blocks of whole
// rows, what the grid claims in a dialog, and the notifications to the parent.
#include "gridwindow.h"

#include <algorithm>

namespace spreadkit {

namespace {

// Keys and mouse presses become moves of the active cell, blocks of rows or the start of an edit.
// An open edit is committed before the active cell moves, and that tells the parent, whose handler
// runs at once and may destroy the grid. The bool results carry this back: false means the window
// is gone and the caller must stop. A drag is kept in anchorRow_, where it began, dragging_ and
// block_, set by a button press and followed by OnMouseMove.
bool ShiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}

bool ControlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

// The message can be null when the dialog asks in general; the grid then claims all keys. Tab is
// claimed because it moves between cells before it leaves the grid.
LRESULT GridWindow::DialogCode(const MSG* message) const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    // Escape is the dialog's while no cell is edited (the editor claims it while one is).
    if (message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) return code;
    return code | DLGC_WANTALLKEYS;
}

// Sent as an ordinary control notification, with the control's id in the low word and the code in
// the high word.
bool GridWindow::Notify(int code) {
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), code),
                     reinterpret_cast<LPARAM>(window_));
    return !destroyed_;
}

bool GridWindow::SendOwner(UINT message, int col, int row, bool changed) {
    // The record lives on this stack frame, so it has to be sent and not posted, and the parent
    // may use its address only during the call.
    SS_CELLNOTIFY record = {col, row, changed ? 1 : 0};
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, message, GetDlgCtrlID(window_), reinterpret_cast<LPARAM>(&record));
    return !destroyed_;
}

// Limits the target to the grid, so callers can pass a cell beyond the edge: Left in column 1 asks
// for column 0 and stays at 1. An empty grid keeps its active cell and still answers true.
bool GridWindow::MoveActive(int col, int row) {
    if (!CommitEdit()) return false;
    if (model_.Cols() < 1 || model_.Rows() < 1) return true;
    col = std::max(1, std::min(col, model_.Cols()));
    row = std::max(1, std::min(row, model_.Rows()));
    active_ = SS_CELLCOORD{col, row};
    ScrollIntoView(col, row);
    Invalidate();
    return true;
}

bool GridWindow::TabFrom(bool backwards) {
    if (!CommitEdit()) return false;
    // Read after the commit, because the parent's handler may have moved the active cell. With 5
    // columns and 10 rows, Tab from (5, 3) goes to (1, 4). From (5, 10) it would need row 11, so
    // the parent is told and the active cell stays.
    int col = active_.col + (backwards ? -1 : 1), row = active_.row;
    if (col > model_.Cols()) {
        col = 1;
        ++row;
    } else if (col < 1) {
        col = model_.Cols();
        --row;
    }
    if (row > model_.Rows()) return Notify(SSN_TABNEXT);
    if (row < 1) return Notify(SSN_TABPREVIOUS);
    return MoveActive(col, row);
}

bool GridWindow::EnterMove() {
    int col = active_.col, row = active_.row;
    switch (enterAction_) {
    case SS_ENTERACTION_UP:
        --row;
        break;
    case SS_ENTERACTION_DOWN:
        ++row;
        break;
    case SS_ENTERACTION_LEFT:
        --col;
        break;
    case SS_ENTERACTION_RIGHT:
        ++col;
        break;
    case SS_ENTERACTION_NEXT:
        // Wraps to the next row except in the last one, where MoveActive holds the cell in place:
        // in a grid of 5 by 10, (5, 10) becomes (6, 10) and then (5, 10) again. Unlike Tab, Enter
        // does not leave the grid.
        if (++col > model_.Cols() && row < model_.Rows()) {
            col = 1;
            ++row;
        }
        break;
    default:
        break;
    }
    return MoveActive(col, row);
}

void GridWindow::OnKeyDown(UINT key) {
    int col = active_.col, row = active_.row;
    switch (key) {
    case VK_LEFT:
        MoveActive(col - 1, row);
        break;
    case VK_RIGHT:
        MoveActive(col + 1, row);
        break;
    case VK_UP:
        MoveActive(col, row - 1);
        break;
    case VK_DOWN:
        MoveActive(col, row + 1);
        break;
    case VK_HOME:
        MoveActive(1, ControlDown() ? 1 : row);
        break;
    case VK_END:
        MoveActive(model_.Cols(), ControlDown() ? model_.Rows() : row);
        break;
    case VK_PRIOR:
        // A page may reach past the first row: from row 3 with 10 in view it asks for -7, and
        // MoveActive makes that 1.
        MoveActive(col, row - VisibleRows());
        break;
    case VK_NEXT:
        MoveActive(col, row + VisibleRows());
        break;
    case VK_TAB:
        TabFrom(ShiftDown());
        break;
    case VK_RETURN:
        EnterMove();
        break;
    case VK_F2:
        StartEdit(0);
        break;
    case VK_F4: // a combo cell drops its list, as a drop-down list does
        if (model_.IsCombo(col, row)) StartEdit(0);
        break;
    default:
        break;
    }
}

// Alt+Down drops a combo cell's list, as it does a drop-down list's.
bool GridWindow::OnSysKeyDown(UINT key) {
    // False tells the caller that the key was not used here. Alt+Up opens the list as well.
    if ((key != VK_DOWN && key != VK_UP) || !model_.IsCombo(active_.col, active_.row)) return false;
    StartEdit(0);
    return true;
}

void GridWindow::OnChar(UINT character) {
    // Enter, Tab, Escape and Backspace also arrive as characters, all below the blank, and would
    // otherwise start an edit.
    if (character < ' ' || ControlDown()) return;
    StartEdit(character);
}

void GridWindow::SelectRows(int first, int last) {
    // A block can grow upwards from its anchor: anchor 7 and row 3 give rows 3 to 7.
    if (first > last) std::swap(first, last);
    block_.any = true;
    block_.upperLeft = SS_CELLCOORD{1, first};
    block_.lowerRight = SS_CELLCOORD{model_.Cols(), last};
    Invalidate();
}

void GridWindow::OnButtonDown(POINT point, UINT keys) {
    if (!CommitEdit()) return;
    if (GetFocus() != window_) {
        clicking_ = true;
        SetFocus(window_);
        clicking_ = false;
        // SetFocus sends its messages before it returns, and a handler may have destroyed the grid
        // by then.
        if (destroyed_) return;
    }
    // Tested only after the commit and the change of focus, since their handlers may have altered
    // what lies under the point.
    Hit hit = HitTest(point);
    bool rows = blockOptions_ == SS_SELBLOCK_ROWS;
    bool extend = (keys & MK_SHIFT) != 0;
    switch (hit.part) {
    case Part::Cell:
        active_ = SS_CELLCOORD{hit.col, hit.row};
        // A press on a combo cell's button drops its list at once.
        if (model_.IsCombo(hit.col, hit.row) && !extend) {
            const RECT button = ComboButtonRect(CellRect(hit.col, hit.row));
            if (PtInRect(&button, point)) {
                // Leaves before the mouse is captured, so the opened list gets the mouse.
                block_ = Block{};
                StartEdit(0);
                return;
            }
        }
        if (rows && extend) {
            SelectRows(anchorRow_, hit.row);
        } else {
            if (rows) anchorRow_ = hit.row;
            block_ = Block{};
            dragging_ = rows;
        }
        ScrollIntoView(hit.col, hit.row);
        break;
    case Part::RowHeader:
        // Headers react only while blocks of rows are allowed.
        if (!rows) break;
        active_.row = hit.row;
        if (!extend) anchorRow_ = hit.row;
        SelectRows(anchorRow_, hit.row);
        dragging_ = true;
        break;
    case Part::Corner:
        if (!rows) break;
        block_.any = true;
        // Starting at 0, 0 takes the headers into the block, unlike SelectRows, which begins at
        // column 1.
        block_.upperLeft = SS_CELLCOORD{0, 0};
        block_.lowerRight = SS_CELLCOORD{model_.Cols(), model_.Rows()};
        break;
    default:
        break;
    }
    // The capture keeps mouse moves coming when the pointer leaves the window, which scrolling by
    // dragging depends on.
    if (dragging_) SetCapture(window_);
    Invalidate();
}

void GridWindow::OnMouseMove(POINT point, UINT keys) {
    if (!dragging_ || !(keys & MK_LBUTTON)) return;
    RECT client;
    GetClientRect(window_, &client);
    point.x = 0; // the row is all that counts: look along the row headers
    int row;
    // Over the header or above the window, each move brings in one more row from above. Below the
    // window it is the row after the last full one: top row 5 with 10 in view gives row 15, and
    // the view moves to 6.
    if (point.y < RowHeight() + Line()) {
        row = std::max(1, topRow_ - 1);
    } else if (point.y >= client.bottom) {
        row = std::min(model_.Rows(), topRow_ + VisibleRows());
    } else {
        Hit hit = HitTest(point);
        // No row under the pointer means the space below the last row, so the last row is taken.
        row = hit.row >= 1 ? hit.row : model_.Rows();
    }
    // A press that has not left its row makes no block, so a plain click only moves the active
    // cell.
    if (row == anchorRow_ && !block_.any) return;
    SelectRows(anchorRow_, row);
    active_.row = row;
    ScrollIntoView(-1, row);
}

void GridWindow::OnDoubleClick(POINT point) {
    Hit hit = HitTest(point);
    if (hit.part != Part::Cell) return;
    // The move commits an edit open elsewhere and makes this cell the active one, which is the
    // cell StartEdit works on.
    if (!MoveActive(hit.col, hit.row)) return;
    StartEdit(0);
}

void GridWindow::OnSetFocus(HWND previous) {
    // Comes before the early return, because the grid is redrawn even when the parent is told
    // nothing.
    Invalidate();
    // Focus that comes back from the grid's own editor, or from a click in the grid, is no news.
    if (clicking_ || ending_ || (previous && GetParent(previous) == window_)) return;
    Notify(SSN_SETFOCUS);
}

} // namespace spreadkit
