// The Orientation page: azimuth style and the angle unit of azimuths.
#include "resource_ids.h"
#include "unitpages.h"

#include "formatterprops.h"
#include "winlib/enabler.h"

using namespace unitprops;

// Edits one formatter, that of azimuths, with three radio groups: style, unit and degree format.
// Load translates the formatter's values into button indices, and Store writes back only what
// differs from them. In between, the enable handlers keep the groups consistent, and one of them
// moves the unit selection itself, so ChosenUnit can change without a click on a unit button.
const TResponse OrientationDlg::Responses[] = {
    OnCommandEnable<&OrientationDlg::CeNonDegreeUnit>(IDC_ORIENTATION_GONS),
    OnCommandEnable<&OrientationDlg::CeNonDegreeUnit>(IDC_ORIENTATION_MILS),
    OnCommandEnable<&OrientationDlg::CeNonDegreeUnit>(IDC_ORIENTATION_RADIANS),
    OnCommandEnable<&OrientationDlg::CeDegreeFormat>(IDC_ORIENTATION_DMS),
    OnCommandEnable<&OrientationDlg::CeDegreeFormat>(IDC_ORIENTATION_DDMMSS),
    OnCommandEnable<&OrientationDlg::CeDegreeFormat>(IDC_ORIENTATION_DDMM),
    OnCommandEnable<&OrientationDlg::CeDegreeFormat>(IDC_ORIENTATION_DD),
};

OrientationDlg::OrientationDlg(TWindow* owner, VFmtParseAll* working)
    : UnitsPage(owner, IDD_ORIENTATION, working), azimuth_(Formatter(vtAzimuth)) {}

bool OrientationDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || UnitsPage::Find(event);
}

uint32_t OrientationDlg::ChosenUnit() const {
    return AngleUnitOfChoice(GetRadioIndex(IDC_ORIENTATION_DEGREES), GetRadioIndex(IDC_ORIENTATION_DMS));
}

void OrientationDlg::Load() {
    int unit, format;
    AngleChoiceOfUnit(GetEnum(azimuth_, ClassId::VFPAngle, FmtProp::AngleUnit), &unit, &format);
    SetRadioIndex(IDC_ORIENTATION_DEGREES, unit);
    SetRadioIndex(IDC_ORIENTATION_DMS, format);
    // Kept as the result of ChosenUnit, so a unit that the buttons cannot express does not look
    // changed in Store.
    RememberShown(IDC_ORIENTATION_DEGREES, int(ChosenUnit()));
    uint32_t style = GetEnum(azimuth_, ClassId::VFPAzimuth, FmtProp::AzimuthStyle);
    // Any style other than south or quad bearing shows as north.
    ShowRadio(IDC_AZIMUTH_NORTH, style == azSouth ? 1 : style == azQuadBearing ? 2 : 0);
}

void OrientationDlg::Store() {
    const uint32_t unit = ChosenUnit();
    if (Changed(IDC_ORIENTATION_DEGREES, int(unit)))
        SetEnum(azimuth_, ClassId::VFPAngle, FmtProp::AngleUnit, unit);
    // Listed in button order, since the radio index selects the entry.
    static const uint32_t kStyles[] = {azNorth, azSouth, azQuadBearing};
    if (RadioChanged(IDC_AZIMUTH_NORTH))
        SetEnum(azimuth_, ClassId::VFPAzimuth, FmtProp::AzimuthStyle,
                kStyles[GetRadioIndex(IDC_AZIMUTH_NORTH)]);
}

// Gons, mils and radians go with azimuths from north or south only; a quad bearing turns the
// unit back to degrees.
void OrientationDlg::CeNonDegreeUnit(TCommandEnabler& enabler) {
    // With no style selected the index is neither 0 nor 1, so these units are disabled then too.
    int style = GetRadioIndex(IDC_AZIMUTH_NORTH);
    bool enable = style == 0 || style == 1;
    enabler.Enable(enable);
    // The handler serves three buttons. The first call that finds another unit selects degrees,
    // and the calls after it have nothing left to do.
    if (!enable && GetRadioIndex(IDC_ORIENTATION_DEGREES) != 0) SetRadioIndex(IDC_ORIENTATION_DEGREES, 0);
}

// The formats subdivide degrees, so they are open only while the first unit button is selected.
void OrientationDlg::CeDegreeFormat(TCommandEnabler& enabler) {
    enabler.Enable(GetRadioIndex(IDC_ORIENTATION_DEGREES) == 0);
}
