// Page layout of a printed tree.
#include "treeprintlayout.h"

#include <algorithm>

namespace treeprint {

std::vector<PrintRow> LinkRows(const std::vector<int>& kitRows, const std::vector<int>& levels,
                               const std::vector<int>& kitParents, int kitRowCount) {
    std::vector<int> printedIndex(size_t(std::max(0, kitRowCount)), -1);
    std::vector<PrintRow> rows;
    rows.reserve(kitRows.size());
    for (size_t i = 0; i < kitRows.size(); ++i) {
        int kitRow = kitRows[i];
        int kitParent = i < kitParents.size() ? kitParents[i] : -1;
        int parent = kitParent >= 0 && kitParent < kitRowCount ? printedIndex[size_t(kitParent)] : -1;
        int previous = -1;
        if (parent >= 0) {
            previous = rows[size_t(parent)].lastChild;
            rows[size_t(parent)].lastChild = int(i);
        }
        rows.push_back({kitRow, i < levels.size() ? levels[i] : 0, parent, previous, -1});
        if (kitRow >= 0 && kitRow < kitRowCount) printedIndex[size_t(kitRow)] = int(i);
    }
    return rows;
}

int RowsPerPage(int pageHeight, int headingHeight, int rowHeight) {
    if (rowHeight <= 0) return 0;
    int body = pageHeight - headingHeight;
    return body < rowHeight ? 0 : body / rowHeight;
}

std::vector<int> SubPageFirstColumns(const std::vector<int>& widths, int pageWidth, bool split) {
    std::vector<int> firsts{0};
    if (!split) return firsts;
    int used = 0;
    for (size_t column = 0; column < widths.size(); ++column) {
        if (used > 0 && used + widths[column] > pageWidth) {
            firsts.push_back(int(column));
            used = 0;
        }
        used += widths[column];
    }
    return firsts;
}

int LineX(const TreeLineGeometry& geometry, int level) {
    return geometry.left + level * geometry.levelIndent + geometry.firstIndent;
}

namespace {

struct PageRows {
    const std::vector<PrintRow>& rows;
    int first;
    int end;
    const TreeLineGeometry& geometry;

    bool OnPage(int row) const { return row >= first && row < end; }
    int Middle(int row) const {
        return geometry.rowsTop + (row - first) * geometry.rowHeight + geometry.rowHeight / 2;
    }
    int Bottom(int row) const { return geometry.rowsTop + (row - first + 1) * geometry.rowHeight; }
    // Where the vertical line that reaches a child of parent starts on this page, given the
    // child printed before it (or -1).
    int LineStart(int parent, int previousChild) const {
        if (previousChild >= 0 && OnPage(previousChild)) return Middle(previousChild);
        if (OnPage(parent)) return Bottom(parent);
        return geometry.rowsTop;
    }
};

} // namespace

std::vector<LineSegment> TreeLines(const std::vector<PrintRow>& rows, int first, int end,
                                   const TreeLineGeometry& geometry) {
    std::vector<LineSegment> lines;
    int count = int(rows.size());
    first = std::max(0, first);
    end = std::min(end, count);
    if (first >= end) return lines;
    PageRows page{rows, first, end, geometry};

    for (int row = first; row < end; ++row) {
        const PrintRow& printed = rows[size_t(row)];
        if (printed.parent < 0) continue;
        int x = LineX(geometry, rows[size_t(printed.parent)].level);
        int middle = page.Middle(row);
        lines.push_back({x, page.LineStart(printed.parent, printed.previousSibling), x, middle});
        lines.push_back({x, middle, LineX(geometry, printed.level), middle});
    }

    // The rows above the page break whose last child lies below it: the ancestors of the next
    // page's first row.
    if (end < count) {
        int bottom = page.Bottom(end - 1);
        for (int child = end, parent = rows[size_t(end)].parent; parent >= 0;
             child = parent, parent = rows[size_t(parent)].parent) {
            if (rows[size_t(parent)].lastChild < end) continue;
            // The child on the way down to the next page's first row is the last one of this
            // parent above the break, unless it lies below the break itself.
            int previousChild = child < end ? child : rows[size_t(child)].previousSibling;
            int x = LineX(geometry, rows[size_t(parent)].level);
            int start = page.LineStart(parent, previousChild);
            if (start < bottom) lines.push_back({x, start, x, bottom});
        }
    }
    return lines;
}

} // namespace treeprint
