// The grid of the link dialogs.
#include "linkgrid.h"

#include "framework/sspread.h"

namespace fmtdefs {

namespace {

// Options of the spreadsheet kit the grid sets.
constexpr short kOptionOn = 11;
constexpr short kOptionsOff[] = {10, 4};

} // namespace

void SetUpLinkGrid(SSpread& grid, HFONT font, int firstTenths, const char* firstHeader,
                   const char* secondHeader) {
    HWND control = grid.GetHandle();
    SSSetMaxCols(control, 2);
    SSSetMaxRows(control, 0);
    // The data columns share what the row headers, the grid lines (one pixel after each
    // column) and a vertical scroll bar leave of the client width, so that both stay in view
    // and a click in the second never scrolls the first away.
    RECT client = {};
    SSGetClientRect(control, &client);
    int headers = 0;
    SSGetColWidthInPixels(control, 0, &headers);
    const int width = client.right - client.left - headers - 3 - GetSystemMetrics(SM_CXVSCROLL);
    SSSetColWidthInPixels(control, 1, width * firstTenths / 10);
    SSSetColWidthInPixels(control, 2, width * (10 - firstTenths) / 10);
    SSSetData(control, 1, SS_HEADER, firstHeader);
    SSSetData(control, 2, SS_HEADER, secondHeader);
    SSSetBool(control, kOptionOn, TRUE);
    for (short option : kOptionsOff)
        SSSetBool(control, option, FALSE);
    SSSetFont(control, SS_ALL, SS_ALL, font, FALSE);
    SSSetFont(control, SS_HEADER, SS_HEADER, font, FALSE);
    SSSetLock(control, 1, SS_ALL, TRUE);
}

void SetLinkCell(SSpread& grid, int row, std::string items, int selected, const std::string& value) {
    HWND control = grid.GetHandle();
    // Each item ends with a tab; the kit would take what follows the last one as an empty item.
    if (!items.empty()) items.pop_back();
    SS_CELLTYPE type = {};
    SSSetTypeComboBox(&type, 0, items.c_str());
    SSSetCellType(control, 2, row, &type);
    if (selected >= 0)
        SSComboBoxSendMessage(control, 2, row, CB_SETCURSEL, WPARAM(selected), 0);
    else if (!SSSetValue(control, 2, row, value.c_str()) || grid.GetCellText(2, row) != value)
        SSComboBoxSendMessage(control, 2, row, CB_SETCURSEL, 0, 0);
}

} // namespace fmtdefs
