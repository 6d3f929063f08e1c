// One grid window: its cells (GridModel), column widths, look, options, active cell and
// selection block, and the handlers of its window messages. The kit's calls (kitcalls.cpp)
// find the object in the window's extra bytes (attached at WM_NCCREATE) and work on it.
#pragma once

#include "gridmodel.h"

#include <array>
#include <string>
#include <vector>

namespace spreadkit {

// Layout constants, in pixels.
constexpr int kCellMargin = 3;         // between a cell's edge and its text, left and right
constexpr double kDataColumnUnits = 9; // a data column's width at first
constexpr double kHeaderColumnUnits = 4;

struct ColumnWidth {
    double units = kDataColumnUnits;
    int pixels = 0;
    bool inPixels = false; // set last in pixels (else in units)
};

struct Look {
    COLORREF gridColour = RGB(192, 192, 192);
    COLORREF lockBackground = SS_COLOR_DEFAULT, lockText = SS_COLOR_DEFAULT;
    COLORREF shadowFace = SS_COLOR_DEFAULT, shadowText = SS_COLOR_DEFAULT;
    COLORREF shadowDark = SS_COLOR_DEFAULT, shadowLight = SS_COLOR_DEFAULT;
    WORD gridType = SS_GRIDTYPE_LINES;
    HCURSOR cursor = nullptr;
};

// A selected block of cells; rows 0 to n means every row.
struct Block {
    bool any = false;
    SS_CELLCOORD upperLeft = {0, 0};
    SS_CELLCOORD lowerRight = {0, 0};
};

class GridWindow {
public:
    explicit GridWindow(HWND window);
    ~GridWindow();
    GridWindow(const GridWindow&) = delete;
    GridWindow& operator=(const GridWindow&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // A handler may send a message on which the parent destroys the window; the object then
    // lives until the outermost call into it returns.
    void Enter() { ++depth_; }
    bool LeaveAndCheckDestroyed() { return --depth_ == 0 && destroyed_; }
    void MarkDestroyed() { destroyed_ = true; }

    GridModel& Model() { return model_; }
    void SetCols(int count);
    void SetRows(int count);

    bool Option(int number) const { return options_[number] != 0; }
    BOOL SetOption(int number, BOOL value);

    // Widths of column indexes (0 the header column).
    int ColumnPixels(int col) const;
    double ColumnUnits(int col) const;
    void SetColumnPixels(int col, int pixels);
    void SetColumnUnits(int col, double units);
    // Units for a text width in pixels in the column's font, with both margins.
    double TextUnits(int col, int row) const;
    int AverageCharWidth(HFONT font) const;
    HFONT GridFont() const;
    void OwnFont(HFONT font);

    Look& GetLook() { return look_; }
    SS_CELLCOORD& Active() { return active_; }
    Block& Selection() { return block_; }
    int& EnterAction() { return enterAction_; }
    int& OperationMode() { return operationMode_; }
    int& BlockOptions() { return blockOptions_; }
    void ShowCell(int col, int row);

    // Repaints when redraw is on.
    void Invalidate();

private:
    HWND window_;
    GridModel model_;
    std::vector<ColumnWidth> widths_; // by column index, 0..Cols()
    std::array<int, SS_BOOL_LAST + 1> options_ = {};
    Look look_;
    HFONT gridFont_ = nullptr;
    std::vector<HFONT> ownedFonts_;
    SS_CELLCOORD active_ = {1, 1};
    Block block_;
    int enterAction_ = SS_ENTERACTION_NONE;
    int operationMode_ = SS_OPMODE_NORMAL;
    int blockOptions_ = SS_SELBLOCK_NONE;
    int topRow_ = 1;  // the first data row shown
    int leftCol_ = 1; // the first data column shown

    int depth_ = 0;
    bool destroyed_ = false;
};

} // namespace spreadkit
