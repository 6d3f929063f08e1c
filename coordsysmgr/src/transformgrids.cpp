// The Helmert transformation dialog's grids declared in transformgrids.h.
#include "transformgrids.h"

#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "resource_ids.h"

#include <initializer_list>

namespace {

// Sets up the two tables and tidies what is typed into them. When a cell leaves edit mode with
// changed text, the handler parses it with the formatters object and writes the value back in
// formatted form; text that does not parse gives way to keptText_. An emptied cell is treated
// differently: the parameter table fills in a default, the point table leaves it empty. Both
// handlers clear keptText_ last, since the check before that may still need it.
void SetRowCount(HWND grid, SS_COORD rows) {
    if (SSGetBool(grid, SS_BOOL_VIRTUALMODE))
        SSVSetMax(grid, rows);
    else
        SSSetMaxRows(grid, rows);
}

void SetEditCells(HWND grid, SS_COORD col, SS_COORD row, SS_COORD col2, SS_COORD row2, long style,
                  int maxLength) {
    SS_CELLTYPE type;
    SSSetTypeEdit(&type, style, maxLength, SS_CASE_AS_TYPED);
    SSSetCellTypeRange(grid, col, row, col2, row2, &type);
}

// The client rectangle starts at 0, so its right edge is the width; if the call fails, the zeroed
// rectangle gives 0.
int ClientWidth(HWND grid) {
    RECT client = {};
    GetClientRect(grid, &client);
    return client.right;
}

} // namespace

// ---- ParamSpread ----

const TResponse ParamSpread::Responses[] = {
    OnMessage<&ParamSpread::EvEditModeOff>(SSM_EDITMODEOFF),
};

ParamSpread::ParamSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module)
    : HSpread(owner, id, module, GridLook::Manager), formatters_(formatters) {}

bool ParamSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || HSpread::Find(event);
}

// Row r is property r - 1, so row 4 is property 3. Without the metaclass the fixed list answers
// instead: types[3] is vtScaleF. The row must be 1 to 7, because the list is indexed unchecked.
uint32_t ParamSpread::RowType(int row) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VXFormHelm);
    if (meta != nullptr) return meta->GetPropType(static_cast<uint16_t>(row - 1));
    const uint32_t types[kRows] = {vtDist, vtDist, vtAngle, vtScaleF, vtReal, vtReal, vtDist};
    return types[row - 1];
}

std::string ParamSpread::Format(int row, double value) const {
    return FormatValue(formatters_, RowType(row), value);
}

void ParamSpread::SetupGrid() {
    const HWND grid = GetHandle();
    VMetaClass* meta = SvrGetMetaClass(ClassId::VXFormHelm);
    // Nine properties leave 7 rows, the same number as kRows, which CheckCell takes as its upper
    // bound.
    const int rows = meta != nullptr ? meta->GetPropCount() - 2 : kRows; // the origin is not shown
    SSSetMaxCols(grid, 1);
    SetRowCount(grid, rows);
    HSpread::SetupGrid();
    SSSetBool(grid, 3, FALSE);
    SSSetBool(grid, 13, TRUE);
    SSSetBool(grid, 22, TRUE);
    SSSetEditEnterAction(grid, SS_ENTERACTION_NEXT);
    for (int row = 1; row <= rows; ++row) {
        if (meta != nullptr)
            SSSetData(grid, SS_HEADER, row, meta->GetPropLabel(static_cast<uint16_t>(row - 1)));
        // Row 3, the angle, takes 24 characters instead of 20; CheckCell makes the matching
        // exception when it writes a formatted value back.
        SetEditCells(grid, 1, row, 1, row, ES_RIGHT, row == 3 ? 24 : 20);
    }
    const int width = ClientWidth(grid);
    SSSetColWidthInPixels(grid, SS_HEADER, width * 2 / 5);
    SSSetColWidthInPixels(grid, 1, width * 3 / 5);
    SSSetActiveCell(grid, 1, 1);
}

LRESULT ParamSpread::EvEditModeOff(WPARAM, LPARAM cell) {
    const auto* where = reinterpret_cast<const SS_CELLNOTIFY*>(cell);
    if (where->changed) CheckCell(where->col, where->row);
    keptText_.clear();
    return 0;
}

void ParamSpread::CheckCell(SS_COORD col, SS_COORD row) {
    if (row < 1 || row > kRows) return;
    std::string text = GetCellText(col, row);
    // An emptied cell gets a neutral value, 1.0 for the scale factor and 0 elsewhere, which then
    // passes through the same parsing and formatting as typed text.
    if (text.empty()) text = row == 4 ? "1.0" : "0";
    double value = 0.0;
    if (!ParseValue(formatters_, RowType(row), text, &value)) {
        SetText(col, row, keptText_);
        return;
    }
    const std::string formatted = Format(row, value);
    // A formatted value of more than 20 characters would exceed the cell's limit, so the typed
    // text stays and the cell becomes active again.
    if (row == 3 || formatted.size() <= 20) {
        SetText(col, row, formatted);
    } else {
        SetText(col, row, text);
        SSSetActiveCell(GetHandle(), col, row);
    }
}

// ---- SrcDestSpread ----

const TResponse SrcDestSpread::Responses[] = {
    OnMessage<&SrcDestSpread::EvEditModeOff>(SSM_EDITMODEOFF),
};

SrcDestSpread::SrcDestSpread(TWindow* owner, int id, VFmtParseAll* formatters, TModule* module)
    : HSpread(owner, id, module, GridLook::Manager), formatters_(formatters) {}

bool SrcDestSpread::Find(TEventInfo& event) {
    return event.Search(this, Responses) || HSpread::Find(event);
}

void SrcDestSpread::SetupGrid() {
    const HWND grid = GetHandle();
    HSpread::SetupGrid();
    SSSetMaxCols(grid, 3);
    SetRowCount(grid, kRows);
    for (short option : {13, 22, 27, 10, 15})
        SSSetBool(grid, option, TRUE);
    SSSetEditEnterAction(grid, SS_ENTERACTION_NEXT);
    SSSetData(grid, 3, SS_HEADER, module_->LoadString(IDS_POINT_ELEVATION).c_str());
    int headerWidth = 0;
    SSGetColWidthInPixels(grid, SS_HEADER, &headerWidth);
    // With a client width of 345 and a header of 40, each column gets 305 / 3 = 101 pixels and 2
    // stay unused.
    const int third = (ClientWidth(grid) - headerWidth) / 3;
    for (int col = 1; col <= 3; ++col)
        SSSetColWidthInPixels(grid, col, third);
    SetEditCells(grid, 1, 1, 3, kRows, ES_RIGHT | ES_AUTOHSCROLL, kCellText);
}

LRESULT SrcDestSpread::EvEditModeOff(WPARAM, LPARAM cell) {
    const auto* where = reinterpret_cast<const SS_CELLNOTIFY*>(cell);
    const std::string text = GetCellText(where->col, where->row);
    if (where->changed && !text.empty()) { // a cleared cell stays empty: the point is taken out
        double value = 0.0;
        if (ParseValue(formatters_, vtDist, text, &value))
            SetText(where->col, where->row, FormatValue(formatters_, vtDist, value));
        else
            SetText(where->col, where->row, keptText_);
    }
    keptText_.clear();
    return 0;
}
