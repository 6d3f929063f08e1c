// The cell model: texts and attributes by level, combo lists owned by cells, rows that move.
#include "gridmodel.h"

#include <algorithm>

namespace spreadkit {

namespace {

// Only a value that is set gets copied, so an unset one leaves the target as it was. For the lock,
// "set" is not the same as true: a lock explicitly set to false is copied as well.
template <typename T>
void Take(std::optional<T>& target, const std::optional<T>& value) {
    if (value) target = value;
}

// Merges attribute by attribute: a value that sets just a font changes the font of the level and
// keeps its type, lock and colours. A new attribute has to be added here and in Attributes::Clear,
// or it would be stored on one level and never give way on the others.
void Apply(Attributes& target, const Attributes& value) {
    Take(target.type, value.type);
    Take(target.lock, value.lock);
    Take(target.font, value.font);
    Take(target.background, value.background);
    Take(target.text, value.text);
}

} // namespace

void Attributes::Clear(const Attributes& taken) {
    if (taken.type) type.reset();
    if (taken.lock) lock.reset();
    if (taken.font) font.reset();
    if (taken.background) background.reset();
    if (taken.text) text.reset();
}

GridModel::GridModel() = default;

// Storage is only cut here, never grown, since Touch makes cells when they are needed. The extra
// element is the header at index 0: going from 5 columns to 3 keeps indexes 0 to 3. Texts, column
// defaults and column user data beyond that are gone, so widening the grid again brings back empty
// columns.
void GridModel::SetCols(int count) {
    cols_ = count;
    if (static_cast<int>(columns_.size()) > count + 1) columns_.resize(count + 1);
    for (Row& row : rowData_)
        if (static_cast<int>(row.cells.size()) > count + 1) row.cells.resize(count + 1);
}

void GridModel::SetRows(int count) {
    rows_ = count;
    if (static_cast<int>(rowData_.size()) > count + 1) rowData_.resize(count + 1);
}

// Null means the cell was never stored, which readers treat as empty with no attributes of its
// own. Only the upper bounds are tested, so indexes must not be negative. The pointer lasts until
// rowData_ or the row's cells are resized.
Cell* GridModel::Find(int col, int row) {
    if (row >= static_cast<int>(rowData_.size())) return nullptr;
    std::vector<Cell>& cells = rowData_[row].cells;
    return col < static_cast<int>(cells.size()) ? &cells[col] : nullptr;
}

const Cell* GridModel::Find(int col, int row) const {
    return const_cast<GridModel*>(this)->Find(col, row);
}

// Grows the storage just far enough to hold the cell, without comparing against cols_ or rows_.
// Growing can move rows and cells, so references taken from Find or Touch before this call may no
// longer hold.
Cell& GridModel::Touch(int col, int row) {
    if (row >= static_cast<int>(rowData_.size())) rowData_.resize(row + 1);
    std::vector<Cell>& cells = rowData_[row].cells;
    if (col >= static_cast<int>(cells.size())) cells.resize(col + 1);
    return cells[col];
}

std::vector<const Attributes*> GridModel::Levels(int col, int row) const {
    std::vector<const Attributes*> levels;
    if (const Cell* cell = Find(col, row)) levels.push_back(&cell->own);
    // The corner (0, 0) takes the header column branch, so it defers to headerColumn_ and then
    // headers_, and headerRow_ has no say in it.
    if (col == 0 || row == 0) {
        levels.push_back(col == 0 ? &headerColumn_ : &headerRow_);
        levels.push_back(&headers_);
    } else {
        if (col < static_cast<int>(columns_.size())) levels.push_back(&columns_[col].defaults);
        levels.push_back(&all_);
    }
    return levels;
}

template <typename T>
T GridModel::Effective(int col, int row, std::optional<T> Attributes::*member, T otherwise) const {
    // The test asks whether the attribute is set, not what it holds. A cell whose lock is set to
    // false therefore stays unlocked in a column whose lock is true.
    for (const Attributes* level : Levels(col, row))
        if (level->*member) return *(level->*member);
    return otherwise;
}

const std::string& GridModel::Text(int col, int row) const {
    static const std::string empty;
    const Cell* cell = Find(col, row);
    return cell ? cell->text : empty;
}

void GridModel::SetText(int col, int row, const std::string& text) {
    std::string kept = text.substr(0, SPREADKIT_TEXT_MAX);
    // A combo data cell can only hold one of its items. A text that matches none selects -1, which
    // empties the cell instead of storing the text.
    if (row > 0 && col > 0 && IsCombo(col, row)) {
        const std::vector<std::string>& items = Items(col, row);
        auto found = std::find(items.begin(), items.end(), kept);
        Select(col, row, found == items.end() ? -1 : static_cast<int>(found - items.begin()));
        return;
    }
    // Clearing a cell that was never stored changes nothing, so no storage is made for it.
    if (kept.empty() && !Find(col, row)) return;
    Touch(col, row).text = kept;
}

const CellType& GridModel::Type(int col, int row) const {
    for (const Attributes* level : Levels(col, row))
        if (level->type) return *level->type;
    return defaultType_;
}

bool GridModel::Locked(int col, int row) const {
    return Effective<bool>(col, row, &Attributes::lock, false);
}

HFONT GridModel::Font(int col, int row) const {
    return Effective<HFONT>(col, row, &Attributes::font, nullptr);
}

HFONT GridModel::ColumnFont(int col) const {
    const Attributes* levels[2] = {&headerColumn_, &headers_};
    if (col > 0) {
        // A column without stored defaults starts at all_, which then fills both places; looking
        // at it twice does no harm.
        levels[0] = col < static_cast<int>(columns_.size()) ? &columns_[col].defaults : &all_;
        levels[1] = &all_;
    }
    for (const Attributes* level : levels)
        if (level->font) return *level->font;
    return nullptr;
}

COLORREF GridModel::Background(int col, int row) const {
    return Effective<COLORREF>(col, row, &Attributes::background, SS_COLOR_DEFAULT);
}

COLORREF GridModel::TextColour(int col, int row) const {
    return Effective<COLORREF>(col, row, &Attributes::text, SS_COLOR_DEFAULT);
}

void GridModel::ClearCellLevel(int colFirst, int colLast, int rowFirst, int rowLast,
                               const Attributes& taken) {
    // Only stored rows and cells can have settings to forget, so the range is cut to them. The
    // size is cast before the subtraction, which makes an empty vector give -1 and the loop run
    // zero times.
    int lastRow = std::min(rowLast, static_cast<int>(rowData_.size()) - 1);
    for (int r = rowFirst; r <= lastRow; ++r) {
        std::vector<Cell>& cells = rowData_[r].cells;
        int lastCol = std::min(colLast, static_cast<int>(cells.size()) - 1);
        for (int c = colFirst; c <= lastCol; ++c) {
            cells[c].own.Clear(taken);
            // The selection is an index into the list of the type being dropped and would name an
            // arbitrary item in the next one.
            if (taken.type) cells[c].selection = -1;
        }
    }
}

void GridModel::SetAttributes(int col, int row, const Attributes& value) {
    // Rows have no level of their own, so the setting is written into each data cell from 1 to
    // cols_, which also stores those cells.
    if (col < 0 && row > 0) {
        for (int c = 1; c <= cols_; ++c)
            SetAttributes(c, row, value);
        return;
    }
    // Cells that change type: a combo cell's choice goes with its old list, and a cell that
    // becomes a combo cell chooses the item equal to its text, if any.
    std::vector<std::pair<std::pair<int, int>, std::string>> retyped;
    // Sets the text aside and empties the cell when the type is about to change. Unstored cells
    // have no text to carry over and are skipped.
    auto retype = [&](int c, int r) {
        Cell* cell = Find(c, r);
        if (!value.type || !cell) return;
        retyped.push_back({{c, r}, cell->text});
        cell->text.clear();
        cell->selection = -1;
    };
    // Each branch applies the value to its level and then clears the same attributes from the
    // nearer levels it covers. Those would otherwise still win in the lookup and hide the newer
    // setting.
    if (col == 0 && row == 0) {
        Apply(headers_, value);
        headerColumn_.Clear(value);
        headerRow_.Clear(value);
        ClearCellLevel(0, 0, 0, rows_, value);
        ClearCellLevel(0, cols_, 0, 0, value);
    } else if (col == 0 && row < 0) {
        Apply(headerColumn_, value);
        ClearCellLevel(0, 0, 1, rows_, value);
    } else if (col < 0 && row == 0) {
        Apply(headerRow_, value);
        ClearCellLevel(1, cols_, 0, 0, value);
    } else if (col < 0 && row < 0) {
        for (int r = 1; r < static_cast<int>(rowData_.size()); ++r)
            for (int c = 1; c < static_cast<int>(rowData_[r].cells.size()); ++c)
                retype(c, r);
        Apply(all_, value);
        for (size_t c = 1; c < columns_.size(); ++c)
            columns_[c].defaults.Clear(value);
        ClearCellLevel(1, cols_, 1, rows_, value);
    } else if (row < 0) {
        for (int r = 1; r < static_cast<int>(rowData_.size()); ++r)
            retype(col, r);
        if (col >= static_cast<int>(columns_.size())) columns_.resize(col + 1);
        Apply(columns_[col].defaults, value);
        ClearCellLevel(col, col, 1, rows_, value);
    } else {
        if (col > 0 && row > 0) retype(col, row);
        Apply(Touch(col, row).own, value);
    }
    // Runs after the levels have changed, because SetText looks up the new type. A cell with "Red"
    // that becomes a combo of "Blue" and "Red" gets selection 1; with "Green" it ends up empty
    // with -1. A cell that becomes an edit cell gets its text back.
    for (const auto& [cell, text] : retyped)
        SetText(cell.first, cell.second, text);
}

int GridModel::Selection(int col, int row) const {
    const Cell* cell = Find(col, row);
    return cell ? cell->selection : -1;
}

void GridModel::Materialise(int col, int row) {
    Cell& cell = Touch(col, row);
    if (!cell.own.type) cell.own.type = Type(col, row);
}

// The first call copies the effective type into the cell, so changes to the returned list do not
// reach other cells of the column. Setting a type on the column or on all cells later drops this
// copy again.
std::vector<std::string>& GridModel::OwnItems(int col, int row) {
    Materialise(col, row);
    return Touch(col, row).own.type->items;
}

void GridModel::Select(int col, int row, int item) {
    // The reference survives the Touch below: a list owned by the cell means the cell is already
    // stored and nothing grows, and the lists of the other levels lie outside rowData_.
    const std::vector<std::string>& items = Items(col, row);
    bool chosen = item >= 0 && item < static_cast<int>(items.size());
    if (!chosen && !Find(col, row)) return;
    Cell& cell = Touch(col, row);
    cell.selection = chosen ? item : -1;
    cell.text = chosen ? items[item] : std::string();
}

std::optional<long> GridModel::RowUserData(int row) const {
    if (row >= static_cast<int>(rowData_.size())) return std::nullopt;
    return rowData_[row].userData;
}

void GridModel::SetRowUserData(int row, long value) {
    if (row >= static_cast<int>(rowData_.size())) rowData_.resize(row + 1);
    rowData_[row].userData = value;
}

std::optional<long> GridModel::ColUserData(int col) const {
    if (col >= static_cast<int>(columns_.size())) return std::nullopt;
    return columns_[col].userData;
}

void GridModel::SetColUserData(int col, long value) {
    if (col >= static_cast<int>(columns_.size())) columns_.resize(col + 1);
    columns_[col].userData = value;
}

// rows_ stays the same; rows beyond the stored ones simply read as empty. With indexes 0 to 9
// stored, deleting 8 to 12 gives end 10 and erases 8 and 9. User data moves up with its row.
void GridModel::DeleteRows(int first, int last) {
    int end = std::min(last + 1, static_cast<int>(rowData_.size()));
    if (first < end) rowData_.erase(rowData_.begin() + first, rowData_.begin() + end);
}

void GridModel::DataCount(int* cols, int* rows) const {
    *cols = *rows = 0;
    // Rows are visited in ascending order, so the last one with a text stays in *rows, while
    // columns need a maximum across rows. Texts in B7 and E2 give 5 columns and 7 rows; without
    // any text both are 0.
    for (int r = 1; r < static_cast<int>(rowData_.size()); ++r) {
        const std::vector<Cell>& cells = rowData_[r].cells;
        for (int c = 1; c < static_cast<int>(cells.size()); ++c) {
            if (cells[c].text.empty()) continue;
            *cols = std::max(*cols, c);
            *rows = r;
        }
    }
}

} // namespace spreadkit
