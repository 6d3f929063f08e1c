// The list view control; see listwindow.h.
#include "winlib/listwindow.h"

// Turns typed calls into list view messages. Each call fills a structure on its own stack, which
// is enough because SendMessage returns after the control has handled it. The data value given to
// InsertItem is what GetItemData returns and what a sort hands to the comparator.
int TListWindow::InsertItem(int index, const char* label, LPARAM data, int image) {
    LVITEMA item = {};
    // A negative image leaves LVIF_IMAGE out, so the control ignores iImage.
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(label ? label : "");
    item.lParam = data;
    item.iImage = image;
    return int(SendMessage(LVM_INSERTITEMA, 0, LPARAM(&item)));
}

bool TListWindow::SetItemText(int index, int subItem, const char* text) {
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text ? text : "");
    return SendMessage(LVM_SETITEMTEXTA, WPARAM(index), LPARAM(&item)) != 0;
}

std::string TListWindow::GetItemText(int index, int subItem) const {
    char text[520] = "";
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = text;
    // The size includes the terminating zero, so longer text is cut to 519 characters.
    item.cchTextMax = sizeof text;
    SendMessage(LVM_GETITEMTEXTA, WPARAM(index), LPARAM(&item));
    return text;
}

LPARAM TListWindow::GetItemData(int index) const {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessage(LVM_GETITEMA, 0, LPARAM(&item))) return 0;
    return item.lParam;
}

std::vector<int> TListWindow::GetSelIndexes(size_t limit) const {
    std::vector<int> selected;
    // The search begins after the given index, so -1 starts at the first item. A limit of 0 gives
    // an empty list.
    for (int at = GetNextItem(-1, LVNI_SELECTED); at >= 0 && selected.size() < limit;
         at = GetNextItem(at, LVNI_SELECTED))
        selected.push_back(at);
    return selected;
}

void TListWindow::SetItemState(int index, UINT state, UINT mask) {
    LVITEMA item = {};
    item.state = state;
    item.stateMask = mask;
    // Bits outside the mask keep their value. An index of -1 applies the change to all items.
    SendMessage(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
}

int TListWindow::InsertColumn(int index, const char* header, int width, int format) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<char*>(header ? header : "");
    column.iSubItem = index;
    return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(index), LPARAM(&column)));
}

int CALLBACK TListWindow::CompareThunk(LPARAM item1, LPARAM item2, LPARAM call) {
    const SortCall* sort = reinterpret_cast<const SortCall*>(call);
    // The control passes the items' lParam values here, not their indexes.
    return sort->comparator->Compare(item1, item2, sort->extra);
}

bool TListWindow::SortItems(const TLwComparator& comparator, LPARAM extra) {
    // The call record can live on the stack because the control makes its comparisons before
    // LVM_SORTITEMS returns.
    SortCall call = {&comparator, extra};
    return SendMessage(LVM_SORTITEMS, WPARAM(&call), LPARAM(&CompareThunk)) != 0;
}
