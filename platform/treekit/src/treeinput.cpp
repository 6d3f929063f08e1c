// Keyboard and mouse: the user moves the caret, the current cell and the selection together,
// expands and collapses rows, and scrolls; the parent hears of it through notifications.
#include "treewindow.h"

#include <algorithm>

namespace treekit {

namespace {

bool KeyHeld(int key) {
    return GetKeyState(key) < 0;
}

// Notification code of a click: the button and click kind give the base, the part of the row
// hit the offset.
int ClickCode(bool left, bool doubleClick, Part part) {
    int base = left ? (doubleClick ? TKN_LDBLCLK_LABELBITMAP : TKN_LCLICK_LABELBITMAP)
                    : (doubleClick ? TKN_RDBLCLK_LABELBITMAP : TKN_RCLICK_LABELBITMAP);
    int offset = part == Part::LabelBitmap ? 0 : part == Part::RowBitmap ? 3 : 5;
    return base + offset;
}

} // namespace

void TreeWindow::OnKeyDown(UINT key) {
    if (tracking_ == Tracking::Dragging && key == VK_ESCAPE) {
        CancelDrag();
        return;
    }
    const std::vector<int>& shown = model_.ShownRows();
    if (shown.empty()) return;
    EnsureLayout();
    int last = static_cast<int>(shown.size()) - 1;
    int index = model_.ShownIndex(caret_);
    bool caret = model_.Valid(caret_);
    int target;
    switch (key) {
    case VK_UP:
        target = index < 0 ? 0 : index - 1;
        break;
    case VK_DOWN:
        target = index < 0 ? 0 : index + 1;
        break;
    case VK_PRIOR:
        target = index - FullRowsInView();
        break;
    case VK_NEXT:
        target = index < 0 ? FullRowsInView() - 1 : index + FullRowsInView();
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = last;
        break;
    case VK_LEFT:
        if (caret && model_.ChildCount(caret_) > 0 && model_.At(caret_).expanded)
            UserExpand(caret_, false, false);
        else if (caret && model_.Parent(caret_) >= 0)
            MoveCaretTo(model_.Parent(caret_));
        return;
    case VK_RIGHT:
        if (caret && model_.ChildCount(caret_) > 0) {
            if (!model_.At(caret_).expanded)
                UserExpand(caret_, true, false);
            else
                MoveCaretTo(model_.FirstChild(caret_));
        }
        return;
    case VK_RETURN:
        if (caret) Notify(TKN_ACTIVATE, caret_);
        return;
    case VK_SPACE:
        if (caret && MultiSelect() && KeyHeld(VK_CONTROL)) {
            model_.At(caret_).selected = !model_.At(caret_).selected;
            anchor_ = caret_;
            Invalidate();
            Notify(TKN_SELCHANGE, caret_);
        }
        return;
    default:
        return;
    }
    MoveCaretTo(shown[std::max(0, std::min(target, last))]);
}

void TreeWindow::OnChar(UINT character) {
    if (!model_.Valid(caret_)) return;
    if (character == '+')
        UserExpand(caret_, true, false);
    else if (character == '-')
        UserExpand(caret_, false, false);
    else if (character == '*')
        UserExpand(caret_, true, true);
}

// The keyboard moves the caret and the current row; the selection follows the caret unless
// Ctrl is held in a multiple-selection control, and Shift extends it from the anchor.
void TreeWindow::MoveCaretTo(int row) {
    caret_ = currentRow_ = row;
    bool changed = false;
    if (!MultiSelect()) {
        changed = model_.SelectOnly(row);
        anchor_ = row;
    } else if (KeyHeld(VK_SHIFT) && model_.Valid(anchor_)) {
        changed = model_.SelectOnly(std::min(anchor_, row), std::max(anchor_, row));
    } else if (!KeyHeld(VK_CONTROL)) {
        changed = model_.SelectOnly(row);
        anchor_ = row;
    }
    ScrollRowIntoView(row);
    Invalidate();
    if (changed) Notify(TKN_SELCHANGE, row);
}

void TreeWindow::UserExpand(int row, bool expand, bool wholeBranch) {
    if (!CloseEditors() || !model_.Valid(row)) return;
    Expand(row, expand, wholeBranch);
    // A caret inside a collapsed branch moves up to the row that was collapsed.
    if (!expand && caret_ > row && caret_ <= model_.EndOfBranch(row)) caret_ = row;
}

void TreeWindow::OnButtonDown(bool left, POINT point, UINT keys) {
    if (GetFocus() != window_) SetFocus(window_);
    if (destroyed_) return;
    Hit hit = HitTest(point);
    if (left && hit.part == Part::Divider) {
        if (!CloseEditors()) return;
        tracking_ = Tracking::Resizing;
        resizeColumn_ = hit.column;
        SetCapture(window_);
        return;
    }
    if (hit.row < 0) return;
    if (hit.part == Part::Button) {
        if (left) UserExpand(hit.row, !model_.At(hit.row).expanded, false);
        return;
    }
    // The right button selects like a plain click of the left one.
    ClickRow(hit, left ? keys : 0);
    if (destroyed_ || !Notify(ClickCode(left, false, hit.part), hit.row)) return;
    if (left && model_.Valid(hit.row)) {
        tracking_ = Tracking::Pressed;
        pressPoint_ = point;
        pressRow_ = hit.row;
        SetCapture(window_);
    }
}

void TreeWindow::OnDoubleClick(bool left, POINT point) {
    Hit hit = HitTest(point);
    if (hit.row < 0) return;
    if (hit.part == Part::Button) {
        if (left) UserExpand(hit.row, !model_.At(hit.row).expanded, false);
        return;
    }
    caret_ = currentRow_ = hit.row;
    if (hit.column >= 0) currentColumn_ = hit.column;
    Invalidate();
    if (!Notify(ClickCode(left, true, hit.part), hit.row)) return;
    if (left) Notify(TKN_ACTIVATE, hit.row);
}

// A click makes the row the caret and current row and the cell the current cell; Ctrl toggles
// the row in a multiple-selection control and Shift selects from the anchor to it.
void TreeWindow::ClickRow(const Hit& hit, UINT keys) {
    int row = hit.row;
    caret_ = currentRow_ = row;
    if (hit.column >= 0) currentColumn_ = hit.column;
    bool changed = true;
    if (MultiSelect() && (keys & MK_CONTROL)) {
        model_.At(row).selected = !model_.At(row).selected;
        anchor_ = row;
    } else if (MultiSelect() && (keys & MK_SHIFT) && model_.Valid(anchor_)) {
        changed = model_.SelectOnly(std::min(anchor_, row), std::max(anchor_, row));
    } else {
        changed = model_.SelectOnly(row);
        anchor_ = row;
    }
    ScrollRowIntoView(row);
    Invalidate();
    if (changed) Notify(TKN_SELCHANGE, row);
}

void TreeWindow::OnScroll(bool vertical, UINT code) {
    if (code == SB_ENDSCROLL) return;
    if (!CloseEditors()) return;
    EnsureLayout();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window_, vertical ? SB_VERT : SB_HORZ, &info);
    int position = vertical ? top_ : horizontal_;
    int line = vertical ? 1 : metrics_.indent;
    int page = vertical ? FullRowsInView() : metrics_.clientWidth;
    switch (code) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = vertical ? MaxTop() : ContentWidth();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    default:
        return;
    }
    if (vertical)
        SetTop(position);
    else
        SetHorizontal(position);
}

void TreeWindow::OnWheel(int delta) {
    if (!CloseEditors()) return;
    EnsureLayout();
    SetTop(top_ - delta * 3 / WHEEL_DELTA);
}

} // namespace treekit
