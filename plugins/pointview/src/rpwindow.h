// RPWindow: the reduced point view's list window, a framework tree-grid control (id 200) that
// shows the rows of ReducedPointRows: six columns, one font per row style, several rows
// selectable at once. It forwards the tree printing's page requests to its owner view and
// tells the owner when the user clicks or double-clicks a cell.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/sfttree.h"
#include "pointrows.h"
#include "winlib/gdi.h"

class VProgress;

namespace pointview {

// What RPWindow asks of the view that owns it.
class RPWindowOwner {
public:
    virtual bool PrintPage(RECT* area) = 0;
    virtual void EndPrint(char subPageLetter) = 0;
    virtual void PointPicked() = 0;
};

class RPWindow : public SSftTree {
public:
    RPWindow(TWindow* parent, const PointSources& sources, VProgress* progress, RPWindowOwner* owner);
    ~RPWindow() override;

    bool Find(TEventInfo& event) override;
    // Fonts, columns and the first load (the only one that reports progress).
    void SetupWindow() override;

    // Re-titles columns 1 to 3 as the project and "NorthFirst" say, then loads the rows.
    void Refresh();
    // Loads the rows again; the titles stay.
    void LoadRows();
    void SetOutputOfSelected(bool exclude);
    void RemoveExcluded();
    // 1 with no row selected; with one selected, the caret row's flag (0 when its point is
    // gone); 0 with several.
    int SelectionFlag(bool exclude);
    // Selects, focuses and shows the row of the announced point; nothing when no row is it.
    void SelectAnnounced(const char* pointId, const char* fieldBook);
    // The record of the caret row's point; false with no caret row or no point.
    bool CaretAnnouncement(std::string* fieldBook, uint32_t* recordNumber) const;
    void LoadLayout(const char* profileFile, const char* section);

    const ReducedPointRows& Rows() const { return rows_; }
    HFONT RowFontHandle(RowFont font) const;

    bool NextPage(RECT& rect) override;
    void PageHeader(char suffix) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeFonts();
    void DefineColumns();
    void RetitleCoordinateColumns();
    void ShowRows();
    void StyleRow(int row);
    std::vector<int> SelectedRows() const;
    void CellPicked();

    PointSources sources_;
    VProgress* progress_;
    RPWindowOwner* owner_;
    ReducedPointRows rows_;
    // The stock variable-pitch font is the normal one; the other three are made from it.
    std::unique_ptr<TFont> struckOut_, boldStruckOut_, bold_;
    bool loading_ = true; // until the set-up has loaded the rows
    static const TResponse Responses[];
};

} // namespace pointview
