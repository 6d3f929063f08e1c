// TCheckList: a list with check boxes over a tree control of the kit. A row's label bitmap is
// its check box: the library's "checked" or "unchecked" picture, or none for a row without a
// check box (a group heading). The control stands for the tree of the parent dialog's template.
#pragma once

#include "winlib/sfttree.h"

class TCheckList : public TSftTree {
public:
    TCheckList(TWindow* parent, int resourceId);
    ~TCheckList() override;

    // Gives the row the checked or unchecked picture (and row -1, the width every row keeps
    // free, the checked one).
    void SetCheck(int row, bool on);
    // 1 when the row shows the checked picture, else 0.
    int IsChecked(int row) const;
    // A new last row with the unchecked picture; the row, -1 when it could not be added.
    int AddCheckRow(const char* text);
    // A new last row without picture.
    int AddRow(const char* text);
    // A row before position with the unchecked picture.
    int InsertCheckRow(int position, const char* text);

    HBITMAP CheckedBitmap() const { return checked_; }
    HBITMAP UncheckedBitmap() const { return unchecked_; }

private:
    HBITMAP checked_;
    HBITMAP unchecked_;
};
