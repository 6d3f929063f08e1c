// The grid of the link dialogs: two columns of the spreadsheet kit, the first locked (the
// labels or aliases), the second a drop-down of the link's sources in each row.
#pragma once

#include <windows.h>

#include <string>

class SSpread;

namespace fmtdefs {

// The columns share the grid's client width (the first takes firstTenths tenths), the kit's
// options 11 on and 10 and 4 off, no rows, the dialog's font for the header and the cells.
void SetUpLinkGrid(SSpread& grid, HFONT font, int firstTenths, const char* firstHeader,
                   const char* secondHeader);
// The row's drop-down gets the items (each followed by a tab); with selected at 0 or more
// that item is chosen, else the item equal to value, or the first ("<Null>") when none is.
void SetLinkCell(SSpread& grid, int row, std::string items, int selected, const std::string& value);

} // namespace fmtdefs
