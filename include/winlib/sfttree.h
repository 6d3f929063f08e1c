// TSftTree: the control object over a tree control of the tree control kit (treekit.dll,
// window class "SoftelTreeControl32").
//
// The control is made by its parent (the constructor with a position) or stands for a tree
// control of the parent dialog's template (the constructor with the control's id). Messages
// that no response table answers go on to the kit's window procedure, SftTree_WndProc.
//
// Notifications: the kit sends them to its parent as WM_COMMAND (control id, code). They reach
// the control object first, through entries made with OnTreeNotify (below) in the tree
// object's own response table; a notification that the tree object does not take goes on to
// the parent as sent. For that the tree routes its parent window's WM_COMMAND through a
// procedure of its own while the parent window lives (one router per parent, whatever the
// number of trees in it).
//
// The typed helpers below only send the kit's messages (treekit/treekit.h); callers may send
// any other message of the kit to the window themselves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "treekit/treekit.h"
#include "winlib/controls.h"

class TSftTree : public TControl {
public:
    TSftTree(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TSftTree(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~TSftTree() override;

    // The key that OnTreeNotify entries carry in place of a control id: the tree itself.
    static constexpr UINT SelfNotify = 0xFFFFFFFFu;
    // Offers a notification of the kit to this object's response table; true when an entry
    // took it (the parent then does not see it).
    bool NotifyAtChild(UINT code);

    // Texts, read by asking their length first and then copying them whole. Reading a cell or
    // a heading makes its column the kit's text column; the rest of a row's texts go through
    // the text column as the caller left it.
    std::string GetText(int row) const;
    std::string GetCellText(int row, int column) const;
    std::string GetHeading(int column) const;
    // The column that later text messages address; false when there is no such column.
    bool SetTextColumn(int column) const;

    int GetRowCount() const { return int(SendMessage(TKM_ROWCOUNT)); }
    int GetLevel(int row) const { return int(SendMessage(TKM_GETLEVEL, WPARAM(row))); }
    int GetParentRow(int row) const { return int(SendMessage(TKM_GETPARENT, WPARAM(row))); }
    bool IsShown(int row) const { return SendMessage(TKM_ISSHOWN, WPARAM(row)) != 0; }
    bool IsSelected(int row) const { return SendMessage(TKM_ISSELECTED, WPARAM(row)) != 0; }
    // Row -1 selects or deselects every row.
    bool SelectRow(int row, bool select) const {
        return SendMessage(TKM_SELECTROW, select ? 1 : 0, LPARAM(row)) != 0;
    }
    // The row under a point of the client area, -1 for none (headings, empty space).
    int RowFromPoint(const TPoint& point) const {
        return int(SendMessage(TKM_ROWFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    }
    // A cell's text area in client coordinates; false for a row not shown or no such cell.
    bool GetCellRect(int row, int column, RECT& rect) const;
    bool HeadingsShown() const { return SendMessage(TKM_HEADINGSSHOWN) != 0; }
    bool RowBitmapsShown() const { return SendMessage(TKM_ROWBITMAPSSHOWN) != 0; }
    HBITMAP GetRowBitmap(int row) const {
        return reinterpret_cast<HBITMAP>(SendMessage(TKM_GETROWBITMAP, WPARAM(row)));
    }
    // Row -1 sets the reference bitmap whose width every row keeps free before its text.
    bool SetLabelBitmap(int row, HBITMAP bitmap) const {
        return SendMessage(TKM_SETLABELBITMAP, WPARAM(row), reinterpret_cast<LPARAM>(bitmap)) != 0;
    }
    // The bitmap, font and colours of a cell (row and column in, the rest out).
    bool GetCellInfo(int row, int column, TreeKitCellInfo& info) const;

    int GetColumnCount() const { return int(SendMessage(TKM_COLUMNCOUNT)); }
    // The column records; their titles point into the control and hold until the columns change.
    std::vector<TreeKitColumn> GetColumns() const;
    // Changes the first columns as the records say; a null title keeps the column's heading.
    int SetColumns(const std::vector<TreeKitColumn>& columns) const;
    int GetOptimalWidth(int column) const { return int(SendMessage(TKM_GETOPTIMALWIDTH, WPARAM(column))); }

    // The fonts stay the caller's; the kit only uses them.
    void SetItemFont(HFONT font, bool redraw) const {
        SendMessage(TKM_SETITEMFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw ? 1 : 0, 0));
    }
    void SetHeadingFont(HFONT font, bool redraw) const {
        SendMessage(TKM_SETHEADINGFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw ? 1 : 0, 0));
    }

    void SetupWindow() override;

protected:
    const char* GetClassName() override { return TREEKIT_CLASS_NAME; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CleanupWindow() override;

private:
    void RouteParentNotifications();
    void Unmark();
};

// void Method(): the tree's own notification with that code (TKN_*).
template <auto Method>
constexpr TResponse OnTreeNotify(UINT code) {
    return {TEventKind::ChildNotify, TSftTree::SelfNotify, code, &winlib_detail::CommandThunk<Method>};
}
// void Method(UINT code): one handler for several notification codes, given the code.
template <auto Method>
constexpr TResponse OnTreeNotifyWithCode(UINT code) {
    return {TEventKind::ChildNotify, TSftTree::SelfNotify, code, &winlib_detail::CommandIdThunk<Method>};
}
