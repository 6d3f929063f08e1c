// The grids of the transformation dialogs: HSpread gives each the same font, colours and
// keyboard behaviour; ParamSpread is the one-column table of the seven plane Helmert
// parameters; SrcDestSpread the three-column table of up to 8 common points (north, east and
// elevation, or east first when the user's setting is east-first).
//
// The settings library builds these sources too, with HSPREAD_SETTINGS_BUILD defined: its
// grids take a literal face, leave option 11 alone and keep the kit's Enter action.
//
// A grid checks a cell when its edit ends with a changed text: a text that does not parse as
// the cell's type gets back the text it had when the edit started; one that parses is shown
// again as the formatters write it.
#pragma once

#include <string>

#include "framework/sspread.h"
#include "objserver/fmtparse.h"

class HSpread : public SSpread {
public:
    HSpread(TWindow* owner, int id, TModule* module);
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
    HFONT fonts_[3] = {}; // header row, header column, cells
    static const TResponse Responses[];
};

// Rows 1-7: properties 0-6 of the calculated Helmert plane (class 0x2014), in the types its
// metaclass gives (distance, distance, angle, scale factor, real, real, distance).
class ParamSpread : public HSpread {
public:
    ParamSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module);
    bool Find(TEventInfo& event) override;
    void SetupGrid() override;

    static constexpr int kRows = 7;
    // The value type of a row (1-7).
    static uint32_t RowType(int row);
    // The value formatted for a row; plain reals with 12 decimals.
    std::string Format(int row, double value) const;

private:
    LRESULT EvEditModeOff(WPARAM id, LPARAM cell);
    void CheckCell(SS_COORD col, SS_COORD row);
    VFmtParseAll* formatters_;
    static const TResponse Responses[];
};

// 3 columns × 8 rows of distances; the owner heads columns 1 and 2.
class SrcDestSpread : public HSpread {
public:
    SrcDestSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module);
    bool Find(TEventInfo& event) override;
    void SetupGrid() override;

    static constexpr int kRows = 8;
    static constexpr int kCellText = 30;

private:
    LRESULT EvEditModeOff(WPARAM id, LPARAM cell);
    VFmtParseAll* formatters_;
    static const TResponse Responses[];
};

// The formatters' text of a value of the type (at most 80 characters); plain reals (REAL) with
// 12 decimals.
std::string FormatValue(VFmtParseAll* formatters, uint32_t type, double value);
// Parses a text of the type; false when it does not parse or gives the null value.
bool ParseValue(VFmtParseAll* formatters, uint32_t type, const std::string& text, double* value);
