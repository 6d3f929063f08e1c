// The tree tests' host window and shorthands.
#include "treehost.h"

#include <gtest/gtest.h>

const TResponse TreeHost::Responses[] = {
    On<WM_RBUTTONDOWN, &TreeHost::EvRButtonDown>(),
};

TreeHost::TreeHost() : TWindow(static_cast<TWindow*>(nullptr), "Tree host") {
    // Hidden: the messages work the same, and Wine is slow to take a shown window away.
    Attr.Style = WS_OVERLAPPEDWINDOW;
    Attr.X = 30;
    Attr.Y = 30;
    Attr.W = 720;
    Attr.H = 480;
}

bool TreeHost::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

LRESULT TreeHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A control's WM_COMMAND carries its window handle in lParam, while menus and accelerators
    // leave it zero and are not recorded. The high word is the notification code. Codes that a
    // tree took for itself are expected to be absent here.
    if (message == WM_COMMAND && lParam) notifications.push_back(HIWORD(wParam));
    return TWindow::WindowProc(message, wParam, lParam);
}

void TreeHost::EvRButtonDown(UINT, const TPoint& point) {
    rightPresses.push_back(point);
}

void DefineColumns(const TSftTree& tree, const std::vector<ColumnDef>& defs) {
    std::vector<TreeKitColumn> columns(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        columns[i].width = defs[i].width;
        columns[i].title = defs[i].title;
        columns[i].cellAlignment = defs[i].cellAlignment;
        columns[i].headingAlignment = defs[i].headingAlignment;
    }
    // The array lives only until this function returns, which suffices because SendMessage is
    // synchronous. A failed ASSERT leaves only this function, and the calling test runs on.
    ASSERT_EQ(tree.SendMessage(TKM_DEFINECOLUMNS, columns.size(), reinterpret_cast<LPARAM>(columns.data())),
              1);
}

int AddRow(const TSftTree& tree, int level, const std::vector<std::string>& texts) {
    int row = int(tree.SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>("")));
    // Level 0 is not sent, as a new row is taken to start there.
    if (level) tree.SendMessage(TKM_SETLEVEL, WPARAM(row), level);
    for (size_t column = 0; column < texts.size(); ++column) {
        // TKM_SETTEXT names only the row, so the column must be chosen before each text. It goes
        // back to 0 after the loop so that later calls do not inherit the last column.
        tree.SetTextColumn(int(column));
        tree.SendMessage(TKM_SETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(texts[column].c_str()));
    }
    tree.SetTextColumn(0);
    return row;
}

std::vector<int> ColumnWidths(const TSftTree& tree) {
    std::vector<int> widths;
    for (const TreeKitColumn& column : tree.GetColumns())
        widths.push_back(column.width);
    return widths;
}

std::vector<int> SelectedRows(const TSftTree& tree) {
    std::vector<int> rows;
    for (int row = 0; row < tree.GetRowCount(); ++row)
        if (tree.IsSelected(row)) rows.push_back(row);
    return rows;
}

TPoint CellPoint(const TSftTree& tree, int row, int column) {
    RECT rect;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(tree.GetCellRect(row, column, rect)) << "row " << row << " column " << column;
    return TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

HBITMAP MarkedBitmap(int size, COLORREF background, COLORREF mark) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's context, since a fresh memory context holds a monochrome bitmap and
    // would yield another one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH fill = CreateSolidBrush(background);
    RECT all = {0, 0, size, size};
    FillRect(memory, &all, fill);
    DeleteObject(fill);
    HBRUSH centre = CreateSolidBrush(mark);
    // Leaves a quarter on each side: size 16 gives a mark from 4 to 12.
    RECT middle = {size / 4, size / 4, size - size / 4, size - size / 4};
    FillRect(memory, &middle, centre);
    DeleteObject(centre);
    // The bitmap must be deselected before the caller, who owns it, can select it elsewhere.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
