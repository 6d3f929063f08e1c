// The Angle page: the unit of angles, horizontal and vertical angles, azimuths and elevation
// masks.
#include "resource_ids.h"
#include "unitpages.h"

#include "formatterprops.h"
#include "winlib/enabler.h"

using namespace unitprops;

namespace {

// Written in this order; the Orientation page, stored after this one, has the last word on
// azimuths.
const uint32_t kAngleKinds[] = {vtAngle, vtAzimuth, vtHAng, vtVAng, vtElevMask};

} // namespace

const TResponse AngleUnitsDlg::Responses[] = {
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DMS),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DDMMSS),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DDMM),
    OnCommandEnable<&AngleUnitsDlg::CeDegreeFormat>(IDC_ANGLE_DD),
};

AngleUnitsDlg::AngleUnitsDlg(TWindow* owner, VFmtParseAll* working) : UnitsPage(owner, IDD_ANGLE, working) {}

bool AngleUnitsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || UnitsPage::Find(event);
}

void AngleUnitsDlg::Load() {
    int unit, format;
    AngleChoiceOfUnit(GetEnum(Formatter(vtAngle), ClassId::VFPAngle, FmtProp::AngleUnit), &unit, &format);
    SetRadioIndex(IDC_ANGLE_DEGREES, unit);
    SetRadioIndex(IDC_ANGLE_DMS, format);
}

void AngleUnitsDlg::Store() {
    uint32_t unit = AngleUnitOfChoice(GetRadioIndex(IDC_ANGLE_DEGREES), GetRadioIndex(IDC_ANGLE_DMS));
    for (uint32_t kind : kAngleKinds)
        SetEnum(Formatter(kind), ClassId::VFPAngle, FmtProp::AngleUnit, unit);
}

void AngleUnitsDlg::CeDegreeFormat(TCommandEnabler& enabler) {
    enabler.Enable(GetRadioIndex(IDC_ANGLE_DEGREES) == 0);
}
