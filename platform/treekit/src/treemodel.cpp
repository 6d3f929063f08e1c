// Row storage and the tree structure derived from the row levels.
#include "treemodel.h"

#include <string.h>

namespace treekit {

namespace {

// Keeps the rows in one flat vector and works out parents, siblings, branch ends and the list of
// shown rows from their levels. Derive fills those arrays in one pass when a structure query finds
// derived_ false. Insert, DeleteBranch, Clear, SetLevel and SetExpanded reset the flag; texts,
// styles and selection leave it alone because the structure does not depend on them. Accessors
// such as Text, SetLevel and Parent index without a range check, so their caller must pass a valid
// row.
const std::string kNoText;

std::string Clipped(const char* text) {
    if (!text) return std::string();
    // The scan stops at the limit, so a longer text is cut to TREEKIT_TEXT_MAX bytes and nothing
    // beyond them is read.
    size_t length = strnlen(text, TREEKIT_TEXT_MAX);
    return std::string(text, length);
}

} // namespace

int TreeModel::Insert(int position, const char* text) {
    Row row;
    row.texts.push_back(Clipped(text));
    if (position < 0 || position >= Count()) {
        rows_.push_back(std::move(row));
        position = Count() - 1;
    } else {
        // The level is read before the insertion shifts the rows. With levels 0, 1, 1 an insert at
        // position 1 gives 0, 1, 1, 1, so the new row becomes a sibling of the one it displaces.
        row.level = rows_[position].level;
        rows_.insert(rows_.begin() + position, std::move(row));
    }
    derived_ = false;
    return position;
}

int TreeModel::DeleteBranch(int row) {
    if (!Valid(row)) return 0;
    // The branch end has to be asked for while the row still exists. For a branch of rows 2 to 4,
    // last is 4, the erase stops before row 5 and the answer is 3.
    int last = EndOfBranch(row);
    rows_.erase(rows_.begin() + row, rows_.begin() + last + 1);
    derived_ = false;
    return last - row + 1;
}

void TreeModel::Clear() {
    rows_.clear();
    derived_ = false;
}

const std::string& TreeModel::Text(int row, int column) const {
    const Row& r = rows_[row];
    if (column < 0 || column >= static_cast<int>(r.texts.size())) return kNoText;
    return r.texts[column];
}

void TreeModel::SetText(int row, int column, const char* text) {
    Row& r = rows_[row];
    // Columns skipped on the way get empty texts; the column must not be negative.
    if (column >= static_cast<int>(r.texts.size())) r.texts.resize(column + 1);
    r.texts[column] = Clipped(text);
}

CellStyle TreeModel::Cell(int row, int column) const {
    const Row& r = rows_[row];
    if (column < 0 || column >= static_cast<int>(r.cells.size())) return CellStyle();
    return r.cells[column];
}

void TreeModel::SetCell(int row, int column, const CellStyle& style) {
    Row& r = rows_[row];
    if (column >= static_cast<int>(r.cells.size())) r.cells.resize(column + 1);
    r.cells[column] = style;
}

void TreeModel::SetLevel(int row, int level) {
    if (rows_[row].level == level) return;
    // A level has to change through here: written through At, it would leave derived_ set and the
    // arrays stale.
    rows_[row].level = level;
    derived_ = false;
}

void TreeModel::SetExpanded(int row, bool expanded) {
    if (rows_[row].expanded == expanded) return;
    rows_[row].expanded = expanded;
    derived_ = false;
}

// One pass over the rows with the stack of open branches: a row closes every open branch
// whose level is not lower than its own, and the branch left on top is its parent's.
void TreeModel::Derive() const {
    if (derived_) return;
    int count = Count();
    parent_.assign(count, -1);
    childCount_.assign(count, 0);
    nextSibling_.assign(count, -1);
    // Branches still open when the loop ends reach the last row, so that is the starting value.
    endOfBranch_.assign(count, count - 1);
    shownIndex_.assign(count, -1);
    shown_.clear();
    std::vector<int> open;
    // Last child seen so far of each row; the slot after the rows stands for the top level.
    std::vector<int> lastChild(count + 1, -1);
    for (int row = 0; row < count; ++row) {
        int level = rows_[row].level;
        // With levels 0, 1, 2, 1, 0, row 3 closes rows 2 and 1 with branch end 2 and finds row 0
        // as its parent; row 4 then closes rows 3 and 0 with end 3 and has no parent.
        while (!open.empty() && rows_[open.back()].level >= level) {
            endOfBranch_[open.back()] = row - 1;
            open.pop_back();
        }
        int parent = open.empty() ? -1 : open.back();
        parent_[row] = parent;
        int slot = parent < 0 ? count : parent;
        if (lastChild[slot] >= 0) nextSibling_[lastChild[slot]] = row;
        lastChild[slot] = row;
        if (parent >= 0) ++childCount_[parent];
        // The parent stands above the row, so its shown index is already settled, and one
        // collapsed row hides its whole branch.
        bool shown = parent < 0 || (shownIndex_[parent] >= 0 && rows_[parent].expanded);
        if (shown) {
            shownIndex_[row] = static_cast<int>(shown_.size());
            shown_.push_back(row);
        }
        open.push_back(row);
    }
    derived_ = true;
}

int TreeModel::Parent(int row) const {
    Derive();
    return parent_[row];
}

int TreeModel::ChildCount(int row) const {
    Derive();
    return childCount_[row];
}

int TreeModel::FirstChild(int row) const {
    // A row's children start directly below it, so a row that has children has its first one at
    // row + 1.
    return ChildCount(row) > 0 ? row + 1 : -1;
}

int TreeModel::NextSibling(int row) const {
    Derive();
    return nextSibling_[row];
}

int TreeModel::EndOfBranch(int row) const {
    Derive();
    return endOfBranch_[row];
}

const std::vector<int>& TreeModel::ShownRows() const {
    Derive();
    return shown_;
}

int TreeModel::ShownIndex(int row) const {
    if (!Valid(row)) return -1;
    Derive();
    return shownIndex_[row];
}

int TreeModel::FirstSelected() const {
    for (int row = 0; row < Count(); ++row)
        if (rows_[row].selected) return row;
    return -1;
}

int TreeModel::SelectedCount() const {
    int count = 0;
    for (const Row& row : rows_)
        count += row.selected ? 1 : 0;
    return count;
}

bool TreeModel::SetSelected(int first, int last, bool selected) {
    bool changed = false;
    for (int row = first; row <= last; ++row) {
        changed |= rows_[row].selected != selected;
        rows_[row].selected = selected;
    }
    return changed;
}

bool TreeModel::SelectOnly(int first, int last) {
    bool changed = false;
    for (int row = 0; row < Count(); ++row) {
        // A negative first selects nothing, which is how SelectOnly(-1) clears the selection.
        bool selected = row >= first && row <= last && first >= 0;
        changed |= rows_[row].selected != selected;
        rows_[row].selected = selected;
    }
    return changed;
}

int TreeModel::FindText(int first, int column, const char* text) const {
    if (!text) return -1;
    // Clipped like the stored texts, so a search text over the limit still matches the row that
    // was set from it.
    std::string wanted = Clipped(text);
    for (int row = first < 0 ? 0 : first; row < Count(); ++row)
        if (Text(row, column) == wanted) return row;
    return -1;
}

int TreeModel::FindData(int first, LPARAM data) const {
    for (int row = first < 0 ? 0 : first; row < Count(); ++row)
        if (rows_[row].data == data) return row;
    return -1;
}

} // namespace treekit
