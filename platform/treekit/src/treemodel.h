// The rows of one tree control: texts by column, levels, row data, bitmaps, colours and fonts,
// expansion and selection, and the tree structure that the levels define. A row's parent is
// the nearest row above it with a lower level; its branch is the row and every row after it
// down to the next row whose level is not higher. The structure is derived lazily and kept
// until the next change of a level, the row set or an expansion.
#pragma once

#include "treekit/treekit.h"

#include <string>
#include <vector>

namespace treekit {

// Colours, bitmap and font set on one cell or one whole row; default colours and null handles
// mean "not set here".
struct CellStyle {
    COLORREF background = TREEKIT_DEFAULT_COLOR;
    COLORREF text = TREEKIT_DEFAULT_COLOR;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
};

struct Row {
    std::vector<std::string> texts; // by column, only as far as set
    std::vector<CellStyle> cells;   // by column, only as far as set
    CellStyle whole;                // the row's own style, under the cells' styles
    LPARAM data = 0;
    HBITMAP rowBitmap = nullptr;
    HBITMAP labelBitmap = nullptr;
    int level = 0;
    bool expanded = true;
    bool selected = false;
};

class TreeModel {
public:
    int Count() const { return static_cast<int>(rows_.size()); }
    bool Valid(int row) const { return row >= 0 && row < Count(); }
    Row& At(int row) { return rows_[row]; }
    const Row& At(int row) const { return rows_[row]; }

    // Inserts a row before position with the level of the row it displaces; a position of -1
    // or past the end appends a row at level 0. Answers the new row.
    int Insert(int position, const char* text);
    // Removes the row with its branch; answers the number of rows removed (0: no such row).
    int DeleteBranch(int row);
    void Clear();

    const std::string& Text(int row, int column) const;
    void SetText(int row, int column, const char* text);
    CellStyle Cell(int row, int column) const;
    void SetCell(int row, int column, const CellStyle& style);
    void SetLevel(int row, int level);
    void SetExpanded(int row, bool expanded);

    int Parent(int row) const;
    int ChildCount(int row) const;
    int FirstChild(int row) const;
    int NextSibling(int row) const;
    int EndOfBranch(int row) const;
    bool IsShown(int row) const { return ShownIndex(row) >= 0; }
    // Rows whose every row above them in their branch is expanded, in row order.
    const std::vector<int>& ShownRows() const;
    // Position of the row in ShownRows, -1 when hidden.
    int ShownIndex(int row) const;

    int FirstSelected() const;
    int SelectedCount() const;
    // Selects or deselects rows first..last; answers whether any row changed.
    bool SetSelected(int first, int last, bool selected);
    // Makes rows first..last the only selected rows; answers whether any row changed.
    bool SelectOnly(int first, int last);
    // Makes row (-1: none) the only selected row; answers whether any row changed.
    bool SelectOnly(int row) { return SelectOnly(row, row); }

    int FindText(int first, int column, const char* text) const;
    int FindData(int first, LPARAM data) const;

private:
    void Derive() const;

    std::vector<Row> rows_;
    mutable bool derived_ = false;
    mutable std::vector<int> parent_, childCount_, nextSibling_, endOfBranch_, shownIndex_, shown_;
};

} // namespace treekit
