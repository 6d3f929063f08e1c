// SelectPtDialog: dialog 2 "Select Transformation Points", through which the Helmert
// transformation dialog takes up to 8 common points from the project: points of the current
// field book (the source) are moved into the source table, a field book of the project is
// chosen as the source of destination coordinates, each source row is matched with a
// destination row by its id (or typed), and OK writes the pairs. CSelectPoints is the selector
// that the field book settings dialog hands the Helmert dialog.
//
// The source and destination tables pair row for row: moves and removals change both alike.
// The dialog owns the destination field book it loaded and its id table; the field book list,
// the current field book and the formatters stay the caller's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "coordsysmgr/coordsys.h"
#include "framework/dialog.h"
#include "coordsysmgr/hspread.h"

class TGlyphButton;
class VDB;
class VDBContainerBase;
class VFieldBook;
class VObject;

// The current field book's points not yet chosen; each row's user data is its point's id.
class FBSelectSpread : public HSpread {
public:
    using HSpread::HSpread;
    bool Find(TEventInfo& event) override;
    void SetupGrid() override;

private:
    void EvSetFocus() {}
    static const TResponse Responses[];
};

// The chosen source points, read-only; user data as in the field book table.
class SourceSelectSpread : public HSpread {
public:
    using HSpread::HSpread;
    void SetupGrid() override;
};

// The destination of each source row: an id chosen from the destination field book, and
// north, east and elevation, filled from it or typed (checked as distances).
class DestSelectSpread : public HSpread {
public:
    DestSelectSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module);
    bool Find(TEventInfo& event) override;
    void SetupGrid() override;

private:
    LRESULT EvEditModeOff(WPARAM id, LPARAM cell);
    VFmtParseAll* formatters_;
    static const TResponse Responses[];
};

class SelectPtDialog : public SDialog {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 100;
    static constexpr int kMinRows = 8;

    SelectPtDialog(TWindow* parent, PointPair* pairs, uint16_t* count, VObject* fieldBookList,
                   VFieldBook* fieldBook, VFmtParseAll* formatters);
    ~SelectPtDialog() override;
    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

private:
    // Set-up.
    void FillDestinationList();
    void FillFieldBookTable();
    // The destination field book.
    void EvDestinationChange();
    bool LoadIdTable(VDBContainerBase& points);
    // Fills destination row i from the destination point list (ids offered, values when found).
    void FillDestinationRow(VDBContainerBase& points, SS_COORD row);
    void FillDestinationRows(SS_COORD first, SS_COORD last);
    LRESULT EvComboSelChange(WPARAM id, LPARAM cell);
    // The point of the destination point list with the id (none: 0).
    int32_t FindPoint(VDBContainerBase& points, const std::string& id) const;
    // Writes the point's id, north, east, elevation and code into the grid's row.
    void PutPoint(HSpread& grid, SS_COORD row, int32_t pointId, bool withId = true);
    VDBContainerBase* OpenPoints(VObject* book) const;
    void ClosePoints(VDBContainerBase* points) const;
    // Moves.
    void CmAdd();
    void CmAddAll();
    void CmAllCommon();
    void CmRemove();
    void CmRemoveAll();
    // Copies the row's five texts and user data after the last row with data of the target.
    SS_COORD MoveRow(HSpread& from, SS_COORD row, HSpread& to);
    void ShowTopLeft();
    void FitColumns(HSpread& grid);
    void FitColumn(HSpread& grid, SS_COORD col);
    // OK and the notifications.
    void CmOk();

    PointPair* pairs_;
    uint16_t* count_;
    VObject* fieldBookList_;
    VDB* database_ = nullptr;
    VFieldBook* fieldBook_;
    VFmtParseAll* formatters_;
    SS_COORD northCol_ = 2;
    SS_COORD eastCol_ = 3;
    VObject* destination_ = nullptr; // the destination field book, returned when replaced
    bool destinationLoaded_ = false;
    std::vector<std::string> ids_; // the destination's point ids, whole, in list order

    FBSelectSpread* bookGrid_;
    SourceSelectSpread* sourceGrid_;
    DestSelectSpread* destGrid_;
    TGlyphButton* add_;
    TGlyphButton* remove_;
    static const TResponse Responses[];
};

// The selector of the field book settings dialog: every Select runs a new dialog over the
// owner with the settings dialog's field book list, field book and formatters.
class CSelectPoints final : public VSelectPoints {
public:
    CSelectPoints(VObject* fieldBookList, VFieldBook* fieldBook, VFmtParseAll* formatters)
        : fieldBookList_(fieldBookList), fieldBook_(fieldBook), formatters_(formatters) {}
    void Select(HWND owner, PointPair pairs[kMaxPointPairs], uint16_t* count) override;

private:
    VObject* fieldBookList_;
    VFieldBook* fieldBook_;
    VFmtParseAll* formatters_;
};
