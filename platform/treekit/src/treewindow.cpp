// The control's window messages and the row changes that move the caret, the current row and
// the selection anchor along with the rows.
#include "treewindow.h"

#include <windowsx.h>

namespace treekit {

namespace {

// A tracked row index after rows first..first+count-1 were removed.
int AfterRemoval(int index, int first, int count) {
    if (index < first) return index;
    if (index < first + count) return -1;
    return index - count;
}

} // namespace

TreeWindow::TreeWindow(HWND window) : window_(window), columns_(1), referenceCellBitmaps_(1) {
    colours_.background = colours_.text = TREEKIT_DEFAULT_COLOR;
    colours_.selectionBackground = colours_.selectionText = TREEKIT_DEFAULT_COLOR;
    colours_.lines = colours_.grid = TREEKIT_DEFAULT_COLOR;
    colours_.headingBackground = colours_.headingText = TREEKIT_DEFAULT_COLOR;
}

LRESULT TreeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (KitMessage(message, wParam, lParam, &result)) return result;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        OnPaint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_PRINTCLIENT:
        OnPaint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        layoutValid_ = false;
        Invalidate();
        return 0;
    case WM_SETREDRAW:
        redraw_ = wParam != 0;
        if (redraw_) {
            layoutValid_ = false;
            EnsureLayout();
            InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    case WM_SETFONT:
        return Handle(TKM_SETITEMFONT, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(itemFont_);
    case WM_STYLECHANGED:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(message == WM_LBUTTONDOWN, point, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnDoubleClick(message == WM_LBUTTONDBLCLK, point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(point, static_cast<UINT>(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged();
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == window_ && LOWORD(lParam) == HTCLIENT && OnSetCursor())
            return TRUE;
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_TIMER:
        // Timer ids 0 to 6 belong to the owners of the control; only the kit's own counts.
        if (wParam == kTrackingTimer) OnTrackingTimer();
        return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

int TreeWindow::InsertRow(int position, const char* text) {
    int row = model_.Insert(position, text);
    for (int* index : {&caret_, &currentRow_, &anchor_, &pressRow_})
        if (*index >= row) ++*index;
    layoutValid_ = false;
    Invalidate();
    return row;
}

bool TreeWindow::DeleteBranch(int row) {
    int removed = model_.DeleteBranch(row);
    if (removed == 0) return false;
    for (int* index : {&caret_, &currentRow_, &anchor_, &pressRow_})
        *index = AfterRemoval(*index, row, removed);
    layoutValid_ = false;
    Invalidate();
    return true;
}

void TreeWindow::DeleteAll() {
    model_.Clear();
    caret_ = currentRow_ = anchor_ = pressRow_ = -1;
    top_ = 0;
    tallestBitmap_ = tallestCellFont_ = 0;
    RemeasureContent();
    layoutValid_ = false;
    Invalidate();
}

// Expands or collapses a row, and with wholeBranch every row of its branch.
void TreeWindow::Expand(int row, bool expand, bool wholeBranch) {
    int last = wholeBranch ? model_.EndOfBranch(row) : row;
    for (int r = row; r <= last; ++r)
        model_.SetExpanded(r, expand);
    layoutValid_ = false;
    Invalidate();
}

int TreeWindow::ClampedColumn(int column) const {
    int count = static_cast<int>(columns_.size());
    return column < 0 ? 0 : column >= count ? count - 1 : column;
}

bool TreeWindow::Notify(int code, int row) {
    record_.row = row;
    if (code != TKN_DRAGSTART && code != TKN_DRAGOVER && code != TKN_DROP && code != TKN_DRAGEND) {
        record_.copy = 0;
        record_.dropAllowed = 0;
        record_.cursor = nullptr;
    }
    HWND parent = GetParent(window_);
    if (parent) {
        WPARAM command = MAKEWPARAM(GetDlgCtrlID(window_), code);
        SendMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(window_));
    }
    return !destroyed_;
}

// An owner's in-place editor is a child window placed on a cell: before the user moves the
// cells under it the owner commits and closes it. An editor the owner keeps open after the
// commit (its text was refused) keeps the cells where they are: the move does not happen.
bool TreeWindow::CloseEditors() {
    if (!GetWindow(window_, GW_CHILD)) return true;
    if (!Notify(TKN_COMMITEDITOR, currentRow_)) return false;
    if (GetWindow(window_, GW_CHILD)) return false;
    return Notify(TKN_CLOSEEDITOR, currentRow_);
}

void TreeWindow::Invalidate() {
    if (redraw_) InvalidateRect(window_, nullptr, FALSE);
}

bool TreeWindow::MultiSelect() const {
    return (GetWindowLongA(window_, GWL_STYLE) & TKS_MULTISELECT) != 0;
}

} // namespace treekit
