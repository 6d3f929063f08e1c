// TListWindow: a list view control (class "SysListView32") of a dialog or window, with the
// calls its users make, and TLwComparator, the hook that orders its items when they are
// sorted: Compare gets the two items' data values and answers negative, 0 or positive.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "winlib/controls.h"

class TLwComparator {
public:
    virtual int Compare(LPARAM item1, LPARAM item2, LPARAM extra) const = 0;

protected:
    ~TLwComparator() = default;
};

class TListWindow : public TControl {
public:
    TListWindow(TWindow* parent, int resourceId, TModule* module = nullptr)
        : TControl(parent, resourceId, module) {}

    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    // Inserts at the index with the label, the data value and the image (-1: none); answers
    // the new item's index, -1 when it failed.
    int InsertItem(int index, const char* label, LPARAM data, int image = -1);
    bool SetItemText(int index, int subItem, const char* text);
    std::string GetItemText(int index, int subItem) const;
    LPARAM GetItemData(int index) const;
    bool DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) != 0; }
    // The selected items' indices in order, at most limit of them.
    std::vector<int> GetSelIndexes(size_t limit) const;
    int GetNextItem(int start, UINT flags) const {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(start), flags));
    }
    void SetItemState(int index, UINT state, UINT mask);
    int InsertColumn(int index, const char* header, int width, int format);
    HIMAGELIST SetImageList(HIMAGELIST list, int which) {
        return HIMAGELIST(SendMessage(LVM_SETIMAGELIST, WPARAM(which), LPARAM(list)));
    }
    HIMAGELIST GetImageList(int which) const {
        return HIMAGELIST(SendMessage(LVM_GETIMAGELIST, WPARAM(which)));
    }
    // Orders the items by the comparator over their data values.
    bool SortItems(const TLwComparator& comparator, LPARAM extra = 0);

private:
    struct SortCall {
        const TLwComparator* comparator;
        LPARAM extra;
    };
    static int CALLBACK CompareThunk(LPARAM item1, LPARAM item2, LPARAM call);
};
