// The cells of one grid: texts, cell attributes with their column, row and all-cells levels,
// combo lists, and the user data of rows and columns. No window here: GridWindow owns one model
// and turns the kit's coordinates into the model's indexes (header row and column are 0).
#pragma once

#include "spreadkit/spreadkit.h"

#include <optional>
#include <string>
#include <vector>

namespace spreadkit {

struct CellType {
    int type = SS_TYPE_EDIT;
    long style = ES_AUTOHSCROLL;
    int maxLength = SPREADKIT_TEXT_MAX;
    int caseMode = SS_CASE_AS_TYPED;
    std::vector<std::string> items; // combo cells
};

// What one level (cell, column, row, all cells) sets; an unset attribute defers to the next.
struct Attributes {
    std::optional<CellType> type;
    std::optional<bool> lock;
    std::optional<HFONT> font;
    std::optional<COLORREF> background;
    std::optional<COLORREF> text;

    void Clear(const Attributes& taken); // forgets what `taken` sets
};

struct Cell {
    std::string text;
    int selection = -1; // combo cells: the chosen item; invariant: text == items[selection] or ""
    Attributes own;
};

struct Row {
    std::vector<Cell> cells; // by column index; columns past the end are empty
    std::optional<long> userData;
};

struct Column {
    Attributes defaults; // set for the column (row SS_ALL)
    std::optional<long> userData;
};

class GridModel {
public:
    GridModel();

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    void SetCols(int count);
    void SetRows(int count);

    // Indexes: 0 is the header, 1..Cols()/Rows() the data.
    const std::string& Text(int col, int row) const;
    void SetText(int col, int row, const std::string& text);
    // The effective attributes of a cell.
    const CellType& Type(int col, int row) const;
    bool Locked(int col, int row) const;
    HFONT Font(int col, int row) const;          // null: the grid's font
    HFONT ColumnFont(int col) const;             // set for the column or above it; null: the grid's
    COLORREF Background(int col, int row) const; // SS_COLOR_DEFAULT: none set
    COLORREF TextColour(int col, int row) const;

    // Sets the attributes that `value` sets on a range: col or row -1 for a whole column, row or
    // all data cells. A row's setting goes into each of its cells, so that it holds over an
    // earlier column setting. Header cells: (0, 0) sets every header cell, (0, -1) the header
    // column and (-1, 0) the header row.
    void SetAttributes(int col, int row, const Attributes& value);

    // Combo lists of one cell; false for a cell that is not a combo cell.
    bool IsCombo(int col, int row) const { return Type(col, row).type == SS_TYPE_COMBO; }
    const std::vector<std::string>& Items(int col, int row) const { return Type(col, row).items; }
    int Selection(int col, int row) const;
    // Changes the cell's own copy of its list; the selection follows the items it names.
    std::vector<std::string>& OwnItems(int col, int row);
    void Select(int col, int row, int item);

    std::optional<long> RowUserData(int row) const;
    void SetRowUserData(int row, long value);
    std::optional<long> ColUserData(int col) const;
    void SetColUserData(int col, long value);

    // Removes data rows first..last; the rows after them move up and empty rows fill the end.
    void DeleteRows(int first, int last);
    // The last data column and row holding a text.
    void DataCount(int* cols, int* rows) const;

private:
    Cell* Find(int col, int row);
    const Cell* Find(int col, int row) const;
    // The levels a cell defers to, nearest first.
    std::vector<const Attributes*> Levels(int col, int row) const;
    template <typename T>
    T Effective(int col, int row, std::optional<T> Attributes::*member, T otherwise) const;
    Cell& Touch(int col, int row);
    void Materialise(int col, int row); // gives the cell its own copy of its type
    void ClearCellLevel(int colFirst, int colLast, int rowFirst, int rowLast, const Attributes& taken);

    int cols_ = 5;
    int rows_ = 20;
    // Rows by index, only as many as have been touched; later rows are empty.
    std::vector<Row> rowData_;
    std::vector<Column> columns_; // by index, as many as touched
    Attributes all_;
    Attributes headers_, headerColumn_, headerRow_;
    CellType defaultType_;
};

} // namespace spreadkit
