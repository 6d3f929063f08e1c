// Helpers of the tree-grid tests: a hidden top-level host window that records what its tree
// sends it (kit notifications, forwarded right-button presses), and shorthands that fill a
// tree control through the kit's messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/sfttree.h"
#include "winlib/window.h"

class TreeHost : public TWindow {
public:
    TreeHost();
    bool Find(TEventInfo& event) override;

    std::vector<int> notifications; // codes of WM_COMMAND from a child control
    std::vector<TPoint> rightPresses;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EvRButtonDown(UINT keys, const TPoint& point);

private:
    static const TResponse Responses[];
};

struct ColumnDef {
    int width;
    const char* title;
    int cellAlignment;
    int headingAlignment;
};
void DefineColumns(const TSftTree& tree, const std::vector<ColumnDef>& columns);
// A row at the end with its level and the texts of its first columns.
int AddRow(const TSftTree& tree, int level, const std::vector<std::string>& texts);
std::vector<int> ColumnWidths(const TSftTree& tree);
std::vector<int> SelectedRows(const TSftTree& tree);
// The middle of a cell's text area, in the tree's client coordinates.
TPoint CellPoint(const TSftTree& tree, int row, int column);
// A square bitmap of the background colour with a square of the mark colour in its middle.
HBITMAP MarkedBitmap(int size, COLORREF background, COLORREF mark);
