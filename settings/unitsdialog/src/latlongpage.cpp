// The Latitude/Longitude page: one format for both kinds, their precision (which the
// latitude formatter derives for each unit) and the four direction symbols.
#include "resource_ids.h"
#include "unitpages.h"

#include <stdio.h>
#include <string.h>

#include "formatterprops.h"
#include "winlib/enabler.h"

using namespace unitprops;

// Edits the latitude and longitude formatters as a pair. A click on a format goes through CmFormat
// to Refresh, which writes the unit to both at once, because the precision to display depends on
// the unit. Leaving the precision field takes the same path after offering the new value. The
// direction symbols, by contrast, stay in their fields until Store, which compares them with what
// Load remembered.
const TResponse LatLongDlg::Responses[] = {
    OnChildNotify<&LatLongDlg::CmFormat>(IDC_LATLONG_DMS, BN_CLICKED),
    OnChildNotify<&LatLongDlg::CmFormat>(IDC_LATLONG_DDMMSS, BN_CLICKED),
    OnChildNotify<&LatLongDlg::CmFormat>(IDC_LATLONG_DDMM, BN_CLICKED),
    OnChildNotify<&LatLongDlg::CmFormat>(IDC_LATLONG_DD, BN_CLICKED),
    OnChildNotify<&LatLongDlg::EvPrecisionKillFocus>(IDC_PRECISION, EN_KILLFOCUS),
    OnCommandEnable<&LatLongDlg::CeSymbol>(IDC_NORTH_SYMBOL),
    OnCommandEnable<&LatLongDlg::CeSymbol>(IDC_SOUTH_SYMBOL),
    OnCommandEnable<&LatLongDlg::CeSymbol>(IDC_EAST_SYMBOL),
    OnCommandEnable<&LatLongDlg::CeSymbol>(IDC_WEST_SYMBOL),
};

LatLongDlg::LatLongDlg(TWindow* owner, VFmtParseAll* working)
    : UnitsPage(owner, IDD_LATLONG, working), latitude_(Formatter(vtLat)), longitude_(Formatter(vtLon)) {}

bool LatLongDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || UnitsPage::Find(event);
}

// Limits typing to two digits of precision and a single character for each symbol, which is what
// the buffer in Symbol can hold.
void LatLongDlg::SetupWindow() {
    UnitsPage::SetupWindow();
    ::SendMessageA(GetDlgItem(IDC_PRECISION), EM_LIMITTEXT, 2, 0);
    for (int id : {IDC_NORTH_SYMBOL, IDC_SOUTH_SYMBOL, IDC_EAST_SYMBOL, IDC_WEST_SYMBOL})
        ::SendMessageA(GetDlgItem(id), EM_LIMITTEXT, 1, 0);
}

// One unit value encodes both the degree format and whether a direction is shown, so a change of
// either control gives a different unit.
uint32_t LatLongDlg::ChosenUnit() const {
    return LatLongUnitOfChoice(GetRadioIndex(IDC_LATLONG_DMS), IsChecked(IDC_SHOW_DIRECTION));
}

// The units must be set before the precision is read back, or the field would show the precision
// of the previous unit.
void LatLongDlg::Refresh() {
    uint32_t unit = ChosenUnit();
    SetEnum(latitude_, ClassId::VFPAngle, FmtProp::AngleUnit, unit);
    SetEnum(longitude_, ClassId::VFPAngle, FmtProp::AngleUnit, unit);
    ShowPrecision();
}

void LatLongDlg::ShowPrecision() {
    char precision[8];
    snprintf(precision, sizeof precision, "%u",
             unsigned(GetUInt8(latitude_, ClassId::VFPAngle, FmtProp::AnglePrecision)));
    SetDlgItemTextA(GetHandle(), IDC_PRECISION, precision);
}

// A symbol of 0 gives an empty field. The cast to unsigned char must match the one in Store: a
// character such as 0xB0 is 176 on both sides, whereas a signed char would give -80 on one of them
// and look like a change.
void LatLongDlg::ShowSymbol(int id, char symbol) {
    char text[2] = {symbol, 0};
    SetDlgItemTextA(GetHandle(), id, text);
    RememberShown(id, static_cast<unsigned char>(symbol));
}

// An empty field returns 0, the same value that ShowSymbol shows as empty.
char LatLongDlg::Symbol(int id) const {
    char text[2] = "";
    GetDlgItemTextA(GetHandle(), id, text, sizeof text);
    return text[0];
}

// Load shows the set as it is: the units of both kinds stay as they are until the user picks
// a format, changes the precision or stores another choice.
void LatLongDlg::Load() {
    int format;
    bool showDirection;
    LatLongChoiceOfUnit(GetEnum(latitude_, ClassId::VFPAngle, FmtProp::AngleUnit), &format, &showDirection);
    SetRadioIndex(IDC_LATLONG_DMS, format);
    SetChecked(IDC_SHOW_DIRECTION, showDirection);
    // Remembers the unit computed back from the controls, not the formatter's own, so that Store
    // compares two results of ChosenUnit. Both controls have to be set before this.
    RememberShown(IDC_LATLONG_DMS, int(ChosenUnit()));
    ShowSymbol(IDC_NORTH_SYMBOL, GetChar(latitude_, ClassId::VFPAngle, FmtProp::AnglePositiveChar));
    ShowSymbol(IDC_SOUTH_SYMBOL, GetChar(latitude_, ClassId::VFPAngle, FmtProp::AngleNegativeChar));
    ShowSymbol(IDC_EAST_SYMBOL, GetChar(longitude_, ClassId::VFPAngle, FmtProp::AnglePositiveChar));
    ShowSymbol(IDC_WEST_SYMBOL, GetChar(longitude_, ClassId::VFPAngle, FmtProp::AngleNegativeChar));
    ShowPrecision();
}

// Symbols come first because an unchanged unit ends the method early. Each is written only if it
// differs from the one shown, the north and south symbols to latitude, east and west to longitude.
void LatLongDlg::Store() {
    const struct {
        int id;
        VFmtParse* formatter;
        uint16_t property;
    } symbols[] = {{IDC_NORTH_SYMBOL, latitude_, FmtProp::AnglePositiveChar},
                   {IDC_SOUTH_SYMBOL, latitude_, FmtProp::AngleNegativeChar},
                   {IDC_EAST_SYMBOL, longitude_, FmtProp::AnglePositiveChar},
                   {IDC_WEST_SYMBOL, longitude_, FmtProp::AngleNegativeChar}};
    for (const auto& symbol : symbols) {
        const char typed = Symbol(symbol.id);
        if (Changed(symbol.id, static_cast<unsigned char>(typed)))
            SetChar(symbol.formatter, ClassId::VFPAngle, symbol.property, typed);
    }
    const uint32_t unit = ChosenUnit();
    if (!Changed(IDC_LATLONG_DMS, int(unit))) return;
    SetEnum(latitude_, ClassId::VFPAngle, FmtProp::AngleUnit, unit);
    SetEnum(longitude_, ClassId::VFPAngle, FmtProp::AngleUnit, unit);
}

void LatLongDlg::CmFormat() {
    Refresh();
}

// A precision outside the unit's bounds is refused by the formatters; the refresh then shows
// the precision they kept. Leaving the field without changing its text changes nothing.
void LatLongDlg::EvPrecisionKillFocus() {
    // The comparison text is read afresh from the formatter, since a format click may have altered
    // the precision since Load.
    char text[10] = "", shown[8] = "";
    GetDlgItemTextA(GetHandle(), IDC_PRECISION, text, sizeof text);
    snprintf(shown, sizeof shown, "%u",
             unsigned(GetUInt8(latitude_, ClassId::VFPAngle, FmtProp::AnglePrecision)));
    // Without this return, merely tabbing through the field would run Refresh and replace both
    // formatters' units with the page's choice.
    if (strcmp(text, shown) == 0) return;
    uint8_t precision = PrecisionOffered(text);
    SetUInt8(latitude_, ClassId::VFPAngle, FmtProp::AnglePrecision, precision);
    SetUInt8(longitude_, ClassId::VFPAngle, FmtProp::AnglePrecision, precision);
    Refresh();
}

// The symbol fields can be edited only while directions are shown.
void LatLongDlg::CeSymbol(TCommandEnabler& enabler) {
    enabler.Enable(IsChecked(IDC_SHOW_DIRECTION));
}
