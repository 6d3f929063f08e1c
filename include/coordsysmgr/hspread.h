// HSpread: the grid that the transformation dialogs' tables are built on, one font, colour
// and keyboard behaviour for each: the coordinate system manager's Helmert dialog builds its
// parameter and common-point tables on it (coordsysmgr/src/transformgrids.h), the field book
// settings' point selection its three tables. FormatValue and ParseValue are the value texts
// the tables show and read.
//
// A grid checks a cell when its edit ends with a changed text: a text that does not parse as
// the cell's type gets back the text it had when the edit started (kept by HSpread); one that
// parses is shown again as the formatters write it.
//
// The grid is a static library of the coordinate system manager (coordsysmgr_grid) that the
// field book settings link too.
#pragma once

#include <string>

#include "framework/sspread.h"
#include "objserver/fmtparse.h"

// How a grid is set up. The manager's grids take their font face from the owner module's
// string table, turn the kit's option 11 off with 5, 6 and 10, and move to the next cell on
// Enter; the settings' grids take the face "MS Sans Serif", leave option 11 and keep the kit's
// Enter action.
enum class GridLook { Manager, Settings };

class HSpread : public SSpread {
public:
    HSpread(TWindow* owner, int id, TModule* module, GridLook look);
    ~HSpread() override;
    bool Find(TEventInfo& event) override;

    // Called once by the owner dialog from its own set-up, after the grid's window exists.
    virtual void SetupGrid();

    // The cell's text (empty for an empty cell).
    std::string Text(SS_COORD col, SS_COORD row) const { return GetCellText(col, row); }
    void SetText(SS_COORD col, SS_COORD row, const std::string& text);
    // Rows from 1 to the last that holds a text in any column (0: none).
    SS_COORD RowsWithData() const;

protected:
    // The text of the cell being edited, kept when its edit starts.
    std::string keptText_;
    TModule* module_;

private:
    LRESULT EvEditModeOn(WPARAM id, LPARAM cell);
    void EvTabNext();
    void EvSetFocus();
    GridLook look_;
    HFONT fonts_[3] = {}; // header row, header column, cells
    static const TResponse Responses[];
};

// The formatters' text of a value of the type (at most 80 characters); plain reals (REAL) with
// 12 decimals.
std::string FormatValue(VFmtParseAll* formatters, uint32_t type, double value);
// Parses a text of the type; false when it does not parse or gives the null value.
bool ParseValue(VFmtParseAll* formatters, uint32_t type, const std::string& text, double* value);
