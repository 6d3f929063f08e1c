// SSftTree: the framework's tree-grid control. A tree control of the tree control kit (through
// TSftTree) with the system's default font, column widths kept in a profile, right-button
// handling for context menus, and printing of the whole tree with its columns, lines and
// bitmaps across pages and horizontal sub-pages.
//
// Strings: 10029 to 10032 of the module's string table (framework/sfttree_strings.h; a module
// includes "framework/sfttree.rc" in its resource script). A string the module lacks is
// replaced by its usual English text.
#pragma once

#include <windows.h>

#include <memory>

#include "winlib/gdi.h"
#include "winlib/sfttree.h"

class SSftTree : public TSftTree {
public:
    // Both make the default font: the face of string 10030 ("MS Sans Serif"), 9 points high
    // and 4 points wide on the screen, normal weight.
    SSftTree(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    SSftTree(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~SSftTree() override;

    bool Find(TEventInfo& event) override;
    // Adds the grid-line style and hands the default font to the kit (items and headings).
    void SetupWindow() override;
    HFONT GetDefaultFont() const { return defaultFont_ ? defaultFont_->GetHandle() : nullptr; }

    // Sends WM_RBUTTONUP to the tree, which opens a derived class's context menu.
    void SendRButtonUp();
    // Selects or deselects the rows; a negative count does it to every row at once. Answers
    // the number of rows for which the kit did it.
    int SetSelection(const int* rows, int count, bool select);

    // The key "ColumnSize" of the section: one width per column. Loading answers false when
    // the key is missing or empty; columns without a number get the width 0.
    bool LoadColumnWidths(const char* profileFile, const char* section);
    bool SaveColumnWidths(const char* profileFile, const char* section);

    // Print flags.
    static constexpr unsigned PrintAllRows = 1;      // else only the rows shown (parents expanded)
    static constexpr unsigned PrintSplitColumns = 2; // columns wider than a page go on sub-pages

    // Prints the tree into the device context, page after page as NextPage gives them. On
    // return the rectangle is the last page's body down to the last row printed on it.
    // Answers true when every row was printed; false when the tree has no rows, the user
    // declined to print over several sub-pages, a page cannot hold the headings and one row
    // (the user is told, and nothing more is printed), or NextPage gave no page before the end.
    bool Print(HDC dc, RECT& rect, unsigned flags);

    // Starts a new physical page and gives its body rectangle in device units; false ends the
    // printing. The base gives no page.
    virtual bool NextPage(RECT& rect);
    // Prints the header of the page begun last: suffix 0 on a page's first sub-page, then 'a'
    // for the second, 'b' for the third and so on. The base prints nothing.
    virtual void PageHeader(char suffix);

protected:
    // A press on one of several selected rows keeps the selection (for a context menu); any
    // other press goes to the kit without Shift and Ctrl, so it selects the row under the
    // pointer alone. The parent then gets the message as it came (client coordinates of the
    // tree).
    void EvRButtonDown(UINT keys, const TPoint& point);

private:
    void MakeDefaultFont();

    std::unique_ptr<TFont> defaultFont_;
    static const TResponse Responses[];
};
