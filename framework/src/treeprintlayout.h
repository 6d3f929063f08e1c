// The page layout of a printed tree, apart from any device: which rows are printed and how they
// hang together, how many rows a page holds, which columns go on which horizontal sub-page,
// and where the tree lines of a page run. All lengths are device units of the printer.
#pragma once

#include <vector>

namespace treeprint {

// One printed row. Indexes (parent, previousSibling, lastChild) count printed rows; -1 is none.
struct PrintRow {
    int kitRow;
    int level;
    int parent;
    int previousSibling; // the printed row before it with the same parent
    int lastChild;       // its last printed child
};

// The printed rows, in order, from the tree's rows: kitRows are the rows to print in tree
// order, with their levels and the tree's parent of each (-1 for a top-level row).
// kitRowCount bounds the tree's row numbers. A parent that is not printed counts as none.
std::vector<PrintRow> LinkRows(const std::vector<int>& kitRows, const std::vector<int>& levels,
                               const std::vector<int>& kitParents, int kitRowCount);

// The rows a page body of that height holds below the headings; 0 when not even one fits.
int RowsPerPage(int pageHeight, int headingHeight, int rowHeight);

// The first column of each horizontal sub-page: with split, columns are laid side by side and
// a new sub-page starts before a column that would pass the page width (a column wider than
// the page stands alone); without split, one sub-page holds every column.
std::vector<int> SubPageFirstColumns(const std::vector<int>& widths, int pageWidth, bool split);

// Where the tree of a page is drawn: the left edge of the first column, the top of the first
// row (below the headings), the row height and the indents of the tree.
struct TreeLineGeometry {
    int left;
    int rowsTop;
    int rowHeight;
    int levelIndent; // per level
    int firstIndent; // from the column's left edge to the vertical line of level 0
};

struct LineSegment {
    int x1, y1, x2, y2;
    bool operator==(const LineSegment& other) const {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
};

// The x of the vertical line that joins the children of a row of the level.
int LineX(const TreeLineGeometry& geometry, int level);

// The tree lines of the page that prints rows [first, end): for each row with a parent, a
// vertical line under its parent's level from the parent's row (or the previous sibling's
// middle, or the top of the rows when both lie on an earlier page) down to the middle of the
// row, and from there across to the row's own level; then, for each row above that has
// children on a later page, its vertical line down to the bottom of the page's rows, so the
// lines go on across the page break.
std::vector<LineSegment> TreeLines(const std::vector<PrintRow>& rows, int first, int end,
                                   const TreeLineGeometry& geometry);

} // namespace treeprint
