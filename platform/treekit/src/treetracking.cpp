// What the control does while a mouse button stays down: dragging rows (with the drag
// notifications and the record that TKM_GETNOTIFYRECORD gives) and resizing a column by its
// heading divider.
#include "treewindow.h"

#include <algorithm>
#include <stdlib.h>

namespace treekit {

namespace {

// Runs the mouse actions as a state machine on tracking_: a press becomes a drag once the pointer
// has moved far enough, and releasing the button, losing the capture or CancelDrag returns it to
// None. DragOver reports the row under the pointer to the parent and refreshes the cursor from
// record_; the timer repeats it when scrolling moves the rows. Notify calls the parent
// synchronously, so the parent may end the drag or destroy the window inside it, and state is
// checked again afterwards.
constexpr UINT kTrackingInterval = 60; // milliseconds between scroll steps of a drag

int RowOf(const Hit& hit) {
    return hit.part == Part::None || hit.part == Part::Heading || hit.part == Part::Divider ? -1 : hit.row;
}

} // namespace

void TreeWindow::OnMouseMove(POINT point, UINT keys) {
    switch (tracking_) {
    case Tracking::Resizing: {
        EnsureLayout();
        int width = std::max(kMinColumnWidth, static_cast<int>(point.x) - ColumnLeft(resizeColumn_));
        if (columns_[resizeColumn_].width != width) {
            columns_[resizeColumn_].width = width;
            layoutValid_ = false;
            Invalidate();
        }
        return;
    }
    case Tracking::Pressed:
        // The button came up without this window being told, so the press is dropped and no drag
        // begins.
        if (!(keys & MK_LBUTTON)) {
            EndTracking();
            return;
        }
        // The move must exceed the system distance in at least one direction: with a distance of
        // 4, a move of 4 pixels is still a press and 5 starts the drag.
        if (abs(point.x - pressPoint_.x) <= GetSystemMetrics(SM_CXDRAG) &&
            abs(point.y - pressPoint_.y) <= GetSystemMetrics(SM_CYDRAG))
            return;
        tracking_ = Tracking::Dragging;
        record_.copy = (keys & MK_CONTROL) ? 1 : 0;
        record_.dropAllowed = 0;
        record_.cursor = nullptr;
        if (!Notify(TKN_DRAGSTART, pressRow_) || tracking_ != Tracking::Dragging) return;
        SetTimer(window_, kTrackingTimer, kTrackingInterval, nullptr);
        DragOver(point, keys);
        return;
    case Tracking::Dragging:
        DragOver(point, keys);
        return;
    case Tracking::None:
        return;
    }
}

void TreeWindow::DragOver(POINT point, UINT keys) {
    // Kept so that the timer can repeat the call while the mouse stands still.
    lastDragPoint_ = point;
    lastDragKeys_ = keys;
    int row = RowOf(HitTest(point));
    record_.copy = (keys & MK_CONTROL) ? 1 : 0;
    // Cleared before every notification, so permission given for one row does not carry over to
    // the next.
    record_.dropAllowed = 0;
    record_.cursor = nullptr;
    if (!Notify(TKN_DRAGOVER, row)) return;
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set directly.
    if (tracking_ == Tracking::Dragging) OnSetCursor();
}

void TreeWindow::OnButtonUp(POINT point, UINT keys) {
    if (tracking_ != Tracking::Dragging) {
        EndTracking();
        return;
    }
    EnsureLayout();
    bool inside =
        point.x >= 0 && point.y >= 0 && point.x < metrics_.clientWidth && point.y < metrics_.clientHeight;
    int row = RowOf(HitTest(point));
    EndTracking();
    record_.copy = (keys & MK_CONTROL) ? 1 : 0;
    // Notify keeps copy, dropAllowed and cursor for drag codes, so the parent still finds the
    // values of the last drag-over here.
    Notify(inside ? TKN_DROP : TKN_DRAGEND, row);
}

void TreeWindow::OnCaptureChanged() {
    if (tracking_ == Tracking::None) return;
    bool dragging = tracking_ == Tracking::Dragging;
    tracking_ = Tracking::None;
    KillTimer(window_, kTrackingTimer);
    if (dragging) Notify(TKN_DRAGEND, -1);
}

void TreeWindow::CancelDrag() {
    // Ending the tracking first keeps the capture change from reporting a second end of the drag.
    EndTracking();
    Notify(TKN_DRAGEND, -1);
}

// Leaves tracking before the capture goes, so that WM_CAPTURECHANGED finds nothing to end.
void TreeWindow::EndTracking() {
    tracking_ = Tracking::None;
    KillTimer(window_, kTrackingTimer);
    if (GetCapture() == window_) ReleaseCapture();
}

void TreeWindow::OnTrackingTimer() {
    // A timer message already queued can arrive after KillTimer, when no drag is running.
    if (tracking_ != Tracking::Dragging) {
        KillTimer(window_, kTrackingTimer);
        return;
    }
    EnsureLayout();
    int before = top_;
    if (lastDragPoint_.y < RowsTop())
        SetTop(top_ - 1);
    else if (lastDragPoint_.y >= metrics_.clientHeight)
        SetTop(top_ + 1);
    // Scrolling puts another row under a resting pointer; at either end top_ stays put and nothing
    // is reported.
    if (top_ != before) DragOver(lastDragPoint_, lastDragKeys_);
}

bool TreeWindow::OnSetCursor() {
    LPCSTR shape = nullptr;
    if (tracking_ == Tracking::Dragging) {
        // A cursor supplied in the record takes precedence over the arrow and the no-drop sign.
        if (record_.cursor) {
            SetCursor(record_.cursor);
            return true;
        }
        shape = record_.dropAllowed ? IDC_ARROW : IDC_NO;
    } else if (tracking_ == Tracking::Resizing) {
        shape = IDC_SIZEWE;
    } else {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(window_, &point);
        if (HitTest(point).part == Part::Divider) shape = IDC_SIZEWE;
    }
    if (!shape) return false;
    SetCursor(LoadCursorA(nullptr, shape));
    return true;
}

} // namespace treekit
