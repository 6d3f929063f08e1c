// The grid base of the transformation dialogs' tables and their value texts.
#include "coordsysmgr/hspread.h"

#include "objserver/valuetypes.h"
#include "resource_ids.h"

#include <initializer_list>

namespace {

// Gives the dialogs' grids a common look and focus behaviour, and converts values between numbers
// and cell texts. SetupGrid makes the fonts and sets colours and options on the existing window.
// After that the response table drives the grid: the start of an edit saves the cell's text, Tab
// leaves the grid, and gaining focus selects the first cell. FormatValue and ParseValue stand
// apart and keep no state of their own.
constexpr int kFontPoints = 6;

std::string FaceName(TModule* module, GridLook look) {
    return look == GridLook::Settings ? "MS Sans Serif" : module->LoadString(IDS_GRID_FONT_FACE);
}

HFONT MakeFont(HWND window, const std::string& face) {
    HDC dc = GetDC(window);
    // A negative height asks for character height rather than cell height. At 96 dots per inch, 6
    // points give 6 * 96 / 72 = 8, so -8.
    const int height = -MulDiv(kFontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(window, dc);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
}

} // namespace

std::string FormatValue(VFmtParseAll* formatters, uint32_t type, double value) {
    // Room for 80 characters and the terminator; the text stays empty if nothing is written.
    char text[81] = "";
    if (type == vtReal) {
        // The precision belongs to the formatters, which others may share, so it is raised to 12
        // for this one call and then put back.
        const uint8_t kept = formatters->GetPrecision(vtReal);
        formatters->SetPrecision(vtReal, 12);
        formatters->Format(type, &value, text, sizeof text);
        formatters->SetPrecision(vtReal, kept);
    } else {
        formatters->Format(type, &value, text, sizeof text);
    }
    return text;
}

bool ParseValue(VFmtParseAll* formatters, uint32_t type, const std::string& text, double* value) {
    double parsed = 0.0;
    // The caller's value is written only on success, so a refused text leaves it as it was.
    if (!formatters->Parse(type, text.c_str(), &parsed) || TyIsNull(type, &parsed)) return false;
    *value = parsed;
    return true;
}

// ---- HSpread ----

const TResponse HSpread::Responses[] = {
    OnMessage<&HSpread::EvEditModeOn>(SSM_EDITMODEON),
    OnSpreadNotify<&HSpread::EvTabNext>(SSN_TABNEXT),
    OnSpreadNotify<&HSpread::EvSetFocus>(SSN_SETFOCUS),
};

HSpread::HSpread(TWindow* owner, int id, TModule* module, GridLook look)
    : SSpread(owner, id, module), module_(module), look_(look) {}

HSpread::~HSpread() {
    // Entries are still null if SetupGrid never ran.
    for (HFONT& font : fonts_)
        if (font != nullptr) DeleteObject(font);
}

bool HSpread::Find(TEventInfo& event) {
    // This class's responses are searched first; SSpread sees only events that are not found here.
    return event.Search(this, Responses) || SSpread::Find(event);
}

void HSpread::SetupGrid() {
    const HWND grid = GetHandle();
    const std::string face = FaceName(module_, look_);
    // The handles are overwritten without deleting earlier ones, which is why set-up may run only
    // once per grid.
    for (HFONT& font : fonts_)
        font = MakeFont(grid, face);
    SSSetFont(grid, SS_ALL, SS_HEADER, fonts_[0], FALSE);
    SSSetFont(grid, SS_HEADER, SS_ALL, fonts_[1], FALSE);
    SSSetFont(grid, SS_ALL, SS_ALL, fonts_[2], FALSE);
    SSSetColor(grid, SS_ALL, SS_ALL, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    SSSetShadowColor(grid, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                     GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    SSSetLockColor(grid, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_GRAYTEXT));
    SSSetGridColor(grid, RGB(0, 0, 0));
    for (short option : {5, 6, 10})
        SSSetBool(grid, option, FALSE);
    if (look_ == GridLook::Manager) SSSetBool(grid, 11, FALSE);
    for (short option : {21, 24, 23, 18})
        SSSetBool(grid, option, TRUE);
    if (look_ == GridLook::Manager) SSSetEditEnterAction(grid, SS_ENTERACTION_NEXT);
    SSSetCursor(grid, SS_CURSORTYPE_DEFAULT, LoadCursorA(nullptr, IDC_ARROW));
}

void HSpread::SetText(SS_COORD col, SS_COORD row, const std::string& text) {
    SSSetData(GetHandle(), col, row, text.c_str());
}

SS_COORD HSpread::RowsWithData() const {
    // Both counts start at 0, which stands for a grid without data.
    SS_COORD cols = 0, rows = 0;
    SSGetDataCnt(GetHandle(), &cols, &rows);
    return rows;
}

LRESULT HSpread::EvEditModeOn(WPARAM, LPARAM cell) {
    const auto* where = reinterpret_cast<const SS_CELLNOTIFY*>(cell);
    // The cell is read in normal mode, and the former mode is put back afterwards. A negative
    // result is not treated as a mode, so nothing is restored then.
    const int mode = SSSetOperationMode(GetHandle(), SS_OPMODE_NORMAL);
    keptText_ = GetCellText(where->col, where->row);
    if (mode >= 0) SSSetOperationMode(GetHandle(), mode);
    return 0;
}

void HSpread::EvTabNext() {
    // The search starts from the grid itself, so Tab moves to the control after it in the parent's
    // tab order. Without a parent the focus stays.
    if (Parent() != nullptr) ::SetFocus(GetNextDlgTabItem(Parent()->GetHandle(), GetHandle(), FALSE));
}

void HSpread::EvSetFocus() {
    // Column 1, row 1 becomes active each time, whatever cell was active before.
    SSSetActiveCell(GetHandle(), 1, 1);
}
