// The check-box list of the receive pick dialog; see checklist.h.
#include "checklist.h"

#include "librarystrings.h"

// Both pictures are loaded once and keep their handles for the object's life, because a row's
// state is stored nowhere else: IsChecked reads it back by comparing the row's bitmap handle with
// checked_.
TCheckList::TCheckList(TWindow* parent, int resourceId)
    : TSftTree(parent, resourceId), checked_(LoadBitmapA(InstrumentLibraryModule(), "checked")),
      unchecked_(LoadBitmapA(InstrumentLibraryModule(), "unchecked")) {}

TCheckList::~TCheckList() {
    // The control only borrows the pictures: its window is gone before they are.
    if (GetHandle()) Destroy();
    if (checked_) DeleteObject(checked_);
    if (unchecked_) DeleteObject(unchecked_);
}

void TCheckList::SetCheck(int row, bool on) {
    SetLabelBitmap(-1, checked_);
    SetLabelBitmap(row, on ? checked_ : unchecked_);
}

int TCheckList::IsChecked(int row) const {
    return reinterpret_cast<HBITMAP>(SendMessage(TKM_GETLABELBITMAP, WPARAM(row))) == checked_ ? 1 : 0;
}

int TCheckList::AddCheckRow(const char* text) {
    const int row = AddRow(text);
    // A refused insertion gives a negative row, which must not reach SetCheck: there -1 addresses
    // the common picture width, not a row.
    if (row >= 0) SetCheck(row, false);
    return row;
}

int TCheckList::AddRow(const char* text) {
    return int(SendMessage(TKM_ADDROW, 0, LPARAM(text ? text : "")));
}

int TCheckList::InsertCheckRow(int position, const char* text) {
    const int row = int(SendMessage(TKM_INSERTROW, WPARAM(position), LPARAM(text ? text : "")));
    if (row >= 0) SetCheck(row, false);
    return row;
}
