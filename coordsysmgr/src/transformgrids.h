// The Helmert transformation dialog's grids on HSpread (coordsysmgr/hspread.h): ParamSpread
// is the one-column table of the seven plane Helmert parameters; SrcDestSpread the
// three-column table of up to 8 common points (north, east and elevation, or east first when
// the user's setting is east-first).
#pragma once

#include "coordsysmgr/hspread.h"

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
